/*
 * Decodes a lightweight polyline command, whose main part is packed in bits inside an otherwise
 * byte-based body. A bit reader runs over a copy of the remaining bytes and fills a new polyline,
 * with a flag word telling which optional fields and per-vertex lists are present. The byte cursor
 * is then moved by the distance the bit reader covered, so that the three plain bytes after the
 * bits are read from the right place.
 */
#include <string>
#include <vector>

#include "ProxyCommandDecoding.h"
#include "draftel/io/HugeMemoryStream.h"
#include "draftel/io/dwg/streams/DwgStreamReaderBase.h"

namespace Draftel::IO::ProxyGraphics {

using namespace Draftel::Entities::ProxyGraphics;

namespace {

// The values must match the numbers used in flagsOf on the writing side. Their order is not the
// order of the fields in the data.
constexpr std::int16_t flagNormal = 1;
constexpr std::int16_t flagThickness = 2;
constexpr std::int16_t flagConstantWidth = 4;
constexpr std::int16_t flagElevation = 8;
constexpr std::int16_t flagBulges = 0x10;
constexpr std::int16_t flagWidths = 0x20;
constexpr std::int16_t flagPlinegen = 0x100;
constexpr std::int16_t flagClosed = 0x200;
constexpr std::int16_t flagIds = 0x400;

bool has(std::int16_t flags, std::int16_t flag) { return (flags & flag) != 0; }

// A per-vertex count may cover at most the vertices that were read.
std::int32_t checkedVertexCount(std::int32_t count, std::size_t vertices, const char* what) {
    // The sign is tested first because a negative count would turn into a huge unsigned number.
    // Zero and negative counts pass and make the caller's loop run zero times; with 3 vertices a
    // count of 2 fills the first two and 4 throws.
    if (count > 0 && static_cast<std::size_t>(count) > vertices) {
        throw ProxyGraphicsFormatException(std::string("A lightweight polyline with ") + std::to_string(vertices) +
                                           " vertices cannot have " + std::to_string(count) + " " + what + ".");
    }
    return count;
}

// The bits carry no field names, so each read must follow the writer's order exactly; one read too
// many or too few shifts everything after it.
void readPolyline(DWG::IDwgStreamReader& bits, ACadVersion version, Entities::LwPolyline& polyline) {
    const std::int16_t flags = bits.ReadBitShort();
    if (has(flags, flagPlinegen)) polyline.Flags |= Entities::LwPolylineFlags::Plinegen;
    if (has(flags, flagClosed)) polyline.Flags |= Entities::LwPolylineFlags::Closed;
    // A field whose flag is off takes no bits and keeps the value the new polyline was built with.
    if (has(flags, flagConstantWidth)) polyline.ConstantWidth = bits.ReadBitDouble();
    if (has(flags, flagElevation)) polyline.Elevation = bits.ReadBitDouble();
    if (has(flags, flagThickness)) polyline.Thickness = bits.ReadBitDouble();
    if (has(flags, flagNormal)) polyline.Normal = bits.Read3BitDouble();

    // All the counts stand together ahead of the data, so the four must be read before the first
    // point.
    const std::int32_t pointCount = bits.ReadBitLong();
    const std::int32_t bulgeCount = has(flags, flagBulges) ? bits.ReadBitLong() : 0;
    const std::int32_t idCount = has(flags, flagIds) ? bits.ReadBitLong() : 0;
    const std::int32_t widthCount = has(flags, flagWidths) ? bits.ReadBitLong() : 0;

    // Vertices grow one decoded point at a time, so a huge count runs out of bits before memory.
    const bool rawPoints = version == ACadVersion::AC1012 || version == ACadVersion::AC1014;
    // For a version that meets neither condition no vertex is read, and any positive bulge, id or
    // width count is then rejected.
    const bool defaultedPoints = version >= ACadVersion::AC1015;
    for (std::int32_t i = 0; i < pointCount && (rawPoints || defaultedPoints); ++i) {
        Entities::LwPolyline::Vertex vertex;
        if (rawPoints || i == 0) {
            vertex.Location = bits.Read2RawDouble();
        } else {
            // Each later point is coded against the one before it, so a vertex has to be stored
            // before the next can be decoded.
            vertex.Location = bits.Read2BitDoubleWithDefault(polyline.Vertices.back().Location);
        }
        polyline.Vertices.push_back(vertex);
    }

    auto& vertices = polyline.Vertices;
    // The check has to wait until the points are in, since it compares with the vertices really
    // read and not with the declared count.
    const std::int32_t bulges = checkedVertexCount(bulgeCount, vertices.size(), "bulges");
    for (std::int32_t i = 0; i < bulges; ++i) vertices[static_cast<std::size_t>(i)].Bulge = bits.ReadBitDouble();
    const std::int32_t ids = checkedVertexCount(idCount, vertices.size(), "vertex ids");
    for (std::int32_t i = 0; i < ids; ++i) vertices[static_cast<std::size_t>(i)].Id = bits.ReadBitLong();
    const std::int32_t widths = checkedVertexCount(widthCount, vertices.size(), "widths");
    // One width entry is a pair, start then end, so the count is of vertices and not of numbers.
    for (std::int32_t i = 0; i < widths; ++i) {
        vertices[static_cast<std::size_t>(i)].StartWidth = bits.ReadBitDouble();
        vertices[static_cast<std::size_t>(i)].EndWidth = bits.ReadBitDouble();
    }
}

}  // namespace

std::unique_ptr<IProxyGeometry> DecodeLwPolyline(ProxyByteCursor& body, ACadVersion version) {
    auto record = std::make_unique<ProxyLwPolyine>();
    body.ReadInt();  // length of the bit-coded part; the bits themselves tell where they end

    // The bit reader sees only the rest of this command.
    const std::span<const std::uint8_t> rest = body.Rest();
    // Declared before the bit reader that works on it, so it is destroyed after that reader.
    HugeMemoryStream stream(std::vector<std::uint8_t>(rest.begin(), rest.end()));
    const std::unique_ptr<DWG::IDwgStreamReader> bits =
        DWG::DwgStreamReaders::DwgStreamReaderBase::GetStreamHandler(version, stream);
    record->Entity = std::make_shared<Entities::LwPolyline>();
    readPolyline(*bits, version, *record->Entity);

    // A partly used last byte counts as consumed: the stream stands past every byte the bits touched.
    body.Skip(bits->Position());
    record->Unknown1 = body.ReadByte();
    record->Unknown2 = body.ReadByte();
    record->Unknown3 = body.ReadByte();
    return record;
}

}  // namespace Draftel::IO::ProxyGraphics
