/*
 * Checks how InterpolateFitPoints turns fit points, a degree and two end tangents into the knots
 * and control points of a B-spline. Two stored splines pin the cubic result number by number,
 * while the property tests feed the knots and control points back into EvaluateBSpline and expect
 * the fit points again. The remaining tests pass unusable points or degrees, or a Spline that is
 * closed or already has control points, and expect an empty optional. XYZ::Zero is passed wherever
 * a spline has no tangent at an end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "draftel/Entities/Spline.h"
#include "draftel/Entities/SplineInterpolation.h"

using namespace Draftel::Entities;
using Vexmath::XYZ;

namespace {

double distance(const XYZ& a, const XYZ& b) { return std::hypot(a.X - b.X, a.Y - b.Y, a.Z - b.Z); }
double norm(const XYZ& a) { return std::hypot(a.X, a.Y, a.Z); }

// Splines as the CAD program stores them with fit points only, and the knots and control points it
// writes for them in its own DXF.
struct ReferenceSpline {
    std::string name;
    std::vector<XYZ> fitPoints;
    XYZ startTangent;
    XYZ endTangent;
    // Clamped cubic knots: the first four are equal, as are the last four, and those between
    // belong to the inner fit points.
    std::vector<double> knots;
    std::vector<XYZ> controlPoints;
};

// Five fit points at degree 3 give 5 + 3 - 1 = 7 control points and 7 + 3 + 1 = 11 knots. The
// knots grow by chord length: the first two points lie 15.767026 - 12.371900 = 3.395126 apart,
// which is the first inner knot.
const ReferenceSpline naturalEnds{
    "no tangents stored: natural ends",
    {{25.62621049725817, 12.37189999821604, 0}, {25.62621049725817, 15.76702556299918, 0},
     {28.75808309486052, 13.34446201823445, 0}, {29.62509858381896, 16.52739227801822, 0},
     {31.65932345994084, 14.49316740189634, 0}},
    XYZ::Zero,
    XYZ::Zero,
    {0, 0, 0, 0, 3.395125564783143, 7.354600289545956, 10.65350327337877, 13.53033168210706, 13.53033168210706,
     13.53033168210706, 13.53033168210706},
    {{25.62621049725817, 12.37189999821604, 0}, {25.34885040204111, 14.12682716616591, 0},
     {24.74802648620394, 17.92839138264598, 0}, {29.5336468321851, 10.72643392370707, 0},
     {29.05477696649714, 18.25518476135446, 0}, {30.83162019051585, 15.68870531066294, 0},
     {31.65932345994084, 14.49316740189634, 0}}};

// The tangents have length 1 and fix the end legs of the control polygon. The first leg is about
// 145.31 long, a third of the first knot span of 435.93, so the derivative at the start, 3 *
// 145.31 / 435.93, has length 1 as well.
const ReferenceSpline storedTangents{
    "both tangents stored",
    {{-1160.70828949499, 1466.29959801825, 0}, {-803.2584206390579, 1216.773557430618, 0},
     {-1263.536333621469, 1021.066859620477, 0}, {-1297.812348330296, 1896.854333640411, 0},
     {-1493.675290112675, 1867.498328089189, 0}, {-1449.606128933269, 1436.943592467027, 0}},
    {-0.8122360233169472, -0.5833289315868635, 0},
    {-0.03604137214685257, -0.9993502986909907, 0},
    {0, 0, 0, 0, 435.9284960592314, 936.085340206339, 1812.54329403786, 2010.593961861958, 2443.398157005357,
     2443.398157005357, 2443.398157005357, 2443.398157005357},
    {{-1160.70828949499, 1466.29959801825, 0}, {-1278.733898858219, 1381.536363400083, 0},
     {-393.9544459252915, 1231.131526494543, 0}, {-1793.156271927829, 719.5692228288901, 0},
     {-936.5505143705682, 1967.430418368798, 0}, {-1656.363244849999, 1879.620298503902, 0},
     {-1444.406509911975, 1581.117926364117, 0}, {-1449.606128933269, 1436.943592467027, 0}}};

}  // namespace

TEST(SplineInterpolation, ZeroToleranceSplinesMatchTheCadProgramsKnotsAndControlPoints) {
    for (const ReferenceSpline* reference : {&naturalEnds, &storedTangents}) {
        SCOPED_TRACE(reference->name);
        const auto result =
            InterpolateFitPoints(reference->fitPoints, 3, reference->startTangent, reference->endTangent);
        // The three ASSERT checks end the test here on failure, because the loops below
        // dereference the result and index both pairs of vectors in step.
        ASSERT_TRUE(result.has_value());
        ASSERT_EQ(result->Knots.size(), reference->knots.size());
        ASSERT_EQ(result->ControlPoints.size(), reference->controlPoints.size());
        // The last knot is the summed chord length, so the knot tolerance scales with the drawing:
        // about 0.0024 for the second spline, whose last knot is 2443.4.
        const double span = reference->knots.back();
        for (std::size_t i = 0; i < reference->knots.size(); ++i) {
            EXPECT_LE(std::fabs(result->Knots[i] - reference->knots[i]), 1e-6 * span) << "knot " << i;
        }
        for (std::size_t i = 0; i < reference->controlPoints.size(); ++i) {
            const XYZ& expected = reference->controlPoints[i];
            EXPECT_LE(distance(result->ControlPoints[i], expected), 1e-6 * norm(expected)) << "control point " << i;
        }
    }
}

// Through every fit point, for each degree, with and without tangents; the tangent is the curve's
// direction at its end.
TEST(SplineInterpolation, EveryDegreePassesThroughTheFitPoints) {
    // Neighbouring points all differ, since a repeated point would give no curve at all.
    const std::vector<XYZ> points{{0, 0, 0}, {1, 2, 0.5}, {3, 2.5, 1}, {4, 0, 0}, {6, -1, 2}, {7, 1, 1}};
    for (int degree = 1; degree <= Spline::MaxDegree; ++degree) {
        for (const bool tangents : {false, true}) {
            SCOPED_TRACE("degree " + std::to_string(degree) + (tangents ? " with tangents" : ""));
            const XYZ start = tangents ? XYZ(0, 2, 0) : XYZ::Zero;
            const XYZ end = tangents ? XYZ(1, 0, 0) : XYZ::Zero;
            const auto result = InterpolateFitPoints(points, degree, start, end);
            ASSERT_TRUE(result.has_value());
            // For degree 3 the six points give 8 control points and 12 knots. The counts hold with
            // and without tangents.
            ASSERT_EQ(result->ControlPoints.size(), points.size() + degree - 1);
            ASSERT_EQ(result->Knots.size(), result->ControlPoints.size() + degree + 1);
            // The knots after the clamped start are the fit points' parameters.
            for (std::size_t i = 0; i < points.size(); ++i) {
                // At degree 3 the six parameters are Knots[3] to Knots[8]. The last one is the end
                // of the curve's range, so the evaluation has to work at that end too.
                const double u = result->Knots[degree + i];
                const XYZ at = EvaluateBSpline(result->Knots, result->ControlPoints, degree, u);
                EXPECT_LE(distance(at, points[i]), 1e-9) << "fit point " << i;
            }
            // A clamped curve leaves its first control point along the first control leg and
            // arrives along the last one, so the legs show the end directions. The directions are
            // compared only from degree 3 up; below that the tangents are passed but just the fit
            // points are checked.
            if (tangents && degree >= 3) {
                const XYZ first = result->ControlPoints[1] - result->ControlPoints[0];
                EXPECT_NEAR(first.X, 0, 1e-12);
                EXPECT_GT(first.Y, 0);
                const auto n = result->ControlPoints.size();
                // This leg also runs forward along the curve, so the end tangent (1, 0, 0) points
                // the way the curve is travelling, not back into it.
                const XYZ last = result->ControlPoints[n - 1] - result->ControlPoints[n - 2];
                EXPECT_GT(last.X, 0);
                EXPECT_NEAR(last.Y, 0, 1e-12);
            }
        }
    }
}

TEST(SplineInterpolation, DegenerateFitDataGivesNoCurve) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        std::string name;
        std::vector<XYZ> points;
        int degree;
        XYZ startTangent;
    };
    // The repeated points make a chord of length zero, so two fit points would share one
    // parameter. In the overflow case each coordinate is finite, but the chord 1e308 - (-1e308) =
    // 2e308 exceeds the largest double. The two degree cases sit just outside the accepted range
    // of 1 to Spline::MaxDegree.
    const std::vector<Case> cases{
        {"no point", {}, 3, XYZ::Zero},
        {"one point", {{1, 1, 0}}, 3, XYZ::Zero},
        {"one point twice", {{1, 1, 0}, {1, 1, 0}}, 3, XYZ::Zero},
        {"a repeated point", {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 1, 0}}, 3, XYZ::Zero},
        {"a point not a number", {{0, 0, 0}, {nan, 0, 0}, {2, 1, 0}}, 3, XYZ::Zero},
        {"an infinite point", {{0, 0, 0}, {inf, 0, 0}, {2, 1, 0}}, 3, XYZ::Zero},
        {"a tangent not a number", {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}}, 3, XYZ(nan, 0, 0)},
        {"chords too long to add", {{-1e308, 0, 0}, {1e308, 0, 0}, {-1e308, 0, 0}}, 3, XYZ::Zero},
        {"degree 0", {{0, 0, 0}, {1, 0, 0}}, 0, XYZ::Zero},
        {"degree above the largest", {{0, 0, 0}, {1, 0, 0}}, Spline::MaxDegree + 1, XYZ::Zero},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(InterpolateFitPoints(c.points, c.degree, c.startTangent, XYZ::Zero).has_value()) << c.name;
    }
}

TEST(SplineInterpolation, ASplineWithControlPointsOrClosedIsLeftAsItIs) {
    Spline spline;
    spline.FitPoints() = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}};
    // This success shows that the points alone are usable, so the refusals below come from the
    // flag or the control point.
    EXPECT_TRUE(InterpolateFitPoints(spline).has_value());
    spline.SetIsClosed(true);
    EXPECT_FALSE(InterpolateFitPoints(spline).has_value());
    // The spline is opened again so that the next refusal can only be due to the control point.
    spline.SetIsClosed(false);
    spline.ControlPoints().push_back({0, 0, 0});
    EXPECT_FALSE(InterpolateFitPoints(spline).has_value());
}

// Long fit-point lists are solved as a banded system: many thousands of points are no burden.
TEST(SplineInterpolation, ManyFitPointsStayOnTheCurve) {
    std::vector<XYZ> points;
    // The X step of 0.5 keeps neighbouring points apart, so no chord has length zero.
    for (int i = 0; i < 20000; ++i) points.push_back({i * 0.5, std::sin(i * 0.1), 0});
    const auto result = InterpolateFitPoints(points, 3, XYZ::Zero, XYZ::Zero);
    ASSERT_TRUE(result.has_value());
    // Samples both ends, their neighbours and the middle. Index 19999 reads Knots[20002], the
    // first of the four equal end knots.
    for (const int i : {0, 1, 9999, 19998, 19999}) {
        EXPECT_LE(distance(EvaluateBSpline(result->Knots, result->ControlPoints, 3, result->Knots[3 + i]), points[i]),
                  1e-9);
    }
}
