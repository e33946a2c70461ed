/*
 * Builds circles, arcs and ellipses in memory, has a probe write them, and compares the DXF groups
 * that come back. A group is a code with its text, and the lists are compared whole, so order,
 * number format and left-out groups are all pinned. WriteRecord gives the entity's own groups from
 * its AcDbCircle or AcDbEllipse marker on, while WriteEntity gives all that the entity puts out,
 * which is nothing when it is refused. The probe also gathers notifications, so a fresh one is
 * used for each entity.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "DxfRecordProbe.h"
#include "draftel/Entities/Arc.h"
#include "draftel/Entities/Ellipse.h"

using namespace Draftel;
using namespace Draftel::Entities;
using DxfRecordProbe::Groups;
using DxfRecordProbe::Probe;
using Vexmath::XYZ;

// The normal is written although it is left at its default (0, 0, 1); the thickness is the one
// default that drops out. The radius must read 0.1, not the longer decimal expansion of the stored
// double.
TEST(DxfCurveRecords, CircleWritesEveryGroupButAZeroThickness) {
    Probe probe;
    Circle circle;
    circle.Center = XYZ(1, 2.5, -3);
    circle.SetRadius(0.1);
    EXPECT_EQ(probe.WriteRecord(circle), (Groups{{100, "AcDbCircle"},
                                                 {10, "1"},
                                                 {20, "2.5"},
                                                 {30, "-3"},
                                                 {40, "0.1"},
                                                 {210, "0"},
                                                 {220, "0"},
                                                 {230, "1"}}));
}

TEST(DxfCurveRecords, ArcAddsItsAnglesInDegreesAfterTheCircleGroups) {
    struct Case {
        double start, end;
        const char* startText;
        const char* endText;
    };
    // A negative angle is raised by a full turn, so -pi/2 gives 270, but 2 pi stays 360 and is not
    // folded to 0. A start above its end, as in 270 to 90, is kept as it is.
    const Case cases[] = {
        {3 * std::numbers::pi / 2, std::numbers::pi / 2, "270", "90"},
        {-std::numbers::pi / 2, 2 * std::numbers::pi, "270", "360"},
        {0.0, std::numbers::pi, "0", "180"},
    };
    for (const Case& c : cases) {
        Probe probe;
        Arc arc;
        arc.Center = XYZ(4, 5, 0);
        arc.SetRadius(2);
        // A thickness other than zero puts group 39 between the centre and the radius.
        arc.Thickness = 0.5;
        arc.StartAngle = c.start;
        arc.EndAngle = c.end;
        EXPECT_EQ(probe.WriteRecord(arc), (Groups{{100, "AcDbCircle"},
                                                  {10, "4"},
                                                  {20, "5"},
                                                  {30, "0"},
                                                  {39, "0.5"},
                                                  {40, "2"},
                                                  {210, "0"},
                                                  {220, "0"},
                                                  {230, "1"},
                                                  {100, "AcDbArc"},
                                                  {50, c.startText},
                                                  {51, c.endText}}))
            << c.start << " to " << c.end;
    }
}

// Here pi/2 comes out as 1.5707963267948966, enough digits to read the same double back. The
// thickness follows the normal, not the centre as in a circle, so the two orders cannot be shared.
TEST(DxfCurveRecords, EllipseKeepsParametersInRadians) {
    Probe probe;
    Ellipse ellipse;
    ellipse.Center = XYZ(1, 1, 0);
    // The end point is written as given, without adding the centre (1, 1, 0).
    ellipse.MajorAxisEndPoint = XYZ(0, 3, 0);
    ellipse.SetRadiusRatio(0.5);
    ellipse.Thickness = 2;
    ellipse.StartParameter = std::numbers::pi / 2;
    ellipse.EndParameter = std::numbers::pi;
    EXPECT_EQ(probe.WriteRecord(ellipse), (Groups{{100, "AcDbEllipse"},
                                                  {10, "1"},
                                                  {20, "1"},
                                                  {30, "0"},
                                                  {11, "0"},
                                                  {21, "3"},
                                                  {31, "0"},
                                                  {210, "0"},
                                                  {220, "0"},
                                                  {230, "1"},
                                                  {39, "2"},
                                                  {40, "0.5"},
                                                  {41, "1.5707963267948966"},
                                                  {42, "3.141592653589793"}}));
}

TEST(DxfCurveRecords, EllipseWithTiltedMajorAxisIsLeftOutWithWarning) {
    Probe probe;
    Ellipse ellipse;
    // Against the default normal (0, 0, 1) this axis has a dot product of 1, so it leaves the
    // ellipse's plane.
    ellipse.MajorAxisEndPoint = XYZ(1, 0, 1);
    EXPECT_TRUE(probe.WriteEntity(ellipse).empty());
    ASSERT_EQ(probe.Notifications.size(), 1u);
    EXPECT_EQ(probe.Notifications[0].first, NotificationType::Warning);
    // A search from position 0 that must return 0 is a prefix test, which leaves the handle at the
    // end of the message open.
    EXPECT_EQ(probe.Notifications[0].second.rfind("Invalid entity Draftel.Entities.Ellipse with handle ", 0), 0u);
}
