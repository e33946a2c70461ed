/*
 * Turns the stored records of the polyline family into entities. Each reader creates its entity,
 * wraps it in a template, reads the common entity data and then the record's own fields in stored
 * order, since every read advances the stream for the next one. The older polylines and meshes
 * hold no vertices themselves: readPolylineHandles collects handles to them in the template, and
 * the vertices and the end marker are records with their own readers. The lightweight polyline
 * stores its points inline and is the one reader here that catches its own failures.
 */
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "draftel/Entities/LwPolyline.h"
#include "draftel/Entities/PolyfaceMesh.h"
#include "draftel/Entities/PolygonMesh.h"
#include "draftel/Entities/Polyline.h"
#include "draftel/Entities/Seqend.h"
#include "draftel/Entities/Vertex.h"
#include "draftel/Exceptions/DwgException.h"
#include "draftel/dwg/readers/DwgObjectReader.h"
#include "draftel/dwg/templates/CadPolyLineTemplate.h"
#include "draftel/dwg/templates/TemplatePool.h"

namespace Draftel::IO::DWG {

using namespace Templates;

namespace {

// "Draftel.EndOfStreamException": the dotted name of the failure's own type.
std::string exceptionTypeName(const std::exception& error) {
    int status = 0;
    // __cxa_demangle returns a buffer from malloc, so the deleter has to be std::free and not
    // delete.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(typeid(error).name(), nullptr, nullptr, &status),
                                                      std::free);
    // typeid on the reference gives the dynamic type of the thrown object. If demangling fails,
    // the mangled name is used, so the message still names something.
    std::string name = status == 0 && demangled ? demangled.get() : typeid(error).name();
    // The search resumes at the dot just written, so "A::B::C" becomes "A.B::C" and then "A.B.C".
    for (std::size_t at = name.find("::"); at != std::string::npos; at = name.find("::", at)) name.replace(at, 2, ".");
    return name;
}

}  // namespace
using Entities::PolylineFlags;

DwgObjectReader::TemplatePtr DwgObjectReader::readPolyline2D() {
    auto polyline = std::make_shared<Entities::Polyline2D>();
    auto cadTemplate = NewTemplate<CadPolyLineTemplate>(polyline);
    readCommonEntityData(*cadTemplate);
    // The cast through uint16_t keeps the sixteen stored bits as they are. A short with its top
    // bit set would otherwise be sign-extended if the enum is wider.
    polyline->SetFlags(static_cast<PolylineFlags>(static_cast<std::uint16_t>(_objectReader->ReadBitShort())));
    polyline->SmoothSurface = static_cast<Entities::SmoothSurfaceType>(_objectReader->ReadBitShort());
    polyline->StartWidth = _objectReader->ReadBitDouble();
    polyline->EndWidth = _objectReader->ReadBitDouble();
    polyline->Thickness = _objectReader->ReadBitThickness();
    polyline->Elevation = _objectReader->ReadBitDouble();
    polyline->Normal = _objectReader->ReadBitExtrusion();
    // The handles come last because from R2004 on their count is the next value in the object
    // data, right after the extrusion.
    readPolylineHandles(*cadTemplate);
    return cadTemplate;
}

DwgObjectReader::TemplatePtr DwgObjectReader::readPolyline3D() {
    auto polyline = std::make_shared<Entities::Polyline3D>();
    auto cadTemplate = NewTemplate<CadPolyLineTemplate>(polyline);
    readCommonEntityData(*cadTemplate);
    // This record stores no flag word. The flags are built from two bytes, starting from the bit
    // that marks the polyline as 3D.
    PolylineFlags flags = PolylineFlags::Polyline3D;
    const std::uint8_t spline = _objectReader->ReadByte();
    // Bit 0 is tested first, so a byte of 3 gives Quadratic. For example, bytes 0x02 and 0x01 give
    // Cubic with the Polyline3D, SplineFit and closed flags.
    if ((spline & 0x01) != 0) {
        polyline->SmoothSurface = Entities::SmoothSurfaceType::Quadratic;
    } else if ((spline & 0x02) != 0) {
        polyline->SmoothSurface = Entities::SmoothSurfaceType::Cubic;
    }
    if ((spline & 0x03) != 0) flags = flags | PolylineFlags::SplineFit;
    if ((_objectReader->ReadByte() & 0x01) != 0) flags = flags | PolylineFlags::ClosedPolylineOrClosedPolygonMeshInM;
    polyline->SetFlags(flags);
    readPolylineHandles(*cadTemplate);
    return cadTemplate;
}

