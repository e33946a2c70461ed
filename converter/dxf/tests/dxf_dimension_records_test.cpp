/*
 * Checks how dimensions become DXF groups: the part common to all kinds, the part each kind adds
 * after its own marker, and what changes with the file version. Most tests fill a dimension, pass
 * it to a probe and compare the groups, using Slice to cut out the stretch of interest. The last
 * test runs the real writer on a whole document instead, because rebuilding dimension blocks is a
 * step of the writer and alters the document it is given. Dimensions that need a block get one
 * that is already registered in the same document.
 */
#include <gtest/gtest.h>

#include <numbers>
#include <sstream>

#include "DxfRecordProbe.h"
#include "draftel/Entities/DimensionKinds.h"
#include "draftel/Entities/Line.h"
#include "draftel/Tables/BlockRecord.h"
#include "draftel/Tables/Collections/BlockRecordsTable.h"
#include "draftel/dxf/DxfWriter.h"

using namespace Draftel;
using namespace Draftel::Entities;
using DxfRecordProbe::Groups;
using DxfRecordProbe::Probe;
using DxfRecordProbe::Slice;
using Vexmath::XYZ;

namespace {

// Registers the block with the document before returning it, so the dimension that takes it points
// to a block the document knows.
std::shared_ptr<Tables::BlockRecord> dimensionBlock(CadDocument& document, const std::string& name) {
    auto block = std::make_shared<Tables::BlockRecord>(name);
    document.BlockRecords()->Add(block);
    return block;
}

TEST(DxfDimensionRecords, RotatedDimensionWritesTheCommonGroupsThenItsKind) {
    Probe probe;
    auto linear = std::make_shared<DimensionLinear>();
    linear->SetBlock(dimensionBlock(probe.Document, "*D7"));
    probe.Document.ModelSpace()->Entities().Add(linear);
    linear->DefinitionPoint = XYZ(1, 2, 0);
    linear->TextMiddlePoint = XYZ(3, 4, 0);
    linear->FirstPoint = XYZ(5, 6, 0);
    linear->SecondPoint = XYZ(7, 8, 0);
    linear->Rotation = std::numbers::pi / 2;
    linear->TextRotation = std::numbers::pi / 2;
    // The user-placed text adds 128 to the type value in group 70, which makes 128 + 32 = 160. The
    // kind itself adds 0 for a rotated dimension.
    linear->SetIsTextUserDefinedLocation(true);
    linear->Text = "<>";
    linear->HorizontalDirection = 1.0;
    const Groups record = probe.WriteRecord(*linear);
    // The name is read back from the dimension, so the expectation follows the block's actual name
    // and not the literal used to create it.
    const std::string block = linear->Block()->Name();
    // The rotation, group 50, stands before the AcDbRotatedDimension marker, which closes the
    // record with nothing after it. Both angles, 53 and 50, are in degrees. The horizontal
    // direction set above leaves no group in this list.
    EXPECT_EQ(record, (Groups{{100, "AcDbDimension"}, {2, block},     {10, "1"},  {20, "2"},   {30, "0"},
                              {11, "3"},             {21, "4"},       {31, "0"},  {12, "0"},   {22, "0"},
                              {32, "0"},             {53, "90"},      {70, "160"}, {71, "0"},  {72, "0"},
                              {41, "0"},             {1, "<>"},       {210, "0"}, {220, "0"},  {230, "1"},
                              {3, "Standard"},       {100, "AcDbAlignedDimension"}, {13, "5"}, {23, "6"},
                              {33, "0"},             {14, "7"},       {24, "8"},  {34, "0"},   {50, "90"},
                              {100, "AcDbRotatedDimension"}}));

    // Without optional values the text rotation, line spacing and user text go.
    Probe bare;
    bare.WriteOptional = false;
    // The same dimension is written again, so the switch is what makes the difference. Group 50
    // must survive it, because the rotation belongs to the geometry and is not an optional value.
    const Groups without = bare.WriteRecord(*linear);
    for (const int code : {53, 72, 41, 1}) EXPECT_FALSE(DxfRecordProbe::HasCode(without, code)) << code;
    EXPECT_TRUE(DxfRecordProbe::HasCode(without, 50));
}

// The two versions stand on either side of the limit. From AC1021 on both flip groups are written
// together, so the unset first arrow gives 74 with 0 beside 75 with 1; in AC1018 neither may
// appear.
TEST(DxfDimensionRecords, ArrowFlipsFromAC1021AndEmptyTextsNotAtAll) {
    for (const auto version : {ACadVersion::AC1018, ACadVersion::AC1021}) {
        Probe probe(version);
        DimensionAligned aligned;
        aligned.FlipArrow2 = true;
        aligned.Text = "";
        const Groups record = probe.WriteRecord(aligned);
        EXPECT_FALSE(DxfRecordProbe::HasCode(record, 1));
        EXPECT_FALSE(DxfRecordProbe::HasCode(record, 2)) << "no block, no group 2";
        if (version == ACadVersion::AC1018) {
            EXPECT_FALSE(DxfRecordProbe::HasCode(record, 74));
            EXPECT_FALSE(DxfRecordProbe::HasCode(record, 75));
        } else {
            // The slice would stop at group 1, which was just shown to be absent, so it runs on to
            // the end of the record and also covers the aligned groups.
            EXPECT_EQ(Slice(record, 74, "0", 1), (Groups{{74, "0"}, {75, "1"}, {210, "0"}, {220, "0"}, {230, "1"}, {3, "Standard"},
                                                          {100, "AcDbAlignedDimension"}, {13, "0"}, {23, "0"}, {33, "0"},
                                                          {14, "0"}, {24, "0"}, {34, "0"}}));
        }
    }
}

// The same code carries different points from kind to kind: 15 is the vertex of a radial or
// three-point angular dimension, but the first point of the second line pair in the two-line kind,
// whose arc point goes to 16. That is why the expected lists are spelled out per kind and not
// built from a shared helper.
TEST(DxfDimensionRecords, EachKindWritesItsOwnGroups) {
    DimensionRadius radius;
    radius.AngleVertex = XYZ(1, 0, 0);
    radius.LeaderLength = 2.5;
    DimensionDiameter diameter;
    diameter.AngleVertex = XYZ(1, 0, 0);
    DimensionAngular2Line twoLine;
    twoLine.DimensionArc = XYZ(4, 4, 0);
    DimensionAngular3Pt threePoint;
    threePoint.AngleVertex = XYZ(9, 9, 0);
    DimensionOrdinate ordinate;
    ordinate.SetIsOrdinateTypeX(true);
    ordinate.FeatureLocation = XYZ(3, 0, 0);
    DimensionArc arc;
    // The start lies above the end on purpose: 3.14 and 0.5 must come out unsorted and without a
    // turn added.
    arc.StartAngle = std::numbers::pi;
    arc.EndAngle = 0.5;
    DimensionArc leader;
    // With a leader, 71 turns to 1 and two more points follow it under 16 and 17. The first is
    // left at the origin and is still written.
    leader.HasLeader = true;
    leader.LeaderPoint2 = XYZ(0, 6, 0);

    // The pointers refer to the local dimensions above, which outlive the loop.
    struct Case {
        Dimension* dimension;
        const char* marker;
        Groups expected;
    };
    const Case cases[] = {
        {&radius, "AcDbRadialDimension",
         {{100, "AcDbRadialDimension"}, {15, "1"}, {25, "0"}, {35, "0"}, {40, "2.5"}}},
        {&diameter, "AcDbDiametricDimension",
         {{100, "AcDbDiametricDimension"}, {15, "1"}, {25, "0"}, {35, "0"}, {40, "0"}}},
        {&twoLine, "AcDb2LineAngularDimension",
         {{100, "AcDb2LineAngularDimension"}, {13, "0"}, {23, "0"}, {33, "0"}, {14, "0"}, {24, "0"}, {34, "0"},
          {15, "0"}, {25, "0"}, {35, "0"}, {16, "4"}, {26, "4"}, {36, "0"}}},
        {&threePoint, "AcDb3PointAngularDimension",
         {{100, "AcDb3PointAngularDimension"}, {13, "0"}, {23, "0"}, {33, "0"}, {14, "0"}, {24, "0"}, {34, "0"},
          {15, "9"}, {25, "9"}, {35, "0"}}},
        {&ordinate, "AcDbOrdinateDimension",
         {{100, "AcDbOrdinateDimension"}, {13, "3"}, {23, "0"}, {33, "0"}, {14, "0"}, {24, "0"}, {34, "0"}}},
        // Start and end angles stay in radians; without a leader the record ends at 71.
        {&arc, "AcDbArcDimension",
         {{100, "AcDbArcDimension"}, {13, "0"}, {23, "0"}, {33, "0"}, {14, "0"}, {24, "0"}, {34, "0"}, {15, "0"},
          {25, "0"}, {35, "0"}, {70, "0"}, {40, "3.141592653589793"}, {41, "0.5"}, {71, "0"}}},
        {&leader, "AcDbArcDimension",
         {{100, "AcDbArcDimension"}, {13, "0"}, {23, "0"}, {33, "0"}, {14, "0"}, {24, "0"}, {34, "0"}, {15, "0"},
          {25, "0"}, {35, "0"}, {70, "0"}, {40, "0"}, {41, "0"}, {71, "1"}, {16, "0"}, {26, "0"}, {36, "0"},
          {17, "0"}, {27, "6"}, {37, "0"}}},
    };
    for (const auto& c : cases) {
        Probe probe;
        const Groups record = probe.WriteRecord(*c.dimension);
        // Starting at the kind's marker skips the common groups, which the first test already
        // covers.
        EXPECT_EQ(Slice(record, 100, c.marker), c.expected) << c.marker;
    }
    Probe probe;
    EXPECT_EQ(DxfRecordProbe::RecordNames(probe.WriteEntity(arc)), std::vector<std::string>{"ARC_DIMENSION"});
    // For the ordinate kind 70 is 6 for the type, 32, and 64 for the X direction, 102 in all.
    // Stopping at 71 leaves just that group.
    EXPECT_EQ(Slice(probe.WriteRecord(ordinate), 70, "102", 71), (Groups{{70, "102"}}));
}

// An R13 or R14 file has no arc-dimension record: the arc dimension goes there as an insert of its
// block under its own handle; without a block it is left out with a Warning.
TEST(DxfDimensionRecords, BeforeAC1015AnArcDimensionIsAnInsertOfItsBlock) {
    for (const auto version : {ACadVersion::AC1014, ACadVersion::AC1015}) {
        Probe probe(version);
        auto arc = std::make_shared<DimensionArc>();
        arc->SetBlock(dimensionBlock(probe.Document, "*D9"));
        probe.Document.ModelSpace()->Entities().Add(arc);
        const Groups all = probe.WriteEntity(*arc);
        const std::string block = arc->Block()->Name();
        if (version == ACadVersion::AC1015) {
            EXPECT_EQ(DxfRecordProbe::RecordNames(all), std::vector<std::string>{"ARC_DIMENSION"});
            // AC1015 is the first version with the record, so the insert checks below apply to
            // AC1014 alone.
            continue;
        }
        EXPECT_EQ(DxfRecordProbe::RecordNames(all), std::vector<std::string>{"INSERT"});
        // The insert takes over the dimension's handle, and it must occur once as group 5: a
        // second record with it would make the handle ambiguous.
        EXPECT_EQ(DxfRecordProbe::CountOf(all, 5, DxfRecordProbe::hex(arc->Handle())), 1);
        EXPECT_EQ(Slice(all, 100, "AcDbBlockReference"),
                  (Groups{{100, "AcDbBlockReference"}, {2, block}, {10, "0"}, {20, "0"}, {30, "0"}, {210, "0"}, {220, "0"}, {230, "1"}}));

        DimensionArc bare;
        // With no block there is nothing to insert, so not even an empty record may be left
        // behind.
        EXPECT_EQ(probe.WriteEntity(bare), Groups{});
        ASSERT_FALSE(probe.Notifications.empty());
        EXPECT_EQ(probe.Notifications.back().first, NotificationType::Warning);
    }
}

// The converter leaves the options off; with them on, the writer rebuilds the blocks of the dimensions
// in model space and in the other blocks.
TEST(DxfDimensionRecords, TheWriterRebuildsDimensionBlocksOnlyWhenAsked) {
    for (const bool update : {false, true}) {
        CadDocument document;
        auto kept = std::make_shared<Tables::BlockRecord>("*D1");
        // A single line marks the old content, so the entity count later tells whether the block
        // was rebuilt.
        kept->Entities().Add(std::make_shared<Line>());
        document.BlockRecords()->Add(kept);
        auto aligned = std::make_shared<DimensionAligned>();
        aligned->SecondPoint = XYZ(10, 0, 0);
        aligned->DefinitionPoint = XYZ(10, 5, 0);
        aligned->SetBlock(kept);
        document.ModelSpace()->Entities().Add(aligned);
        auto inBlock = std::make_shared<Tables::BlockRecord>("Sheet");
        document.BlockRecords()->Add(inBlock);
        // This dimension sits in an ordinary block and has no block of its own, so it depends on
        // the second option, while the aligned one in model space depends on the first.
        auto radius = std::make_shared<DimensionRadius>();
        radius->AngleVertex = XYZ(3, 0, 0);
        inBlock->Entities().Add(radius);

        IO::DxfWriterConfiguration configuration;
        configuration.UpdateDimensionsInModel = update;
        configuration.UpdateDimensionsInBlocks = update;
        auto stream = std::make_shared<std::ostringstream>();
        IO::DxfWriter::Write(stream, document, false, &configuration, nullptr);

        // The count is taken from the document after writing: 1 means the line was left alone, 10
        // means the rebuilt drawing of the dimension.
        EXPECT_EQ(aligned->Block()->Entities().Count(), update ? 10 : 1) << update;
        EXPECT_EQ(radius->Block() != nullptr, update);
        if (update) {
            // The name of the block created during the write must be in the output, so the rebuild
            // has to happen before the blocks are written.
            EXPECT_NE(stream->str().find(radius->Block()->Name()), std::string::npos);
        }
    }
}

}  // namespace
