/*
 * Tests the curve entities: their starting values, the value checks in their setters, the validity
 * check of an ellipse, and the flags and lists of a spline. The range tests are driven by tables
 * of values with the expected outcome, and each case works on a fresh object. Refused values are
 * checked twice, once for the error and once for the old value still being in place.
 */
#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "draftel/CadObjectExtensions.h"
#include "draftel/DxfMap.h"
#include "draftel/Entities/Arc.h"
#include "draftel/Entities/Ellipse.h"
#include "draftel/Entities/Line.h"
#include "draftel/Entities/Point.h"
#include "draftel/Entities/Spline.h"
#include "draftel/Entities/XLine.h"
#include "draftel/Exceptions.h"
#include "draftel/math/XY.h"

using namespace Draftel;
using namespace Draftel::Entities;
using Vexmath::XYZ;

TEST(CurveDefaults, NewCurvesHaveTheirDocumentedValues) {
    Arc arc;
    EXPECT_EQ(arc.Radius(), 1.0);
    EXPECT_EQ(arc.StartAngle, 0.0);
    // A new arc is a half circle, whereas a new ellipse runs the full turn.
    EXPECT_EQ(arc.EndAngle, std::numbers::pi);
    EXPECT_EQ(arc.Normal, XYZ::AxisZ);
    Ellipse ellipse;
    EXPECT_EQ(ellipse.RadiusRatio(), 1.0);
    EXPECT_EQ(ellipse.MajorAxisEndPoint, XYZ::AxisX);
    EXPECT_EQ(ellipse.EndParameter, 2 * std::numbers::pi);
    Spline spline;
    EXPECT_EQ(spline.Degree, 3);
    EXPECT_EQ(spline.KnotTolerance, 1e-7);
    EXPECT_EQ(spline.FitTolerance, 1e-10);
    EXPECT_TRUE(spline.ControlPoints().empty());

    // Two plain vectors give end points in the plane.
    Line line(Vexmath::XY(1, 2), Vexmath::XY(3, 4));
    EXPECT_EQ(line.StartPoint, XYZ(1, 2, 0));
    EXPECT_EQ(line.EndPoint, XYZ(3, 4, 0));
    EXPECT_EQ(Point(XYZ(5, 6, 7)).Location, XYZ(5, 6, 7));
}

TEST(CurveDefaults, ArcWritesTheCircleSectionFirst) {
    const DxfMap map = DxfMap::Create<Arc>();
    std::vector<std::string> sections;
    map.SubClasses.ForEach([&](const std::string& name, const auto&) { sections.push_back(name); });
    // Sections come out from the base class to the derived one, and the circle's section is kept
    // although the arc has its own DXF name.
    EXPECT_EQ(sections, (std::vector<std::string>{"AcDbEntity", "AcDbCircle", "AcDbArc"}));
    EXPECT_EQ(std::string(Arc::StaticTypeInfo().DxfName), "ARC");
    // Stops the test on a missing code, since the next line dereferences the result.
    ASSERT_NE(map.Find(50), nullptr);
    EXPECT_EQ(map.Find(50)->ReferenceType(), DxfReferenceType::IsAngle);
}

TEST(CurveChecks, RadiusAndRatioRefuseValuesOutsideTheirRange) {
    struct Case {
        double value;
        bool accepted;
    };
    // 1e-300 shows that the limit is exactly zero, with no tolerance around it.
    const Case radii[] = {{1e-300, true}, {7.5, true}, {0.0, false}, {-1.0, false}};
    for (const auto& c : radii) {
        Circle circle;
        // Differs from the default of 1, so the check after a refusal can tell a kept value from a
        // reset one.
        circle.SetRadius(3.0);
        if (c.accepted) {
            circle.SetRadius(c.value);
            EXPECT_EQ(circle.Radius(), c.value);
        } else {
            EXPECT_RAISES(ArgumentOutOfRangeException, circle.SetRadius(c.value), "The radius must be greater than 0.");
            EXPECT_EQ(circle.Radius(), 3.0);
        }
    }
    // The upper bound is included and the lower is not: 1 passes, while 1.0000001 and 0 are
    // refused.
    const Case ratios[] = {{1.0, true}, {1e-9, true}, {0.0, false}, {1.0000001, false}, {-0.5, false}};
    for (const auto& c : ratios) {
        Ellipse ellipse;
        ellipse.SetRadiusRatio(0.5);
        if (c.accepted) {
            ellipse.SetRadiusRatio(c.value);
            EXPECT_EQ(ellipse.RadiusRatio(), c.value);
        } else {
            EXPECT_RAISES(ArgumentOutOfRangeException, ellipse.SetRadiusRatio(c.value),
                          "Radius ratio must be a value between 0 (not included) and 1.");
            EXPECT_EQ(ellipse.RadiusRatio(), 0.5);
        }
    }
}

TEST(CurveChecks, EllipseAxisMustBePerpendicularToTheNormal) {
    struct Case {
        XYZ normal;
        XYZ majorAxis;
        std::vector<std::string> errors;
    };
    // The two small Z values put the allowed deviation between 1e-13 and 1e-11. A zero normal has
    // a zero dot product with any axis, so it needs an error of its own and must not be reported
    // as skewed.
    const Case cases[] = {
        {XYZ::AxisZ, XYZ(1, 0, 1e-13), {}},
        {XYZ::AxisZ, XYZ(1, 0, 1e-11), {"Normal and MajorAxisEndPoint must be perpendicular."}},
        {XYZ::Zero, XYZ(1, 0, 0), {"Normal vector cannot be zero."}},
    };
    for (const auto& c : cases) {
        Ellipse ellipse;
        ellipse.Normal = c.normal;
        ellipse.MajorAxisEndPoint = c.majorAxis;
        // Filled beforehand to show that IsValid clears the list before adding its own errors.
        std::vector<std::string> errors{"stale"};
        EXPECT_EQ(ellipse.IsValid(CadFileFormat::DXF, ACadVersion::AC1032, errors), c.errors.empty());
        EXPECT_EQ(errors, c.errors);
    }
}

TEST(SplineTest, ClosedTouchesOnlyTheClosedBits) {
    Spline spline;
    spline.Flags = SplineFlags::Rational;
    spline.Flags1 = SplineFlags1::MethodFitPoints;
    // Closing sets a bit in both flag fields, and opening must clear exactly those two bits,
    // leaving Rational and MethodFitPoints as they were.
    spline.SetIsClosed(true);
    EXPECT_EQ(spline.Flags, SplineFlags::Rational | SplineFlags::Closed);
    EXPECT_EQ(static_cast<int>(spline.Flags1), 5);
    EXPECT_TRUE(spline.IsClosed());
    spline.SetIsClosed(false);
    EXPECT_EQ(spline.Flags, SplineFlags::Rational);
    EXPECT_EQ(spline.Flags1, SplineFlags1::MethodFitPoints);
}

TEST(SplineTest, CloneOwnsItsLists) {
    Spline spline;
    spline.ControlPoints().push_back(XYZ(1, 2, 3));
    spline.Knots() = {0, 0, 1, 1};
    auto copy = CloneTyped(spline);
    // One list is grown and the other emptied on the copy; if either were shared, the original
    // would show it.
    copy->ControlPoints().push_back(XYZ(4, 5, 6));
    copy->Knots().clear();
    EXPECT_EQ(spline.ControlPoints(), std::vector<XYZ>{XYZ(1, 2, 3)});
    EXPECT_EQ(spline.Knots().size(), 4u);
    EXPECT_EQ(copy->ControlPoints().size(), 2u);
}
