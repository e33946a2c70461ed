/*
 * Checks how DrawingProxyBaker turns the stored graphics of proxy entities into plain entities.
 * The BakeUnknown tests hand it one proxy built from a list of primitives and check the kind,
 * order and geometry of the entities it returns. The Bake tests put proxies into a document, where
 * a proxy that draws something is taken out and its entities are appended to the same block
 * record. Bake returns the number of entities it made, not the number of proxies it replaced.
 */
#include <gtest/gtest.h>

#include "BakingFixtures.h"
#include "draftel/CadDocument.h"
#include "draftel/Entities/Arc.h"
#include "draftel/Entities/Circle.h"
#include "draftel/Entities/Line.h"
#include "draftel/Entities/LwPolyline.h"
#include "draftel/Entities/ProxyEntity.h"
#include "draftel/Entities/Solid.h"
#include "draftel/Entities/TextEntity.h"
#include "draftel/Tables/BlockRecord.h"
#include "draftel/Tables/Collections/BlockRecordsTable.h"
#include "draftel/Tables/Collections/LayersTable.h"
#include "draftel/Tables/Layer.h"

using namespace BakingFixtures;
using Draftel::CadDocument;
using Draftel::Entities::Arc;
using Draftel::Entities::Circle;
using Draftel::Entities::Line;
using Draftel::Entities::LwPolyline;
using Draftel::Entities::Solid;
using Draftel::Entities::TextEntity;
using Draftel::Entities::UnknownEntity;

namespace {

using EntityList = DrawingProxyBaker::EntityList;

// The angles are compared in degrees as they stand, without wrapping: an arc ending at 236.25 does
// not match one ending at -123.75. A null arc ends only this helper, because ASSERT_TRUE returns
// from the function it stands in; the calling test goes on.
void expectArc(const std::shared_ptr<Arc>& arc, XYZ center, double radius, double start, double end) {
    ASSERT_TRUE(arc);
    ExpectNear(arc->Center, center);
    EXPECT_NEAR(arc->Radius(), radius, tolerance);
    EXPECT_NEAR(degrees(arc->StartAngle), start, 1e-9);
    EXPECT_NEAR(degrees(arc->EndAngle), end, 1e-9);
}

TEST(BakeUnknown, PushAndPopOfModelTransforms) {
    auto proxy = Proxy("SOMEADDON", List(Push(ScaleAndMove(2, 10, 0)), CirclePrimitive({0, 0, 0}, 1),
                                         Push<ProxyPushModelTransform2>(ScaleAndMove(1, 0, 5)), CirclePrimitive({0, 0, 0}, 1),
                                         std::make_unique<ProxyPopModelTransform>(), std::make_unique<ProxyPopModelTransform>(),
                                         std::make_unique<ProxyPopModelTransform>(),  // one too many: ignored
                                         CirclePrimitive({0, 0, 0}, 1)));
    const EntityList out = DrawingProxyBaker::BakeUnknown(*proxy);
    // The indexes below reach 2, so the count is asserted first. Only the three circles give
    // entities; pushes and pops change nothing but the transform in force.
    ASSERT_EQ(out.size(), 3u);
    // The second push applies after the first (saved transform on the left): moved by 5 * 2.
    const XYZ centers[] = {{10, 0, 0}, {10, 10, 0}, {0, 0, 0}};
    // The second push has scale 1, so its circle keeps the radius 1 * 2 * 1 = 2 of the first push.
    // The last circle is drawn after the stack has run empty and keeps its own radius 1.
    const double radii[] = {2, 2, 1};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto circle = As<Circle>(out, i);
        ASSERT_TRUE(circle);
        ExpectNear(circle->Center, centers[i]);
        EXPECT_NEAR(circle->Radius(), radii[i], tolerance);
    }
    // Two pushes, three circles and three pops make eight: baking reads the list and does not
    // consume it.
    EXPECT_EQ(proxy->ProxyGeometries().size(), 8u);  // the proxy keeps its primitives
}

