/*
 * Covers entities made of corners or vertices, from a single face to polylines and meshes, and
 * then shapes and tolerances. Simple entities are compared as one full list of groups through
 * WriteRecord. The two meshes spread over several records, a POLYLINE with its VERTEX records
 * after it, so they go through WriteEntity and are checked by record names, marker counts and
 * slices. Two switches on the probe change the result and are set before writing: WriteOptional
 * drops groups a reader can do without, and WriteShapes lets shapes into the file at all.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "DxfRecordProbe.h"
#include "draftel/Entities/Face3D.h"
#include "draftel/Entities/LwPolyline.h"
#include "draftel/Entities/PolyfaceMesh.h"
#include "draftel/Entities/PolygonMesh.h"
#include "draftel/Entities/Shape.h"
#include "draftel/Entities/Solid.h"
#include "draftel/Entities/Tolerance.h"
#include "draftel/Tables/BlockRecord.h"
#include "draftel/Tables/TextStyle.h"

using namespace Draftel;
using namespace Draftel::Entities;
using DxfRecordProbe::Groups;
using DxfRecordProbe::Probe;
using DxfRecordProbe::RecordNames;
using Vexmath::XY;
using Vexmath::XYZ;

// The third and fourth corners are equal, which makes the face a triangle, and the fourth is
// written all the same. The hidden edges are bits: 1 for the first and 4 for the third give 5 in
// group 70. There is no normal in this record.
TEST(DxfFaceRecords, Face3DKeepsItsFourthCornerAndInvisibleEdges) {
    Probe probe;
    Face3D face;
    face.FirstCorner = XYZ(0, 0, 0);
    face.SecondCorner = XYZ(1, 0, 0);
    face.ThirdCorner = XYZ(1, 1, 2);
    face.FourthCorner = XYZ(1, 1, 2);
    face.Flags = InvisibleEdgeFlags::First | InvisibleEdgeFlags::Third;
    EXPECT_EQ(probe.WriteRecord(face), (Groups{{100, "AcDbFace"}, {10, "0"}, {20, "0"}, {30, "0"}, {11, "1"},
                                               {21, "0"},         {31, "0"}, {12, "1"}, {22, "1"}, {32, "2"},
                                               {13, "1"},         {23, "1"}, {33, "2"}, {70, "5"}}));
}

// The corners keep the order they are given in, (0, 0), (2, 0), (0, 2), (2, 2), which runs across
// the outline and not around it. Sorting them around the outline would change the filled shape.
TEST(DxfFaceRecords, SolidIsWrittenUnderTheTraceMarker) {
    Probe probe;
    Solid solid;
    solid.SecondCorner = XYZ(2, 0, 0);
    solid.ThirdCorner = XYZ(0, 2, 0);
    solid.FourthCorner = XYZ(2, 2, 0);
    solid.Thickness = 1;
    EXPECT_EQ(probe.WriteRecord(solid),
              (Groups{{100, "AcDbTrace"}, {10, "0"}, {20, "0"}, {30, "0"}, {11, "2"},  {21, "0"},  {31, "0"},
                      {12, "0"},          {22, "2"}, {32, "0"}, {13, "2"}, {23, "2"},  {33, "0"},  {39, "1"},
                      {210, "0"},         {220, "0"}, {230, "1"}}));
}

// A vertex always writes all three of 40, 41 and 42, so the zeros of the first one are expected.
// The vertex count comes first, the height is given once for the whole polyline in 38, and the
// points therefore have no third coordinate.
TEST(DxfLwPolylineRecords, EveryVertexCarriesWidthsAndBulge) {
    Probe probe;
    LwPolyline polyline;
    // Closed is 1 and Plinegen is 128, so group 70 holds 129.
    polyline.Flags = LwPolylineFlags::Closed | LwPolylineFlags::Plinegen;
    polyline.Elevation = 3;
    polyline.Vertices = {LwPolyline::Vertex(XY(0, 0)), LwPolyline::Vertex(XY(4, 1))};
    polyline.Vertices[1].Bulge = -0.5;
    polyline.Vertices[1].StartWidth = 0.25;
    EXPECT_EQ(probe.WriteRecord(polyline), (Groups{{100, "AcDbPolyline"},
                                                   {90, "2"},
                                                   {70, "129"},
                                                   {38, "3"},
                                                   {10, "0"},
                                                   {20, "0"},
                                                   {40, "0"},
                                                   {41, "0"},
                                                   {42, "0"},
                                                   {10, "4"},
                                                   {20, "1"},
                                                   {40, "0.25"},
                                                   {41, "0"},
                                                   {42, "-0.5"},
                                                   {210, "0"},
                                                   {220, "0"},
                                                   {230, "1"}}));
}

TEST(DxfLwPolylineRecords, ConstantWidthOnlyWhenSetAndAnEmptyPolylineStillEndsWithItsNormal) {
    Probe probe;
    LwPolyline polyline;
    // Group 43 appears because a width is set, and it goes between the flags and the elevation.
    // The previous test sets none and has no such group.
    polyline.ConstantWidth = 0.7;
    EXPECT_EQ(probe.WriteRecord(polyline), (Groups{{100, "AcDbPolyline"},
                                                   {90, "0"},
                                                   {70, "0"},
                                                   {43, "0.7"},
                                                   {38, "0"},
                                                   {210, "0"},
                                                   {220, "0"},
                                                   {230, "1"}}));
}

// The faces are written as VERTEX records too, so the names show one POLYLINE, 4 + 2 VERTEX and
// one SEQEND, eight in all. Names alone cannot tell points from faces, which is why the markers
// are counted below.
TEST(DxfPolylineRecords, PolyfaceMeshCountsThenVerticesThenFacesThenSeqend) {
    Probe probe;
    auto mesh = std::make_shared<PolyfaceMesh>();
    probe.Document.ModelSpace()->Entities().Add(mesh);
    for (int i = 0; i < 4; ++i) mesh->Vertices().Add(std::make_shared<VertexFaceMesh>());
    for (int i = 0; i < 2; ++i) mesh->Faces().Add(std::make_shared<VertexFaceRecord>());
    const Groups groups = probe.WriteEntity(*mesh);
    EXPECT_EQ(RecordNames(groups), (std::vector<std::string>{"POLYLINE", "VERTEX", "VERTEX", "VERTEX", "VERTEX",
                                                             "VERTEX", "VERTEX", "SEQEND"}));
    // Group 71 counts the points and 72 the faces. A reader relies on both, since the points and
    // faces share one record name. The slice stops before the normal.
    EXPECT_EQ(DxfRecordProbe::Slice(groups, 70, "64", 210), (Groups{{70, "64"}, {75, "0"}, {71, "4"}, {72, "2"}}));
    // The face records come last and carry only their own marker.
    EXPECT_EQ(DxfRecordProbe::CountOf(groups, 100, "AcDbFaceRecord"), 2);
    // Four and not six: a face record that also carried this marker would be counted as a point.
    EXPECT_EQ(DxfRecordProbe::CountOf(groups, 100, "AcDbVertex"), 4);
}

TEST(DxfPolylineRecords, PolygonMeshSizesAreOptionalAndZeroSizesAreLeftOut) {
    // Both halves of the test use the same mesh, 3 by 4 with the matching 12 vertices, so only the
    // switch can change the header.
    auto build = [](Probe& probe) {
        auto mesh = std::make_shared<PolygonMesh>();
        probe.Document.ModelSpace()->Entities().Add(mesh);
        mesh->MVertexCount = 3;
        mesh->NVertexCount = 4;
        for (int i = 0; i < 12; ++i) mesh->Vertices().Add(std::make_shared<PolygonMeshVertex>());
        return mesh;
    };
    Probe probe;
    auto mesh = build(probe);
    // The stop code 0 opens the next record, so the slice ends before the first VERTEX and holds
    // the header alone. The sizes under 73 and 74 are zero and therefore absent.
    EXPECT_EQ(DxfRecordProbe::Slice(probe.WriteEntity(*mesh), 100, "AcDbPolygonMesh", 0),
              (Groups{{100, "AcDbPolygonMesh"},
                      {10, "0"},
                      {20, "0"},
                      {30, "0"},
                      {70, "16"},
                      {75, "0"},
                      {71, "3"},
                      {72, "4"},
                      {210, "0"},
                      {220, "0"},
                      {230, "1"}}));

    Probe bare;
    bare.WriteOptional = false;
    auto other = build(bare);
    const Groups head = DxfRecordProbe::Slice(bare.WriteEntity(*other), 100, "AcDbPolygonMesh", 0);
    // Without optional values 71 and 72 go as well, although they are 3 and 4 here.
    for (int code : {71, 72, 73, 74}) EXPECT_FALSE(DxfRecordProbe::HasCode(head, code)) << code;
}

// Shapes are left out by default, and silently: it is a setting and not a failure, so no
// notification is raised. Both angles are written in degrees, 90 and 45. The shape index, 133,
// appears in none of the expected groups.
TEST(DxfShapeRecords, ShapesOnlyWithTheirSwitchAndTheStyleNameWhenSet) {
    Probe probe;
    Shape shape;
    shape.InsertionPoint = XYZ(1, 2, 0);
    shape.Size = 2.5;
    shape.Rotation = std::numbers::pi / 2;
    shape.ObliqueAngle = std::numbers::pi / 4;
    shape.ShapeIndex = 133;
    EXPECT_TRUE(probe.WriteEntity(shape).empty());
    EXPECT_TRUE(probe.Notifications.empty());

    probe.Configuration.WriteShapes = true;
    const Groups withoutStyle{{100, "AcDbShape"}, {10, "1"},  {20, "2"},   {30, "0"},   {40, "2.5"},
                              {50, "90"},         {41, "1"},  {51, "45"},  {210, "0"},  {220, "0"},
                              {230, "1"}};
    EXPECT_EQ(probe.WriteRecord(shape), withoutStyle);

    auto style = std::make_shared<Tables::TextStyle>("SYMBOLS");
    style->SetFlags(Tables::StyleFlags::IsShape);
    shape.SetShapeStyle(style);
    Groups withStyle = withoutStyle;
    // Five groups come first, the marker, the three coordinates and the size, so the style name
    // lands between 40 and 50. Everything else must stay as it was without a style.
    withStyle.insert(withStyle.begin() + 5, {2, "SYMBOLS"});
    EXPECT_EQ(probe.WriteRecord(shape), withStyle);
}

// The text closes the record, after the normal, while the style name opens it. The source string
// holds a single backslash once compiled, and the text must pass through unchanged, formatting
// codes and %%v included.
TEST(DxfToleranceRecords, FrameWithItsDimensionStyleName) {
    Probe probe;
    Tolerance tolerance;
    tolerance.Text = "{\\Fgdt;j}%%v0.05";
    tolerance.InsertionPoint = XYZ(5, 5, 0);
    tolerance.Direction = XYZ(1, 0, 0);
    EXPECT_EQ(probe.WriteRecord(tolerance), (Groups{{100, "AcDbFcf"},
                                                    {3, "Standard"},
                                                    {10, "5"},
                                                    {20, "5"},
                                                    {30, "0"},
                                                    {11, "1"},
                                                    {21, "0"},
                                                    {31, "0"},
                                                    {210, "0"},
                                                    {220, "0"},
                                                    {230, "1"},
                                                    {1, "{\\Fgdt;j}%%v0.05"}}));
}
