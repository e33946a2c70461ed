/*
 * Encodes a lightweight polyline as a byte length, a bit-coded part and three plain bytes. The
 * flag word is worked out from the polyline's values first, and it then decides which optional
 * fields, counts and per-vertex lists are written. The bits go to a separate buffer because their
 * length has to stand in front of them.
 */
#include <algorithm>

#include "ProxyCommandEncoding.h"
#include "draftel/io/dwg/streams/DwgStreamWriterBase.h"

namespace Draftel::IO::ProxyGraphics {

using namespace Draftel::Entities::ProxyGraphics;

namespace {

// A value that is not a number counts as set, as `!= 0` has it.
bool isSet(double value) { return value != 0; }

// Works out which fields differ from the values that may be left out. A closed polyline with
// elevation 2.5 and one bulged vertex gives 0x200 + 8 + 0x10 = 0x218.
std::int16_t flagsOf(const Entities::LwPolyline& polyline) {
    std::int16_t flags = 0;
    const auto& vertices = polyline.Vertices;
    if (Vexutil::Extensions::HasFlag(polyline.Flags, Entities::LwPolylineFlags::Plinegen)) flags |= 0x100;
    if (polyline.IsClosed()) flags |= 0x200;
    if (isSet(polyline.ConstantWidth)) flags |= 4;
    if (isSet(polyline.Elevation)) flags |= 8;
    if (isSet(polyline.Thickness)) flags |= 2;
    if (!(polyline.Normal == Vexmath::XYZ(0, 0, 1))) flags |= 1;
    // One vertex with a bulge is enough to write the list for all of them, zeros included; ids and
    // widths follow the same rule.
    if (std::any_of(vertices.begin(), vertices.end(), [](const auto& v) { return isSet(v.Bulge); })) flags |= 0x10;
    if (std::any_of(vertices.begin(), vertices.end(), [](const auto& v) { return v.Id != 0; })) flags |= 0x400;
    if (std::any_of(vertices.begin(), vertices.end(),
                    [](const auto& v) { return isSet(v.StartWidth) || isSet(v.EndWidth); })) {
        flags |= 0x20;
    }
    return flags;
}

}  // namespace

void WriteLwPolyline(ProxyByteWriter& out, const ProxyLwPolyine& record, ACadVersion version,
                     const Vexutil::Text::EncodingPtr& encoding) {
    // A record without an Entity is written as a default polyline, so the command keeps its full
    // layout and reads back with an Entity that is not null.
    const Entities::LwPolyline absent;
    const Entities::LwPolyline& polyline = record.Entity ? *record.Entity : absent;
    std::vector<std::uint8_t> bits;
    {
        const auto writer = DWG::DwgStreamWriterBase::GetStreamWriter(version, bits, encoding);
        const std::int16_t flags = flagsOf(polyline);
        writer->WriteBitShort(flags);
        // The order is width, elevation, thickness, normal, as the decoder reads them, and not the
        // order of the flag bits.
        if (flags & 4) writer->WriteBitDouble(polyline.ConstantWidth);
        if (flags & 8) writer->WriteBitDouble(polyline.Elevation);
        if (flags & 2) writer->WriteBitDouble(polyline.Thickness);
        if (flags & 1) writer->Write3BitDouble(polyline.Normal);

        const auto& vertices = polyline.Vertices;
        const auto count = static_cast<std::int32_t>(vertices.size());
        writer->WriteBitLong(count);
        // A list that is present covers every vertex, so each count repeats the vertex count: 3
        // vertices with bulges and widths give 3, 3, 3.
        if (flags & 0x10) writer->WriteBitLong(count);
        if (flags & 0x400) writer->WriteBitLong(count);
        if (flags & 0x20) writer->WriteBitLong(count);

        const bool rawPoints = version == ACadVersion::AC1012 || version == ACadVersion::AC1014;
        const bool defaultedPoints = version >= ACadVersion::AC1015;
        for (std::size_t i = 0; i < vertices.size() && (rawPoints || defaultedPoints); ++i) {
            if (rawPoints || i == 0) {
                writer->Write2RawDouble(vertices[i].Location);
            } else {
                // The previous vertex is the default and the current one the value; the decoder
                // uses the same predecessor.
                writer->Write2BitDoubleWithDefault(vertices[i - 1].Location, vertices[i].Location);
            }
        }
        if (flags & 0x10) {
            for (const auto& vertex : vertices) writer->WriteBitDouble(vertex.Bulge);
        }
        if (flags & 0x400) {
            for (const auto& vertex : vertices) writer->WriteBitLong(vertex.Id);
        }
        if (flags & 0x20) {
            for (const auto& vertex : vertices) {
                writer->WriteBitDouble(vertex.StartWidth);
                writer->WriteBitDouble(vertex.EndWidth);
            }
        }
        // Comes after the last field and before the buffer is measured; the braces also end the
        // writer's life before bits.size() is taken.
        writer->WriteSpearShift();
    }
    out.Int(static_cast<std::int32_t>(bits.size()));
    out.Bytes(bits);
    out.Byte(record.Unknown1);
    out.Byte(record.Unknown2);
    out.Byte(record.Unknown3);
}

}  // namespace Draftel::IO::ProxyGraphics
