/*
 * Checks the default values of proxy graphics records and that cloning makes deep copies. Most
 * clone tests follow one pattern: fill a source, clone it through the base interface, change one
 * of the two and see that the other stays as it was. This matters most for optional trait blocks
 * and for an entity held by shared pointer, where a plain member copy would leave both records
 * pointing at the same object.
 */
#include <gtest/gtest.h>

#include "draftel/dxf/ProxyGraphics/ProxyPrimitives.h"

using namespace Draftel::Entities::ProxyGraphics;
using Vexmath::XYZ;

namespace {

// Clones through the base interface and returns the copy as its real type. Ownership is released
// only after the cast has succeeded; on a mismatch the exception leaves the copy with its first
// owner, which deletes it.
template <typename T>
std::unique_ptr<T> cloneAs(const T& source) {
    std::unique_ptr<IProxyGeometry> copy = source.Clone();
    auto* typed = dynamic_cast<T*>(copy.get());
    if (!typed) throw std::runtime_error("clone of another record type");
    copy.release();
    return std::unique_ptr<T>(typed);
}

TEST(ProxyPrimitives, FreshRecordsStartWithUpNormalAndNoColourMethod) {
    const XYZ up(0, 0, 1);
    EXPECT_EQ(ProxyCircle().Normal, up);
    EXPECT_EQ(ProxyCircularArc().Normal, up);
    EXPECT_EQ(ProxyPolylineWithNormal().Normal, up);
    EXPECT_TRUE(ProxyPolylineWithNormal().Points.empty());
    EXPECT_EQ(ProxyText().Normal, up);
    EXPECT_EQ(ProxyText2().Normal, up);
    EXPECT_EQ(ProxyUnicodeText().Normal, up);
    EXPECT_EQ(ProxyUnicodeText2().Normal, up);
    EXPECT_EQ(ProxySubentTrueColor().ColorMethod, ProxyColorMethod::None);
    EXPECT_EQ(static_cast<int>(ProxyColorMethod::None), 0xC8);
    EXPECT_FALSE(ProxyUnicodeText2().FontDescriptor);
    // The default matrix is zero and not identity, so whoever creates such a record has to fill it
    // in.
    EXPECT_EQ(ProxyPushModelTransform().TransformationMatrix, Vexmath::Matrix4::Zero);
}

TEST(ProxyPrimitives, PolylineWithNormalIsAPolylineOfItsOwnKind) {
    ProxyPolylineWithNormal source;
    source.Points = {{1, 2, 3}};
    source.Normal = {1, 0, 0};
    const std::unique_ptr<IProxyGeometry> copy = source.Clone();
    EXPECT_EQ(copy->GraphicsType(), GraphicsType::PolylineWithNormal);
    // The reference cast throws if the clone is a plain polyline, which is what an inherited Clone
    // would produce, losing the normal.
    const auto& typed = dynamic_cast<const ProxyPolylineWithNormal&>(*copy);
    EXPECT_EQ(typed.Normal, XYZ(1, 0, 0));
    EXPECT_EQ(typed.Points, source.Points);
    EXPECT_EQ(ProxyPolyline().GraphicsType(), GraphicsType::Polyline);
    EXPECT_EQ(ProxyPolyline().Clone()->GraphicsType(), GraphicsType::Polyline);
}

TEST(ProxyPrimitives, ClonedShellIsIndependentOfItsSource) {
    ProxyShell source;
    source.Vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    source.Faces = {{0, 1, 2}};
    source.EdgeTraits.emplace().Colors() = {1, 2, 3};
    source.EdgeTraits->LineTypeHandles() = {9};
    source.FaceTraits.emplace().Normals() = {{0, 0, 1}};
    // The normals are optional inside the traits, which are optional themselves, so both levels
    // need to be copied.
    source.VertexTraits.emplace().Normals = std::vector<XYZ>{{0, 0, 1}};
    source.VertexTraits->Orientation = 5;

    auto copy = cloneAs(source);
    EXPECT_EQ(copy->EdgeTraits->Colors(), source.EdgeTraits->Colors());
    EXPECT_EQ(copy->EdgeTraits->LineTypeHandles(), source.EdgeTraits->LineTypeHandles());
    EXPECT_EQ(copy->VertexTraits->Orientation, 5);

    // Changes an element in place, a nested index, a list length and the optional normals, so that
    // sharing at any of these depths would show in the source.
    copy->Vertices[0] = {7, 7, 7};
    copy->Faces[0][1] = 9;
    copy->EdgeTraits->Colors().push_back(4);
    copy->FaceTraits->Normals()[0] = {1, 0, 0};
    (*copy->VertexTraits->Normals)[0] = {0, 1, 0};
    EXPECT_EQ(source.Vertices[0], XYZ(0, 0, 0));
    EXPECT_EQ(source.Faces[0][1], 1);
    EXPECT_EQ(source.EdgeTraits->Colors().size(), 3u);
    EXPECT_EQ(source.FaceTraits->Normals()[0], XYZ(0, 0, 1));
    EXPECT_EQ((*source.VertexTraits->Normals)[0], XYZ(0, 0, 1));

    // The other direction: emptying the source must not reach the copy.
    source.EdgeTraits->LineTypeHandles().clear();
    EXPECT_EQ(copy->EdgeTraits->LineTypeHandles().size(), 1u);
}

TEST(ProxyPrimitives, ClonedMeshWithoutTraitsHasNone) {
    ProxyMesh source;
    source.RowCount = 2;
    source.ColumnCount = 3;
    auto copy = cloneAs(source);
    EXPECT_EQ(copy->GraphicsType(), GraphicsType::Mesh);
    EXPECT_EQ(copy->RowCount, 2);
    EXPECT_FALSE(copy->EdgeTraits);
    EXPECT_FALSE(copy->FaceTraits);
    EXPECT_FALSE(copy->VertexTraits);
    // A grid of 2 rows and 3 columns has 2 * 2 edges along the rows and 3 * 1 across them, 7 in
    // total, and 1 * 2 faces.
    EXPECT_EQ(copy->EdgeCount(), 7);
    EXPECT_EQ(copy->FaceCount(), 2);
}

TEST(ProxyPrimitives, ClonedOwnedPartsAreCopies) {
    ProxyUnicodeText2 text;
    text.FontDescriptor.emplace().Typeface = "Arial";
    auto textCopy = cloneAs(text);
    textCopy->FontDescriptor->Typeface = "Other";
    EXPECT_EQ(text.FontDescriptor->Typeface, "Arial");

    ProxyLwPolyine polyline;
    polyline.Entity = std::make_shared<Draftel::Entities::LwPolyline>();
    polyline.Entity->Vertices.emplace_back();
    auto polylineCopy = cloneAs(polyline);
    ASSERT_TRUE(polylineCopy->Entity);
    // The pointers must differ, since copying the shared pointer alone would let the bulge set
    // below appear in the source.
    EXPECT_NE(polylineCopy->Entity, polyline.Entity);
    polylineCopy->Entity->Vertices[0].Bulge = 1;
    EXPECT_EQ(polyline.Entity->Vertices[0].Bulge, 0);

    ProxyPushClip clip;
    clip.ClipBoundary = {{1, 1}};
    auto clipCopy = cloneAs(clip);
    clipCopy->ClipBoundary.clear();
    EXPECT_EQ(clip.ClipBoundary.size(), 1u);
}

}  // namespace