TEST(BakeUnknown, FillSwitchesPolygonsBetweenTrianglesAndOutlines) {
    const std::vector<XYZ> pentagon = {{0, 0, 0}, {4, 0, 0}, {5, 3, 0}, {2, 5, 0}, {-1, 3, 0}};
    auto proxy = Proxy("SOMEADDON", List(Fill(true), Points<ProxyPolygon>(pentagon), Fill(false),
                                         Points<ProxyPolygon>(pentagon), Points<ProxyPolylineWithNormal>(pentagon)));
    const EntityList out = DrawingProxyBaker::BakeUnknown(*proxy);
    // The filled pentagon gives 5 - 2 = 3 triangles, the unfilled one gives one outline and the
    // polyline one more: 3 + 1 + 1 = 5.
    ASSERT_EQ(out.size(), 5u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(As<Solid>(out, i));
    const auto outline = As<LwPolyline>(out, 3);
    ASSERT_TRUE(outline);
    EXPECT_TRUE(outline->IsClosed());
    EXPECT_EQ(outline->Vertices.size(), 5u);
    // The polyline has the same five points as the outline, but its last point is not joined to
    // the first. Only a polygon closes itself.
    const auto open = As<LwPolyline>(out, 4);
    ASSERT_TRUE(open);
    EXPECT_FALSE(open->IsClosed());

    // Each proxy starts with fill off.
    auto next = Proxy("SOMEADDON", List(Points<ProxyPolygon>(pentagon)));
    EXPECT_EQ(Kinds(DrawingProxyBaker::BakeUnknown(*next)), (std::vector<std::string>{"Draftel.Entities.LwPolyline"}));
}

TEST(BakeUnknown, EveryTextKindAndTheLightweightPolyline) {
    auto lw = std::make_unique<ProxyLwPolyine>();
    lw->Entity = std::make_shared<LwPolyline>();
    // The closed flag has to survive into the baked polyline, which is a new entity with moved
    // vertices.
    lw->Entity->Flags = Draftel::Entities::LwPolylineFlags::Closed;
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {2, 0}, {2, 1}}) {
        LwPolyline::Vertex vertex(Vexmath::XY(x, y));
        vertex.Bulge = 0.5;  // bulges are not drawn
        lw->Entity->Vertices.push_back(vertex);
    }
    auto empty = std::make_unique<ProxyLwPolyine>();  // no polyline: nothing

    auto proxy = Proxy("SOMEADDON", List(Push(ScaleAndMove(1, 100, 0)), Text("a", {0, 0, 0}, 1), Text<ProxyText2>("b", {0, 1, 0}, 1),
                                         Text<ProxyUnicodeText>("c", {0, 2, 0}, 1), Text<ProxyUnicodeText2>("d", {0, 3, 0}, 1),
                                         std::move(lw), std::move(empty)));
    const EntityList out = DrawingProxyBaker::BakeUnknown(*proxy);
    // Seven primitives go in: the push only sets the transform and the holder without a polyline
    // is skipped, which leaves four texts and one polyline.
    ASSERT_EQ(out.size(), 5u);
    const char* values[] = {"a", "b", "c", "d"};
    for (std::size_t i = 0; i < 4; ++i) {
        const auto text = As<TextEntity>(out, i);
        ASSERT_TRUE(text);
        EXPECT_EQ(text->Value, values[i]);
        // Each text was given its own index as y, so this check ties the position to the order;
        // the x of 100 comes from the push alone.
        ExpectNear(text->InsertPoint, {100, static_cast<double>(i), 0});
    }
    const auto polyline = As<LwPolyline>(out, 4);
    ASSERT_TRUE(polyline);
    EXPECT_TRUE(polyline->IsClosed());
    ASSERT_EQ(polyline->Vertices.size(), 3u);
    // The third vertex (2, 1) moved by 100 along x. Lightweight polylines go through the transform
    // in force just as the texts do.
    EXPECT_EQ(polyline->Vertices[2].Location, Vexmath::XY(102, 1));
    EXPECT_EQ(polyline->Vertices[2].Bulge, 0);
}

TEST(BakeUnknown, PrimitivesWithoutPlainGeometryDrawNothing) {
    auto extents = std::make_unique<ProxyExtents>();
    extents->Max = {1, 1, 0};
    auto color = std::make_unique<ProxySubentColor>();
    color->ColorIndex = 3;
    // In spite of its name this holds a three-point circle; the ProxyXLine is made directly in the
    // list below.
    auto xline = ThreePoints<ProxyCirclePt3>({0, 0, 0}, {1, 1, 0}, {2, 2, 0});  // collinear: no circle
    auto proxy = Proxy("SOMEADDON", List(std::move(extents), std::move(color), std::make_unique<ProxyXLine>(),
                                         std::make_unique<ProxyRay>(), std::make_unique<ProxyMesh>(),
                                         std::make_unique<ProxyShell>(), std::move(xline),
                                         Text("", {0, 0, 0}, 1)));
    // The text with no characters counts among the primitives that draw nothing, even though its
    // position and height are usable.
    EXPECT_TRUE(DrawingProxyBaker::BakeUnknown(*proxy).empty());
    EXPECT_TRUE(DrawingProxyBaker::BakeUnknown(*Proxy("SOMEADDON", {})).empty());
}

