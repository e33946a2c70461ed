/*
 * Checks the geometry that turns proxy graphics of tolerance frames and weld symbols into plain
 * strokes. Frame lines are first gathered into a grid of X and Y positions, a lookup finds the
 * cell around a text position, and the symbol is then drawn to fit that cell, or beside the letter
 * when there is no grid. Weld arcs follow a similar path: a baseline is searched first and then
 * decides which way an arc opens. Strokes hold angles in radians, so the tests convert them to
 * degrees before comparing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "draftel/dxf/ProxyGraphics/Baking/BakeGeometry.h"
#include "draftel/dxf/ProxyGraphics/Baking/FeatureControlFrame.h"
#include "draftel/dxf/ProxyGraphics/Baking/WeldSymbol.h"
#include "draftel/dxf/ProxyGraphics/ProxyPrimitives.h"

using namespace Draftel::ProxyBaking;
using namespace Draftel::Entities::ProxyGraphics;
using Vexmath::Matrix4;
using Vexmath::XYZ;

namespace {

constexpr double tolerance = 1e-9;
constexpr double pi = std::numbers::pi;

double degrees(double radians) { return radians * 180 / pi; }

void expectNear(const XYZ& actual, const XYZ& expected) {
    EXPECT_NEAR(actual.X, expected.X, tolerance);
    EXPECT_NEAR(actual.Y, expected.Y, tolerance);
    EXPECT_NEAR(actual.Z, expected.Z, tolerance);
}

// Uniform scale with a shift in X and Y; the shift is added after scaling, so with scale 2 and
// shift 100 an X of 1 becomes 102.
Matrix4 scaleAndMove(double scale, double dx, double dy) {
    Matrix4 m = Matrix4::Identity;
    m.M00 = scale;
    m.M11 = scale;
    m.M22 = scale;
    m.M30 = dx;
    m.M31 = dy;
    return m;
}

// Works for the record types that have a Points member and returns the base pointer that the
// geometry list stores.
template <typename T>
std::unique_ptr<IProxyGeometry> pointsRecord(std::vector<XYZ> points) {
    auto record = std::make_unique<T>();
    record->Points = std::move(points);
    return record;
}

// A frame 30 wide and 10 high with a divider at X = 10, which gives one cell from 0 to 10 and
// another from 10 to 30.
Draftel::Entities::Entity::ProxyGeometryList frameWithDivider() {
    Draftel::Entities::Entity::ProxyGeometryList primitives;
    primitives.push_back(pointsRecord<ProxyPolygon>({{0, 0, 0}, {30, 0, 0}, {30, 10, 0}, {0, 10, 0}}));
    primitives.push_back(pointsRecord<ProxyPolyline>({{10, 0, 0}, {10, 10, 0}}));
    return primitives;
}

// The grid keeps repeated positions, so tests that care only about which lines exist reduce it
// first. Sorting must come first, because unique removes only neighbouring duplicates.
std::vector<double> sortedUnique(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

TEST(FrameGrid, CollectsTheAxisLinesOfAFrame) {
    FrameGrid grid;
    CollectFrameLines(frameWithDivider(), grid);
    EXPECT_EQ(sortedUnique(grid.Xs), (std::vector<double>{0, 10, 30}));
    EXPECT_EQ(sortedUnique(grid.Ys), (std::vector<double>{0, 10}));
    // The closing side of the polygon (0,10)-(0,0) is not a segment of its own.
    EXPECT_EQ(std::count(grid.Xs.begin(), grid.Xs.end(), 0.0), 2);

    // The cell is bounded by the nearest grid line on each side of the point (2, 3). If one side
    // has no line, there is no cell.
    const auto cell = TryFindCell(grid, 2, 3);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->Left, 0);
    EXPECT_EQ(cell->Right, 10);
    EXPECT_EQ(cell->Bottom, 0);
    EXPECT_EQ(cell->Top, 10);
    EXPECT_FALSE(TryFindCell(grid, 31, 3));  // nothing to the right
    EXPECT_FALSE(TryFindCell(grid, 2, -1));  // nothing below
}

TEST(FrameGrid, FollowsPushAndPopOfTransforms) {
    Draftel::Entities::Entity::ProxyGeometryList primitives;
    auto push = std::make_unique<ProxyPushModelTransform>();
    push->TransformationMatrix = scaleAndMove(2, 100, 0);
    primitives.push_back(std::move(push));
    primitives.push_back(pointsRecord<ProxyPolyline>({{1, 0, 0}, {1, 5, 0}}));
    primitives.push_back(std::make_unique<ProxyPopModelTransform>());
    primitives.push_back(std::make_unique<ProxyPopModelTransform>());  // one pop too many is ignored
    primitives.push_back(pointsRecord<ProxyPolylineWithNormal>({{3, 0, 0}, {3, 5, 0}}));
    FrameGrid grid;
    CollectFrameLines(primitives, grid);
    // Under the pushed transform X = 1 becomes 2 * 1 + 100 = 102 and Y runs from 0 to 10. After
    // the pop the second polyline is taken as it stands. The lists are compared unsorted, so the
    // order of collection counts too.
    EXPECT_EQ(grid.Xs, (std::vector<double>{102, 3}));
    EXPECT_EQ(grid.Ys, (std::vector<double>{0, 10, 0, 5}));
}

TEST(GdtSymbols, LettersAndModifiers) {
    // The position of a letter in this string is its symbol number, the same number that the
    // drawing tests below pass in: j is 9, for example. Reordering the string would break that
    // link.
    const std::u32string letters = U"ucegkdabfjrhit";
    for (std::size_t kind = 0; kind < letters.size(); ++kind) EXPECT_EQ(TryGetGdtSymbol(letters[kind]), static_cast<int>(kind));
    for (char32_t other : {U'U', U'n', U'm', U'z', U'\u2205'}) EXPECT_FALSE(TryGetGdtSymbol(other));

    EXPECT_EQ(DecodeGdtModifiers("m"), "\u24C2");
    EXPECT_EQ(DecodeGdtModifiers("l"), "\u24C1");
    EXPECT_EQ(DecodeGdtModifiers("s"), "\u24C8");
    EXPECT_EQ(DecodeGdtModifiers("p"), "\u24C5");
    // Only a single lower-case letter is translated; capitals, repeated letters, unknown letters
    // and empty text come back as they were.
    for (const char* unchanged : {"M", "mm", "n", ""}) EXPECT_EQ(DecodeGdtModifiers(unchanged), unchanged);
}

// The text position (2, 3) selects the cell from 0 to 10 in both directions, so the symbol is
// centred at (5, 5) whatever the text height. Its size is 8, or 0.8 of the cell: the radius is
// 0.375 * 8 = 3 and the cross lines reach 4 to each side.
TEST(GdtSymbols, PositionSymbolFillsItsFrameCell) {
    FrameGrid grid;
    CollectFrameLines(frameWithDivider(), grid);
    ProxyStrokeList strokes;
    AddGdtSymbol(strokes, 9, {2, 3, 0}, 2.5, {1, 0, 0}, Matrix4::Identity, grid);
    ASSERT_EQ(strokes.size(), 3u);
    const auto& circle = std::get<StrokeCircle>(strokes[0]);
    expectNear(circle.Center, {5, 5, 0});
    EXPECT_NEAR(circle.Radius, 3, tolerance);
    const auto& across = std::get<StrokeLine>(strokes[1]);
    expectNear(across.Start, {1, 5, 0});
    expectNear(across.End, {9, 5, 0});
    const auto& up = std::get<StrokeLine>(strokes[2]);
    expectNear(up.Start, {5, 1, 0});
    expectNear(up.End, {5, 9, 0});
}

// With an empty grid the size and place come from the text height: the centre lies 0.9 heights to
// the right and 0.5 up, and the size is 1.6 heights. For height 2.5 at (2, 3) that is (4.25, 4.25)
// and size 4.
TEST(GdtSymbols, WithoutGridTheSymbolSitsBesideTheLetter) {
    ProxyStrokeList strokes;
    AddGdtSymbol(strokes, 9, {2, 3, 0}, 2.5, {1, 0, 0}, Matrix4::Identity, FrameGrid{});
    const auto& circle = std::get<StrokeCircle>(strokes.at(0));
    expectNear(circle.Center, {4.25, 4.25, 0});
    EXPECT_NEAR(circle.Radius, 0.375 * 4, tolerance);

    // A height of 0 draws as 2.5; a transform scales the height.
    strokes.clear();
    AddGdtSymbol(strokes, 2, {0, 0, 0}, 0, {1, 0, 0}, Matrix4::Identity, FrameGrid{});
    EXPECT_NEAR(std::get<StrokeCircle>(strokes.at(0)).Radius, 0.4 * 4, tolerance);
    strokes.clear();
    AddGdtSymbol(strokes, 2, {0, 0, 0}, 1, {1, 0, 0}, scaleAndMove(2, 10, 0), FrameGrid{});
    // Height 1 under a scale of 2 counts as 2, which gives offsets of 1.8 and 1 and a size of 3.2;
    // the shift of 10 is added on top.
    expectNear(std::get<StrokeCircle>(strokes.at(0)).Center, {10 + 1.8, 1, 0});
    EXPECT_NEAR(std::get<StrokeCircle>(strokes.at(0)).Radius, 0.4 * 3.2, tolerance);
}

TEST(GdtSymbols, RotatedTextTurnsTheStrokesAboutTheSymbolCentre) {
    ProxyStrokeList strokes;
    AddGdtSymbol(strokes, 7, {0, 0, 0}, 2.5, {0, 1, 0}, Matrix4::Identity, FrameGrid{});
    ASSERT_EQ(strokes.size(), 2u);
    // The default centre stays offset along the drawing's axes: (2.25, 1.25), size 4.
    const auto& bar = std::get<StrokeLine>(strokes[0]);
    // The bar stands upright left of the centre, at X = 1.05 from Y = 0.05 to 2.45, and the stem
    // ends to the right at X = 3.65.
    expectNear(bar.Start, {2.25 - 0.3 * 4, 1.25 - 0.3 * 4, 0});
    expectNear(bar.End, {2.25 - 0.3 * 4, 1.25 + 0.3 * 4, 0});
    const auto& stem = std::get<StrokeLine>(strokes[1]);
    expectNear(stem.End, {2.25 + 0.35 * 4, 1.25, 0});
}

TEST(GdtSymbols, EachKindDrawsItsStrokeKinds) {
    struct Case {
        int kind;
        std::vector<std::size_t> variants;  // index into ProxyStroke: 0 line, 1 polyline, 2 circle, 3 arc, 4 triangle
    };
    // Pins number, order and type of the strokes for each symbol number; a change in drawing order
    // fails here even if the picture stays the same.
    const std::vector<Case> cases = {
        {0, {0}}, {1, {1}}, {2, {2}}, {3, {2, 0, 0}}, {4, {3}}, {5, {3, 0}}, {6, {0, 0}}, {7, {0, 0}},
        {8, {0, 0}}, {9, {2, 0, 0}}, {10, {2, 2}}, {11, {0, 4}}, {12, {0, 0, 0}}, {13, {0, 0, 0, 4, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ProxyStrokeList strokes;
        AddGdtSymbol(strokes, c.kind, {0, 0, 0}, 2.5, {1, 0, 0}, Matrix4::Identity, FrameGrid{});
        std::vector<std::size_t> variants;
        for (const auto& stroke : strokes) variants.push_back(stroke.index());
        EXPECT_EQ(variants, c.variants);
    }
    ProxyStrokeList flatness;
    AddGdtSymbol(flatness, 1, {0, 0, 0}, 2.5, {1, 0, 0}, Matrix4::Identity, FrameGrid{});
    // The outline is closed by its flag and not by repeating the first point, hence four points
    // and not five.
    EXPECT_TRUE(std::get<StrokePolyline>(flatness[0]).Closed);
    EXPECT_EQ(std::get<StrokePolyline>(flatness[0]).Points.size(), 4u);
}

TEST(GdtSymbols, ProfileArcStartsAtTheTextDirection) {
    struct Case {
        XYZ direction;
        double start;
        double end;
    };
    // The half circle always spans 180 degrees counter-clockwise from the text direction. For text
    // running left it ends at 360, which is not folded back to 0.
    for (const Case& c : {Case{{1, 0, 0}, 0, 180}, Case{{0, 1, 0}, 90, 270}, Case{{-1, 0, 0}, 180, 360}}) {
        ProxyStrokeList strokes;
        AddGdtSymbol(strokes, 4, {0, 0, 0}, 2.5, c.direction, Matrix4::Identity, FrameGrid{});
        const auto& arc = std::get<StrokeArc>(strokes.at(0));
        EXPECT_NEAR(degrees(arc.StartAngle), c.start, 1e-9);
        EXPECT_NEAR(degrees(arc.EndAngle), c.end, 1e-9);
        EXPECT_NEAR(arc.Radius, 0.4 * 4, tolerance);
    }
}

TEST(ArcDegrees, StoresEveryArcCounterClockwise) {
    struct Case {
        double start;
        double sweep;
        double expectedStart;
        double expectedEnd;
    };
    // The start is brought into 0 to 360 and the end is start plus sweep, so it may pass 360. A
    // clockwise sweep swaps the ends: 0 with -90 runs from 270 to 360. A sweep of 400 is cut to
    // 40, but exactly 360 stays a full circle, as 30 to 390 shows.
    const std::vector<Case> cases = {
        {0, -90, 270, 360}, {350, 20, 350, 370}, {0, 400, 0, 40}, {30, 360, 30, 390}, {-30, 60, 330, 390}, {720, 10, 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        ProxyStrokeList strokes;
        AddArcDegrees(strokes, {1, 2, 0}, 3, c.start, c.sweep);
        const auto& arc = std::get<StrokeArc>(strokes.at(0));
        EXPECT_NEAR(degrees(arc.StartAngle), c.expectedStart, 1e-9);
        EXPECT_NEAR(degrees(arc.EndAngle), c.expectedEnd, 1e-9);
    }
    ProxyStrokeList none;
    // A radius or a sweep that is practically zero adds no stroke, so callers can't count on
    // getting one.
    AddArcDegrees(none, {0, 0, 0}, 1e-9, 0, 90);
    AddArcDegrees(none, {0, 0, 0}, 1, 0, 1e-7);
    EXPECT_TRUE(none.empty());
}

TEST(BakeGeometry, ScaleAndThreePointCircles) {
    EXPECT_DOUBLE_EQ(ScaleOf(scaleAndMove(2, 10, 0)), 2);
    // A zero matrix has no usable scale and counts as 1, so sizes multiplied by it do not
    // collapse.
    EXPECT_DOUBLE_EQ(ScaleOf(Matrix4::Zero), 1);
    EXPECT_DOUBLE_EQ(NormalizeAngle(-90), 270);
    EXPECT_DOUBLE_EQ(NormalizeAngle(725), 5);

    const auto circle = TryCircle3Pt({1, 0, 0}, {0, 1, 0}, {-1, 0, 0});
    ASSERT_TRUE(circle);
    expectNear(circle->Center, {0, 0, 0});
    EXPECT_NEAR(circle->Radius, 1, tolerance);
    // Points on one line, or all in the same place, define no circle and give an empty result.
    EXPECT_FALSE(TryCircle3Pt({0, 0, 0}, {1, 1, 0}, {2, 2, 0}));
    EXPECT_FALSE(TryCircle3Pt({1, 1, 0}, {1, 1, 0}, {1, 1, 0}));
}

// The first three records are decoys, so the search has to skip them before it reaches the wanted
// line at Y = 5. The one at Y = 9 would qualify too, but it comes later.
Draftel::Entities::Entity::ProxyGeometryList weldPrimitives() {
    Draftel::Entities::Entity::ProxyGeometryList primitives;
    primitives.push_back(pointsRecord<ProxyPolygon>({{0, 1, 0}, {9, 1, 0}}));              // polygons do not count
    primitives.push_back(pointsRecord<ProxyPolyline>({{0, 2, 0}, {5, 2, 0}, {9, 2, 0}}));  // nor longer polylines
    primitives.push_back(pointsRecord<ProxyPolyline>({{0, 0, 0}, {3, 4, 0}}));             // nor slanted ones
    primitives.push_back(pointsRecord<ProxyPolylineWithNormal>({{0, 5, 0}, {20, 5, 0}}));
    primitives.push_back(pointsRecord<ProxyPolyline>({{0, 9, 0}, {20, 9, 0}}));
    return primitives;
}

TEST(WeldSymbols, BaselineIsTheFirstHorizontalTwoPointPolyline) {
    EXPECT_EQ(FindBaseline(weldPrimitives()), 5.0);
    EXPECT_FALSE(FindBaseline({}));
}

// One weld arc: three points on it, the baseline height if there is one, the transform to apply,
// and the expected centre and angles in degrees.
struct WeldCase {
    const char* name;
    XYZ p1, p2, p3;
    std::optional<double> baseline;
    Matrix4 transform;
    XYZ center;
    double start;
    double end;
};

TEST(WeldSymbols, ArcsOpenByPointOrderAndSide) {
    // Each arc covers 56.25 degrees. Counter-clockwise points start at 180 degrees here: above the
    // baseline the arc runs on from there to 236.25, below it turns back and covers 123.75 to 180.
    // A missing baseline is treated like the first of these.
    const std::vector<WeldCase> cases = {
        {"clockwise above", {1, 7, 0}, {2, 8, 0}, {3, 7, 0}, 5.0, Matrix4::Identity, {2, 7, 0}, 33.75, 90},
        {"counter-clockwise below", {1, 3, 0}, {2, 2, 0}, {3, 3, 0}, 5.0, Matrix4::Identity, {2, 3, 0}, 123.75, 180},
        {"no baseline counts as above", {1, 3, 0}, {2, 2, 0}, {3, 3, 0}, std::nullopt, Matrix4::Identity, {2, 3, 0}, 180, 236.25},
        {"clockwise below", {3, 3, 0}, {2, 2, 0}, {1, 3, 0}, 5.0, Matrix4::Identity, {2, 3, 0}, 0, 56.25},
        // The side is judged where the baseline was found: moved up by 100, the arc still lies below it.
        {"moved symbol keeps its side", {1, 3, 0}, {2, 2, 0}, {3, 3, 0}, 5.0, scaleAndMove(1, 0, 100), {2, 103, 0}, 123.75, 180},
    };
    for (const WeldCase& c : cases) {
        SCOPED_TRACE(c.name);
        ProxyStrokeList strokes;
        AddWeldArc(strokes, c.p1, c.p2, c.p3, c.transform, c.baseline);
        ASSERT_EQ(strokes.size(), 1u);
        const auto& arc = std::get<StrokeArc>(strokes[0]);
        expectNear(arc.Center, c.center);
        EXPECT_NEAR(arc.Radius, 1, tolerance);
        EXPECT_NEAR(degrees(arc.StartAngle), c.start, 1e-9);
        EXPECT_NEAR(degrees(arc.EndAngle), c.end, 1e-9);
    }
}

// When no circle fits, the three points are kept as one open polyline. The transform still
// applies, so each X grows by 5.
TEST(WeldSymbols, CollinearPointsGiveTwoSegments) {
    ProxyStrokeList strokes;
    AddWeldArc(strokes, {0, 0, 0}, {1, 1, 0}, {2, 2, 0}, scaleAndMove(1, 5, 0), 5.0);
    ASSERT_EQ(strokes.size(), 1u);
    const auto& polyline = std::get<StrokePolyline>(strokes[0]);
    EXPECT_FALSE(polyline.Closed);
    EXPECT_EQ(polyline.Points, (std::vector<XYZ>{{5, 0, 0}, {6, 1, 0}, {7, 2, 0}}));
}

}  // namespace
