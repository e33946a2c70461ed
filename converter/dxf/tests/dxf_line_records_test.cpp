/*
 * These tests fix the records of lines, points, rays, construction lines and polyline vertices.
 * The entities are built on their own and written straight through the probe, without being added
 * to a document. The main concerns are which groups may be left out, where optional ones are
 * inserted, and how the vertex classes add their markers and flag bits to a common body.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "DxfRecordProbe.h"
#include "draftel/Entities/Line.h"
#include "draftel/Entities/Point.h"
#include "draftel/Entities/Ray.h"
#include "draftel/Entities/Vertex.h"
#include "draftel/Entities/XLine.h"

using namespace Draftel;
using namespace Draftel::Entities;
using DxfRecordProbe::Groups;
using DxfRecordProbe::Probe;
using Vexmath::XYZ;

// A thickness of 0 is every reader's default and is left out (some readers divide by a thickness
// they are given); the normal is always written.
TEST(DxfLineRecords, LineWritesItsNormalAlwaysAndItsThicknessOnlyWhenNotZero) {
    Probe probe;
    // The large Z value shows the exponent form, 1E+15, while whole numbers are written without a
    // decimal point.
    Line line(XYZ(0, 0, 0), XYZ(10, -2, 1e15));
    EXPECT_EQ(probe.WriteRecord(line), (Groups{{100, "AcDbLine"},
                                               {10, "0"},
                                               {20, "0"},
                                               {30, "0"},
                                               {11, "10"},
                                               {21, "-2"},
                                               {31, "1E+15"},
                                               {210, "0"},
                                               {220, "0"},
                                               {230, "1"}}));
    // Negative zero compares equal to zero, so it counts as no thickness and must not appear as
    // "-0".
    line.Thickness = -0.0;
    EXPECT_FALSE(DxfRecordProbe::HasCode(probe.WriteRecord(line), 39));
    // The test is for non-zero, not for positive: a negative thickness is a real value and is
    // kept.
    line.Thickness = -1.5;
    const Groups thick = probe.WriteRecord(line);
    // The ten groups of the plain line plus the thickness make 11. Index 7 is the place after the
    // marker and the six coordinates, directly before the normal.
    ASSERT_EQ(thick.size(), 11u);
    EXPECT_EQ(thick[7], (std::pair<int, std::string>{39, "-1.5"}));
}

// The rotation is the last group, after the normal, and is converted from radians: pi / 2 becomes
// 90.
TEST(DxfLineRecords, PointRotationInDegreesAfterNormal) {
    Probe probe;
    Point point(XYZ(1, 2, 3));
    point.Thickness = 0.25;
    point.Rotation = std::numbers::pi / 2;
    EXPECT_EQ(probe.WriteRecord(point), (Groups{{100, "AcDbPoint"},
                                                {10, "1"},
                                                {20, "2"},
                                                {30, "3"},
                                                {39, "0.25"},
                                                {210, "0"},
                                                {220, "0"},
                                                {230, "1"},
                                                {50, "90"}}));
}

// Both records consist of a marker, a base point and a direction, so one tail serves for both
// although the classes name the point differently. The direction is written under 11, 21 and 31 as
// a vector, not as a second point, and no normal follows.
TEST(DxfLineRecords, RayAndXLineShareTheirForm) {
    Probe probe;
    Ray ray;
    ray.StartPoint = XYZ(1, 1, 0);
    ray.Direction = XYZ(0, 1, 0);
    XLine xline;
    xline.FirstPoint = XYZ(1, 1, 0);
    xline.Direction = XYZ(0, 1, 0);
    const Groups tail{{10, "1"}, {20, "1"}, {30, "0"}, {11, "0"}, {21, "1"}, {31, "0"}};
    Groups rayGroups{{100, "AcDbRay"}};
    rayGroups.insert(rayGroups.end(), tail.begin(), tail.end());
    Groups xlineGroups{{100, "AcDbXline"}};
    xlineGroups.insert(xlineGroups.end(), tail.begin(), tail.end());
    EXPECT_EQ(probe.WriteRecord(ray), rayGroups);
    EXPECT_EQ(probe.WriteRecord(xline), xlineGroups);
}

// The caller's flags and the bits that belong to the class are combined under 70. Starting from
// the value 1 set here, a 3D vertex adds 32 to give 33 and a face mesh vertex adds 64 + 128 to
// give 193; the 2D and polygon mesh vertices add nothing.
TEST(DxfVertexRecords, MarkersAndKindBitsByVertexClass) {
    struct Case {
        std::shared_ptr<Vertex> vertex;
        Groups markers;
        const char* flags;
    };
    const Case cases[] = {
        {std::make_shared<Vertex2D>(), {{100, "AcDbVertex"}, {100, "AcDb2dVertex"}}, "1"},
        {std::make_shared<Vertex3D>(), {{100, "AcDbVertex"}, {100, "AcDb3dPolylineVertex"}}, "33"},
        {std::make_shared<PolygonMeshVertex>(), {{100, "AcDbVertex"}, {100, "AcDbPolygonMeshVertex"}}, "1"},
        {std::make_shared<VertexFaceMesh>(), {{100, "AcDbVertex"}, {100, "AcDbPolyFaceMeshVertex"}}, "193"},
    };
    for (const Case& c : cases) {
        Probe probe;
        c.vertex->Location = XYZ(1, 2, 3);
        // Setting flags after construction must not lose the class's own bits, which is why this
        // is done before writing.
        c.vertex->SetFlags(VertexFlags::CurveFittingExtraVertex);
        Groups expected = c.markers;
        // The part after the markers is the same for the four classes except for the flags value.
        const Groups rest{{10, "1"}, {20, "2"}, {30, "3"}, {70, c.flags}, {50, "0"}};
        expected.insert(expected.end(), rest.begin(), rest.end());
        EXPECT_EQ(probe.WriteRecord(*c.vertex), expected) << c.markers.back().second;
    }
}

// Unlike the other vertex classes, a face record has a single marker. Its point is written as
// zeros because the face refers to other vertices by index.
TEST(DxfVertexRecords, FaceRecordHasOneMarkerAndItsIndices) {
    Probe probe;
    VertexFaceRecord face;
    face.Index1 = 1;
    // The sign carries meaning, since in DXF a negative index marks an invisible edge, so it must
    // come through unchanged.
    face.Index2 = -2;
    face.Index3 = 3;
    // A triangle leaves the fourth index at 0, and the group is still written.
    face.Index4 = 0;
    EXPECT_EQ(probe.WriteRecord(face), (Groups{{100, "AcDbFaceRecord"},
                                               {10, "0"},
                                               {20, "0"},
                                               {30, "0"},
                                               {70, "128"},
                                               {50, "0"},
                                               {71, "1"},
                                               {72, "-2"},
                                               {73, "3"},
                                               {74, "0"}}));
}

// The same vertex is written twice with different settings, so any difference comes from the
// optional switch alone.
TEST(DxfVertexRecords, WidthsAndBulgeOnlyWhenSetAndOptionalValuesOn) {
    Vertex2D vertex;
    vertex.StartWidth = 0.5;
    vertex.Bulge = 0.25;
    vertex.CurveTangent = std::numbers::pi;

    Probe probe;
    const Groups written = probe.WriteRecord(vertex);
    // The end width was left unset, so no 41 appears between 40 and 42. The tangent of pi is
    // expected as 180.
    EXPECT_EQ(DxfRecordProbe::Slice(written, 40, "0.5", 100),
              (Groups{{40, "0.5"}, {42, "0.25"}, {70, "0"}, {50, "180"}}));

    Probe withoutOptional;
    withoutOptional.WriteOptional = false;
    // With optional values off, the width and bulge disappear although they are set, while the
    // tangent under 50 stays.
    const Groups bare = withoutOptional.WriteRecord(vertex);
    EXPECT_FALSE(DxfRecordProbe::HasCode(bare, 40));
    EXPECT_FALSE(DxfRecordProbe::HasCode(bare, 42));
    EXPECT_TRUE(DxfRecordProbe::HasCode(bare, 50));
}
