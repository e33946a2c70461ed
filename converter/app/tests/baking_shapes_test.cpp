/*
 * Calls the single shape functions of DrawingProxyBaker with hand-made input and checks the plain
 * entities they append to a list. Each call takes a transform, and the expected values are those
 * after it has been applied, flattened to z = 0. Input that gives no drawable shape appends
 * nothing, so the size of the list is checked before an entity is taken from it. The texts go
 * through two stages: control codes are decoded, and in a frame some single letters turn into
 * symbols instead.
 */
#include <gtest/gtest.h>

#include "BakingFixtures.h"
#include "draftel/Entities/Arc.h"
#include "draftel/Entities/Circle.h"
#include "draftel/Entities/LwPolyline.h"
#include "draftel/Entities/Solid.h"
#include "draftel/Entities/TextEntity.h"

using namespace BakingFixtures;
using Draftel::Entities::Arc;
using Draftel::Entities::Circle;
using Draftel::Entities::LwPolyline;
using Draftel::Entities::Solid;
using Draftel::Entities::TextEntity;
using Draftel::ProxyBaking::FrameGrid;

namespace {

using EntityList = DrawingProxyBaker::EntityList;

// Polyline vertices hold only X and Y; z = 0 is filled in so that they compare with XYZ points.
std::vector<XYZ> locations(const LwPolyline& polyline) {
    std::vector<XYZ> points;
    for (const auto& vertex : polyline.Vertices) points.emplace_back(vertex.Location.X, vertex.Location.Y, 0);
    return points;
}

// One arc of radius 1 about the origin. The sweep is signed, positive being counter-clockwise,
// while start and end are the stored angles after the transform. The end may pass 360 so that it
// stays above the start.
struct ArcCase {
    const char* name;
    XYZ startVector;
    double sweep;  // radians
    Matrix4 transform;
    XYZ center;
    double radius;
    double start;  // degrees
    double end;
};

// A stored arc runs counter-clockwise from start to end, so a clockwise sweep has its ends
// swapped. From 0 with a sweep of -90 the arc reaches -90; stored, it starts at 270 and ends at
// 360. Sweeps beyond a full turn lose the whole turns, 400 becoming 40, but exactly one turn must
// stay 360 and not shrink to 0.
TEST(BakedArcs, SweepsAreStoredCounterClockwise) {
    const std::vector<ArcCase> cases = {
        {"quarter turn clockwise from +X", {1, 0, 0}, -pi / 2, Matrix4::Identity, {0, 0, 0}, 1, 270, 360},
        {"start at 350 ending at 10", {std::cos(-pi / 18), std::sin(-pi / 18), 0}, pi / 9, Matrix4::Identity, {0, 0, 0}, 1, 350, 370},
        {"400 degrees is 40", {1, 0, 0}, 400 * pi / 180, Matrix4::Identity, {0, 0, 0}, 1, 0, 40},
        {"a full turn stays a full arc", {0, 1, 0}, 2 * pi, Matrix4::Identity, {0, 0, 0}, 1, 90, 450},
        {"scaled and moved", {1, 0, 0}, pi / 2, ScaleAndMove(2, 10, 0), {10, 0, 0}, 2, 0, 90},
        // The mirror sends the start to 180 degrees; the arc must then turn clockwise from there to
        // cover the mirror image of 0..90, which is 90..180.
        {"mirrored arc turns the other way", {1, 0, 0}, pi / 2, MirrorX(), {0, 0, 0}, 1, 90, 180},
    };
    for (const ArcCase& c : cases) {
        SCOPED_TRACE(c.name);
        EntityList out;
        DrawingProxyBaker::AddArc(out, {0, 0, 0}, 1, c.startVector, c.sweep, c.transform);
        ASSERT_EQ(out.size(), 1u);
        const auto arc = As<Arc>(out, 0);
        ASSERT_TRUE(arc);
        ExpectNear(arc->Center, c.center);
        EXPECT_NEAR(arc->Radius(), c.radius, tolerance);
        EXPECT_NEAR(degrees(arc->StartAngle), c.start, 1e-9);
        EXPECT_NEAR(degrees(arc->EndAngle), c.end, 1e-9);
    }
}

// Sizes that are merely tiny are dropped like zero, and so are NaN and infinite ones, whether in
// the radius or the centre. A negative radius is not among them: the circle test below expects its
// absolute value.
TEST(BakedArcs, DegenerateArcsAreDropped) {
    EntityList out;
    DrawingProxyBaker::AddArc(out, {0, 0, 0}, 1e-10, {1, 0, 0}, pi, Matrix4::Identity);
    DrawingProxyBaker::AddArc(out, {0, 0, 0}, 1, {1, 0, 0}, 1e-9, Matrix4::Identity);
    DrawingProxyBaker::AddArc(out, {0, 0, 0}, std::nan(""), {1, 0, 0}, pi, Matrix4::Identity);
    DrawingProxyBaker::AddCircle(out, {0, 0, 0}, 0, Matrix4::Identity);
    DrawingProxyBaker::AddCircle(out, {0, 0, 0}, INFINITY, Matrix4::Identity);
    DrawingProxyBaker::AddCircle(out, {std::nan(""), 0, 0}, 1, Matrix4::Identity);
    EXPECT_TRUE(out.empty());
}

// The arc starts at p1, passes p2 and ends at p3; the middle point alone decides which way round
// it goes. All points lie on the unit circle, and start and end are in degrees.
struct ThreePointCase {
    const char* name;
    XYZ p1, p2, p3;
    XYZ center;
    double start;
    double end;
};

TEST(BakedArcs, ThreePointArcsPassThroughTheirMiddlePoint) {
    // With this r the diagonal points lie on the unit circle: (-r, -r) at 225 degrees and (-r, r)
    // at 135. In the last case the arc leaves 90 clockwise, passes -90 and stops at -225, which is
    // 135. Stored counter-clockwise it runs from 135 to 450, a sweep of 315.
    const double r = std::sqrt(0.5);
    const std::vector<ThreePointCase> cases = {
        {"upper half", {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 0}, 0, 180},
        {"lower half", {1, 0, 0}, {0, -1, 0}, {-1, 0, 0}, {0, 0, 0}, 180, 360},
        // Clockwise short ways: from 0 through -90 to -135, and the long way round through +90.
        {"clockwise short way", {1, 0, 0}, {0, -1, 0}, {-r, -r, 0}, {0, 0, 0}, 225, 360},
        {"counter-clockwise long way", {1, 0, 0}, {0, 1, 0}, {-r, -r, 0}, {0, 0, 0}, 0, 225},
        {"clockwise long way", {0, 1, 0}, {0, -1, 0}, {-r, r, 0}, {0, 0, 0}, 135, 90 + 360},
    };
    for (const ThreePointCase& c : cases) {
        SCOPED_TRACE(c.name);
        EntityList out;
        DrawingProxyBaker::AddArc3Pt(out, c.p1, c.p2, c.p3, Matrix4::Identity);
        ASSERT_EQ(out.size(), 1u);
        const auto arc = As<Arc>(out, 0);
        ASSERT_TRUE(arc);
        ExpectNear(arc->Center, c.center);
        EXPECT_NEAR(arc->Radius(), 1, tolerance);
        EXPECT_NEAR(degrees(arc->StartAngle), c.start, 1e-9);
        EXPECT_NEAR(degrees(arc->EndAngle), c.end, 1e-9);
    }
}

// No circle passes through three points on a line, so the points themselves are kept, in order and
// moved by the transform: x = 0, 1, 2 becomes 5, 6, 7.
TEST(BakedArcs, CollinearThreePointsGiveAnOpenPolyline) {
    EntityList out;
    DrawingProxyBaker::AddArc3Pt(out, {0, 0, 0}, {1, 1, 0}, {2, 2, 0}, ScaleAndMove(1, 5, 0));
    ASSERT_EQ(out.size(), 1u);
    const auto polyline = As<LwPolyline>(out, 0);
    ASSERT_TRUE(polyline);
    EXPECT_FALSE(polyline->IsClosed());
    EXPECT_EQ(locations(*polyline), (std::vector<XYZ>{{5, 0, 0}, {6, 1, 0}, {7, 2, 0}}));

    // Three-point circles through collinear points draw nothing.
    EntityList none;
    DrawingProxyBaker::AddCircle3Pt(none, {0, 0, 0}, {1, 1, 0}, {2, 2, 0}, Matrix4::Identity);
    EXPECT_TRUE(none.empty());
}

// The scale applies before the move: x = 1 * 2 + 10 = 12 and y = 1 * 2 = 2. The radius -1.5 counts
// as 1.5 and doubles to 3. The second circle is the unit circle at z = 3, scaled to radius 3 and
// moved up by 1.
TEST(BakedCircles, CentreAndRadiusFollowTheTransform) {
    EntityList out;
    DrawingProxyBaker::AddCircle(out, {1, 1, 7}, -1.5, ScaleAndMove(2, 10, 0));
    DrawingProxyBaker::AddCircle3Pt(out, {1, 0, 3}, {0, 1, 3}, {-1, 0, 3}, ScaleAndMove(3, 0, 1));
    ASSERT_EQ(out.size(), 2u);
    const auto circle = As<Circle>(out, 0);
    ASSERT_TRUE(circle);
    ExpectNear(circle->Center, {12, 2, 0});
    EXPECT_NEAR(circle->Radius(), 3, tolerance);
    const auto throughThree = As<Circle>(out, 1);
    ASSERT_TRUE(throughThree);
    ExpectNear(throughThree->Center, {0, 1, 0});
    EXPECT_NEAR(throughThree->Radius(), 3, tolerance);
}

// A polygon of n points gives n - 2 triangles that all share the first point, here 5 - 2 = 3.
// Triangle i takes points 0, i + 1 and i + 2, so the last one uses points 0, 3 and 4.
TEST(BakedPolylines, FilledPolygonsBecomeAFanOfTriangles) {
    const std::vector<XYZ> pentagon = {{0, 0, 1}, {4, 0, 1}, {5, 3, 1}, {2, 5, 1}, {-1, 3, 1}};
    EntityList filled;
    DrawingProxyBaker::AddFilledPolygon(filled, pentagon, Matrix4::Identity);
    ASSERT_EQ(filled.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto solid = As<Solid>(filled, i);
        ASSERT_TRUE(solid);
        ExpectNear(solid->FirstCorner, {0, 0, 0});
        ExpectNear(solid->SecondCorner, {pentagon[i + 1].X, pentagon[i + 1].Y, 0});
        ExpectNear(solid->ThirdCorner, {pentagon[i + 2].X, pentagon[i + 2].Y, 0});
        // A solid has four corners; repeating the third makes it a triangle.
        EXPECT_EQ(solid->FourthCorner, solid->ThirdCorner);
    }

    EntityList outline;
    DrawingProxyBaker::AddPolyline(outline, pentagon, Matrix4::Identity, true);
    ASSERT_EQ(outline.size(), 1u);
    const auto polyline = As<LwPolyline>(outline, 0);
    ASSERT_TRUE(polyline);
    EXPECT_TRUE(polyline->IsClosed());
    // Closing sets the flag and does not repeat the first point, so the count stays at five.
    EXPECT_EQ(polyline->Vertices.size(), 5u);

    // Two points enclose no area and one point makes no line.
    EntityList none;
    DrawingProxyBaker::AddFilledPolygon(none, {{0, 0, 0}, {1, 0, 0}}, Matrix4::Identity);
    DrawingProxyBaker::AddPolyline(none, {{0, 0, 0}}, Matrix4::Identity, false);
    EXPECT_TRUE(none.empty());
}

// The letters of the codes count in either case, and the diameter sign U+2300 comes out as U+2205,
// the same character that %%c gives. In "%%%c" the first percent sign starts no known code and is
// kept; the scan then finds %%c behind it.
TEST(BakedTexts, ControlCodesAndEscapes) {
    struct Case {
        const char* text;
        const char* decoded;
    };
    const std::vector<Case> cases = {
        {"%%c20", "\u220520"},
        {"%%C20 \u230020", "\u220520 \u220520"},
        {"45%%d", "45\u00B0"},
        {"%%p0.1 %%P%%D", "\u00B10.1 \u00B1\u00B0"},
        {"\\U+00B1", "\u00B1"},
        {"\\u+4e2d\\U+6587", "\u4E2D\u6587"},
        {"\\U+D800x", "\uFFFDx"},    // a surrogate names no character
        {"\\U+dfff", "\uFFFD"},
        {"\\U+0000", "\uFFFD"},      // a NUL cannot stand in a text line
        {"\\U+00B", "\\U+00B"},      // too short: kept as written
        {"\\U00B1 \\U+00G1", "\\U00B1 \\U+00G1"},
        {"\\U+005CU+00B1", "\\U+00B1"},  // one pass: a decoded backslash starts no new escape
        {"%%%c", "%\u2205"},
        {"plain", "plain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DrawingProxyBaker::DecodeControlCodes(c.text), c.decoded);
    }
}

// A height of 0 falls back to 2.5, and a negative one counts by its size: -2 scaled by 2 gives 4.
// Only the angle of the direction matters, not its length, so (0, 3, 0) turns the text by 90
// degrees. The empty string writes nothing, which leaves three texts from four calls.
TEST(BakedTexts, PlacementHeightAndRotation) {
    EntityList out;
    DrawingProxyBaker::AddText(out, "A%%d", {1, 2, 5}, 0, {1, 0, 0}, Matrix4::Identity, false, {});
    DrawingProxyBaker::AddText(out, "B", {1, 2, 0}, -2, {0, 3, 0}, ScaleAndMove(2, 10, 0), false, {});
    DrawingProxyBaker::AddText(out, "C", {0, 0, 0}, 1, {0, 0, 0}, Matrix4::Identity, false, {});
    DrawingProxyBaker::AddText(out, "", {0, 0, 0}, 1, {1, 0, 0}, Matrix4::Identity, false, {});
    ASSERT_EQ(out.size(), 3u);

    const auto first = As<TextEntity>(out, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Value, "A\u00B0");
    ExpectNear(first->InsertPoint, {1, 2, 0});
    EXPECT_EQ(first->Height, 2.5);
    EXPECT_EQ(first->Rotation, 0);

    const auto second = As<TextEntity>(out, 1);
    ASSERT_TRUE(second);
    ExpectNear(second->InsertPoint, {12, 4, 0});
    EXPECT_NEAR(second->Height, 4, tolerance);
    EXPECT_NEAR(second->Rotation, pi / 2, tolerance);

    EXPECT_EQ(As<TextEntity>(out, 2)->Rotation, 0);  // a zero direction
}

// Only an exact single lowercase letter is special, and only in a frame: j, c and h are drawn as
// shapes, while m and p become circled letters. Other strings, such as "M", "mm" and "n", stay
// texts and still have their control codes decoded.
TEST(BakedTexts, FrameTextsBecomeSymbolsOrCircledModifiers) {
    struct Case {
        const char* text;
        bool isFrame;
        std::vector<std::string> kinds;
        const char* value;  // of the single text written, if any
    };
    const std::vector<Case> cases = {
        {"j", true, {"Draftel.Entities.Circle", "Draftel.Entities.Line", "Draftel.Entities.Line"}, nullptr},
        {"c", true, {"Draftel.Entities.LwPolyline"}, nullptr},
        {"h", true, {"Draftel.Entities.Line", "Draftel.Entities.Solid"}, nullptr},
        {"m", true, {"Draftel.Entities.TextEntity"}, "\u24C2"},
        {"p", true, {"Draftel.Entities.TextEntity"}, "\u24C5"},
        {"M", true, {"Draftel.Entities.TextEntity"}, "M"},
        {"mm", true, {"Draftel.Entities.TextEntity"}, "mm"},
        {"n", true, {"Draftel.Entities.TextEntity"}, "n"},
        {"%%c", true, {"Draftel.Entities.TextEntity"}, "\u2205"},
        {"j", false, {"Draftel.Entities.TextEntity"}, "j"},  // only frames draw symbols
        {"m", false, {"Draftel.Entities.TextEntity"}, "m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.isFrame ? " in a frame" : " elsewhere"));
        EntityList out;
        DrawingProxyBaker::AddText(out, c.text, {2, 3, 0}, 2.5, {1, 0, 0}, Matrix4::Identity, c.isFrame, FrameGrid{});
        EXPECT_EQ(Kinds(out), c.kinds);
        // Cases drawn as shapes have a null value, and a wrong count was already reported by the
        // comparison above.
        if (c.value && out.size() == 1) {
            const auto text = As<TextEntity>(out, 0);
            ASSERT_TRUE(text);
            EXPECT_EQ(text->Value, c.value);
        }
    }
}

}  // namespace
