/*
 * Checks 2D and 3D polylines with their vertices: flag bits, inherited properties, layers and
 * cloning. A vertex added to a polyline gets it as owner and, if matching is on, takes over its
 * colour. In a document, a change of the polyline's layer is passed on to the vertices it already
 * holds. Clones must own new vertices and a new end marker.
 */
#include <gtest/gtest.h>

#include "draftel/CadDocument.h"
#include "draftel/CadObjectExtensions.h"
#include "draftel/Entities/Polyline.h"
#include "draftel/Tables/BlockRecord.h"
#include "draftel/Tables/Collections/LayersTable.h"

using namespace Draftel;
using namespace Draftel::Entities;
using Vexmath::XYZ;

TEST(PolylineFlagsTest, ReadingAddsTheKindBit) {
    Polyline3D polyline3d;
    EXPECT_EQ(polyline3d.Flags(), PolylineFlags::Polyline3D);
    polyline3d.SetFlags(PolylineFlags::ClosedPolylineOrClosedPolygonMeshInM);
    // The setter receives only the closing bit 1, and reading adds the 3D bit: 8 + 1 = 9. A 2D
    // polyline has no kind bit, so its flags come back just as they were set.
    EXPECT_EQ(static_cast<int>(polyline3d.Flags()), 9);
    Polyline2D polyline2d;
    polyline2d.SetFlags(PolylineFlags::CurveFit);
    EXPECT_EQ(polyline2d.Flags(), PolylineFlags::CurveFit);

    struct Case {
        const char* what;
        std::shared_ptr<Vertex> vertex;
        int flags;
    };
    // Each vertex is fresh, so its flags are purely those of its kind. The face mesh vertex
    // combines two bits, 128 + 64 = 192, and the 2D vertex has none.
    const Case cases[] = {{"face record", std::make_shared<VertexFaceRecord>(), 128},
                          {"face mesh vertex", std::make_shared<VertexFaceMesh>(), 192},
                          {"3d vertex", std::make_shared<Vertex3D>(), 32},
                          {"2d vertex", std::make_shared<Vertex2D>(), 0}};
    for (const auto& c : cases) EXPECT_EQ(static_cast<int>(c.vertex->Flags()), c.flags) << c.what;
}

TEST(PolylineVertices, VerticesTakeThePolylineProperties) {
    // Runs with matching on and off. The vertex starts with colour 1 and the polyline has 3, so
    // the result is 3 or 1, while owner and end marker are set in both cases.
    for (const bool match : {true, false}) {
        Polyline2D polyline;
        polyline.MatchVerticesEntityProperties = match;
        polyline.Color = Color(std::int16_t{3});
        auto vertex = std::make_shared<Vertex2D>();
        vertex->Color = Color(std::int16_t{1});
        polyline.Vertices().Add(vertex);
        EXPECT_EQ(vertex->Color, Color(static_cast<std::int16_t>(match ? 3 : 1)));
        EXPECT_EQ(vertex->Owner(), &polyline);
        ASSERT_NE(polyline.Vertices().Seqend(), nullptr);
        EXPECT_EQ(polyline.Vertices().Seqend()->Owner(), &polyline);
    }
}

TEST(PolylineVertices, VerticesFollowTheLayerInADocument) {
    CadDocument document;
    auto polyline = std::make_shared<Polyline3D>();
    for (int i = 0; i < 2; ++i) polyline->Vertices().Add(std::make_shared<Vertex3D>());
    document.ModelSpace()->Entities().Add(polyline);
    // The layer is not in the document yet, so setting it also adds it to the table. The vertices
    // were added earlier and must follow to that same table entry.
    polyline->SetLayer(std::make_shared<Tables::Layer>("walls"));
    ASSERT_TRUE(document.Layers()->Contains("walls"));
    const auto entry = (*document.Layers())["walls"];
    EXPECT_EQ(polyline->Layer(), entry);
    for (const auto& vertex : polyline->Vertices().Items()) {
        EXPECT_EQ(vertex->Layer(), entry);
        EXPECT_NE(vertex->Handle(), 0u);
    }
}

TEST(PolylineVertices, CloneOwnsNewVertices) {
    Polyline2D polyline;
    for (int i = 0; i < 3; ++i) {
        auto vertex = std::make_shared<Vertex2D>();
        // Distinct positions make it visible if the clone mixes up the vertex order.
        vertex->Location = XYZ(i, 0, 0);
        polyline.Vertices().Add(vertex);
    }
    auto copy = CloneTyped(polyline);
    const auto originals = polyline.Vertices().Items();
    const auto copies = copy->Vertices().Items();
    ASSERT_EQ(copies.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NE(copies[i], originals[i]);
        EXPECT_EQ(copies[i]->Owner(), copy.get());
        EXPECT_EQ(copies[i]->Location, XYZ(static_cast<double>(i), 0, 0));
        EXPECT_EQ(originals[i]->Owner(), &polyline);
    }
    // A shared end marker could have only one owner, so the copy needs its own.
    EXPECT_NE(copy->Vertices().Seqend(), polyline.Vertices().Seqend());
    EXPECT_EQ(polyline.Vertices().Count(), 3);
}

TEST(PolylineVertices, VertexTextNamesItsMarker) {
    Vertex2D vertex;
    vertex.Location = XYZ(1, 2, 0);
    EXPECT_EQ(vertex.ToString(), "AcDb2dVertex|" + XYZ(1, 2, 0).ToString());
}
