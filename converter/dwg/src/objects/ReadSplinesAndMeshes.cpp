/*
 * Reads splines, multilines and meshes, whose records are mostly counted arrays of packed numbers.
 * Each reader takes the common entity data first and then follows the stored order, where one
 * value often decides how many or which values come next. Counts go through checkCount with the
 * fewest bits an element can take before memory is reserved, so the least sizes above the readers
 * must stay true lower bounds.
 */
#include "draftel/Entities/MLine.h"
#include "draftel/Entities/Mesh.h"
#include "draftel/Entities/Spline.h"
#include "draftel/Exceptions/DwgException.h"
#include "draftel/dwg/readers/DwgObjectReader.h"
#include "draftel/dwg/templates/CadModelerTemplates.h"
#include "draftel/dwg/templates/TemplatePool.h"

namespace Draftel::IO::DWG {

using namespace Templates;
using Draftel::Exceptions::DwgException;

namespace {

// Fewest bits a value of the file's compressed kinds takes: BD/BL/BS two bits, 3BD six.
constexpr std::int64_t leastBitsPerPackedNumber = 2;
constexpr std::int64_t leastBitsPerPackedPoint = 6;

}  // namespace

DwgObjectReader::TemplatePtr DwgObjectReader::readSpline() {
    auto spline = std::make_shared<Entities::Spline>();
    auto cadTemplate = NewTemplate<CadEntityTemplateT<Entities::Spline>>(spline);
    readCommonEntityData(*cadTemplate);

    // The scenario selects the layout: 1 for knots and control points, 2 for fit points. It is
    // read in every version to keep the stream in step, though from R2013 on the value is replaced
    // below.
    std::int32_t scenario = _objectReader->ReadBitLong();
    if (R2013Plus) {
        spline->Flags1 = static_cast<Entities::SplineFlags1>(_mergedReaders->ReadBitLong() & 0xFFFF);
        spline->SetIsClosed(Vexutil::Extensions::HasFlag(spline->Flags1, Entities::SplineFlags1::Closed));
        spline->KnotParametrization =
            static_cast<Entities::KnotParametrization>(_mergedReaders->ReadBitLong() & 0xFFFF);
        // From R2013 on the layout follows from two fields: fit points need a parametrization
        // other than Custom and the UseKnotParameter flag. If either is lacking, the scenario is
        // 1.
        const bool byFitPoints = spline->KnotParametrization != Entities::KnotParametrization::Custom &&
                                 Vexutil::Extensions::HasFlag(spline->Flags1, Entities::SplineFlags1::UseKnotParameter);
        scenario = byFitPoints ? 2 : 1;
    } else if (scenario == 2) {
        spline->Flags1 = spline->Flags1 | Entities::SplineFlags1::MethodFitPoints;
    } else {
        spline->KnotParametrization = Entities::KnotParametrization::Custom;
    }
    // The degree comes before the split and is read for both layouts.
    spline->Degree = _objectReader->ReadBitLong();

    // These defaults carry the layout that wasn't chosen. A fit-point spline has 0 knots and
    // control points, and a scenario other than 1 or 2 leaves all the arrays empty.
    std::int32_t knots = 0;
    std::int32_t controlPoints = 0;
    std::int32_t fitPoints = 0;
    bool weights = false;
    if (scenario == 1) {
        if (_objectReader->ReadBit()) spline->Flags = spline->Flags | Entities::SplineFlags::Rational;
        if (_objectReader->ReadBit()) spline->Flags = spline->Flags | Entities::SplineFlags::Closed;
        if (_objectReader->ReadBit()) spline->Flags = spline->Flags | Entities::SplineFlags::Periodic;
        spline->KnotTolerance = _objectReader->ReadBitDouble();
        spline->ControlPointTolerance = _objectReader->ReadBitDouble();
        knots = _objectReader->ReadBitLong();
        controlPoints = _objectReader->ReadBitLong();
        // One bit covers all the control points: either each has a weight or none has.
        weights = _objectReader->ReadBit();
    } else if (scenario == 2) {
        spline->FitTolerance = _objectReader->ReadBitDouble();
        spline->StartTangent = _objectReader->Read3BitDouble();
        spline->EndTangent = _objectReader->Read3BitDouble();
        fitPoints = _objectReader->ReadBitLong();
    }

    // The check has to precede the reserve, because a negative count cast to size_t would ask for
    // an enormous block.
    checkCount(knots, leastBitsPerPackedNumber, *_objectReader, "spline knots");
    spline->Knots().reserve(static_cast<std::size_t>(knots));
    for (std::int32_t i = 0; i < knots; ++i) spline->Knots().push_back(_objectReader->ReadBitDouble());

    // A control point takes at least 6 bits, or 8 when a weight follows it.
    checkCount(controlPoints, leastBitsPerPackedPoint + (weights ? leastBitsPerPackedNumber : 0), *_objectReader,
               "spline control points");
    spline->ControlPoints().reserve(static_cast<std::size_t>(controlPoints));
    for (std::int32_t i = 0; i < controlPoints; ++i) {
        spline->ControlPoints().push_back(_objectReader->Read3BitDouble());
        // Each weight is stored right after its point, so points and weights can't be read in two
        // separate loops. Weights stays empty when the bit is off.
        if (weights) spline->Weights().push_back(_objectReader->ReadBitDouble());
    }

    checkCount(fitPoints, leastBitsPerPackedPoint, *_objectReader, "spline fit points");
    spline->FitPoints().reserve(static_cast<std::size_t>(fitPoints));
    for (std::int32_t i = 0; i < fitPoints; ++i) spline->FitPoints().push_back(_objectReader->Read3BitDouble());
    return cadTemplate;
}

DwgObjectReader::TemplatePtr DwgObjectReader::readMLine() {
    auto mline = std::make_shared<Entities::MLine>();
    auto cadTemplate = NewTemplate<CadMLineTemplate>(mline);
    readCommonEntityData(*cadTemplate);

    mline->ScaleFactor = _objectReader->ReadBitDouble();
    mline->Justification = static_cast<Entities::MLineJustification>(_objectReader->ReadByte());
    mline->StartPoint = _objectReader->Read3BitDouble();
    mline->Normal = _objectReader->Read3BitDouble();
    // Only the value 3 means closed; other values leave the multiline open.
    const bool closed = _objectReader->ReadBitShort() == 3;
    // A closed multiline has vertices too; the CAD program's own DXF sets both bits.
    mline->Flags = mline->Flags | Entities::MLineFlags::HasVertices;
    if (closed) mline->Flags = mline->Flags | Entities::MLineFlags::Closed;
    // The number of lines is stored once and applies to every vertex, so each vertex gets the same
    // number of segments.
    const std::int32_t lines = _objectReader->ReadByte();
    // The smallest vertex depends on the number of lines: with 2 lines it is 3 * 6 + 2 * 2 * 2 =
    // 26 bits.
    const std::int32_t vertices = _objectReader->ReadBitShort();

    // Each vertex holds three points and, per line, two counts.
    checkCount(vertices, 3 * leastBitsPerPackedPoint + lines * 2 * leastBitsPerPackedNumber, *_objectReader,
               "multiline vertices");
    mline->Vertices.reserve(static_cast<std::size_t>(vertices));
    for (std::int32_t v = 0; v < vertices; ++v) {
        Entities::MLine::Vertex vertex;
        vertex.Position = _objectReader->Read3BitDouble();
        vertex.Direction = _objectReader->Read3BitDouble();
        vertex.Miter = _objectReader->Read3BitDouble();
        vertex.Segments.reserve(static_cast<std::size_t>(lines));
        for (std::int32_t l = 0; l < lines; ++l) {
            Entities::MLine::Vertex::Segment segment;
            // Each segment has its own two counts, each followed directly by its values. The
            // second count can't be read until the first list has been consumed.
            const std::int32_t parameters = _objectReader->ReadBitShort();
            checkCount(parameters, leastBitsPerPackedNumber, *_objectReader, "multiline parameters");
            segment.Parameters.reserve(static_cast<std::size_t>(parameters));
            for (std::int32_t p = 0; p < parameters; ++p) segment.Parameters.push_back(_objectReader->ReadBitDouble());
            const std::int32_t fills = _objectReader->ReadBitShort();
            checkCount(fills, leastBitsPerPackedNumber, *_objectReader, "multiline area fill parameters");
            segment.AreaFillParameters.reserve(static_cast<std::size_t>(fills));
            for (std::int32_t p = 0; p < fills; ++p) {
                segment.AreaFillParameters.push_back(_objectReader->ReadBitDouble());
            }
            vertex.Segments.push_back(std::move(segment));
        }
        mline->Vertices.push_back(std::move(vertex));
    }
    // The style is kept as a handle in the template and not as a reference in the entity.
    cadTemplate->MLineStyleHandle = handleReference();
    return cadTemplate;
}

DwgObjectReader::TemplatePtr DwgObjectReader::readMesh() {
    auto mesh = std::make_shared<Entities::Mesh>();
    auto cadTemplate = NewTemplate<CadMeshTemplate>(mesh);
    readCommonEntityData(*cadTemplate);

    mesh->Version = _objectReader->ReadBitShort();
    mesh->BlendCrease = _objectReader->ReadBit();
    mesh->SubdivisionLevel = _objectReader->ReadBitLong();

    const std::int32_t vertices = _objectReader->ReadBitLong();
    checkCount(vertices, leastBitsPerPackedPoint, *_objectReader, "mesh vertices");
    mesh->Vertices.reserve(static_cast<std::size_t>(vertices));
    for (std::int32_t i = 0; i < vertices; ++i) mesh->Vertices.push_back(_objectReader->Read3BitDouble());

    // This is the number of values in the face list, not the number of faces, so Faces can't be
    // sized from it.
    const std::int32_t faceListSize = _objectReader->ReadBitLong();
    checkCount(faceListSize, leastBitsPerPackedNumber, *_objectReader, "mesh face values");
    // A face uses one value for its count and one for each index. A list size of 9 can hold a
    // triangle (4) and a quad (5), after which consumed is 9 and the loop ends.
    for (std::int64_t consumed = 0; consumed < faceListSize;) {
        const std::int32_t indexes = _objectReader->ReadBitLong();
        // A negative count must stop the read: as a vector size it would be huge, and -1 would add
        // 0 to consumed, so the loop would make no progress.
        if (indexes < 0) throw DwgException("A mesh face lists a negative number of vertex indexes");
        checkCount(indexes, leastBitsPerPackedNumber, *_objectReader, "mesh face indexes");
        std::vector<std::int32_t> face(static_cast<std::size_t>(indexes));
        for (auto& index : face) index = _objectReader->ReadBitLong();
        mesh->Faces.push_back(std::move(face));
        // The sum is made in 64 bits so that a large index count plus one can't overflow.
        consumed += static_cast<std::int64_t>(indexes) + 1;
    }

    const std::int32_t edges = _objectReader->ReadBitLong();
    // An edge is two packed numbers, so at least 4 bits.
    checkCount(edges, 2 * leastBitsPerPackedNumber, *_objectReader, "mesh edges");
    mesh->Edges.reserve(static_cast<std::size_t>(edges));
    for (std::int32_t i = 0; i < edges; ++i) {
        Entities::Mesh::Edge edge;
        edge.Start = _objectReader->ReadBitLong();
        edge.End = _objectReader->ReadBitLong();
        mesh->Edges.push_back(edge);
    }

    const std::int32_t creases = _objectReader->ReadBitLong();
    // Creases are written into edges already read, so a larger count would index past Edges. A
    // smaller one is allowed: with 3 creases for 10 edges, the last 7 keep their default.
    if (creases > edges) {
        throw DwgException("A mesh lists " + std::to_string(creases) + " creases for " + std::to_string(edges) + " edges");
    }
    for (std::int32_t i = 0; i < creases; ++i) mesh->Edges[static_cast<std::size_t>(i)].Crease = _objectReader->ReadBitDouble();
    // The value after the creases is consumed and not kept.
    _objectReader->ReadBitLong();
    return cadTemplate;
}

}  // namespace Draftel::IO::DWG
