/*
 * Writes entities through a probe and compares the DXF groups that come back, as pairs of code and
 * text, in their exact order. A test fills an entity in memory, has WriteRecord return its groups,
 * and then checks the whole list, a slice that starts at a given pair, or how often a code occurs.
 * Counts, data and markers are thereby tied to their places in the record. The modeler tests also
 * read the probe's notifications, since body data that is absent or that the version cannot hold
 * yields a warning beside a shorter record.
 */
#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "DxfRecordProbe.h"
#include "draftel/Entities/MLine.h"
#include "draftel/Entities/Mesh.h"
#include "draftel/Entities/ModelerGeometry.h"
#include "draftel/Entities/Ole2Frame.h"
#include "draftel/Entities/ProxyEntity.h"
#include "draftel/dxf/ProxyGraphics/ProxyGeometryPrimitives.h"
#include "draftel/dxf/ProxyGraphics/ProxyGeometryWriter.h"
#include "draftel/Entities/Spline.h"
#include "draftel/Entities/Viewport.h"
#include "draftel/Tables/Layer.h"
#include "draftel/io/AcisTextCodec.h"

using namespace Draftel;
using namespace Draftel::Entities;
using DxfRecordProbe::Groups;
using DxfRecordProbe::HasCode;
using DxfRecordProbe::Probe;
using Vexmath::XYZ;

namespace {

// Drops the values and keeps the codes in stream order, so that a test can pin the layout of a
// record without fixing how its numbers are formatted.
std::vector<int> codesOf(const Groups& groups) {
    std::vector<int> codes;
    for (const auto& group : groups) codes.push_back(group.first);
    return codes;
}

// Copies the characters one to one without a terminating zero, so the body data ends at the last
// character of the text.
std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

}  // namespace

TEST(DxfSplineRecords, FitPointsAreCountedBeforeTheTolerancesAndWrittenLast) {
    Probe probe;
    Spline spline;
    spline.Knots() = {0, 1};
    spline.ControlPoints() = {XYZ(1, 2, 3)};
    spline.FitPoints() = {XYZ(0, 0, 0), XYZ(1, 0, 0), XYZ(2, 0, 0)};
    spline.Normal = XYZ(1, 0, 0);  // not planar: no normal is written
    const Groups groups = probe.WriteRecord(spline);
    // The fit count 74 stands directly after the knot and control point counts 72 and 73. The
    // tolerances 42 to 44 follow, then two knots, one control point, and three fit points with
    // three groups apiece. A count that came after its points would be no use to a reader that
    // sizes its lists in advance.
    EXPECT_EQ(codesOf(groups), (std::vector<int>{100, 70, 71, 72, 73, 74, 42, 43, 44, 40, 40, 10, 20, 30, 11, 21, 31,
                                                 11, 21, 31, 11, 21, 31}));
    EXPECT_EQ(groups[5], (std::pair<int, std::string>{74, "3"}));

    Spline bare;
    // With the planar flag set the normal appears even though the spline holds no points. An empty
    // fit list drops both its count 74 and the points themselves.
    bare.Flags = SplineFlags::Planar;
    const Groups planar = probe.WriteRecord(bare);
    EXPECT_TRUE(HasCode(planar, 210));
    EXPECT_FALSE(HasCode(planar, 74));
    EXPECT_FALSE(HasCode(planar, 11));
}