// A frame 30 wide and 10 high, divided at x = 10. The letter "j" stands in the first cell, 0 to 10
// both ways, and "m" in the second.
Draftel::Entities::Entity::ProxyGeometryList frameWithPositionSymbol() {
    return List(Points<ProxyPolygon>({{0, 0, 0}, {30, 0, 0}, {30, 10, 0}, {0, 10, 0}}),
                Points<ProxyPolyline>({{10, 0, 0}, {10, 10, 0}}), Text("j", {2, 3, 0}, 2.5), Text("m", {12, 3, 0}, 2.5));
}

TEST(BakeUnknown, FeatureControlFrameDrawsItsSymbolInTheCell) {
    auto frame = Proxy("AcmFcFrame", frameWithPositionSymbol());  // the class name is compared ignoring case
    const EntityList out = DrawingProxyBaker::BakeUnknown(*frame);
    // Four primitives become six entities: "j" is replaced where it stood by a circle and two
    // lines, so the box and the divider stay ahead of it and the second letter stays last.
    ASSERT_EQ(Kinds(out), (std::vector<std::string>{"Draftel.Entities.LwPolyline", "Draftel.Entities.LwPolyline",
                                                    "Draftel.Entities.Circle", "Draftel.Entities.Line",
                                                    "Draftel.Entities.Line", "Draftel.Entities.TextEntity"}));
    const auto circle = As<Circle>(out, 2);
    // The centre is that of the cell, (0 + 10) / 2 in both directions, and not the insertion point
    // (2, 3) of the letter.
    ExpectNear(circle->Center, {5, 5, 0});
    EXPECT_NEAR(circle->Radius(), 3, tolerance);
    const auto across = As<Line>(out, 3);
    // The cross reaches 4 to each side of the centre, 5 - 4 = 1 to 5 + 4 = 9, and so passes the
    // circle of radius 3 by 1.
    ExpectNear(across->StartPoint, {1, 5, 0});
    ExpectNear(across->EndPoint, {9, 5, 0});
    const auto up = As<Line>(out, 4);
    ExpectNear(up->StartPoint, {5, 1, 0});
    ExpectNear(up->EndPoint, {5, 9, 0});
    // The letter "m" stays a text entity and only its value changes, to the circled M character.
    EXPECT_EQ(As<TextEntity>(out, 5)->Value, "\u24C2");

    // The same primitives in another class: the letters stay letters.
    auto other = Proxy("ACMOTHER", frameWithPositionSymbol());
    const EntityList plain = DrawingProxyBaker::BakeUnknown(*other);
    ASSERT_EQ(plain.size(), 4u);
    EXPECT_EQ(As<TextEntity>(plain, 2)->Value, "j");
    EXPECT_EQ(As<TextEntity>(plain, 3)->Value, "m");
}

TEST(BakeUnknown, WeldSymbolArcsOpenBySide) {
    auto weld = Proxy("ACMWELDSYM", List(Points<ProxyPolyline>({{0, 5, 0}, {20, 5, 0}}),
                                         ThreePoints<ProxyCircularArc3Pt>({1, 7, 0}, {2, 8, 0}, {3, 7, 0}),
                                         ThreePoints<ProxyCircularArc3Pt>({1, 3, 0}, {2, 2, 0}, {3, 3, 0})));
    const EntityList out = DrawingProxyBaker::BakeUnknown(*weld);
    ASSERT_EQ(out.size(), 3u);
    // The points lie on a circle round (2, 7), above the baseline at y = 5. The baked arc runs
    // from 33.75 to 90 degrees, a sweep of 56.25 instead of the half circle the points describe.
    expectArc(As<Arc>(out, 1), {2, 7, 0}, 1, 90 - 56.25, 90);
    // This arc lies below the baseline, with its points at y = 2 and 3. It keeps the sweep of
    // 56.25 but runs from 123.75 to 180.
    expectArc(As<Arc>(out, 2), {2, 3, 0}, 1, 180 - 56.25, 180);

    // Without a baseline every arc counts as above.
    auto noBaseline = Proxy("acmweldsym", List(ThreePoints<ProxyCircularArc3Pt>({1, 3, 0}, {2, 2, 0}, {3, 3, 0})));
    const EntityList above = DrawingProxyBaker::BakeUnknown(*noBaseline);
    ASSERT_EQ(above.size(), 1u);
    // The same three points gave 123.75 to 180 when a baseline put them below; counted as above
    // they give 180 to 236.25.
    expectArc(As<Arc>(above, 0), {2, 3, 0}, 1, 180, 180 + 56.25);

    // Other classes draw the three-point arc itself.
    auto other = Proxy("ACMOTHER", List(ThreePoints<ProxyCircularArc3Pt>({1, 7, 0}, {2, 8, 0}, {3, 7, 0})));
    const EntityList plain = DrawingProxyBaker::BakeUnknown(*other);
    ASSERT_EQ(plain.size(), 1u);
    // The first point (1, 7) is at 180 degrees and the last (3, 7) at 0. The arc runs
    // counterclockwise through the top point, so it starts at the last point and ends at the
    // first.
    expectArc(As<Arc>(plain, 0), {2, 7, 0}, 1, 0, 180);
}

