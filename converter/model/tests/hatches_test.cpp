/*
 * Covers hatches from their boundary paths to their fill patterns: which edges a path may combine,
 * how its flags follow those edges, how bulges are read, and how pattern lines are turned, scaled
 * and moved. Angle and scale set on a hatch pass through to the lines its pattern holds at that
 * moment, so the order of setting them and adding lines matters. The clone and copy tests fill the
 * nested lists, empty those of the duplicate and then check that the source is unchanged. Small
 * builders at the top supply edges and pattern lines.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "TestSupport.h"
#include "draftel/CadObjectExtensions.h"
#include "draftel/Entities/Hatch.h"
#include "draftel/Entities/Line.h"
#include "draftel/Exceptions.h"

using namespace Draftel;
using namespace Draftel::Entities;
using Vexmath::XY;
using Vexmath::XYZ;

namespace {
using Path = Hatch::BoundaryPath;
constexpr double pi = std::numbers::pi;

// Returns the base edge type in a unique_ptr because a path takes ownership of the edges it is
// given.
std::unique_ptr<Path::Edge> lineEdge(XY start = XY(0, 0), XY end = XY(1, 0)) {
    auto edge = std::make_unique<Path::Line>();
    edge->Start = start;
    edge->End = end;
    return edge;
}

// The third coordinate of a vertex carries its bulge, so the default corner points, with zeros
// there, form a closed outline of straight segments.
std::unique_ptr<Path::Edge> polylineEdge(std::vector<XYZ> vertices = {XYZ(0, 0, 0), XYZ(1, 0, 0), XYZ(1, 1, 0)}) {
    auto edge = std::make_unique<Path::Polyline>();
    edge->Vertices = std::move(vertices);
    edge->IsClosed = true;
    return edge;
}

// In the dash list a positive length is drawn, a negative one is a gap and zero is a dot.
HatchPattern::Line patternLine(double angle, XY base, XY offset, std::vector<double> dashes) {
    HatchPattern::Line line;
    line.Angle = angle;
    line.BasePoint = base;
    line.Offset = offset;
    line.DashLengths = std::move(dashes);
    return line;
}

// Turning by multiples of pi goes through sine and cosine, which may leave tiny residues, so
// points are compared within 1e-12. The label tells which table row or step failed.
void expectNear(const XY& actual, const XY& expected, const char* what) {
    EXPECT_NEAR(actual.X, expected.X, 1e-12) << what;
    EXPECT_NEAR(actual.Y, expected.Y, 1e-12) << what;
}
}  // namespace

TEST(HatchTest, NewHatchNamesTheSolidPatternButIsNotSolid) {
    const Hatch hatch;
    ASSERT_TRUE(hatch.Pattern);
    EXPECT_EQ(hatch.Pattern->ToString(), "SOLID");
    EXPECT_TRUE(hatch.Pattern->Lines.empty());
    // The pattern's name does not decide solidity: the flag is stored separately and starts out
    // false even though the pattern is called SOLID.
    EXPECT_FALSE(hatch.IsSolid);
    EXPECT_EQ(hatch.PatternType, HatchPatternType::PatternFill);
    EXPECT_EQ(hatch.Style, HatchStyleType::Normal);
    EXPECT_EQ(hatch.Normal, XYZ(0, 0, 1));
    ASSERT_TRUE(hatch.GradientColor);
    EXPECT_FALSE(hatch.GradientColor->Enabled);
    EXPECT_TRUE(hatch.GradientColor->Colors.empty());
    EXPECT_FALSE(hatch.GradientColor->Name.has_value());
    EXPECT_EQ(std::string(hatch.TypeInfo().DxfName), "HATCH");
    EXPECT_EQ(std::string(hatch.TypeInfo().SubclassMarker), "AcDbHatch");
    // A pattern without a name prints as empty text; the missing name is not an error.
    EXPECT_EQ(HatchPattern(std::nullopt).ToString(), "");
}

TEST(BoundaryPathTest, PolylineBitFollowsTheEdges) {
    Path path;
    path.AddEdge(polylineEdge());
    // No flag was set by hand here: the bit is derived from the polyline edge when the flags are
    // read.
    EXPECT_EQ(path.Flags(), BoundaryPathFlags::Polyline);
    EXPECT_TRUE(path.IsPolyline());

    path.RemoveEdgeAt(0);
    path.AddEdge(lineEdge());
    // With the polyline replaced by a line the bit disappears by itself, so callers need not reset
    // it.
    EXPECT_EQ(path.Flags(), BoundaryPathFlags::Default);

    // A stored Polyline bit without a polyline edge is not reported; other bits are kept.
    path.SetFlags(BoundaryPathFlags::Polyline | BoundaryPathFlags::Derived | BoundaryPathFlags::External);
    EXPECT_EQ(path.Flags(), BoundaryPathFlags::Derived | BoundaryPathFlags::External);
}

TEST(BoundaryPathTest, RefusedEdgeIsNotTaken) {
    struct Case {
        const char* what;
        bool startWithPolyline;
        bool addPolyline;
    };
    // A polyline has to be the sole edge of its path. The rows try the three ways to break that:
    // something after a polyline, a polyline after something else, and two polylines.
    const Case cases[] = {
        {"second edge after a polyline", true, false},
        {"polyline after a line", false, true},
        {"second polyline", true, true},
    };
    for (const auto& c : cases) {
        Path path;
        path.AddEdge(c.startWithPolyline ? polylineEdge() : lineEdge());
        EXPECT_RAISES(InvalidOperationException, path.AddEdge(c.addPolyline ? polylineEdge() : lineEdge()),
                      "Operation is not valid due to the current state of the object.")
            << c.what;
        // A refused edge must not be left half added: the path still has its single first edge, of
        // the type it started with.
        ASSERT_EQ(path.Edges().size(), 1u) << c.what;
        EXPECT_EQ(path.Edges()[0]->Type(), c.startWithPolyline ? Path::EdgeType::Polyline : Path::EdgeType::Line)
            << c.what;
    }

    // Line edges, by contrast, may be combined freely. A null edge is refused with a different
    // exception, before it could be stored and dereferenced later.
    Path lines;
    lines.AddEdge(lineEdge());
    lines.AddEdge(lineEdge(XY(1, 0), XY(0, 0)));
    EXPECT_EQ(lines.Edges().size(), 2u);
    EXPECT_THROW(lines.AddEdge(nullptr), ArgumentNullException);
}

TEST(BoundaryPathTest, PolylineBulges) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        std::vector<XYZ> vertices;
        bool hasBulge;
    };
    // Any third coordinate other than zero counts as a bulge. Not-a-number counts too, since it
    // compares unequal to zero, and an empty polyline has none.
    const Case cases[] = {
        {"no bulges", {XYZ(0, 0, 0), XYZ(1, 0, 0)}, false},
        {"one bulge", {XYZ(0, 0, 0), XYZ(1, 0, 0.5), XYZ(1, 1, 0)}, true},
        {"not a number", {XYZ(0, 0, nan)}, true},
        {"no vertices", {}, false},
    };
    for (const auto& c : cases) {
        Path::Polyline polyline;
        polyline.Vertices = c.vertices;
        EXPECT_EQ(polyline.HasBulge(), c.hasBulge) << c.what;
        const auto bulges = polyline.Bulges();
        // There is one bulge per vertex, zeros included, so that both lists can be walked by the
        // same index.
        ASSERT_EQ(bulges.size(), c.vertices.size()) << c.what;
        for (std::size_t i = 0; i < bulges.size(); ++i) {
            // Not-a-number is unequal even to itself, so that row needs the second test to pass.
            EXPECT_TRUE(bulges[i] == c.vertices[i].Z || (std::isnan(bulges[i]) && std::isnan(c.vertices[i].Z))) << c.what;
        }
    }
}

TEST(HatchTest, CloneOwnsPathsEdgesPatternAndGradient) {
    // Each nested list gets at least one element, because a list that is empty from the start
    // could not show whether the clone shares it.
    Hatch hatch;
    Path outer;
    outer.AddEdge(polylineEdge());
    outer.Entities.push_back(std::make_shared<Entities::Line>());
    Path inner;
    auto spline = std::make_unique<Path::Spline>();
    spline->Knots = {0, 0, 1, 1};
    spline->ControlPoints = {XYZ(0, 0, 1), XYZ(1, 1, 1)};
    spline->FitPoints = {XY(0, 0)};
    inner.AddEdge(std::move(spline));
    hatch.Paths.push_back(std::move(outer));
    hatch.Paths.push_back(std::move(inner));
    hatch.SeedPoints = {XY(2, 2)};
    hatch.Pattern = std::make_shared<HatchPattern>("ANSI31");
    hatch.Pattern->Lines.push_back(patternLine(0, XY(0, 0), XY(0, 1), {0.5, -0.25}));
    hatch.GradientColor->Colors.push_back({0.0, Color(std::int16_t{1})});
    hatch.GradientColor->Name = "LINEAR";

    const auto copy = CloneTyped(hatch);
    ASSERT_EQ(copy->Paths.size(), 2u);
    // The boundary entities are held by shared pointer, so copying the pointers would leave both
    // hatches with the same line. The clone has to hold a new object of the same kind.
    EXPECT_NE(copy->Paths[0].Entities[0], hatch.Paths[0].Entities[0]);
    EXPECT_EQ(copy->Paths[0].Entities[0]->TypeInfo().Kind, ObjectKind::Line);
    EXPECT_NE(copy->Pattern, hatch.Pattern);
    EXPECT_NE(copy->GradientColor, hatch.GradientColor);

    auto& copiedPolyline = static_cast<Path::Polyline&>(*copy->Paths[0].Edges()[0]);
    copiedPolyline.Vertices.clear();
    auto& copiedSpline = static_cast<Path::Spline&>(*copy->Paths[1].Edges()[0]);
    copiedSpline.Knots.clear();
    copiedSpline.ControlPoints.clear();
    copiedSpline.FitPoints.clear();
    // This drops the edge that copiedSpline refers to, so its lists have to be emptied before this
    // point and the reference must not be used after it.
    copy->Paths[1].ClearEdges();
    copy->Paths.pop_back();
    copy->SeedPoints.clear();
    // Dashes are cleared before their line is removed, so that sharing at either level would show
    // up in the source.
    copy->Pattern->Lines[0].DashLengths.clear();
    copy->Pattern->Lines.clear();
    copy->GradientColor->Colors.clear();

    // The source must still have its three default vertices, four knots, two control points and
    // one fit point, although the copy's lists were emptied.
    ASSERT_EQ(hatch.Paths.size(), 2u);
    EXPECT_EQ(static_cast<const Path::Polyline&>(*hatch.Paths[0].Edges()[0]).Vertices.size(), 3u);
    ASSERT_EQ(hatch.Paths[1].Edges().size(), 1u);
    const auto& sourceSpline = static_cast<const Path::Spline&>(*hatch.Paths[1].Edges()[0]);
    EXPECT_EQ(sourceSpline.Knots.size(), 4u);
    EXPECT_EQ(sourceSpline.ControlPoints.size(), 2u);
    EXPECT_EQ(sourceSpline.FitPoints.size(), 1u);
    EXPECT_EQ(hatch.SeedPoints.size(), 1u);
    ASSERT_EQ(hatch.Pattern->Lines.size(), 1u);
    EXPECT_EQ(hatch.Pattern->Lines[0].DashLengths.size(), 2u);
    EXPECT_EQ(hatch.GradientColor->Colors.size(), 1u);
    EXPECT_EQ(copy->GradientColor->Name, "LINEAR");
}

TEST(HatchPatternTest, UpdateTurnsScalesAndMovesEveryLine) {
    struct Case {
        const char* what;
        XY translation;
        double rotation;
        double scale;
        HatchPattern::Line line;
        HatchPattern::Line expected;
    };
    // Turning and scaling work about the origin. In the last row (1, 0) turned by pi is (-1, 0)
    // and times 3 is (-3, 0), while the dash 1 becomes 3. In the "moved" row the translation (3,
    // -1) is added to the base point, (1, 1) to (4, 0), and to the offset as well, (0, 1) to (3,
    // 0).
    const Case cases[] = {
        {"quarter turn", XY(0, 0), pi / 2, 1, patternLine(0, XY(1, 0), XY(0, 1), {0.5, -0.25}),
         patternLine(pi / 2, XY(0, 1), XY(-1, 0), {0.5, -0.25})},
        {"double size keeps dots", XY(0, 0), 0, 2, patternLine(0.3, XY(1, 2), XY(0.5, 1), {0.5, 0, -0.25}),
         patternLine(0.3, XY(2, 4), XY(1, 2), {1, 0, -0.5})},
        {"moved", XY(3, -1), 0, 1, patternLine(0, XY(1, 1), XY(0, 1), {}), patternLine(0, XY(4, 0), XY(3, 0), {})},
        {"turned then scaled", XY(0, 0), pi, 3, patternLine(0, XY(1, 0), XY(0, 2), {1}),
         patternLine(pi, XY(-3, 0), XY(0, -6), {3})},
    };
    for (const auto& c : cases) {
        HatchPattern pattern("P");
        pattern.Lines.push_back(c.line);
        pattern.Update(c.translation, c.rotation, c.scale);
        const auto& line = pattern.Lines[0];
        EXPECT_DOUBLE_EQ(line.Angle, c.expected.Angle) << c.what;
        expectNear(line.BasePoint, c.expected.BasePoint, c.what);
        expectNear(line.Offset, c.expected.Offset, c.what);
        // Dashes are merely multiplied by the scale and never turned, so these values can be
        // compared exactly.
        EXPECT_EQ(line.DashLengths, c.expected.DashLengths) << c.what;
    }
    // Right-angle turns give exact zeros, not rounding residues.
    HatchPattern pattern("P");
    pattern.Lines.push_back(patternLine(0, XY(1, 0), XY(0, 1), {}));
    pattern.Update(XY(0, 0), pi / 2, 1);
    // In floating point the cosine of pi / 2 is about 6e-17 and not zero, so plain trigonometry
    // would fail these exact comparisons.
    EXPECT_EQ(pattern.Lines[0].BasePoint.X, 0.0);
    EXPECT_EQ(pattern.Lines[0].Offset.Y, 0.0);

    // A pattern without lines accepts an update and stays empty.
    HatchPattern empty("E");
    empty.Update(XY(1, 1), 1, 2);
    EXPECT_TRUE(empty.Lines.empty());
}

// The lines follow the hatch's angle and scale: each change transforms them once, by the difference.
TEST(HatchTest, PatternAngleAndScaleTransformTheLinesOncePerChange) {
    Hatch hatch;
    hatch.Pattern->Lines.push_back(patternLine(0, XY(1, 0), XY(0, 1), {0.5, -0.25}));
    // This reference stays valid because no line is added to or removed from the pattern below.
    const auto& line = hatch.Pattern->Lines[0];

    hatch.SetPatternAngle(pi / 2);
    EXPECT_DOUBLE_EQ(line.Angle, pi / 2);
    expectNear(line.BasePoint, XY(0, 1), "first turn");
    // The difference to the stored angle is zero, so nothing moves. Applying the full angle again
    // would have turned the line to pi.
    hatch.SetPatternAngle(pi / 2);
    EXPECT_DOUBLE_EQ(line.Angle, pi / 2);
    expectNear(line.BasePoint, XY(0, 1), "same angle again");
    // From pi / 2 to pi is another quarter turn, which takes (0, 1) to (-1, 0).
    hatch.SetPatternAngle(pi);
    EXPECT_DOUBLE_EQ(line.Angle, pi);
    expectNear(line.BasePoint, XY(-1, 0), "half turn");
    hatch.SetPatternAngle(0);
    EXPECT_DOUBLE_EQ(line.Angle, 0);
    expectNear(line.BasePoint, XY(1, 0), "back");
    EXPECT_EQ(hatch.PatternAngle(), 0);

    // From the default scale 0 the lines count as unscaled.
    hatch.SetPatternScale(2);
    // The factor is 2 / 1, so 0.5 becomes 1 and -0.25 becomes -0.5. Dividing by the stored 0 would
    // have given infinite lengths.
    EXPECT_EQ(line.DashLengths, (std::vector<double>{1, -0.5}));
    expectNear(line.BasePoint, XY(2, 0), "scale 2");
    hatch.SetPatternScale(2);
    EXPECT_EQ(line.DashLengths, (std::vector<double>{1, -0.5}));
    // The factor is now 4 / 2 = 2, measured against the previous scale and not against the
    // original lines.
    hatch.SetPatternScale(4);
    EXPECT_EQ(line.DashLengths, (std::vector<double>{2, -1}));
    // A scale of 0 is kept but does not collapse the lines.
    hatch.SetPatternScale(0);
    EXPECT_EQ(hatch.PatternScale(), 0);
    EXPECT_EQ(line.DashLengths, (std::vector<double>{2, -1}));

    // A hatch may have no pattern at all. The setters then just store the value and must not touch
    // the null pointer.
    Hatch without;
    without.Pattern.reset();
    without.SetPatternAngle(1);
    without.SetPatternScale(3);
    EXPECT_EQ(without.PatternAngle(), 1);
    EXPECT_EQ(without.PatternScale(), 3);
}

TEST(HatchTest, SettersBeforeLinesKeepLinesAsAdded) {
    // The reader sets angle and scale first and then adds the lines as stored in the file.
    Hatch hatch;
    hatch.Pattern = std::make_shared<HatchPattern>("ANSI31");
    hatch.SetPatternAngle(pi / 4);
    hatch.SetPatternScale(2.5);
    // Both setters found an empty pattern, so there was nothing to transform. Setting the scale
    // after this line would have turned the dash 0.3 into 0.75, applying the scale twice to data
    // that already includes it.
    hatch.Pattern->Lines.push_back(patternLine(pi / 4, XY(0, 0), XY(-0.1, 0.1), {0.3}));
    EXPECT_DOUBLE_EQ(hatch.Pattern->Lines[0].Angle, pi / 4);
    EXPECT_EQ(hatch.Pattern->Lines[0].DashLengths, (std::vector<double>{0.3}));
}

TEST(HatchGradientTest, CopyHasItsOwnColours) {
    HatchGradientPattern gradient;
    gradient.Colors.push_back({0.0, Color(std::int16_t{5})});
    gradient.Colors.push_back({1.0, Color::FromTrueColor(0xFF0000)});
    // Plain copying is enough here: the colour list is held by value, so clearing it in the copy
    // leaves both source entries in place.
    HatchGradientPattern copy = gradient;
    copy.Colors.clear();
    ASSERT_EQ(gradient.Colors.size(), 2u);
    EXPECT_EQ(gradient.Colors[1].Color, Color::FromTrueColor(0xFF0000));
}
