/*
 * Checks the one proxy command whose body is itself a bit-coded DWG polyline. Each test writes the
 * polyline with the DWG stream writer of a given version, wraps it with a length and three
 * trailing bytes, and reads it back through ProxyGeometryReader with a marker behind it. The
 * version used for writing must match the one used for reading, because the point coding differs
 * between versions. Together the tests cover a full record, counts that do not fit the points, and
 * a version the reader refuses.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ProxyStreamBuilder.h"
#include "draftel/io/dwg/streams/DwgStreamWriterBase.h"
#include "draftel/dxf/ProxyGraphics/ProxyGeometryReader.h"

using namespace Draftel::Entities::ProxyGraphics;
using Draftel::ACadVersion;
using Draftel::IO::ProxyGraphics::ProxyGeometryReader;
using Draftel::IO::DWG::DwgStreamWriterBase;
using Draftel::IO::DWG::IDwgStreamWriter;

namespace {

constexpr auto lwType = static_cast<std::int32_t>(GraphicsType::LwPolyine);

// The command body: int32 length, the bit-coded polyline written by `code`, three trailing bytes.
template <typename TCode>
ProxyBytes lwBody(ACadVersion version, TCode code) {
    // Declared outside the inner block because the writer fills it by reference. The block ends
    // the writer's life before the bytes are measured and copied.
    std::vector<std::uint8_t> bits;
    {
        auto writer = DwgStreamWriterBase::GetStreamWriter(version, bits, nullptr);
        code(*writer);
        // Has to come before the size is taken below, so that the length covers everything the
        // writer puts out.
        writer->WriteSpearShift();
    }
    // The length counts the coded bits alone, not the three bytes after them. Those have distinct
    // values so that a reader stopping at the wrong byte fills Unknown1 to Unknown3 wrongly.
    return ProxyBytes().Int(static_cast<std::int32_t>(bits.size())).Bytes(bits).Byte(0xA1).Byte(0xB2).Byte(0xC3);
}

// Marker 77 follows the polyline, so a decoded polyline gives two geometries and a dropped one
// gives just the marker. With a null counter the warnings are ignored.
std::vector<std::unique_ptr<IProxyGeometry>> readLw(ACadVersion version, const ProxyBytes& body, int* warnings = nullptr) {
    const auto bytes = ProxyStream().Command(lwType, body).Command(19, ProxyBytes().Int(77)).Bytes();
    return ProxyGeometryReader(version, nullptr, [&](const void*, const Draftel::NotificationEventArgs&) {
               if (warnings) ++*warnings;
           }).ReadGeometries(bytes);
}

TEST(ProxyReaderLwPolyline, FullPolylineForEveryCoding) {
    for (ACadVersion version : {ACadVersion::AC1014, ACadVersion::AC1015, ACadVersion::AC1032}) {
        SCOPED_TRACE(static_cast<int>(version));
        // AC1014 stores every point as two raw doubles. In the later versions only the first point
        // is raw, and each further one is coded against the point before it.
        const bool raw = version == ACadVersion::AC1014;
        const ProxyBytes body = lwBody(version, [&](IDwgStreamWriter& w) {
            // The values follow in a fixed order, each present only if its bit is set: 4 constant
            // width, 8 elevation, 2 thickness, 1 normal, 0x10 bulges, 0x400 ids, 0x20 widths. The
            // bits 0x100 and 0x200 carry no value and come back as the two entity flags.
            w.WriteBitShort(0x100 | 0x200 | 4 | 8 | 2 | 1 | 0x10 | 0x400 | 0x20);
            w.WriteBitDouble(0.5);               // constant width
            w.WriteBitDouble(2);                 // elevation
            w.WriteBitDouble(3);                 // thickness
            w.Write3BitDouble({0, 0, -1});       // normal
            w.WriteBitLong(3);
            // All counts precede all lists. Two bulges and one id for three points are allowed:
            // the vertices left over keep 0, as checked below for the bulge of vertex 2 and the id
            // of vertex 1.
            w.WriteBitLong(2);                   // bulges
            w.WriteBitLong(1);                   // ids
            w.WriteBitLong(3);                   // widths
            w.Write2RawDouble({0, 0});
            if (raw) {
                w.Write2RawDouble({10, 0});
                w.Write2RawDouble({10, 5});
            } else {
                // The first argument is the previous point, which the reader must use as its
                // default too. Here y stays 0, and in the next call x stays 10, so both
                // coordinates get a turn at matching the default.
                w.Write2BitDoubleWithDefault({0, 0}, {10, 0});
                w.Write2BitDoubleWithDefault({10, 0}, {10, 5});
            }
            w.WriteBitDouble(1);
            w.WriteBitDouble(-0.5);
            w.WriteBitLong(42);
            for (int i = 0; i < 3; ++i) {
                w.WriteBitDouble(i);
                w.WriteBitDouble(i + 0.25);
            }
        });
        const auto geometries = readLw(version, body);
        ASSERT_EQ(geometries.size(), 2u);
        const auto& record = dynamic_cast<const ProxyLwPolyine&>(*geometries[0]);
        ASSERT_TRUE(record.Entity);
        const Draftel::Entities::LwPolyline& p = *record.Entity;
        EXPECT_EQ(p.Flags, Draftel::Entities::LwPolylineFlags::Closed | Draftel::Entities::LwPolylineFlags::Plinegen);
        EXPECT_TRUE(p.IsClosed());
        EXPECT_EQ(p.ConstantWidth, 0.5);
        EXPECT_EQ(p.Elevation, 2);
        EXPECT_EQ(p.Thickness, 3);
        EXPECT_EQ(p.Normal, Vexmath::XYZ(0, 0, -1));
        ASSERT_EQ(p.Vertices.size(), 3u);
        EXPECT_EQ(p.Vertices[1].Location, Vexmath::XY(10, 0));
        EXPECT_EQ(p.Vertices[2].Location, Vexmath::XY(10, 5));
        EXPECT_EQ(p.Vertices[0].Bulge, 1);
        EXPECT_EQ(p.Vertices[1].Bulge, -0.5);
        EXPECT_EQ(p.Vertices[2].Bulge, 0);
        EXPECT_EQ(p.Vertices[0].Id, 42);
        EXPECT_EQ(p.Vertices[1].Id, 0);
        EXPECT_EQ(p.Vertices[2].StartWidth, 2);
        EXPECT_EQ(p.Vertices[2].EndWidth, 2.25);
        EXPECT_EQ(record.Unknown1, 0xA1);
        EXPECT_EQ(record.Unknown2, 0xB2);
        EXPECT_EQ(record.Unknown3, 0xC3);
    }
}

// More bulges, ids or widths than points, or a point count beyond the bits, drop the command; no
// vertex past the list is written and the next command is read.
TEST(ProxyReaderLwPolyline, CountsBeyondThePointsDropTheCommand) {
    struct Case {
        const char* name;
        std::int16_t flags;
        std::int32_t points;
        std::int32_t extra;
    };
    // The first three rows declare more list entries than points, such as 2 bulges for 1 point.
    // The last has no list and claims 2^30 points, far more than the few bytes written could hold.
    for (const Case& c : {Case{"bulges", 0x10, 1, 2}, Case{"ids", 0x400, 1, 5}, Case{"widths", 0x20, 0, 1},
                          Case{"points beyond the bits", 0, 1 << 30, 0}}) {
        SCOPED_TRACE(c.name);
        const ProxyBytes body = lwBody(ACadVersion::AC1015, [&](IDwgStreamWriter& w) {
            w.WriteBitShort(c.flags);
            w.WriteBitLong(c.points);
            // The second count exists only when a list flag is set; without one the reader would
            // take these bits for point data.
            if (c.flags != 0) w.WriteBitLong(c.extra);
            if (c.points == 1) w.Write2RawDouble({1, 2});
            w.WriteBitDouble(0);
        });
        int warnings = 0;
        const auto geometries = readLw(ACadVersion::AC1015, body, &warnings);
        // One geometry means the polyline was dropped, and its being the marker shows that the
        // outer command size still led to the next command.
        ASSERT_EQ(geometries.size(), 1u);
        EXPECT_EQ(geometries[0]->GraphicsType(), GraphicsType::SubentMarker);
        EXPECT_EQ(warnings, 1);
    }
}

// The body is an empty polyline, with no flags and no points, so the version is what stops it.
// Unlike a malformed body, this is not reduced to a warning: the exception leaves ReadGeometries
// and the marker behind is lost too.
TEST(ProxyReaderLwPolyline, UnsupportedVersionFailsTheBlock) {
    const ProxyBytes body = lwBody(ACadVersion::AC1015, [](IDwgStreamWriter& w) {
        w.WriteBitShort(0);
        w.WriteBitLong(0);
    });
    EXPECT_THROW(readLw(ACadVersion::AC1009, body), Draftel::NotSupportedException);
}

}  // namespace