// A document whose model space holds E1, a proxy on `layerName` and E2.
struct ProxyDocument {
    // The three entity pointers are kept beside the document so that a test can compare the list
    // with them by identity, and can still question the proxy after Bake has taken it out.
    CadDocument Document;
    std::shared_ptr<Line> First = std::make_shared<Line>(XYZ{0, 0, 0}, XYZ{1, 0, 0});
    std::shared_ptr<UnknownEntity> Proxy;
    std::shared_ptr<Line> Last = std::make_shared<Line>(XYZ{0, 1, 0}, XYZ{1, 1, 0});

    ProxyDocument(std::shared_ptr<UnknownEntity> proxy, const char* layerName) : Proxy(std::move(proxy)) {
        // The layer is a fresh record that shares only its name with anything in the document. A
        // null name leaves the proxy on its default layer.
        if (layerName) Proxy->SetLayer(std::make_shared<Draftel::Tables::Layer>(layerName));
        auto& entities = Document.ModelSpace()->Entities();
        entities.Add(First);
        entities.Add(Proxy);
        entities.Add(Last);
    }
};

TEST(Bake, BakedEntitiesFollowTheOtherEntitiesOnTheProxysLayer) {
    ProxyDocument drawing(Proxy("ACMFCFRAME", List(CirclePrimitive({0, 0, 0}, 1), Text("x", {0, 0, 0}, 1))), "Dims");
    // Read before Bake, because the lookup further down needs the handle the proxy had while it
    // was in the document.
    const std::uint64_t proxyHandle = drawing.Proxy->Handle();
    ASSERT_NE(proxyHandle, 0u);

    EXPECT_EQ(DrawingProxyBaker::Bake(drawing.Document), 2);

    const auto items = drawing.Document.ModelSpace()->Entities().Items();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0], drawing.First);
    EXPECT_EQ(items[1], drawing.Last);
    EXPECT_TRUE(std::dynamic_pointer_cast<Circle>(items[2]));
    EXPECT_TRUE(std::dynamic_pointer_cast<TextEntity>(items[3]));
    for (std::size_t i = 2; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i]->Layer()->Name(), "Dims");
        EXPECT_EQ(items[i]->Layer(), drawing.Document.Layers()->operator[]("Dims"));  // the document's own record
        EXPECT_NE(items[i]->Handle(), 0u);
        EXPECT_EQ(items[i]->Document(), &drawing.Document);
    }
    // The proxy must be gone from the handle lookup as well as from the entity list, and must no
    // longer have an owner.
    EXPECT_EQ(drawing.Document.GetCadObject(proxyHandle), nullptr);
    EXPECT_EQ(drawing.Proxy->Owner(), nullptr);
}

TEST(Bake, ProxyOnTheDefaultLayerGivesEntitiesOnLayerZero) {
    ProxyDocument drawing(Proxy("SOMEADDON", List(CirclePrimitive({0, 0, 0}, 1))), nullptr);
    EXPECT_EQ(DrawingProxyBaker::Bake(drawing.Document), 1);
    const auto items = drawing.Document.ModelSpace()->Entities().Items();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[2]->Layer()->Name(), "0");
    std::shared_ptr<Draftel::Tables::Layer> zero;
    ASSERT_TRUE(drawing.Document.Layers()->TryGetValue("0", zero));
    // A matching name is not enough: the entity has to point to the very record in the document's
    // layer table.
    EXPECT_EQ(items[2]->Layer(), zero);
}

