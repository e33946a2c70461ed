/*
 * Checks lightweight polylines and the two mesh entities: their flags, cloning, and who owns their
 * vertices and faces. A lightweight polyline stores its vertices by value, whereas a mesh keeps
 * shared child objects in collections that set an owner and carry the children into and out of a
 * document together with the mesh. Cloning must therefore give a mesh new children that point back
 * to the copy. Many comparisons are between pointers, because identity rather than equal content
 * is what matters there.
 */
#include <gtest/gtest.h>

#include "draftel/CadDocument.h"
#include "draftel/CadObjectExtensions.h"
#include "draftel/DxfMap.h"
#include "draftel/Entities/LwPolyline.h"
#include "draftel/Entities/PolyfaceMesh.h"
#include "draftel/Entities/PolygonMesh.h"
#include "draftel/Tables/BlockRecord.h"

using namespace Draftel;
using namespace Draftel::Entities;
using Vexmath::XY;
using Vexmath::XYZ;

namespace {

// Builds a triangular face and leaves any further index at its default. DXF face records count
// vertices from 1, so face(1, 2, 3) names the first three vertices of a mesh.
std::shared_ptr<VertexFaceRecord> face(std::int16_t a, std::int16_t b, std::int16_t c) {
    auto record = std::make_shared<VertexFaceRecord>();
    record->Index1 = a;
    record->Index2 = b;
    record->Index3 = c;
    return record;
}

TEST(LwPolylineTest, ClosedFlagAndDefaults) {
    LwPolyline polyline;
    EXPECT_EQ(polyline.Normal, XYZ::AxisZ);
    EXPECT_TRUE(polyline.Vertices.empty());
    EXPECT_EQ(polyline.ObjectName(), "LWPOLYLINE");
    EXPECT_EQ(polyline.SubclassMarker(), "AcDbPolyline");
    // Only bit 1 means closed. 128 is set without it and 129 is 128 + 1, so the pair shows that
    // the bit is masked out and the whole value is not compared.
    const std::pair<int, bool> cases[] = {{0, false}, {1, true}, {128, false}, {129, true}};
    for (const auto& [flags, closed] : cases) {
        polyline.Flags = static_cast<LwPolylineFlags>(flags);
        EXPECT_EQ(polyline.IsClosed(), closed) << flags;
    }
    const LwPolyline::Vertex vertex(XY(2, 3));
    EXPECT_EQ(vertex.Location, XY(2, 3));
    EXPECT_EQ(vertex.Bulge, 0.0);
    EXPECT_EQ(vertex.ToString(), XY(2, 3).ToString());
}

TEST(LwPolylineTest, CloneHasItsOwnVertices) {
    LwPolyline polyline;
    polyline.Vertices.emplace_back(XY(0, 0));
    polyline.Vertices.emplace_back(XY(1, 0));
    polyline.Vertices[1].Bulge = 0.5;
    auto copy = CloneTyped(polyline);
    ASSERT_EQ(copy->Vertices.size(), 2u);
    EXPECT_EQ(copy->Vertices[1].Bulge, 0.5);
    // Both a change to an existing vertex and an added one are tried, since either would show
    // through if the copy shared storage with its source.
    copy->Vertices[0].Location = XY(9, 9);
    copy->Vertices.emplace_back(XY(5, 5));
    EXPECT_EQ(polyline.Vertices.size(), 2u);
    EXPECT_EQ(polyline.Vertices[0].Location, XY(0, 0));
}

TEST(LwPolylineTest, VertexCountIsWrittenUnderNinety) {
    LwPolyline polyline;
    polyline.Vertices.resize(3);
    const DxfClassMap map = DxfClassMap::Create<LwPolyline>();
    // Code 90 has no field of its own here: the value is derived from the vertex list at the time
    // of reading. std::get throws if the raw value is held as anything but a 32-bit integer.
    EXPECT_EQ(std::get<std::int32_t>(map.DxfProperties.Find(90)->GetRawValue(90, polyline)), 3);
    EXPECT_EQ(map.DxfProperties.Find(90)->ReferenceType(), DxfReferenceType::Count);
}

TEST(MeshFlags, ReadingAddsTheKindBit) {
    PolygonMesh grid;
    PolyfaceMesh faces;
    EXPECT_EQ(static_cast<int>(grid.Flags()), 16);
    EXPECT_EQ(static_cast<int>(faces.Flags()), 64);
    // The setter is given only the closing bit, and the kind bit is still present on reading: 32 +
    // 16 = 48 for the grid and 1 + 64 = 65 for the face mesh.
    grid.SetFlags(PolylineFlags::ClosedPolygonMeshInN);
    faces.SetFlags(PolylineFlags::ClosedPolylineOrClosedPolygonMeshInM);
    EXPECT_EQ(static_cast<int>(grid.Flags()), 48);
    EXPECT_EQ(static_cast<int>(faces.Flags()), 65);
    // Both casts are needed because a braced list must have a single element type for the loop to
    // deduce.
    for (const PolylineBase* mesh : {static_cast<PolylineBase*>(&grid), static_cast<PolylineBase*>(&faces)}) {
        EXPECT_EQ(mesh->ObjectName(), "POLYLINE");
    }
    EXPECT_EQ(Polyline2D().ObjectName(), "POLYLINE");
    EXPECT_EQ(VertexFaceRecord().ObjectName(), "VERTEX");
    // Both meshes share the object name POLYLINE, so the subclass marker is what tells them apart.
    EXPECT_EQ(grid.SubclassMarker(), "AcDbPolygonMesh");
    EXPECT_EQ(faces.SubclassMarker(), "AcDbPolyFaceMesh");
}

TEST(PolyfaceMeshTest, NewMeshOwnsEmptyCollections) {
    PolyfaceMesh mesh;
    EXPECT_EQ(mesh.Faces().Count(), 0);
    EXPECT_EQ(&mesh.Faces().Owner(), &mesh);
    EXPECT_EQ(mesh.Vertices().Count(), 0);
    // The end marker exists from the start and joins with the first vertex.
    EXPECT_EQ(mesh.Vertices().Seqend(), nullptr);
    mesh.Vertices().Add(std::make_shared<VertexFaceMesh>());
    // A fatal assertion, because the next line dereferences the end marker.
    ASSERT_NE(mesh.Vertices().Seqend(), nullptr);
    EXPECT_EQ(mesh.Vertices().Seqend()->Owner(), &mesh);
}

TEST(PolyfaceMeshTest, FacesAndVerticesJoinAndLeaveTheDocumentWithIt) {
    CadDocument document;
    auto mesh = std::make_shared<PolyfaceMesh>();
    // The colour is set before the face is added, as adding is the moment at which the face takes
    // it over.
    mesh->Color = Color(std::int16_t{5});
    for (int i = 0; i < 3; ++i) mesh->Vertices().Add(std::make_shared<VertexFaceMesh>());
    auto record = face(1, 2, 3);
    mesh->Faces().Add(record);
    EXPECT_EQ(record->Color, Color(std::int16_t{5}));

    // Adding the mesh is enough: its faces, vertices and end marker are registered along with it,
    // and the face receives a nonzero handle.
    document.ModelSpace()->Entities().Add(mesh);
    EXPECT_EQ(record->Document(), &document);
    EXPECT_NE(record->Handle(), 0u);
    for (const auto& vertex : mesh->Vertices().Items()) EXPECT_EQ(vertex->Document(), &document);
    EXPECT_EQ(mesh->Vertices().Seqend()->Document(), &document);

    // A face added later joins at once.
    auto later = face(3, 2, 1);
    mesh->Faces().Add(later);
    EXPECT_EQ(later->Document(), &document);

    // Removal has to reach the children as well, including the face added after the mesh joined.
    // The final lookup shows that the document no longer finds the face by its handle.
    document.ModelSpace()->Entities().Remove(mesh);
    EXPECT_EQ(record->Document(), nullptr);
    EXPECT_EQ(later->Document(), nullptr);
    EXPECT_EQ(mesh->Vertices().Items()[0]->Document(), nullptr);
    EXPECT_EQ(document.GetCadObject(record->Handle()), nullptr);
}

TEST(PolyfaceMeshTest, CloneCopiesFacesAndVertices) {
    PolyfaceMesh mesh;
    for (int i = 0; i < 4; ++i) mesh.Vertices().Add(std::make_shared<VertexFaceMesh>());
    mesh.Faces().Add(face(1, 2, 3));
    mesh.Faces().Add(face(1, 3, 4));
    auto copy = CloneTyped(mesh);
    const auto faces = copy->Faces().Items();
    ASSERT_EQ(faces.size(), 2u);
    EXPECT_EQ(copy->Vertices().Count(), 4);
    for (std::size_t i = 0; i < faces.size(); ++i) {
        // Faces must be new objects with the copy as owner; a shared face could have only one of
        // the two meshes as its owner.
        EXPECT_NE(faces[i], mesh.Faces().Items()[i]);
        EXPECT_EQ(faces[i]->Owner(), copy.get());
    }
    // The 4 comes from the second face, so the order of faces is kept along with their indices.
    EXPECT_EQ(faces[1]->Index3, 4);
    EXPECT_EQ(mesh.Faces().Count(), 2);
    // Cloning must not take children away from the source, so its count and owner are checked
    // again.
    EXPECT_EQ(mesh.Faces().Items()[0]->Owner(), &mesh);
}

TEST(PolygonMeshTest, CloneKeepsTheGridSize) {
    PolygonMesh mesh;
    mesh.MVertexCount = 2;
    mesh.NVertexCount = 3;
    // Six vertices fill the 2 by 3 grid. The two sizes are set separately from the vertex list, so
    // a clone has to carry over both.
    for (int i = 0; i < 6; ++i) mesh.Vertices().Add(std::make_shared<PolygonMeshVertex>());
    auto copy = CloneTyped(mesh);
    EXPECT_EQ(copy->MVertexCount, 2);
    EXPECT_EQ(copy->NVertexCount, 3);
    EXPECT_EQ(copy->Vertices().Count(), 6);
    EXPECT_NE(copy->Vertices().Items()[0], mesh.Vertices().Items()[0]);
}

}  // namespace