// Fit points only: the interpolating curve's knots and control points go with them, flagged as the CAD
// program flags them; fit data that give no curve are written as stored.
TEST(DxfSplineRecords, AFitPointSplineGetsTheKnotsAndControlPointsOfItsCurve) {
    // Collects the values under one code in stream order, so the same helper serves for comparing
    // a count group and for counting the repeated groups it announces.
    const auto valuesOf = [](const Groups& groups, int code) {
        std::vector<std::string> values;
        for (const auto& group : groups) {
            if (group.first == code) values.push_back(group.second);
        }
        return values;
    };
    struct Case {
        std::string name;
        std::vector<XYZ> fitPoints;
        std::string flags;
        std::size_t knots;
        bool planar;
    };
    // 1064 is 1056 plus 8, the planar bit, which is why the flat case alone expects a normal in
    // group 210. The repeated point gives a chord of zero length and a single point gives no
    // chord, so both keep flags 0 and no knots.
    const std::vector<Case> cases{
        {"flat", {XYZ(0, 0, 0), XYZ(3, 4, 0), XYZ(6, 0, 0)}, "1064", 9, true},
        {"not flat", {XYZ(0, 0, 0), XYZ(3, 4, 1), XYZ(6, 0, 0)}, "1056", 9, false},
        {"one point repeated", {XYZ(0, 0, 0), XYZ(0, 0, 0), XYZ(6, 0, 0)}, "0", 0, false},
        {"a single point", {XYZ(1, 1, 0)}, "0", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Probe probe;
        Spline spline;
        spline.FitPoints() = c.fitPoints;
        const Groups groups = probe.WriteRecord(spline);
        EXPECT_EQ(valuesOf(groups, 70), std::vector<std::string>{c.flags});
        EXPECT_EQ(HasCode(groups, 210), c.planar);
        EXPECT_EQ(valuesOf(groups, 72), std::vector<std::string>{std::to_string(c.knots)});
        EXPECT_EQ(valuesOf(groups, 40).size(), c.knots);
        // A curve through n fit points has n + 2 control points, the two extra ones coming from
        // its end conditions. Three fit points give 5 control points, and a cubic then needs 5 + 4
        // = 9 knots, the number in the table.
        const std::size_t controlPoints = c.knots == 0 ? 0 : c.fitPoints.size() + 2;
        EXPECT_EQ(valuesOf(groups, 73), std::vector<std::string>{std::to_string(controlPoints)});
        EXPECT_EQ(valuesOf(groups, 10).size(), controlPoints);
        EXPECT_EQ(valuesOf(groups, 11).size(), c.fitPoints.size());
        // The flat case has chords from (0,0) to (3,4) and from (3,4) to (6,0), both of length 5,
        // so the inner knot is 5 and the last one 10. The case that is not flat has chords of
        // length √26 and is left out of this check.
        if (controlPoints > 0 && c.planar) {
            // Chord-length knots: 0 four times, 5, then 10 four times.
            EXPECT_EQ(std::stod(valuesOf(groups, 40)[4]), 5.0);
            EXPECT_EQ(std::stod(valuesOf(groups, 40).back()), 10.0);
        }
    }
}

TEST(DxfSplineRecords, TangentsOfAboutZeroLengthAreLeftOut) {
    // The limit lies between 1e-13 and 1e-11, so a tangent that is merely rounding noise counts as
    // absent while a very short real one is kept. The start tangent points along Y and the end
    // tangent along X, which shows that the length decides and not one component.
    const struct {
        double length;
        bool written;
    } cases[] = {{0.0, false}, {1e-13, false}, {1e-11, true}, {2.0, true}};
    for (const auto& c : cases) {
        Probe probe;
        Spline spline;
        spline.StartTangent = XYZ(0, c.length, 0);
        spline.EndTangent = XYZ(c.length, 0, 0);
        const Groups groups = probe.WriteRecord(spline);
        EXPECT_EQ(HasCode(groups, 12), c.written) << c.length;
        EXPECT_EQ(HasCode(groups, 13), c.written) << c.length;
    }
}

TEST(DxfSplineRecords, StoredWeightsAreWrittenWhateverTheRationalFlag) {
    Probe probe;
    Spline spline;
    spline.ControlPoints() = {XYZ(0, 0, 0), XYZ(1, 1, 0)};
    // The rational flag is not set here, yet both weights must reach the file, because leaving
    // them out would change the shape of the curve without notice.
    spline.Weights() = {0.5, 2};
    EXPECT_EQ(DxfRecordProbe::CountOf(probe.WriteRecord(spline), 41, "0.5"), 1);
    spline.Weights().clear();
    EXPECT_FALSE(HasCode(probe.WriteRecord(spline), 41));
}

TEST(DxfMeshRecords, FacesAreListedWithTheirSizesAndEveryEdgeHasACrease) {
    Probe probe;
    Mesh mesh;
    mesh.Vertices = {XYZ(0, 0, 0), XYZ(1, 0, 0), XYZ(1, 1, 0), XYZ(0, 1, 0)};
    // The size list counts a leading size for every face besides its indices: (1 + 3) + (1 + 4) =
    // 9, the value expected under 93.
    mesh.Faces = {{0, 1, 2}, {0, 2, 3, 1}};
    mesh.Edges = {Mesh::Edge{0, 1, 0.5}, Mesh::Edge{1, 2, std::nullopt}};
    const Groups groups = DxfRecordProbe::Slice(probe.WriteRecord(mesh), 93, "9");
    // After the two faces comes 94 with the number of edges, then a pair of vertex indices per
    // edge. Group 95 repeats the edge count for the creases, so the edge without a crease value
    // has to write 0; skipping it would shift later creases to the wrong edges. The closing 90
    // with 0 belongs to the end of the record, not to the edges.
    EXPECT_EQ(groups, (Groups{{93, "9"},   {90, "3"}, {90, "0"}, {90, "1"}, {90, "2"},  {90, "4"},   {90, "0"},
                              {90, "2"},   {90, "3"}, {90, "1"}, {94, "2"}, {90, "0"},  {90, "1"},   {90, "1"},
                              {90, "2"},   {95, "2"}, {140, "0.5"}, {140, "0"}, {90, "0"}}));

    Mesh bare;
    // A mesh without any geometry still writes its zero counts, so the layout a reader walks
    // through stays the same.
    const Groups empty = DxfRecordProbe::Slice(probe.WriteRecord(bare), 93, "0");
    EXPECT_EQ(empty, (Groups{{93, "0"}, {94, "0"}, {95, "0"}, {90, "0"}}));
}

TEST(DxfMLineRecords, VerticesCarryTheirSegmentsInOrder) {
    Probe probe;
    MLine mline;
    MLine::Vertex vertex;
    vertex.Position = XYZ(1, 2, 0);
    // The first segment has two parameters and no fill values, the second has the reverse, so a
    // mix-up of the two lists would show.
    vertex.Segments = {MLine::Vertex::Segment{{0.0, 1.5}, {}}, MLine::Vertex::Segment{{}, {4.0}}};
    mline.Vertices = {vertex};
    const Groups groups = probe.WriteRecord(mline);
    EXPECT_EQ(DxfRecordProbe::Slice(groups, 2, "Standard", 40), (Groups{{2, "Standard"}, {340, "0"}}));
    // 74 counts the 41 values that follow it and 75 counts the 42 values, per segment. An empty
    // list writes its count 0 and nothing more, which keeps the two counts paired up for the next
    // segment.
    EXPECT_EQ(DxfRecordProbe::Slice(groups, 74, "2"),
              (Groups{{74, "2"}, {41, "0"}, {41, "1.5"}, {75, "0"}, {74, "0"}, {75, "1"}, {42, "4"}}));
}

TEST(DxfModelerRecords, FromR2013OnOnlyTheIdentifierIsWritten) {
    Probe probe(ACadVersion::AC1032);
    Solid3D solid;
    // The solid does hold text data, yet no group 1 appears in the record for this version, and
    // leaving the text out raises no warning. Group 290 is 0 for this solid and 1 for the region
    // below, which has no data.
    solid.AcisData = bytesOf("700 0 1 0\n");
    EXPECT_EQ(probe.WriteRecord(solid), (Groups{{100, "AcDbModelerGeometry"},
                                                {290, "0"},
                                                {2, "{00000000-0000-0000-0000-000000000000}"},
                                                {100, "AcDb3dSolid"},
                                                {350, "0"}}));
    EXPECT_TRUE(probe.Notifications.empty());
    Region region;
    region.SetHandle(0x2B);
    // The first byte of the identifier shows up as the last two digits of its first field, because
    // that field is a little-endian 32-bit number: AB 00 00 00 reads as 000000ab.
    region.Guid.Bytes[0] = 0xAB;
    EXPECT_EQ(probe.WriteRecord(region), (Groups{{100, "AcDbModelerGeometry"},
                                                 {290, "1"},
                                                 {2, "{000000ab-0000-0000-0000-000000000000}"}}));
    using Notice = std::pair<NotificationType, std::string>;
    // The notification gives the handle in decimal, so 0x2B appears as 43. The solid above left
    // the list empty, hence this single entry is the region's.
    EXPECT_EQ(probe.Notifications,
              (std::vector<Notice>{{NotificationType::Warning, "REGION 43 has no modeler data; it is written without its body"}}));
}

TEST(DxfModelerRecords, TextDataIsWrittenEncodedLineByLine) {
    // The expected text is made with Decode, the same substitution the record carries for its
    // encoded lines, so the test does not spell the encoded characters out.
    const std::string encoded = IO::AcisTextCodec::Decode(std::string("body $-1 #"));
    for (const auto version : {ACadVersion::AC1018, ACadVersion::AC1021}) {
        Probe probe(version);
        Solid3D solid;
        // The data mixes both kinds of line end and has a blank line in the middle. Neither the
        // line ends nor the blank line may reach the record: two groups with code 1 are expected.
        solid.AcisData = bytesOf("700 0 1 0\r\n\r\nbody $-1 #\n");
        Groups expected{{100, "AcDbModelerGeometry"},
                        {70, "1"},
                        {1, IO::AcisTextCodec::Decode(std::string("700 0 1 0"))},
                        {1, encoded}};
        // The subclass marker and its 350 handle are expected from AC1021 on. For AC1018 the
        // record of the solid ends with its last line of text.
        if (version >= ACadVersion::AC1021) {
            expected.emplace_back(100, "AcDb3dSolid");
            expected.emplace_back(350, "0");
        }
        EXPECT_EQ(probe.WriteRecord(solid), expected) << ToString(version);
        EXPECT_TRUE(probe.Notifications.empty());
    }
}

TEST(DxfModelerRecords, ALongLineIsCutAfterItsLastSpaceWithinEachPiece) {
    Probe probe;
    std::string line(600, 'x');
    // The spaces stand at 200 and 420, so the first piece is characters 0 to 200, 201 in all with
    // the space included. The second runs from 201 to 420, 220 characters, and the remaining 179
    // hold no space and form the last piece.
    line[200] = ' ';
    line[420] = ' ';
    Region region;
    region.AcisData = bytesOf(line);
    const Groups groups = probe.WriteRecord(region);
    // The marker 100 and the version group 70 come before the three pieces. The assertion stops
    // the test here on a different size, because the indices below would otherwise run past the
    // end.
    ASSERT_EQ(groups.size(), 5u);
    const std::string encoded = IO::AcisTextCodec::Decode(line);
    // The start of a line has code 1 and its continuations have code 3, which is how a reader
    // knows to join them again. The pieces are compared with cuts of the whole encoded line, so
    // cutting must not add, drop or change a character.
    EXPECT_EQ(groups[2], (std::pair<int, std::string>{1, encoded.substr(0, 201)}));
    EXPECT_EQ(groups[3], (std::pair<int, std::string>{3, encoded.substr(201, 220)}));
    EXPECT_EQ(groups[4], (std::pair<int, std::string>{3, encoded.substr(421)}));
}

TEST(DxfModelerRecords, BinaryOrMissingDataIsReportedAndLeftOut) {
    Probe probe(ACadVersion::AC1015);
    Solid3D binary;
    // The opening words mark the data as binary. The record keeps its marker and version group,
    // and the body is replaced by a warning instead of being written as if it were text.
    binary.AcisData = bytesOf("ACIS BinaryFile and more");
    EXPECT_EQ(probe.WriteRecord(binary), (Groups{{100, "AcDbModelerGeometry"}, {70, "1"}}));
    Region empty;
    empty.SetHandle(0x2A);
    EXPECT_EQ(probe.WriteRecord(empty), (Groups{{100, "AcDbModelerGeometry"}, {70, "1"}}));
    using Notice = std::pair<NotificationType, std::string>;
    // Both warnings are expected in writing order. The handle 0x2A of the region appears in
    // decimal, 42.
    EXPECT_EQ(probe.Notifications,
              (std::vector<Notice>{{NotificationType::Warning, "Encrypted SAB data is not supported in DXF version AC1015."},
                                   {NotificationType::Warning, "Encrypted SAT not found for REGION: 42."}}));
}

TEST(DxfOleFrameRecords, DataIsCountedAndAnEmptyFrameWritesNoChunk) {
    Probe probe;
    Ole2Frame frame;
    // The data is present but empty, which is not the same as unset. The count 0 is written, no
    // 310 group follows it, and the end marker OLE still closes the record.
    frame.BinaryData = std::vector<std::uint8_t>{};
    const Groups empty = probe.WriteRecord(frame);
    EXPECT_EQ(DxfRecordProbe::Slice(empty, 73, "3"), (Groups{{73, "3"}, {90, "0"}, {1, "OLE"}}));
    frame.BinaryData = std::vector<std::uint8_t>{0xDE, 0xAD};
    EXPECT_EQ(DxfRecordProbe::Slice(probe.WriteRecord(frame), 90, "2"), (Groups{{90, "2"}, {310, "DEAD"}, {1, "OLE"}}));
}

TEST(DxfViewportRecords, AnglesAreDegreesAndEachFrozenLayerHasAGroup) {
    Probe probe;
    Viewport viewport;
    viewport.Center = XYZ(10, 20, 0);
    viewport.Width = 40;
    // The angle is held in radians, and π/4 has to come out as 45 under code 50.
    viewport.SnapAngle = std::numbers::pi / 4;
    auto first = std::make_shared<Tables::Layer>("A");
    first->SetHandle(0x21);
    auto second = std::make_shared<Tables::Layer>("B");
    second->SetHandle(0x22);
    // Handles are written in hexadecimal, so 0x21 and 0x22 appear as 21 and 22 under 331, in the
    // order of the list.
    viewport.FrozenLayers = {first, second};
    const Groups groups = probe.WriteRecord(viewport);
    EXPECT_EQ(DxfRecordProbe::Slice(groups, 100, "AcDbViewport", 41),
              (Groups{{100, "AcDbViewport"}, {10, "10"}, {20, "20"}, {30, "0"}, {40, "40"}}));
    EXPECT_EQ(DxfRecordProbe::CountOf(groups, 50, "45"), 1);
    EXPECT_EQ(DxfRecordProbe::CountOf(groups, 69, "0"), 1);  // outside a block record
    EXPECT_EQ(DxfRecordProbe::Slice(groups, 331, "21", 90), (Groups{{331, "21"}, {331, "22"}}));
    EXPECT_FALSE(HasCode(groups, 340));
}

TEST(DxfProxyEntityRecords, StreamsAreCountedAndAbsentOnesWriteZero) {
    Probe probe;
    ProxyEntity proxy;
    proxy.MaintenanceVersion = 7;
    // Without primitives there is no 160 group at all, whereas the counts 162 and 161 are written
    // as 0 for streams that are absent.
    EXPECT_EQ(probe.WriteRecord(proxy), (Groups{{100, "AcDbProxyEntity"},
                                                {90, "498"},
                                                {91, "0"},
                                                {71, "0"},
                                                {97, "7"},
                                                {70, "0"},
                                                {162, "0"},
                                                {161, "0"}}));
    proxy.BinaryData = std::vector<std::uint8_t>{0x01, 0x02, 0x03};
    EXPECT_EQ(DxfRecordProbe::Slice(probe.WriteRecord(proxy), 161, "3"), (Groups{{161, "3"}, {310, "010203"}}));
}

TEST(DxfProxyEntityRecords, GraphicsAreReEncodedFromThePrimitivesAndCounted) {
    Probe probe;
    ProxyEntity proxy;
    auto circle = std::make_unique<Entities::ProxyGraphics::ProxyCircle>();
    circle->Radius = 2;
    // The entity takes ownership of the circle here, so the expected bytes below are built from
    // the list it holds and not from the emptied pointer.
    proxy.ProxyGeometries().push_back(std::move(circle));
    // Encoding the same primitives directly gives the length the record has to announce under 160.
    // The contents are not compared, just their size.
    const std::vector<std::uint8_t> expected =
        IO::ProxyGraphics::ProxyGeometryWriter::WriteGeometries(ACadVersion::AC1015, nullptr, proxy.ProxyGeometries());
    const Groups groups = probe.WriteRecord(proxy);
    const Groups graphics = DxfRecordProbe::Slice(groups, 160, std::to_string(expected.size()), 162);
    ASSERT_EQ(graphics.size(), 2u);
    EXPECT_EQ(graphics[1].first, 310);
    // Two hexadecimal digits stand for one byte. The two groups asserted above mean that the
    // stream fits into a single 310 chunk.
    EXPECT_EQ(graphics[1].second.size(), 2 * expected.size());
}

