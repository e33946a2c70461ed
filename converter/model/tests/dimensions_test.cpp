/*
 * Checks what a dimension knows and computes apart from the block it draws: the defaults of each
 * kind, the measured value, its text, and the style that applies once overrides are read from the
 * extended data. Most of this runs on single dimensions without a document, often through tables
 * of cases that name themselves when they fail. The later tests add a dimension to model space,
 * which is the moment its block is renamed after its handle, so block and handle are set
 * beforehand. The last test shows that an association does not keep its dimension alive.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <numbers>

#include "TestSupport.h"
#include "draftel/CadDocument.h"
#include "draftel/CadObjectExtensions.h"
#include "draftel/Entities/DimensionKinds.h"
#include "draftel/Entities/Insert.h"
#include "draftel/Entities/Line.h"
#include "draftel/Entities/MText.h"
#include "draftel/Entities/Point.h"
#include "draftel/Entities/Solid.h"
#include "draftel/Exceptions.h"
#include "draftel/Objects/DimensionAssociation.h"
#include "draftel/Tables/AppId.h"
#include "draftel/Tables/BlockRecord.h"
#include "draftel/Tables/Collections/BlockRecordsTable.h"
#include "draftel/Tables/Collections/DimensionStylesTable.h"
#include "draftel/XData/ExtendedData.h"

using namespace Draftel;
using namespace Draftel::Entities;
using Vexmath::XYZ;

namespace {

constexpr double pi = std::numbers::pi;

// Builds the record layout from which an override is read: the name DSTYLE, an opening control
// string, then code and value in turn, and a closing control string, all filed under ACAD. The
// flag false opens and true closes. The pairs are passed on unchecked, which lets a test hand in
// an odd count.
void addStyleOverride(Dimension& dimension, std::vector<std::shared_ptr<XData::ExtendedDataRecord>> pairs) {
    std::vector<std::shared_ptr<XData::ExtendedDataRecord>> records{
        std::make_shared<XData::ExtendedDataString>("DSTYLE"), std::make_shared<XData::ExtendedDataControlString>(false)};
    records.insert(records.end(), pairs.begin(), pairs.end());
    records.push_back(std::make_shared<XData::ExtendedDataControlString>(true));
    dimension.ExtendedData().Add(std::make_shared<Tables::AppId>("ACAD"), XData::ExtendedData(records));
}

TEST(DimensionTest, EachKindStartsWithItsFlagsNamesAndStyle) {
    struct Case {
        std::shared_ptr<Dimension> dimension;
        int flags;
        const char* objectName;
        const char* marker;
        bool angular;
    };
    // The flags are 32 plus a number for the kind, from 0 for linear to 6 for ordinate. The
    // three-point and the arc kind share 5 (32 + 5 = 37), so flags alone cannot tell them apart;
    // the object name and the marker can.
    const Case cases[] = {
        {std::make_shared<DimensionLinear>(), 32, "DIMENSION", "AcDbRotatedDimension", false},
        {std::make_shared<DimensionAligned>(), 33, "DIMENSION", "AcDbAlignedDimension", false},
        {std::make_shared<DimensionAngular2Line>(), 34, "DIMENSION", "AcDb2LineAngularDimension", true},
        {std::make_shared<DimensionDiameter>(), 35, "DIMENSION", "AcDbDiametricDimension", false},
        {std::make_shared<DimensionRadius>(), 36, "DIMENSION", "AcDbRadialDimension", false},
        {std::make_shared<DimensionAngular3Pt>(), 37, "DIMENSION", "AcDb3PointAngularDimension", true},
        {std::make_shared<DimensionArc>(), 37, "ARC_DIMENSION", "AcDbArcDimension", true},
        {std::make_shared<DimensionOrdinate>(), 38, "DIMENSION", "AcDbOrdinateDimension", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(static_cast<int>(c.dimension->Flags), c.flags) << c.marker;
        EXPECT_EQ(c.dimension->ObjectName(), c.objectName) << c.marker;
        EXPECT_EQ(c.dimension->SubclassMarker(), c.marker);
        EXPECT_EQ(c.dimension->IsAngular(), c.angular) << c.marker;
        EXPECT_EQ(c.dimension->Style()->Name(), "Standard") << c.marker;
        EXPECT_EQ(c.dimension->Normal, XYZ::AxisZ) << c.marker;
        // A new dimension has no block; it gets one through SetBlock or UpdateBlock.
        EXPECT_EQ(c.dimension->Block(), nullptr) << c.marker;
    }
    // The arc kind is the one in the table whose object name is not DIMENSION, and its class entry
    // repeats that name and the marker.
    const auto arcClass = DimensionArc().GetDxfClass();
    EXPECT_EQ(arcClass->DxfName, "ARC_DIMENSION");
    EXPECT_EQ(arcClass->CppClassName, "AcDbArcDimension");
    EXPECT_EQ(static_cast<int>(arcClass->ProxyFlags), 1025);
    EXPECT_EQ(arcClass->DwgVersion, ACadVersion::AC1018);
    EXPECT_TRUE(arcClass->IsAnEntity);
    DimensionLinear refusing;
    const auto style = refusing.Style();
    // Written as try and catch so that the parameter name can be checked too; reaching the line
    // after the call counts as a failure.
    try {
        refusing.SetStyle(nullptr);
        ADD_FAILURE() << "a null style was taken";
    } catch (const ArgumentNullException& error) {
        EXPECT_EQ(error.ParamName(), "value");
    }
    // The refused null leaves the old style in place, so a dimension is not left without one.
    EXPECT_EQ(refusing.Style(), style);
}

TEST(DimensionTest, EachKindMeasuresFromItsPoints) {
    // Linear measures along the direction of Rotation: from the origin to (3,4) that is 3 at angle
    // 0 and 4 at pi / 2, where the aligned kind gives the full length 5. The helpers return the
    // base pointer so that all kinds fit into one table.
    const auto linear = [](XYZ first, XYZ second, double rotation) {
        auto d = std::make_shared<DimensionLinear>();
        d->FirstPoint = first;
        d->SecondPoint = second;
        d->Rotation = rotation;
        return std::shared_ptr<Dimension>(d);
    };
    const auto aligned = [](XYZ first, XYZ second) {
        auto d = std::make_shared<DimensionAligned>();
        d->FirstPoint = first;
        d->SecondPoint = second;
        return std::shared_ptr<Dimension>(d);
    };
    // Gives the angle at the vertex between the directions to the two points, from 0 for the same
    // direction up to pi for opposite ones. A leg without length has no direction, and the result
    // is then 0.
    const auto threePoint = [](XYZ vertex, XYZ first, XYZ second) {
        auto d = std::make_shared<DimensionAngular3Pt>();
        d->AngleVertex = vertex;
        d->FirstPoint = first;
        d->SecondPoint = second;
        return std::shared_ptr<Dimension>(d);
    };
    // The value is a length, radius times sweep, not an angle. With both angles 0 the sweep comes
    // from the points: (2,0) and (0,2) span pi / 2, and the radius 2 makes it pi. Angles that are
    // set take precedence: from 0 to 3 * pi / 2 on radius 1 gives 3 * pi / 2, although the shorter
    // way between those points is only pi / 2.
    const auto arc = [](XYZ center, XYZ first, XYZ second, double start, double end) {
        auto d = std::make_shared<DimensionArc>();
        d->Center = center;
        d->FirstPoint = first;
        d->SecondPoint = second;
        d->StartAngle = start;
        d->EndAngle = end;
        return std::shared_ptr<Dimension>(d);
    };
    // HorizontalDirection turns the axes before the coordinate is read: after a quarter turn the X
    // axis lies along the old Y axis, so the X ordinate of (3,4) is 4.
    const auto ordinate = [](XYZ feature, bool typeX, double horizontal) {
        auto d = std::make_shared<DimensionOrdinate>();
        d->FeatureLocation = feature;
        d->SetIsOrdinateTypeX(typeX);
        d->HorizontalDirection = horizontal;
        return std::shared_ptr<Dimension>(d);
    };
    // One line runs from FirstPoint to SecondPoint, the other from AngleVertex to DefinitionPoint,
    // and DimensionArc chooses which of their angles is meant. For lines at pi / 4, an arc point
    // of (-1,1) lies outside the angle between them, so the result is pi - pi / 4 = 3 * pi / 4. An
    // arc point on the centre chooses nothing, and the plain angle is given.
    const auto twoLine = [](XYZ first, XYZ second, XYZ vertex, XYZ definition, XYZ arcPoint) {
        auto d = std::make_shared<DimensionAngular2Line>();
        d->FirstPoint = first;
        d->SecondPoint = second;
        d->AngleVertex = vertex;
        d->DefinitionPoint = definition;
        d->DimensionArc = arcPoint;
        return std::shared_ptr<Dimension>(d);
    };
    // The centre (1,1) and the point (4,5) are 3 and 4 apart along the axes, so the radius is 5.
    auto radius = std::make_shared<DimensionRadius>();
    radius->DefinitionPoint = XYZ(1, 1, 0);
    radius->AngleVertex = XYZ(4, 5, 0);
    auto diameter = std::make_shared<DimensionDiameter>();
    diameter->DefinitionPoint = XYZ(-2, 0, 0);
    diameter->AngleVertex = XYZ(2, 0, 0);

    struct Case {
        const char* what;
        std::shared_ptr<Dimension> dimension;
        double expected;
    };
    const Case cases[] = {
        {"linear along X", linear(XYZ::Zero, XYZ(3, 4, 0), 0), 3},
        {"linear along Y", linear(XYZ::Zero, XYZ(3, 4, 0), pi / 2), 4},
        {"linear of equal points", linear(XYZ(1, 1, 0), XYZ(1, 1, 0), 0.3), 0},
        {"aligned", aligned(XYZ::Zero, XYZ(3, 4, 0)), 5},
        // Points at other elevations measure in the dimension's plane.
        {"aligned across elevations", aligned(XYZ(0, 0, 1), XYZ(3, 4, 0)), 5},
        {"three points, same way", threePoint(XYZ::Zero, XYZ(1, 0, 0), XYZ(2, 0, 0)), 0},
        {"three points, opposite", threePoint(XYZ::Zero, XYZ(1, 0, 0), XYZ(-1, 0, 0)), pi},
        {"three points, square", threePoint(XYZ::Zero, XYZ(1, 0, 0), XYZ(0, 1, 0)), pi / 2},
        {"three points, zero leg", threePoint(XYZ::Zero, XYZ::Zero, XYZ(0, 1, 0)), 0},
        {"arc without angles", arc(XYZ::Zero, XYZ(2, 0, 0), XYZ(0, 2, 0), 0, 0), pi},
        // The sweep runs from the start to the end angle and may pass half a circle.
        {"arc past half a circle", arc(XYZ::Zero, XYZ(0, -2, 0), XYZ(2, 0, 0), 3 * pi / 2, 2 * pi), pi},
        {"arc across zero", arc(XYZ::Zero, XYZ(0, 2, 0), XYZ(0, -2, 0), pi / 2, -pi / 2 + 2 * pi), 2 * pi},
        {"arc the long way", arc(XYZ::Zero, XYZ(1, 0, 0), XYZ(0, -1, 0), 0, 3 * pi / 2), 3 * pi / 2},
        {"ordinate X", ordinate(XYZ(3, 4, 0), true, 0), 3},
        {"ordinate Y", ordinate(XYZ(3, 4, 0), false, 0), 4},
        {"ordinate X turned", ordinate(XYZ(3, 4, 0), true, pi / 2), 4},
        {"radius", radius, 5},
        {"diameter", diameter, 4},
        {"two lines, arc in the angle", twoLine(XYZ(0, 0, 0), XYZ(1, 0, 0), XYZ(0, 0, 0), XYZ(0, 1, 0), XYZ(1, 1, 0)), pi / 2},
        {"two lines, arc point at the centre",
         twoLine(XYZ(0, 0, 0), XYZ(1, 0, 0), XYZ(0, 0, 0), XYZ(1, 1, 0), XYZ(0, 0, 0)), pi / 4},
        {"two lines, arc in the supplement",
         twoLine(XYZ(0, 0, 0), XYZ(1, 0, 0), XYZ(0, 0, 0), XYZ(1, 1, 0), XYZ(-1, 1, 0)), 3 * pi / 4},
        // A line without length has no angle.
        {"two lines, zero line", twoLine(XYZ(1, 0, 0), XYZ(1, 0, 0), XYZ(0, 0, 0), XYZ(1, 1, 0), XYZ(1, 1, 0)), 0},
    };
    // A tolerance is needed because the turned and angular cases go through trigonometric
    // functions, which do not hit pi / 2 or 4 exactly.
    for (const auto& c : cases) EXPECT_NEAR(c.dimension->Measurement(), c.expected, 1e-12) << c.what;
}

TEST(DimensionTest, MeasurementTextTakesPrefixSuffixAndUserText) {
    const auto radius = [] {
        auto d = std::make_shared<DimensionRadius>();
        d->AngleVertex = XYZ(2.5, 0, 0);
        return d;
    };
    struct Case {
        std::shared_ptr<Dimension> dimension;
        const char* postFix;
        std::optional<std::string> text;
        const char* expected;
    };
    // The expected text for this kind is written as two literals: a hex escape takes in all hex
    // digits that follow, so the 2 of 2.5 would otherwise become part of it.
    auto diameter = std::make_shared<DimensionDiameter>();
    diameter->AngleVertex = XYZ(2.5, 0, 0);
    auto aligned = std::make_shared<DimensionAligned>();
    aligned->SecondPoint = XYZ(2.5, 0, 0);
    // The style's PostFix is split at <> into a prefix and a suffix. With no prefix the sign of
    // the kind stays, so "<> mm" gives R2.5 mm, while "r=<>" replaces the R and gives r=2.5. User
    // text then has each <> replaced by that whole result, sign included, which turns "<>/<>" into
    // R2.5/R2.5; text without the mark is shown as it is.
    const Case cases[] = {
        {diameter, "", std::nullopt, "\xC3\x98" "2.5"},
        {radius(), "", std::nullopt, "R2.5"},
        {radius(), "<> mm", std::nullopt, "R2.5 mm"},
        {radius(), "r=<>", std::nullopt, "r=2.5"},
        {aligned, "<>mm", std::nullopt, "2.5mm"},
        {radius(), "", std::string("about <> here"), "about R2.5 here"},
        {radius(), "", std::string("<>/<>"), "R2.5/R2.5"},
        {radius(), "", std::string("fixed"), "fixed"},
        {radius(), "", std::string(""), "R2.5"},
    };
    for (const auto& c : cases) {
        // A fresh style for each case, so that no PostFix carries over to the next.
        Tables::DimensionStyle style("s");
        style.PostFix = c.postFix;
        c.dimension->Text = c.text;
        EXPECT_EQ(c.dimension->GetMeasurementText(style), c.expected) << c.postFix << " " << c.text.value_or("-");
    }

    auto angular = std::make_shared<DimensionAngular3Pt>();
    angular->FirstPoint = XYZ(1, 0, 0);
    angular->SecondPoint = XYZ(0, 1, 0);
    Tables::DimensionStyle degrees("s");
    // The angle is measured as pi / 2 and shown in degrees.
    EXPECT_EQ(angular->GetMeasurementText(degrees), "90°");
}

TEST(DimensionTest, StyleOverrideComesFromTheExtendedData) {
    DimensionAligned plain;
    EXPECT_FALSE(plain.HasStyleOverride());
    EXPECT_FALSE(plain.GetStyleOverrideMap());
    // Without an override the dimension's own style object is returned, not a copy, so changing
    // the result changes the dimension's style.
    EXPECT_EQ(plain.GetActiveDimensionStyle(), plain.Style());

    DimensionAligned overridden;
    overridden.Style()->SetArrowSize(2.5);
    // Each pair is a 16-bit code followed by a value whose record type fits the property: here 41
    // sets the arrow size and 3 the PostFix.
    addStyleOverride(overridden, {std::make_shared<XData::ExtendedDataInteger16>(41),
                                  std::make_shared<XData::ExtendedDataReal>(7.0),
                                  std::make_shared<XData::ExtendedDataInteger16>(3),
                                  std::make_shared<XData::ExtendedDataString>("<> mm")});
    ASSERT_TRUE(overridden.HasStyleOverride());
    const auto map = overridden.GetStyleOverrideMap();
    ASSERT_TRUE(map);
    EXPECT_EQ(map->Name, "DSTYLE");
    // Four records between the control strings make two pairs.
    EXPECT_EQ(map->DxfProperties.Count(), 2u);
    const auto active = overridden.GetActiveDimensionStyle();
    // The overrides are applied to a separate style named override. The dimension's own style
    // keeps its arrow size of 2.5, so other users of that style would not see the change.
    EXPECT_NE(active, overridden.Style());
    EXPECT_EQ(active->Name(), "override");
    EXPECT_EQ(active->ArrowSize(), 7.0);
    EXPECT_EQ(active->PostFix, "<> mm");
    EXPECT_EQ(overridden.Style()->ArrowSize(), 2.5);

    // An odd count of records between the control strings gives no map, and the style stays active.
    DimensionAligned odd;
    addStyleOverride(odd, {std::make_shared<XData::ExtendedDataInteger16>(41),
                           std::make_shared<XData::ExtendedDataReal>(7.0),
                           std::make_shared<XData::ExtendedDataInteger16>(40)});
    // This reports only that override data is present. Callers that need the values must still
    // test the map, which is absent here because the code 40 has no value behind it.
    EXPECT_TRUE(odd.HasStyleOverride());
    EXPECT_FALSE(odd.GetStyleOverrideMap());
    EXPECT_EQ(odd.GetActiveDimensionStyle(), odd.Style());

    // A pair whose code is no style property, or whose value the property refuses, is skipped.
    DimensionAligned faulty;
    addStyleOverride(faulty, {std::make_shared<XData::ExtendedDataInteger16>(9999),
                              std::make_shared<XData::ExtendedDataReal>(1.0),
                              std::make_shared<XData::ExtendedDataInteger16>(41),
                              std::make_shared<XData::ExtendedDataReal>(-1.0)});
    const auto faultyMap = faulty.GetStyleOverrideMap();
    ASSERT_TRUE(faultyMap);
    // One of the two pairs reaches the map, and neither changes the arrow size: a bad pair does
    // not make the whole override fail.
    EXPECT_EQ(faultyMap->DxfProperties.Count(), 1u);
    EXPECT_EQ(faulty.GetActiveDimensionStyle()->ArrowSize(), faulty.Style()->ArrowSize());
}

TEST(DimensionTest, EnteringADocumentNamesTheBlockAfterTheHandle) {
    CadDocument document;
    // The block is already in the drawing's table under another number, so the renaming has to
    // update the table's key as well, not just the block.
    auto block = std::make_shared<Tables::BlockRecord>("*D999");
    document.BlockRecords()->Add(block);
    auto dimension = std::make_shared<DimensionAligned>();
    dimension->SetBlock(block);
    // Adding the dimension gives it its handle and renames the block, so the block must be
    // attached before this.
    document.ModelSpace()->Entities().Add(dimension);
    EXPECT_EQ(dimension->Block(), block);
    EXPECT_EQ(block->Name(), "*D" + std::to_string(dimension->Handle()));
    // Looks the block up by its new name; a table that still used the old key would not find it.
    EXPECT_TRUE(document.BlockRecords()->Contains(block->Name()));
}

// The name the handle gives may belong to another block of the drawing: the block keeps its own name
// with a Warning, and the dimension still enters the document.
TEST(DimensionTest, ATakenBlockNameKeepsTheOldNameWithAWarning) {
    CadDocument document;
    std::vector<std::string> warnings;
    document.OnNotification.Subscribe(&warnings, [&](const NotificationEventArgs& args) {
        // Keeps warnings only, so that notifications of other kinds do not upset the count.
        if (args.NotificationType() == NotificationType::Warning) warnings.push_back(args.Message());
    });
    auto taken = std::make_shared<Tables::BlockRecord>("*D1280");
    auto own = std::make_shared<Tables::BlockRecord>("*D7");
    document.BlockRecords()->Add(taken);
    document.BlockRecords()->Add(own);
    auto dimension = std::make_shared<DimensionAligned>();
    // Handle 1280 is far above those of a new drawing, so the dimension can keep it. It would name
    // the block *D1280, which is the name already taken.
    dimension->SetHandle(1280);
    dimension->SetBlock(own);
    document.ModelSpace()->Entities().Add(dimension);

    EXPECT_EQ(dimension->Document(), &document);
    EXPECT_EQ(dimension->Block(), own);
    EXPECT_EQ(own->Name(), "*D7");
    EXPECT_EQ(taken->Name(), "*D1280");
    // Checked first because the next line reads the first warning.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("*D7 of dimension 1280 keeps its name"), std::string::npos) << warnings[0];
}

TEST(DimensionTest, CloneHoldsPrivateStyleAndBlock) {
    CadDocument document;
    auto dimension = std::make_shared<DimensionRadius>();
    auto block = std::make_shared<Tables::BlockRecord>("*D5");
    document.BlockRecords()->Add(block);
    dimension->SetBlock(block);
    document.ModelSpace()->Entities().Add(dimension);
    // The copy is not added to the document, so a second block of the same name does not clash
    // with the one in the table.
    const auto clone = CloneTyped(*dimension);
    EXPECT_NE(clone->Style(), dimension->Style());
    // Equal names but different objects: changing the style of the copy leaves the original as it
    // is.
    EXPECT_EQ(clone->Style()->Name(), dimension->Style()->Name());
    ASSERT_TRUE(clone->Block());
    EXPECT_NE(clone->Block(), dimension->Block());
    // Compared with the current name, not with *D5, since the block was renamed when the dimension
    // entered the drawing.
    EXPECT_EQ(clone->Block()->Name(), dimension->Block()->Name());
}

}  // namespace

namespace {

// A drawing files the association in its dimension's extension dictionary: holding the dimension (or
// the snapped geometry) would make a cycle that keeps the whole drawing alive.
TEST(DimensionAssociationTest, HoldsItsDimensionAndGeometryWithoutOwningThem) {
    Objects::DimensionAssociation association;
    EXPECT_EQ(association.GetDxfClass()->DxfName, "DIMASSOC");
    EXPECT_EQ(association.GetDxfClass()->ApplicationName, "AcDbDimAssoc");
    auto dimension = std::make_shared<DimensionAligned>();
    association.SetDimension(dimension);
    // The point reference is absent at first and has to be created before its geometry can be set.
    association.FirstPointRef.emplace();
    association.FirstPointRef->Geometry = dimension;
    EXPECT_EQ(association.Dimension(), dimension);
    // A weak pointer observes the dimension without adding an owner of its own, which would spoil
    // the check.
    const std::weak_ptr<DimensionAligned> watch = dimension;
    // This releases the only owning pointer of the test. If either link in the association owned
    // the dimension, it would live on and the next check would fail.
    dimension.reset();
    EXPECT_TRUE(watch.expired());
    // Once the dimension is gone the getter gives null, so callers must be ready for that even
    // after SetDimension.
    EXPECT_EQ(association.Dimension(), nullptr);
    EXPECT_TRUE(association.FirstPointRef->Geometry.expired());
}

}  // namespace