DwgObjectReader::TemplatePtr DwgObjectReader::readPolyfaceMesh() {
    auto mesh = std::make_shared<Entities::PolyfaceMesh>();
    auto cadTemplate = NewTemplate<CadPolyLineTemplate>(mesh);
    readCommonEntityData(*cadTemplate);
    // Both counts are dropped, but they must be consumed: readPolylineHandles continues from this
    // position, and from R2004 on it would otherwise take the vertex count for the number of owned
    // handles.
    _objectReader->ReadBitShort();  // vertex count
    _objectReader->ReadBitShort();  // face count
    readPolylineHandles(*cadTemplate);
    return cadTemplate;
}

DwgObjectReader::TemplatePtr DwgObjectReader::readPolylineMesh() {
    auto mesh = std::make_shared<Entities::PolygonMesh>();
    auto cadTemplate = NewTemplate<CadPolyLineTemplate>(mesh);
    readCommonEntityData(*cadTemplate);
    // The field order is fixed: flags, surface type, then the M and N vertex counts, then the M
    // and N densities. Swapping a pair would transpose the mesh without any read failing.
    mesh->SetFlags(static_cast<PolylineFlags>(static_cast<std::uint16_t>(_objectReader->ReadBitShort())));
    mesh->SmoothSurface = static_cast<Entities::SmoothSurfaceType>(_objectReader->ReadBitShort());
    mesh->MVertexCount = _objectReader->ReadBitShort();
    mesh->NVertexCount = _objectReader->ReadBitShort();
    mesh->MSmoothSurfaceDensity = _objectReader->ReadBitShort();
    mesh->NSmoothSurfaceDensity = _objectReader->ReadBitShort();
    readPolylineHandles(*cadTemplate);
    return cadTemplate;
}

// Fills the template's links to the vertices in one of two layouts. From R2004 on every owned
// vertex is listed; earlier files give just the first and last handle. The end marker's handle
// follows in both.
void DwgObjectReader::readPolylineHandles(CadPolyLineTemplate& cadTemplate) {
    if (R2004Plus) {
        const std::int32_t owned = _objectReader->ReadBitLong();
        // The count comes from the object data but the handles from the handle stream, so it is
        // checked against that reader. A handle takes at least one byte, hence 8 bits.
        checkCount(owned, 8, *_handlesReader, "vertices");
        for (std::int32_t i = 0; i < owned; ++i) cadTemplate.OwnedObjectsHandlers.Add(handleReference());
    } else {
        cadTemplate.FirstVertexHandle = handleReference();
        cadTemplate.LastVertexHandle = handleReference();
    }
    cadTemplate.SeqendHandle = handleReference();
}

DwgObjectReader::TemplatePtr DwgObjectReader::readVertex2D() {
    auto vertex = std::make_shared<Entities::Vertex2D>();
    auto cadTemplate = NewTemplate<CadEntityTemplate>(vertex);
    readCommonEntityData(*cadTemplate);
    vertex->SetFlags(static_cast<Entities::VertexFlags>(_objectReader->ReadByte()));
    vertex->Location = _objectReader->Read3BitDouble();
    const double startWidth = _objectReader->ReadBitDouble();
    // A negative start width is a short form for equal widths: -2.5 sets both to 2.5 and no end
    // width is stored. Reading one anyway would consume the bulge.
    if (startWidth < 0) {
        vertex->StartWidth = -startWidth;
        vertex->EndWidth = -startWidth;
    } else {
        vertex->StartWidth = startWidth;
        vertex->EndWidth = _objectReader->ReadBitDouble();
    }
    vertex->Bulge = _objectReader->ReadBitDouble();
    // The id sits between bulge and tangent from R2010 on, so it can't be moved after the tangent
    // read.
    if (R2010Plus) vertex->Id = _objectReader->ReadBitLong();
    vertex->CurveTangent = _objectReader->ReadBitDouble();
    return cadTemplate;
}

// The caller supplies the vertex object, so one reader serves the vertex classes that share this
// layout of flags and location.
DwgObjectReader::TemplatePtr DwgObjectReader::readVertex3D(std::shared_ptr<Entities::Vertex> vertex) {
    auto cadTemplate = NewTemplate<CadEntityTemplate>(vertex);
    readCommonEntityData(*cadTemplate);
    vertex->SetFlags(static_cast<Entities::VertexFlags>(_objectReader->ReadByte()));
    vertex->Location = _objectReader->Read3BitDouble();
    return cadTemplate;
}

DwgObjectReader::TemplatePtr DwgObjectReader::readPfaceVertex() {
    auto face = std::make_shared<Entities::VertexFaceRecord>();
    auto cadTemplate = NewTemplate<CadEntityTemplate>(face);
    readCommonEntityData(*cadTemplate);
    // The indexes are kept exactly as read, sign and zero included.
    face->Index1 = _objectReader->ReadBitShort();
    face->Index2 = _objectReader->ReadBitShort();
    face->Index3 = _objectReader->ReadBitShort();
    face->Index4 = _objectReader->ReadBitShort();
    return cadTemplate;
}

