/*
 * These tests fix the groups written for leaders, multileaders and annotation context data. Most
 * build the object alone and pass it to the probe; the annotation link also needs the objects
 * placed in a document, because it depends on what the file will hold. Values that the writer
 * derives, such as the hook line flag and angles in degrees, are tested over small tables of
 * cases. Nested multileader data is checked through its opening and closing text groups, which
 * have to pair up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "DxfRecordProbe.h"
#include "draftel/Entities/Leader.h"
#include "draftel/Entities/MText.h"
#include "draftel/Entities/MultiLeader.h"
#include "draftel/Objects/MultiLeaderObjectContextData.h"
#include "draftel/Objects/ObjectContextData.h"

// LEADER and MULTILEADER records, and the context-data records of the OBJECTS section.
namespace {

using namespace Draftel;
using DxfRecordProbe::Groups;
using DxfRecordProbe::Probe;
using Vexmath::XYZ;
using Context = Objects::MultiLeaderObjectContextData;

// Code 76 gives the vertex count, 3, and must match the number of point triples that follow it.
TEST(DxfLeaderRecords, LeaderWritesItsVerticesAndDirections) {
    Probe probe;
    Entities::Leader leader;
    leader.ArrowHeadEnabled = true;
    leader.CreationType = Entities::LeaderCreationType::CreatedWithTextAnnotation;
    leader.HookLineDirection = Entities::HookLineDirection::Same;
    leader.TextHeight = 2.5;
    leader.Vertices = {{0, 0, 0}, {5, 5, 0}, {10, 5, 0}};
    // Decides the hook line flag 75. From the last vertex (10,5) to the one before it (5,5) the
    // step is (-5,0), which points the same way as (-1,0,0), so 1 is expected.
    leader.HorizontalDirection = {-1, 0, 0};
    EXPECT_EQ(probe.WriteRecord(leader),
              (Groups{{100, "AcDbLeader"}, {3, "Standard"}, {71, "1"},  {72, "0"},   {73, "0"},   {74, "1"},
                      {75, "1"},           {40, "2.5"},      {41, "0"},  {76, "3"},   {10, "0"},   {20, "0"},
                      {30, "0"},           {10, "5"},        {20, "5"},  {30, "0"},   {10, "10"},  {20, "5"},
                      {30, "0"},           {210, "0"},       {220, "0"}, {230, "1"},  {211, "-1"}, {221, "0"},
                      {231, "0"},          {212, "0"},       {222, "0"}, {232, "0"},  {213, "0"},  {223, "0"},
                      {233, "0"}}));
}

// The leader names the text it points at after its vertices, but only a text the file holds: one
// outside the drawing would leave a link to no record.
TEST(DxfLeaderRecords, LeaderLinksItsAnnotationOnlyWhenTheAnnotationIsWritten) {
    Probe probe;
    auto leader = std::make_shared<Entities::Leader>();
    leader->Vertices = {{0, 0, 0}, {5, 5, 0}};
    auto text = std::make_shared<Entities::MText>();
    leader->AssociatedAnnotation = text;
    // Neither object is in the document yet. This record also serves as the baseline for the two
    // later comparisons.
    const Groups unattached = probe.WriteRecord(*leader);
    EXPECT_FALSE(DxfRecordProbe::HasCode(unattached, 340));

    probe.Document.ModelSpace()->Entities().Add(leader);
    probe.Document.ModelSpace()->Entities().Add(text);
    const Groups linked = probe.WriteRecord(*leader);
    // Builds the handle as the records spell it, in upper-case hexadecimal without a prefix.
    std::ostringstream handle;
    handle << std::uppercase << std::hex << text->Handle();
    // Between the last vertex and the normal; everything else is as without the link.
    const auto link = std::find(linked.begin(), linked.end(), std::pair<int, std::string>{340, handle.str()});
    // Must be asserted before the iterator is used, since the next lines read its neighbours.
    ASSERT_NE(link, linked.end());
    EXPECT_EQ(*(link - 1), (std::pair<int, std::string>{30, "0"}));
    EXPECT_EQ((link + 1)->first, 210);
    // The iterator belongs to the vector linked, so its offset is applied to the copy. Without the
    // link the two records must be identical.
    Groups withoutLink = linked;
    withoutLink.erase(withoutLink.begin() + (link - linked.begin()));
    EXPECT_EQ(withoutLink, unattached);

    // The leader still refers to the text, but the text is no longer in the drawing, so the link
    // has to vanish again.
    probe.Document.ModelSpace()->Entities().Remove(text);
    EXPECT_EQ(probe.WriteRecord(*leader), unattached);
}

// The flag is derived from the last two vertices and the horizontal direction, so each row is a
// shape that could go wrong: too few points, the matching direction, the opposite one, and a step
// of zero length.
TEST(DxfLeaderRecords, HookLineFlagOfEveryLeaderShape) {
    struct Case {
        const char* label;
        std::vector<XYZ> vertices;
        std::string expected;
    };
    // No row sets the horizontal direction, so the default applies. In the second row the step
    // from the last vertex to the one before it is (10,0) and gives 1; in the third it is (-10,0)
    // and gives 0.
    const std::vector<Case> cases{
        {"one vertex", {{1, 1, 0}}, "0"},
        {"second-last vertex lies from the last one in the horizontal direction", {{0, 0, 0}, {15, 5, 0}, {5, 5, 0}},
         "1"},
        {"the opposite arrangement", {{0, 0, 0}, {5, 5, 0}, {15, 5, 0}}, "0"},
        // The leader is written, not refused: it has no hook line.
        {"last two vertices coincide", {{0, 0, 0}, {5, 5, 0}, {5, 5, 0}}, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new probe for each case keeps one case's notifications from being counted in the next.
        Probe probe;
        Entities::Leader leader;
        leader.Vertices = c.vertices;
        const Groups groups = probe.WriteRecord(leader);
        // The slice starts at code 75 with the expected value and stops before 40, so it also
        // checks that 40 comes directly after the flag.
        EXPECT_EQ(DxfRecordProbe::Slice(groups, 75, c.expected, 40), (Groups{{75, c.expected}}));
        EXPECT_EQ(probe.Notifications.size(), 0u);
    }
}

// A multileader with no leader roots still needs a complete context: the group 300 that opens it
// must be answered by a closing 301.
TEST(DxfLeaderRecords, MultiLeaderWithoutRootsClosesItsContextAfterTheAttachments) {
    Probe probe;
    Entities::MultiLeader leader;
    leader.BlockContentRotation = std::numbers::pi / 2;
    // Set to true so that the closing 295 = 0 can't be mistaken for the model's value.
    leader.ExtendedToText = true;
    const Groups groups = probe.WriteRecord(leader);
    ASSERT_GE(groups.size(), 3u);
    EXPECT_EQ(groups[0], (std::pair<int, std::string>{100, "AcDbMLeader"}));
    EXPECT_EQ(groups[1], (std::pair<int, std::string>{270, "2"}));
    EXPECT_EQ(groups[2], (std::pair<int, std::string>{300, "CONTEXT_DATA{"}));
    // Radians, not degrees; 295 is 0 whatever the model holds.
    EXPECT_EQ(DxfRecordProbe::CountOf(groups, 43, "1.5707963267948966"), 1);
    EXPECT_EQ(groups.back(), (std::pair<int, std::string>{295, "0"}));
    // The two attachment groups 272 and 273 come after 297, and the brace that closes the context
    // is the last group before 340.
    const Groups tail = DxfRecordProbe::Slice(groups, 297, "0", 340);
    EXPECT_EQ(tail, (Groups{{297, "0"}, {272, "0"}, {273, "0"}, {301, "}"}}));
    // With no roots and no text there is neither a LEADER{ block nor anything under 304.
    EXPECT_FALSE(DxfRecordProbe::HasCode(groups, 302));
    EXPECT_FALSE(DxfRecordProbe::HasCode(groups, 304));
    // The arrowhead, content block and block attributes are not written.
    for (const int code : {342, 344, 330, 302}) EXPECT_FALSE(DxfRecordProbe::HasCode(groups, code)) << code;
}

TEST(DxfLeaderRecords, MultiLeaderRootsAndLinesAreBracketedBlocks) {
    Probe probe;
    Entities::MultiLeader leader;
    // Taken by reference, so the changes below reach the leader's own context and not a copy.
    auto& context = *leader.ContextData();
    context.HasTextContents = true;
    // 300 characters is longer than the 250-character pieces in which MTEXT content is split, so a
    // writer that split the label would fail here.
    context.TextLabel = std::string(300, 'x');
    auto root = std::make_shared<Context::LeaderRoot>();
    root->ConnectionPoint = {3, 4, 0};
    root->LeaderIndex = 7;
    root->LandingDistance = 0.5;
    // Leaves no mark on the record: 290 and 291 are expected as 1 for this root just as for the
    // default one.
    root->ContentValid = false;
    auto line = std::make_shared<Context::LeaderLine>();
    line->Points = {{1, 2, 0}, {3, 4, 0}};
    line->Index = 2;
    root->Lines.push_back(line);
    context.LeaderRoots.push_back(root);
    // A second root with default values shows that the blocks are written one after another, not
    // nested.
    context.LeaderRoots.push_back(std::make_shared<Context::LeaderRoot>());

    const Groups groups = probe.WriteRecord(leader);
    // The label goes as one group, however long.
    EXPECT_EQ(DxfRecordProbe::CountOf(groups, 304, std::string(300, 'x')), 1);
    // The slice runs from the first LEADER{ up to 272 and so takes in both roots. Lines sit inside
    // their root: 305 closes a line, then 271 and 303 finish the root. Code 304 serves twice in
    // this record, for the text label and for LEADER_LINE{, so its value tells them apart.
    EXPECT_EQ(DxfRecordProbe::Slice(groups, 302, "LEADER{", 272),
              (Groups{{302, "LEADER{"},     {290, "1"},  {291, "1"},  {10, "3"},   {20, "4"},  {30, "0"},
                      {11, "0"},            {21, "0"},   {31, "0"},   {90, "7"},   {40, "0.5"},
                      {304, "LEADER_LINE{"}, {10, "1"},  {20, "2"},   {30, "0"},   {10, "3"},  {20, "4"},
                      {30, "0"},            {91, "2"},   {305, "}"},  {271, "0"},  {303, "}"},
                      // A root without lines.
                      {302, "LEADER{"},     {290, "1"},  {291, "1"},  {10, "0"},   {20, "0"},  {30, "0"},
                      {11, "0"},            {21, "0"},   {31, "0"},   {90, "0"},   {40, "0"},  {271, "0"},
                      {303, "}"}}));
}

TEST(DxfContextDataRecords, BlockReferenceContextWritesItsRotationInDegrees) {
    struct Case {
        double rotation;
        std::string degrees;
    };
    // A negative angle is brought into the positive range, -90 + 360 = 270, but a full turn stays
    // 360 and isn't reduced to 0.
    const std::vector<Case> cases{{std::numbers::pi / 2, "90"}, {-std::numbers::pi / 2, "270"}, {2 * std::numbers::pi, "360"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        Probe probe;
        Objects::BlockReferenceObjectContextData context;
        context.Rotation = c.rotation;
        context.InsertionPoint = {1, 2, 3};
        // A negative factor, which mirrors the block, must keep its sign; the Y and Z factors stay
        // at 1.
        context.SetXScale(-1);
        const Groups groups = DxfRecordProbe::record(probe, context);
        EXPECT_EQ(groups, (Groups{{100, "AcDbAnnotScaleObjectContextData"},
                                  {340, DxfRecordProbe::hex(context.Scale()->Handle())},
                                  {50, c.degrees},
                                  {10, "1"},
                                  {20, "2"},
                                  {30, "3"},
                                  {41, "-1"},
                                  {42, "1"},
                                  {43, "1"}}));
    }
}

// The slice begins at the attachment value and runs to the end of the record. MiddleCenter is
// written as 5 and pi as 180 degrees, and both come before the point.
TEST(DxfContextDataRecords, MultiLineAttributeContextWritesItsInsertionPointUnder10) {
    Probe probe;
    Objects::MTextAttributeObjectContextData context;
    context.InsertPoint = {4, 5, 6};
    context.AttachmentPoint = Entities::AttachmentPointType::MiddleCenter;
    context.Rotation = std::numbers::pi;
    const Groups groups = DxfRecordProbe::record(probe, context);
    EXPECT_EQ(DxfRecordProbe::Slice(groups, 70, "5"),
              (Groups{{70, "5"},
                      {50, "180"},
                      {10, "4"},
                      {20, "5"},
                      {30, "6"},
                      {11, "1"},
                      {21, "0"},
                      {31, "0"},
                      {290, "0"}}));
}

TEST(DxfContextDataRecords, MultiLeaderContextDataIsNotWrittenAlone) {
    Probe probe;
    Context context;
    // Write hands the section writer to the callback and returns the groups that the callback
    // produced, so the object goes through the same entry point as other objects of the section.
    const Groups groups =
        probe.Write([&](IO::DXF::DxfObjectsSectionWriter& section) { section.writeObject(context); });
    // Not even a record start may be left behind, since a lone 0 group would begin a record with
    // no content.
    EXPECT_TRUE(groups.empty());
    ASSERT_EQ(probe.Notifications.size(), 1u);
    EXPECT_EQ(probe.Notifications[0].second, "Object not implemented : Draftel.Objects.MultiLeaderObjectContextData");
}

}  // namespace
