/*
 * Bakes the mechanical drawing fixture in memory and inspects the resulting model space directly,
 * without writing a file. The entities are split by layer; for each layer the order of kinds is
 * compared first, and then chosen entities are picked by their index in that order for a look at
 * their geometry and text. A change in the order the fixture draws in therefore shifts the indexes
 * used below.
 */
#include <gtest/gtest.h>

#include <map>

#include "BakedDrawing.h"
#include "draftel/Entities/Arc.h"
#include "draftel/Entities/Circle.h"
#include "draftel/Entities/Line.h"
#include "draftel/Entities/LwPolyline.h"
#include "draftel/Entities/Solid.h"
#include "draftel/Entities/TextEntity.h"

using namespace BakingFixtures;
using Draftel::Entities::Arc;
using Draftel::Entities::Circle;
using Draftel::Entities::LwPolyline;
using Draftel::Entities::TextEntity;

namespace {

using EntityList = DrawingProxyBaker::EntityList;

// The baked entities of one layer, in model-space order.
EntityList onLayer(const EntityList& entities, const std::string& layer) {
    EntityList out;
    // Relative order is kept, so an index into the result matches the kinds listed for that layer.
    for (const auto& entity : entities)
        if (entity->Layer()->Name() == layer) out.push_back(entity);
    return out;
}

TEST(MechanicalDrawing, ProxyGraphicsBytesBakeIntoPlainEntities) {
    MechanicalDrawing drawing;
    EXPECT_EQ(DrawingProxyBaker::Bake(drawing.Document), 24);
    const EntityList entities = drawing.Document.ModelSpace()->Entities().Items();
    // Baking accounts for 24 entities: 15 on Mech, 6 on Frames and 3 on Welds. The plain line at
    // index 0 makes 25.
    ASSERT_EQ(entities.size(), 25u);
    EXPECT_TRUE(std::dynamic_pointer_cast<Draftel::Entities::Line>(entities[0]));
    for (const auto& entity : entities) EXPECT_FALSE(std::dynamic_pointer_cast<Draftel::Entities::UnknownEntity>(entity));

    const EntityList mech = onLayer(entities, "Mech");
    const std::string c = "Draftel.Entities.Circle", a = "Draftel.Entities.Arc", p = "Draftel.Entities.LwPolyline",
                      s = "Draftel.Entities.Solid", t = "Draftel.Entities.TextEntity", l = "Draftel.Entities.Line";
    EXPECT_EQ(Kinds(mech), (std::vector<std::string>{c, c, a, a, p, p, s, s, p, p, t, t, t, t, c}));
    // A failed EXPECT_EQ lets the test run on, so this guard keeps the fixed indexes below within
    // the list.
    if (mech.size() == 15) {
        const double centersX[] = {100, 110};
        for (std::size_t i = 0; i < 2; ++i) {
            const auto circle = As<Circle>(mech, i);
            ExpectNear(circle->Center, {centersX[i], 0, 0});
            EXPECT_NEAR(circle->Radius(), 2, tolerance);
        }
        const auto arc = As<Arc>(mech, 2);
        ExpectNear(arc->Center, {120, 0, 0});
        EXPECT_NEAR(degrees(arc->EndAngle), 90, 1e-9);
        const auto threePointArc = As<Arc>(mech, 3);
        ExpectNear(threePointArc->Center, {130, 0, 0});
        EXPECT_NEAR(degrees(threePointArc->EndAngle), 180, 1e-9);
        // Index 9 is the second of the two polylines that follow the solids.
        const auto lightweight = As<LwPolyline>(mech, 9);
        EXPECT_TRUE(lightweight->IsClosed());
        ASSERT_EQ(lightweight->Vertices.size(), 3u);
        EXPECT_EQ(lightweight->Vertices[1].Location, Vexmath::XY(120, 20));
        // These are the values after decoding, with symbols in place of control codes. The texts
        // stand 4 units apart, at y = 30, 34, 38 and 42.
        const char* values[] = {"ProxyText", "\u220520", "\u4E2D\u6587", "45\u00B0"};
        for (std::size_t i = 0; i < 4; ++i) {
            const auto text = As<TextEntity>(mech, 10 + i);
            EXPECT_EQ(text->Value, values[i]);
            EXPECT_NEAR(text->Height, 2, tolerance);
            ExpectNear(text->InsertPoint, {100, 30.0 + 4 * static_cast<double>(i), 0});
        }
        ExpectNear(As<Circle>(mech, 14)->Center, {0, -5, 0});  // after the pop
    }

    const EntityList frame = onLayer(entities, "Frames");
    EXPECT_EQ(Kinds(frame), (std::vector<std::string>{p, p, c, l, l, t}));
    if (frame.size() == 6) {
        ExpectNear(As<Circle>(frame, 2)->Center, {5, 5, 0});
        EXPECT_EQ(As<TextEntity>(frame, 5)->Value, "\u24C2");
    }

    const EntityList weld = onLayer(entities, "Welds");
    EXPECT_EQ(Kinds(weld), (std::vector<std::string>{p, a, a}));
    if (weld.size() == 3) {
        // The two weld arcs start 90 degrees apart, at 33.75 and 33.75 + 90 = 123.75.
        EXPECT_NEAR(degrees(As<Arc>(weld, 1)->StartAngle), 33.75, 1e-9);
        EXPECT_NEAR(degrees(As<Arc>(weld, 2)->StartAngle), 123.75, 1e-9);
    }
}

}  // namespace