// The end marker has no fields of its own; the common entity data is the whole of what is read.
DwgObjectReader::TemplatePtr DwgObjectReader::readSeqend() {
    auto cadTemplate = NewTemplate<CadEntityTemplate>(std::make_shared<Entities::Seqend>());
    readCommonEntityData(*cadTemplate);
    return cadTemplate;
}

// A lightweight polyline is kept with what could be read: a failure anywhere in the record is an
// Error and the polyline stays with the vertices read before it.
DwgObjectReader::TemplatePtr DwgObjectReader::readLWPolyline() {
    auto polyline = std::make_shared<Entities::LwPolyline>();
    auto cadTemplate = NewTemplate<CadEntityTemplate>(polyline);
    // The template is created before the try block so that it can be returned after a failure,
    // even one in the common entity data.
    try {
        readCommonEntityData(*cadTemplate);
        using Entities::LwPolylineFlags;
        const std::int16_t flags = _objectReader->ReadBitShort();
        // These stored bits are mapped to the entity's flags one by one. The other bits tell which
        // optional fields are present.
        if ((flags & 0x100) != 0) polyline->Flags = polyline->Flags | LwPolylineFlags::Plinegen;
        if ((flags & 0x200) != 0) polyline->Flags = polyline->Flags | LwPolylineFlags::Closed;
        // The optional fields are stored in this order, which isn't the order of their bits. With
        // flags 0x204 the polyline is closed and only the constant width precedes the counts.
        if ((flags & 0x04) != 0) polyline->ConstantWidth = _objectReader->ReadBitDouble();
        if ((flags & 0x08) != 0) polyline->Elevation = _objectReader->ReadBitDouble();
        if ((flags & 0x02) != 0) polyline->Thickness = _objectReader->ReadBitDouble();
        if ((flags & 0x01) != 0) polyline->Normal = _objectReader->Read3BitDouble();

        // All the counts come before the first array, so they are read together. An absent count
        // stays 0 and its loop does nothing.
        const std::int32_t points = _objectReader->ReadBitLong();
        const std::int32_t bulges = (flags & 0x10) != 0 ? _objectReader->ReadBitLong() : 0;
        const std::int32_t ids = (flags & 0x400) != 0 ? _objectReader->ReadBitLong() : 0;
        const std::int32_t widths = (flags & 0x20) != 0 ? _objectReader->ReadBitLong() : 0;
        checkCount(points, 2, *_objectReader, "points");

        for (std::int32_t i = 0; i < points; ++i) {
            Entities::LwPolyline::Vertex vertex;
            // R13 and R14 store every point as raw doubles. Later versions do so for the first
            // point only and code each further one against the point before it, so the points must
            // be read in order and stored at once.
            if (R13_14Only || i == 0) {
                vertex.Location = _objectReader->Read2RawDouble();
            } else {
                vertex.Location = _objectReader->Read2BitDoubleWithDefault(polyline->Vertices.back().Location);
            }
            polyline->Vertices.push_back(vertex);
        }
        // A count below the number of points is fine, and the remaining vertices keep their
        // defaults. A larger one would index past Vertices: 5 bulges for 4 points throws.
        const auto checkPerVertex = [&](std::int32_t count, const char* what) {
            if (count < 0 || count > points) {
                throw Exceptions::DwgException(std::string("The lightweight polyline lists ") + std::to_string(count) + " " + what +
                                   " for " + std::to_string(points) + " points");
            }
        };
        // Each count is checked just before its own array and not up front, so a bad id count
        // still leaves the points and bulges in place.
        checkPerVertex(bulges, "bulges");
        for (std::int32_t i = 0; i < bulges; ++i) polyline->Vertices[i].Bulge = _objectReader->ReadBitDouble();
        checkPerVertex(ids, "vertex ids");
        for (std::int32_t i = 0; i < ids; ++i) polyline->Vertices[i].Id = _objectReader->ReadBitLong();
        checkPerVertex(widths, "widths");
        for (std::int32_t i = 0; i < widths; ++i) {
            polyline->Vertices[i].StartWidth = _objectReader->ReadBitDouble();
            polyline->Vertices[i].EndWidth = _objectReader->ReadBitDouble();
        }
    } catch (const std::exception& error) {
        // The error stops here and isn't rethrown. The original exception goes along with the
        // notification, so its details aren't lost.
        _builder.Notify("Exception while reading LwPolyline: " + exceptionTypeName(error),
                        NotificationType::Error, std::current_exception());
    }
    return cadTemplate;
}

}  // namespace Draftel::IO::DWG
