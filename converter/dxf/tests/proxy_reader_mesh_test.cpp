/*
 * Decodes single mesh and shell commands and checks how many values each optional trait list
 * takes. A trait block starts with a flag word, and the lists it announces follow in a fixed order
 * without counts of their own. Their lengths come from the edges, faces and vertices of the
 * geometry read before them, so one miscounted list shifts everything after it.
 */
#include <gtest/gtest.h>

#include "ProxyStreamBuilder.h"
#include "draftel/dxf/ProxyGraphics/ProxyGeometryReader.h"

using namespace Draftel::Entities::ProxyGraphics;
using Draftel::IO::ProxyGraphics::ProxyGeometryReader;
using Vexmath::XYZ;

namespace {

// Returns a copy, so the record outlives the geometry list it was read into. It throws because
// gtest's ASSERT macros need a function returning void; a record of the wrong type throws from the
// cast.
template <typename T>
T readSingle(GraphicsType type, const ProxyBytes& body) {
    const auto geometries = ProxyGeometryReader(Draftel::ACadVersion::AC1015, nullptr)
                                .ReadGeometries(ProxyStream().Command(static_cast<std::int32_t>(type), body).Bytes());
    if (geometries.size() != 1) throw std::runtime_error("expected one primitive");
    return dynamic_cast<const T&>(*geometries[0]);
}

// Consecutive values from a separate start for each list make a shifted or swapped list visible.
void ints(ProxyBytes& body, int count, int start) {
    for (int i = 0; i < count; ++i) body.Int(start + i);
}

TEST(ProxyReaderMesh, TwoByThreeMeshReadsEveryTraitList) {
    ProxyBytes body;
    // Two rows of three vertices have 2 * 2 edges along the rows and 3 across them, 7 in all, and
    // (2 - 1) * (3 - 1) = 2 faces.
    body.Int(2).Int(3);
    for (int i = 0; i < 6; ++i) body.Point(i, i / 3, 0);
    // The lists come in this order: 1 colours, 2 layers, 4 line types, 32 markers, 64 visibility.
    body.Int(1 | 2 | 4 | 32 | 64);  // edge traits: 7 values per list
    ints(body, 7, 10);
    ints(body, 7, -20);  // layer handles, sign-extended
    ints(body, 7, 30);
    ints(body, 7, 40);
    ints(body, 7, 50);
    body.Int(1 | 4 | 128);  // face traits: 2 values per list; the line-type flag carries nothing here
    ints(body, 2, 60);
    body.Point(0, 0, 1).Point(0, 0, -1);
    body.Int(128 | 1024);  // vertex traits: 6 normals and the orientation
    for (int i = 0; i < 6; ++i) body.Point(0, 0, i);
    body.Int(-1);

    const auto mesh = readSingle<ProxyMesh>(GraphicsType::Mesh, body);
    EXPECT_EQ(mesh.RowCount, 2);
    EXPECT_EQ(mesh.ColumnCount, 3);
    ASSERT_EQ(mesh.Vertices.size(), 6u);
    EXPECT_EQ(mesh.Vertices[4], XYZ(4, 1, 0));
    ASSERT_TRUE(mesh.EdgeTraits);
    EXPECT_EQ(mesh.EdgeTraits->Colors(), (std::vector<std::int32_t>{10, 11, 12, 13, 14, 15, 16}));
    EXPECT_EQ(mesh.EdgeTraits->LayerHandles()[0], static_cast<std::uint64_t>(-20));
    EXPECT_EQ(mesh.EdgeTraits->LineTypeHandles().back(), 36u);
    EXPECT_EQ(mesh.EdgeTraits->MakerIds().front(), 40);
    EXPECT_EQ(mesh.EdgeTraits->VisibilityIndicators().size(), 7u);
    ASSERT_TRUE(mesh.FaceTraits);
    EXPECT_EQ(mesh.FaceTraits->Colors(), (std::vector<std::int32_t>{60, 61}));
    EXPECT_EQ(mesh.FaceTraits->Normals(), (std::vector<XYZ>{{0, 0, 1}, {0, 0, -1}}));
    // A list whose flag is not set is empty, while the trait object itself exists because the flag
    // word is not zero.
    EXPECT_TRUE(mesh.FaceTraits->LayerHandles().empty());
    ASSERT_TRUE(mesh.VertexTraits);
    ASSERT_TRUE(mesh.VertexTraits->Normals);
    EXPECT_EQ(mesh.VertexTraits->Normals->size(), 6u);
    EXPECT_EQ(mesh.VertexTraits->Orientation, -1);
}

TEST(ProxyReaderMesh, ZeroFlagWordsLeaveTraitsAbsent) {
    ProxyBytes body;
    // The three flag words are required even when all are 0.
    body.Int(1).Int(1).Point(1, 2, 3).Int(0).Int(0).Int(0);
    const auto mesh = readSingle<ProxyMesh>(GraphicsType::Mesh, body);
    EXPECT_FALSE(mesh.EdgeTraits);
    EXPECT_FALSE(mesh.FaceTraits);
    EXPECT_FALSE(mesh.VertexTraits);
}

TEST(ProxyReaderShell, NegativeFaceSizesStandForTheirMagnitude) {
    ProxyBytes body;
    body.Int(4).Point(0, 0, 0).Point(1, 0, 0).Point(1, 1, 0).Point(0, 1, 0);
    // The 8 counts integers, not faces: each face takes its size plus its indices, 1 + 3 here,
    // twice.
    body.Int(8).Int(-3).Int(0).Int(1).Int(2).Int(3).Int(0).Int(2).Int(3);  // L = 4 + 4
    // Edges are counted per face, so the side from 0 to 2 that both triangles share has two
    // colours.
    body.Int(1);  // edge colours: 3 + 3 edges
    ints(body, 6, 1);
    body.Int(2);  // face layers: 2 faces
    ints(body, 2, 7);
    // Bit 1024 is not set, so no integer follows the normals and Orientation stays 0.
    body.Int(128);  // vertex normals, no orientation
    for (int i = 0; i < 4; ++i) body.Point(0, 0, 1);

    const auto shell = readSingle<ProxyShell>(GraphicsType::Shell, body);
    EXPECT_EQ(shell.Faces, (std::vector<std::vector<std::int32_t>>{{0, 1, 2}, {0, 2, 3}}));
    EXPECT_EQ(shell.EdgeCount(), 6);
    ASSERT_TRUE(shell.EdgeTraits);
    EXPECT_EQ(shell.EdgeTraits->Colors().size(), 6u);
    ASSERT_TRUE(shell.FaceTraits);
    EXPECT_EQ(shell.FaceTraits->LayerHandles(), (std::vector<std::uint64_t>{7, 8}));
    ASSERT_TRUE(shell.VertexTraits);
    ASSERT_TRUE(shell.VertexTraits->Normals);
    EXPECT_EQ(shell.VertexTraits->Normals->size(), 4u);
    EXPECT_EQ(shell.VertexTraits->Orientation, 0);
}

}  // namespace