TEST(Bake, ProxiesThatDrawNothingStayAndPlainDrawingsAreUnchanged) {
    ProxyDocument drawing(Proxy("SOMEADDON", List(std::make_unique<ProxyExtents>())), "Dims");
    EXPECT_EQ(DrawingProxyBaker::Bake(drawing.Document), 0);
    // The lists hold shared pointers, so this compares identity and order: the proxy is still
    // between the two lines and was not removed and added again.
    EXPECT_EQ(drawing.Document.ModelSpace()->Entities().Items(),
              (EntityList{drawing.First, drawing.Proxy, drawing.Last}));

    CadDocument plain;
    plain.ModelSpace()->Entities().Add(std::make_shared<Line>(XYZ{0, 0, 0}, XYZ{1, 0, 0}));
    // Counted after the line is added, so that a difference later can only come from Bake.
    const std::size_t objects = plain.ObjectCount();
    EXPECT_EQ(DrawingProxyBaker::Bake(plain), 0);
    EXPECT_EQ(plain.ObjectCount(), objects);
}

// An entity the writer has a record for is written as itself, whatever graphics it carries; one the
// writer has no record for (the proxy entity, so far) would be lost and is drawn from its graphics.
TEST(Bake, EntitiesWithoutAWriterRecordAreBakedFromTheirGraphics) {
    CadDocument document;
    auto line = std::make_shared<Line>(XYZ{0, 0, 0}, XYZ{1, 0, 0});
    line->ProxyGeometries().push_back(CirclePrimitive({0, 0, 0}, 1));
    auto proxyEntity = std::make_shared<Draftel::Entities::ProxyEntity>();
    proxyEntity->ProxyGeometries().push_back(CirclePrimitive({0, 0, 0}, 2));
    auto bareProxyEntity = std::make_shared<Draftel::Entities::ProxyEntity>();
    document.ModelSpace()->Entities().AddRange(EntityList{line, proxyEntity, bareProxyEntity});

    EXPECT_TRUE(DrawingProxyBaker::IsBakedFromItsGraphics(*proxyEntity));
    EXPECT_FALSE(DrawingProxyBaker::IsBakedFromItsGraphics(*line));
    // Of the three entities only one both lacks a writer record and carries graphics, and its
    // single circle makes the count 1.
    EXPECT_EQ(DrawingProxyBaker::Bake(document), 1);
    const auto items = document.ModelSpace()->Entities().Items();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0], line);
    EXPECT_EQ(items[1], bareProxyEntity);  // draws nothing, so it stays
    const auto circle = std::dynamic_pointer_cast<Circle>(items[2]);
    ASSERT_TRUE(circle);
    // Radius 2 shows that the circle came from the proxy entity; the circle carried by the line
    // has radius 1 and must not appear.
    EXPECT_EQ(circle->Radius(), 2);
    EXPECT_EQ(proxyEntity->Owner(), nullptr);
}

TEST(Bake, EveryBlockRecordIsBaked) {
    CadDocument document;
    auto part = std::make_shared<Draftel::Tables::BlockRecord>("Part");
    document.BlockRecords()->Add(part);
    part->Entities().Add(Proxy("SOMEADDON", List(CirclePrimitive({0, 0, 0}, 1), CirclePrimitive({0, 0, 0}, 2))));
    document.ModelSpace()->Entities().Add(Proxy("SOMEADDON", List(CirclePrimitive({0, 0, 0}, 3))));
    auto paper = document.BlockRecords()->operator[](Draftel::Tables::BlockRecord::PaperSpaceName);
    paper->Entities().Add(Proxy("", List(CirclePrimitive({0, 0, 0}, 4))));  // without a class record too

    // Two circles from the part, one from model space and one from paper space: the count runs
    // over all block records of the document together.
    EXPECT_EQ(DrawingProxyBaker::Bake(document), 4);
    EXPECT_EQ(Kinds(part->Entities().Items()),
              (std::vector<std::string>{"Draftel.Entities.Circle", "Draftel.Entities.Circle"}));
    EXPECT_EQ(Kinds(document.ModelSpace()->Entities().Items()), (std::vector<std::string>{"Draftel.Entities.Circle"}));
    // Paper space keeps the paper viewport a new drawing gives it, ahead of the baked circle.
    EXPECT_EQ(Kinds(paper->Entities().Items()),
              (std::vector<std::string>{"Draftel.Entities.Viewport", "Draftel.Entities.Circle"}));
}

}  // namespace
