/*
 * Reads regions, bodies, solids and surfaces, which differ in their entity type but share one
 * routine for their geometry, and also OLE frames. That routine takes the common entity data,
 * then, as flag bits and the file version direct, wires, silhouettes, ACIS data, material handles
 * and a GUID. The fields have no markers of their own, so each read depends on the earlier ones
 * having consumed exactly their bits, including values that are dropped. Counts of wires,
 * silhouettes, materials and points go through checkCount before the loops that use them.
 */
#include "RefusedValues.h"
#include "draftel/Entities/ModelerGeometry.h"
#include "draftel/Entities/Ole2Frame.h"
#include "draftel/Entities/Surface.h"
#include "draftel/dwg/readers/DwgObjectReader.h"
#include "draftel/dwg/templates/CadModelerTemplates.h"
#include "draftel/io/AcisTextCodec.h"
#include "draftel/dwg/templates/TemplatePool.h"

namespace Draftel::IO::DWG {

using namespace Templates;

namespace {

// Fewest bits a wire record and a silhouette take, so that their counts can be checked before
// anything is reserved for them.
constexpr std::int64_t leastBitsPerModelerWire = 8 + 2 + 2 + 2 + 2 + 1;
// The parts are the shortest form of the viewport id, three points of three bit doubles at 2 bits
// each, the perspective bit and the wires bit: 3 + 18 + 1 + 1 = 23 bits.
constexpr std::int64_t leastBitsPerModelerSilhouette = 3 + 3 * 6 + 1 + 1;

}  // namespace

// T selects the entity type alone; the reading is the same for each. The geometry and the material
// list are passed on as plain references, so the long routine need not be a template itself.
template <typename T>
DwgObjectReader::TemplatePtr DwgObjectReader::readModelerGeometryOf() {
    auto cadTemplate = NewTemplate<CadModelerGeometryTemplate<T>>();
    readModelerGeometry(*cadTemplate, *cadTemplate->Object(), cadTemplate->MaterialHandles);
    return cadTemplate;
}

DwgObjectReader::TemplatePtr DwgObjectReader::readRegion() { return readModelerGeometryOf<Entities::Region>(); }

DwgObjectReader::TemplatePtr DwgObjectReader::readBody() { return readModelerGeometryOf<Entities::CadBody>(); }

// The match is exact and case-sensitive. An unlisted name returns null before anything has been
// read from the record, so the caller must be ready for a null template.
DwgObjectReader::TemplatePtr DwgObjectReader::readSurface(const std::string& dxfName) {
    if (dxfName == "SURFACE") return readModelerGeometryOf<Entities::Surface>();
    if (dxfName == "EXTRUDEDSURFACE") return readModelerGeometryOf<Entities::ExtrudedSurface>();
    if (dxfName == "LOFTEDSURFACE") return readModelerGeometryOf<Entities::LoftedSurface>();
    if (dxfName == "NURBSURFACE") return readModelerGeometryOf<Entities::NurbSurface>();
    if (dxfName == "PLANESURFACE") return readModelerGeometryOf<Entities::PlaneSurface>();
    if (dxfName == "REVOLVEDSURFACE") return readModelerGeometryOf<Entities::RevolvedSurface>();
    if (dxfName == "SWEPTSURFACE") return readModelerGeometryOf<Entities::SweptSurface>();
    return nullptr;
}

DwgObjectReader::TemplatePtr DwgObjectReader::readSolid3D() {
    auto cadTemplate = std::make_shared<CadSolid3DTemplate>();
    readModelerGeometry(*cadTemplate, *cadTemplate->Object(), cadTemplate->MaterialHandles);
    // Taken without queueing: the history object is not needed for the drawing.
    if (R2007Plus) cadTemplate->HistoryHandle = _mergedReaders->HandleReference();
    return cadTemplate;
}

// Fills the geometry in place and appends material handles to the caller's list. Callers with
// further fields of their own, such as the solid with its history handle, must read them
// afterwards.
void DwgObjectReader::readModelerGeometry(CadEntityTemplate& cadTemplate, Entities::ModelerGeometry& geometry,
                                          std::vector<std::uint64_t>& materialHandles) {
    readCommonEntityData(cadTemplate);

    // Before R2013 a leading bit of 0 means that ACIS data comes next, and reading ends with it.
    // From R2013 on that bit is not read at all: the short circuit skips it, and swapping the two
    // conditions would shift everything after it.
    if (!R2013Plus && !_objectReader->ReadBit()) {
        readModelerGeometryData(geometry);
        return;
    }
    // This bit covers the whole block of point, isolines, wires and silhouettes, together with the
    // bit that announces ACIS data. When it is 0, reading goes on at the materials.
    if (_objectReader->ReadBit()) {
        if (_objectReader->ReadBit()) geometry.Point = _objectReader->Read3BitDouble();
        _objectReader->ReadBitLong();  // isolines
        if (_objectReader->ReadBit()) {
            const std::int32_t wires = _objectReader->ReadBitLong();
            checkCount(wires, leastBitsPerModelerWire, *_objectReader, "wires");
            // Negative counts are clamped first, since -1 cast to std::size_t would ask for an
            // enormous vector.
            geometry.Wires.resize(static_cast<std::size_t>(std::max(wires, 0)));
            for (auto& wire : geometry.Wires) readWire(geometry, wire);
        }
        const std::int32_t silhouettes = _objectReader->ReadBitLong();
        checkCount(std::max(silhouettes, 0), leastBitsPerModelerSilhouette, *_objectReader, "silhouettes");
        // A zero or negative count skips the loop. Each silhouette is built locally and moved into
        // the list once complete, so an exception midway leaves no half-read one behind.
        for (std::int32_t i = 0; i < silhouettes; ++i) {
            Entities::ModelerGeometry::Silhouette silhouette;
            silhouette.ViewportId = static_cast<std::int64_t>(_objectReader->ReadBitLongLong());
            silhouette.ViewportTarget = _objectReader->Read3BitDouble();
            silhouette.ViewportDirectionFromTarget = _objectReader->Read3BitDouble();
            silhouette.ViewportUpDirection = _objectReader->Read3BitDouble();
            silhouette.ViewportPerspective = _objectReader->ReadBit();
            if (_objectReader->ReadBit()) {
                const std::int32_t wires = _objectReader->ReadBitLong();
                checkCount(std::max(wires, 0), leastBitsPerModelerWire, *_objectReader, "silhouette wires");
                silhouette.Wires.resize(static_cast<std::size_t>(std::max(wires, 0)));
                for (auto& wire : silhouette.Wires) readWire(geometry, wire);
            }
            geometry.Silhouettes.push_back(std::move(silhouette));
        }
        // The sense is inverted: 0 means that ACIS data follows, 1 that there is none.
        if (!_objectReader->ReadBit()) readModelerGeometryData(geometry);
    }

    if (R2007Plus) {
        const std::int32_t materials = _objectReader->ReadBitLong();
        // Each material brings one handle of at least 8 bits, so the count is measured against the
        // handle reader and not against the main data.
        checkCount(std::max(materials, 0), 8, *_handlesReader, "materials");
        for (std::int32_t i = 0; i < materials; ++i) {
            // Two longs precede each material handle; they are dropped but must be consumed.
            _objectReader->ReadBitLong();
            _objectReader->ReadBitLong();
            materialHandles.push_back(handleReference());
        }
    }
    if (R2013Plus) {
        _objectReader->ReadBit();
        auto& bytes = geometry.Guid.Bytes;
        // The first three GUID fields are stored as numbers and laid out lowest byte first:
        // 0x11223344 becomes 44 33 22 11, and 0x5566 becomes 66 55. The last eight bytes are
        // copied in stored order.
        const auto data1 = static_cast<std::uint32_t>(_objectReader->ReadBitLong());
        const auto data2 = static_cast<std::uint16_t>(_objectReader->ReadBitShort());
        const auto data3 = static_cast<std::uint16_t>(_objectReader->ReadBitShort());
        for (int k = 0; k < 4; ++k) bytes[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(data1 >> (8 * k));
        for (int k = 0; k < 2; ++k) bytes[static_cast<std::size_t>(4 + k)] = static_cast<std::uint8_t>(data2 >> (8 * k));
        for (int k = 0; k < 2; ++k) bytes[static_cast<std::size_t>(6 + k)] = static_cast<std::uint8_t>(data3 >> (8 * k));
        for (std::size_t k = 8; k < 16; ++k) bytes[k] = _objectReader->ReadByte();
        _objectReader->ReadBitLong();
    }
}

// The version picks the layout: 1 is a chain of encoded blocks, 2 is binary data. With another
// number a warning is issued and AcisData is left alone, as is the reader's position after the
// version.
void DwgObjectReader::readModelerGeometryData(Entities::ModelerGeometry& geometry) {
    _objectReader->ReadBit();
    const std::int16_t version = _objectReader->ReadBitShort();
    if (version == 1) {
        std::vector<std::uint8_t> collected;
        // Blocks follow one another until a size of zero or less: sizes 4096, 100, 0 give two
        // blocks. Each is decoded by itself and appended, so the result is one continuous run.
        for (;;) {
            const std::int32_t blockSize = _objectReader->ReadBitLong();
            if (blockSize <= 0) break;
            const std::vector<std::uint8_t> block = AcisTextCodec::Decode(_objectReader->ReadBytes(blockSize));
            collected.insert(collected.end(), block.begin(), block.end());
        }
        if (!collected.empty()) geometry.AcisData = std::move(collected);
        return;
    }
    if (version == 2) {
        // Binary data runs to the end of the record; what follows its end marker is read again.
        const std::int64_t start = _objectReader->PositionInBits();
        const std::int64_t available = (static_cast<std::int64_t>(_size) * 8 - start) / 8;
        if (available <= 0) return;
        std::vector<std::uint8_t> tail;
        geometry.AcisData = AcisTextCodec::TrimAtAcisEnd(_objectReader->ReadBytes(available), tail);
        // Gives the bytes in tail back to the reader. With start 205, 74 bytes read and a tail of
        // 10, the position becomes 205 + 592 - 80 = 717. Counting in bits matters because start
        // need not lie on a byte boundary.
        _objectReader->SetPositionInBits(start + 8 * available - 8 * static_cast<std::int64_t>(tail.size()));
        return;
    }
    notify("Modeler geometry data version " + std::to_string(version) + " not recognized for " + geometry.ObjectName(),
           NotificationType::Warning);
}

// Fills a wire that already sits in its list. The geometry is handed on for the colour step and is
// not changed.
void DwgObjectReader::readWire(const Entities::ModelerGeometry& geometry, Entities::ModelerGeometry::Wire& wire) {
    wire.Type = _mergedReaders->ReadByte();
    wire.SelectionMarker = _mergedReaders->ReadBitLong();
    // Read outside the lambda below, so the reader moves on even if the colour is refused. Indices
    // above 256 are lowered to 256, so 300 becomes 256.
    const std::int16_t colorIndex = _mergedReaders->ReadBitShort();
    // A negative index names no colour: the wire keeps its own and the solid stays.
    setOrKeepDefault(_builder, geometry, "wire colour",
                     [&] { wire.Color = Color(static_cast<std::int16_t>(std::min<std::int16_t>(colorIndex, 256))); });
    wire.AcisIndex = _mergedReaders->ReadBitLong();
    const std::int32_t points = _mergedReaders->ReadBitLong();
    // A point is three bit doubles of at least 2 bits each, hence 6.
    checkCount(std::max(points, 0), 6, *_objectReader, "wire points");
    wire.Points.reserve(static_cast<std::size_t>(std::max(points, 0)));
    for (std::int32_t i = 0; i < points; ++i) wire.Points.push_back(_mergedReaders->Read3BitDouble());
    wire.ApplyTransformPresent = _mergedReaders->ReadBit();
    // Without a transform the wire's record ends here, and the axes, translation, scale and flags
    // keep their defaults.
    if (!wire.ApplyTransformPresent) return;
    wire.XAxis = _mergedReaders->Read3BitDouble();
    wire.YAxis = _mergedReaders->Read3BitDouble();
    wire.ZAxis = _mergedReaders->Read3BitDouble();
    wire.Translation = _mergedReaders->Read3BitDouble();
    wire.Scale = _mergedReaders->ReadBitDouble();
    wire.HasRotation = _mergedReaders->ReadBit();
    wire.HasReflection = _mergedReaders->ReadBit();
    wire.HasShear = _mergedReaders->ReadBit();
}

// The embedded object is kept as uninterpreted bytes behind its length. From R2000 on there is one
// more short before the length and one more byte after the data; both are consumed and dropped.
DwgObjectReader::TemplatePtr DwgObjectReader::readOle2Frame() {
    auto frame = std::make_shared<Entities::Ole2Frame>();
    auto cadTemplate = std::make_shared<CadOle2FrameTemplate>(frame);
    readCommonEntityData(*cadTemplate);
    frame->Version = _mergedReaders->ReadBitShort();
    if (R2000Plus) _mergedReaders->ReadBitShort();  // mode
    const std::int32_t length = _mergedReaders->ReadBitLong();
    frame->BinaryData = _mergedReaders->ReadBytes(length);
    if (R2000Plus) _mergedReaders->ReadByte();
    return cadTemplate;
}

}  // namespace Draftel::IO::DWG
