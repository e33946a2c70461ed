/*
 * Fills the objects behind dynamic blocks by hand, turns each into its groups with record() and
 * compares them with the expected list. An object writes one stretch of groups per class level,
 * opened by a 100 marker, and since the same codes return in several stretches, most tests cut out
 * one level with layer() before comparing. The probe holds the state that a test shares between
 * calls: the document that owns the objects, the configuration, the queue of objects still to be
 * written and the notifications. Tests of the option therefore check the default first, with the
 * queue still empty, and only then switch it on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "DxfRecordProbe.h"
#include "draftel/Entities/Line.h"
#include "draftel/Objects/BlockRepresentationData.h"
#include "draftel/Objects/DynamicBlockPurgePreventer.h"
#include "draftel/Objects/Evaluations/BlockActions.h"
#include "draftel/Objects/Evaluations/BlockGrips.h"
#include "draftel/Objects/Evaluations/EvaluationGraph.h"
#include "draftel/Tables/BlockRecord.h"
#include "draftel/Tables/Collections/BlockRecordsTable.h"

// The OBJECTS records of the dynamic-block family: the graph (written only with the dynamic-block
// option, and queuing its nodes' expressions), the layered parameter, action and grip records, and
// the group orders that differ from kind to kind; the bookkeeping objects beside the graph, which
// the same option keeps out of the file and out of the dictionaries that hold them.
namespace dynamicblockrecordsdxf {

using namespace Draftel;
using namespace Draftel::Objects::Evaluations;
using DxfRecordProbe::Groups;
using DxfRecordProbe::HasCode;
using DxfRecordProbe::Probe;
using DxfRecordProbe::record;
using DxfRecordProbe::Slice;

// The groups from the marker on, up to (not including) the next marker.
Groups layer(const Groups& groups, const std::string& marker) {
    Groups out;
    bool inside = false;
    for (const auto& group : groups) {
        if (group.first == 100) {
            // The next marker ends the layer, whatever its name, so only the first layer with the
            // wanted marker is returned.
            if (inside) break;
            inside = group.second == marker;
        }
        if (inside) out.push_back(group);
    }
    return out;
}

// The line joins model space first, so the handle that a test reads from it is one in the probe's
// document.
std::shared_ptr<Entities::Line> lineIn(Probe& probe) {
    auto line = std::make_shared<Entities::Line>();
    probe.Document.ModelSpace()->Entities().Add(line);
    return line;
}

TEST(DxfDynamicBlockRecords, AGraphIsWrittenOnlyWithTheOptionAndQueuesItsNodesExpressions) {
    Probe probe(ACadVersion::AC1018);
    auto graph = std::make_shared<EvaluationGraph>();
    graph->Value96 = 1;
    graph->Value97 = 2;
    probe.Document.RootDictionary()->Add(EvaluationGraph::DictionaryEntryName, graph);
    auto grip = std::make_shared<BlockXYGrip>();
    EvaluationGraph::Node& first = graph->AddNode();
    // The 7 must not show up anywhere: the first node is written as 0 and the second as 1, both
    // under 91.
    first.Index = 7;  // the record numbers nodes by position
    first.Flags = NodeFlags::UnresTree;
    first.Id = 3;
    first.SetExpression(grip);
    EvaluationGraph::Node& second = graph->AddNode();
    second.Data1 = -1;
    // The leading 9 is the edge's own index and is replaced by its position too, so the edge
    // starts with 92 and 0. The next four values go to 93, 94, 91 and 91, and the last five, 10 to
    // 14, to 92.
    graph->Edges.push_back({9, 1, 2, 0, 1, 10, 11, 12, 13, 14});

    EXPECT_TRUE(record(probe, *graph).empty());
    // The queue must stay empty as well, or the file would get the grip's record without the graph
    // that owns it.
    EXPECT_TRUE(probe.Holder.Objects.empty());

    probe.Configuration.WriteDynamicBlockData = true;
    // The two header values come first, then the nodes, then the edges, with no count before
    // either list. The first node has its flags under 93, its id under 95 and its expression's
    // handle under 360. The second has no expression and so no 360, and goes straight on to its
    // four data values.
    const Groups expected{{100, "AcDbEvalGraph"}, {96, "1"},  {97, "2"},  {91, "0"},  {93, "32"}, {95, "3"},
                          {360, DxfRecordProbe::hex(grip->Handle())},
                          {92, "0"},  {92, "0"},  {92, "0"},  {92, "0"},
                          {91, "1"},  {93, "0"},  {95, "0"},  {92, "-1"}, {92, "0"},  {92, "0"},  {92, "0"},
                          {92, "0"},  {93, "1"},  {94, "2"},  {91, "0"},  {91, "1"},  {92, "10"}, {92, "11"},
                          {92, "12"}, {92, "13"}, {92, "14"}};
    EXPECT_EQ(record(probe, *graph), expected);
    // One entry for two nodes: a node without an expression queues nothing.
    ASSERT_EQ(probe.Holder.Objects.size(), 1u);
    EXPECT_EQ(probe.Holder.Objects[0], grip);
}

// Only some values are set, so the expected lists show both where a value goes and what a default
// looks like. Writing a parameter directly does not depend on the dynamic-block option, which
// stays off here; the option is checked for the graph.
TEST(DxfDynamicBlockRecords, AnXYParameterWritesEveryLayerEndingWithItsTwoValueSets) {
    Probe probe(ACadVersion::AC1018);
    BlockXYParameter parameter;
    parameter.Id = 5;
    parameter.Value98 = 1;
    parameter.Value99 = 2;
    parameter.ElementName = "XY";
    parameter.Value1071 = 8;
    parameter.SecondPoint = Vexmath::XYZ(3, 4, 0);
    parameter.GripIds = {11, 12, 13, 14};
    parameter.SecondPointDisplacementY.Connections.push_back({6, "DisplacementY"});
    parameter.BaseLocation = LinearParameterBaseLocation::MiddlePoint;
    parameter.LabelY = "Y";
    parameter.LabelX = "X";
    parameter.LabelOffsetY = 0.25;
    parameter.LabelOffsetX = 0.5;
    parameter.ValueSetY.Type = ParameterValueSetType::List;
    parameter.ValueSetY.AllowedValues = {2.5};
    const Groups written = record(probe, parameter);

    EXPECT_EQ(layer(written, "AcDbEvalExpr"), (Groups{{100, "AcDbEvalExpr"}, {90, "5"}, {98, "1"}, {99, "2"}}));
    // The 33 and 329 are not the values 1 and 2 set above, which belong to the AcDbEvalExpr layer.
    // The grip in the next test gets the same pair, so they do not come from the object.
    EXPECT_EQ(layer(written, "AcDbBlockElement"),
              (Groups{{100, "AcDbBlockElement"}, {300, "XY"}, {98, "33"}, {99, "329"}, {1071, "8"}}));
    EXPECT_EQ(layer(written, "AcDbBlockParameter"), (Groups{{100, "AcDbBlockParameter"}, {280, "1"}, {281, "0"}}));
    // After the two points come the four grip ids with their count, then four connection lists,
    // each opened by its own count from 171 to 174. The three empty ones write just a 0. The one
    // connection belongs to the second point's Y displacement, so 174 says 1 and its id and name
    // follow under 95 and 304. The base location closes the layer.
    const Groups twoPoint{{100, "AcDbBlock2PtParameter"},
                          {1010, "0"}, {1020, "0"}, {1030, "0"},
                          {1011, "3"}, {1021, "4"}, {1031, "0"},
                          {170, "4"}, {91, "11"}, {91, "12"}, {91, "13"}, {91, "14"},
                          {171, "0"}, {172, "0"}, {173, "0"}, {174, "1"}, {95, "6"}, {304, "DisplacementY"},
                          {177, "1"}};
    EXPECT_EQ(layer(written, "AcDbBlock2PtParameter"), twoPoint);
    // Y goes before X throughout: labels, offsets and value sets. The Y set is a list, written as
    // type 8, with one allowed value, so 176 says 1 and 149 holds 2.5. The X set follows with its
    // own codes and a count of 0. Empty texts such as 309 and 410 are still written here, unlike
    // an absent element name.
    const Groups own{{100, "AcDbBlockXYParameter"}, {305, "Y"}, {306, "X"}, {140, "0.25"}, {141, "0.5"},
                     {309, ""}, {97, "8"}, {146, "0"}, {147, "0"}, {148, "0"}, {176, "1"}, {149, "2.5"},
                     {410, ""}, {96, "0"}, {142, "0"}, {143, "0"}, {144, "0"}, {175, "0"}};
    EXPECT_EQ(layer(written, "AcDbBlockXYParameter"), own);
}

// The value is announced before it is written: 70 holds the group code, here 40, and the next
// group uses that very code for 2.5. A reader needs the 70 first to know how to take what follows.
TEST(DxfDynamicBlockRecords, AnEvaluatedValueFollowsTheFirst99AndAnAbsentNameWritesNoGroup) {
    Probe probe(ACadVersion::AC1018);
    BlockRotationGrip grip;
    grip.EvaluatedValue.emplace(40, 2.5);
    const Groups written = record(probe, grip);
    EXPECT_EQ(layer(written, "AcDbEvalExpr"),
              (Groups{{100, "AcDbEvalExpr"}, {90, "0"}, {98, "0"}, {99, "0"}, {1, ""}, {70, "40"}, {40, "2.5"}}));
    EXPECT_EQ(layer(written, "AcDbBlockElement"),
              (Groups{{100, "AcDbBlockElement"}, {98, "33"}, {99, "329"}, {1071, "0"}}));
    // This grip adds no groups of its own, yet its marker is still written and ends the record.
    EXPECT_EQ(written.back(), (std::pair<int, std::string>{100, "AcDbBlockRotationGrip"}));
}

TEST(DxfDynamicBlockRecords, AnActionCountsAnAbsentEntityButWritesNoHandleForIt) {
    Probe probe(ACadVersion::AC1018);
    const auto first = lineIn(probe);
    const auto third = lineIn(probe);
    BlockMoveAction action;
    action.ParametersIds = {3, 9};
    // The gap in the middle shows that the handles after it still follow. Group 71 is the length
    // of the list, 3, while two 330 groups are written, so the count is not the number of handles.
    action.Entities = {first, nullptr, third};
    action.XDeltaConnection = {1, "DisplacementX"};
    action.UnknownFlag = 2;
    const Groups written = record(probe, action);
    EXPECT_EQ(layer(written, "AcDbBlockAction"),
              (Groups{{100, "AcDbBlockAction"}, {70, "2"}, {91, "3"}, {91, "9"}, {71, "3"},
                      {330, DxfRecordProbe::hex(first->Handle())}, {330, DxfRecordProbe::hex(third->Handle())},
                      {1010, "0"}, {1020, "0"}, {1030, "0"}}));
    // The connections are written id first and name second, X before Y. The unset Y connection is
    // not skipped but gives 0 and an empty name, which keeps the layer's shape fixed.
    EXPECT_EQ(layer(written, "AcDbBlockMoveAction"),
              (Groups{{100, "AcDbBlockMoveAction"}, {92, "1"}, {301, "DisplacementX"}, {93, "0"}, {302, ""},
                      {140, "0"}, {141, "0"}, {280, "2"}}));
}

// A 16-bit count says at most 32767 and only that many items follow it: 40000 parameter ids or
// connections would otherwise wrap into a negative count with 40000 items after it.
TEST(DxfDynamicBlockRecords, SixteenBitCountsAreClampedAndMatchWhatFollows) {
    Probe probe(ACadVersion::AC1018);
    BlockMoveAction action;
    // As a signed 16-bit number 40000 would turn into 40000 - 65536 = -25536.
    for (int i = 0; i < 40000; ++i) action.ParametersIds.push_back(i);
    const Groups written = record(probe, action);
    const Groups base = layer(written, "AcDbBlockAction");
    ASSERT_FALSE(base.empty());
    // The count directly follows the marker, so it is the second group of the layer.
    EXPECT_EQ(base[1], (std::pair<int, std::string>{70, "32767"}));
    std::size_t ids = 0;
    // Counting within the layer keeps any 91 of another layer out of the sum.
    for (const auto& group : base) ids += group.first == 91 ? 1 : 0;
    EXPECT_EQ(ids, 32767u);
    ASSERT_EQ(probe.Notifications.size(), 1u);
    EXPECT_EQ(probe.Notifications[0].second, "A block action's parameter list has 40000 items; only the first 32767 can be written");

    // A second probe starts with no notifications, so the final check counts those of the
    // connection list alone.
    Probe second(ACadVersion::AC1018);
    BlockXYParameter parameter;
    for (int i = 0; i < 40000; ++i) parameter.FirstPointDisplacementX.Connections.push_back({i, "X"});
    // The first point's X displacement has its count under 171 and its ids under 92, so both must
    // say 32767.
    const Groups two = layer(record(second, parameter), "AcDbBlock2PtParameter");
    const auto count = std::find_if(two.begin(), two.end(), [](const auto& group) { return group.first == 171; });
    ASSERT_NE(count, two.end());
    EXPECT_EQ(count->second, "32767");
    std::size_t connections = 0;
    for (const auto& group : two) connections += group.first == 92 ? 1 : 0;
    EXPECT_EQ(connections, 32767u);
    // One notification stands for the whole list, not one for each of the 7233 connections left
    // out.
    ASSERT_EQ(second.Notifications.size(), 1u);
}

TEST(DxfDynamicBlockRecords, ALookupActionWritesItsTableRowByRowThenItsColumns) {
    Probe probe(ACadVersion::AC1018);
    BlockLookupAction action;
    // The action stores its cells by column, A0 to A2 and then B0 to B2, while the record wants
    // them by row. Different texts in all six cells make a swapped loop show up as A0, A1, A2.
    for (const char* name : {"A", "B"}) {
        BlockLookupAction::ColumnData column;
        column.Rows = {std::string(name) + "0", std::string(name) + "1", std::string(name) + "2"};
        column.ConnectionName = name;
        column.IsReadOnly = std::string(name) == "B";
        action.Columns.push_back(column);
    }
    action.UnknownFlag = true;
    Groups expected{{100, "AcDbBlockLookupAction"}, {92, "3"}, {93, "2"}, {301, ""},
                    {302, "A0"}, {302, "B0"}, {302, "A1"}, {302, "B1"}, {302, "A2"}, {302, "B2"}};
    for (const char* name : {"A", "B"}) {
        const bool readOnly = std::string(name) == "B";
        // Group 281 is the reverse of the read-only flag: the read-only column B gets 0 and the
        // open column A gets 1. Each column's description comes after the complete table, not
        // beside its cells.
        expected.insert(expected.end(), {{303, ""}, {94, "0"}, {95, "0"}, {96, "0"}, {282, "0"},
                                         {281, readOnly ? "0" : "1"}, {304, name}});
    }
    expected.push_back({280, "1"});
    EXPECT_EQ(layer(record(probe, action), "AcDbBlockLookupAction"), expected);

    // With no columns there is no row count to take from one, so both sizes are 0 and the texts
    // and flags around the table remain.
    BlockLookupAction empty;
    EXPECT_EQ(layer(record(probe, empty), "AcDbBlockLookupAction"),
              (Groups{{100, "AcDbBlockLookupAction"}, {92, "0"}, {93, "0"}, {301, ""}, {280, "0"}}));
}

// Handles go under three codes: 331 for the entities of the parameter as a whole, 332 for those of
// one state and 333 for a state's expressions. A count stands before each of these lists, and the
// number of states, 92, before the first state. The second state is empty and still writes its
// name and both zero counts, so the next state would be found at the right place.
TEST(DxfDynamicBlockRecords, AVisibilityParameterWritesEachStateWithItsEntitiesAndExpressions) {
    Probe probe(ACadVersion::AC1018);
    const auto left = lineIn(probe);
    const auto right = lineIn(probe);
    auto grip = std::make_shared<BlockVisibilityGrip>();
    // The grip joins the document on its own, since no graph holds it here, and its handle is
    // needed for the expected list.
    probe.Document.AddCadObject(grip);
    BlockVisibilityParameter parameter;
    parameter.Label = "Visibility";
    parameter.Value91 = true;
    parameter.Entities = {left, right};
    BlockVisibilityParameter::State both;
    both.Name = "Both";
    both.Entities = {left, right};
    both.Expressions = {grip};
    parameter.MutableStates().Add(both);
    BlockVisibilityParameter::State none;
    none.Name = "None";
    parameter.MutableStates().Add(none);
    const std::string l = DxfRecordProbe::hex(left->Handle());
    const std::string r = DxfRecordProbe::hex(right->Handle());
    EXPECT_EQ(layer(record(probe, parameter), "AcDbBlockVisibilityParameter"),
              (Groups{{100, "AcDbBlockVisibilityParameter"}, {281, "0"}, {301, "Visibility"}, {91, "1"},
                      {93, "2"}, {331, l}, {331, r}, {92, "2"},
                      {303, "Both"}, {94, "2"}, {332, l}, {332, r}, {95, "1"}, {333, DxfRecordProbe::hex(grip->Handle())},
                      {303, "None"}, {94, "0"}, {95, "0"}}));
}

// Each block below pins one place where a kind leaves the order its neighbours use, so a shared
// routine for all of them would break at least one.
TEST(DxfDynamicBlockRecords, KindsWithTheirOwnGroupOrders) {
    Probe probe(ACadVersion::AC1018);
    BlockPolarStretchAction polar;
    polar.DistanceMultiplier = 1.5;
    polar.AngleOffset = 0.25;
    const Groups polarGroups = layer(record(probe, polar), "AcDbBlockPolarStretchAction");
    // Guards the step back of three groups from the end.
    ASSERT_GE(polarGroups.size(), 3u);
    // The multiplier, 141, comes before the offset, 140, against the order of the codes.
    EXPECT_EQ(Groups(polarGroups.end() - 3, polarGroups.end()),
              (Groups{{141, "1.5"}, {140, "0.25"}, {77, "0"}}));

    BlockStretchAction stretch;
    stretch.DistanceMultiplier = 1.5;
    stretch.Boundary = {Vexmath::XY(1, 2)};
    const Groups stretchGroups = layer(record(probe, stretch), "AcDbBlockStretchAction");
    // A boundary point is flat, so it has 1011 and 1021 but no third coordinate. The slice stops
    // before 73.
    EXPECT_EQ(Slice(stretchGroups, 72, "1", 73), (Groups{{72, "1"}, {1011, "1"}, {1021, "2"}}));
    EXPECT_EQ(stretchGroups.back(), (std::pair<int, std::string>{280, "0"}));

    BlockFlipParameter flip;
    flip.UpdatedFlipConnection = {4, "UpdatedFlip"};
    const Groups flipGroups = layer(record(probe, flip), "AcDbBlockFlipParameter");
    // The name comes before the id here, the reverse of the connections in the two-point layer.
    EXPECT_EQ(Groups(flipGroups.end() - 2, flipGroups.end()), (Groups{{309, "UpdatedFlip"}, {96, "4"}}));

    BlockScaleAction scale;
    scale.XScaleConnection = {2, "XScale"};
    const Groups scaleGroups = layer(record(probe, scale), "AcDbBlockScaleAction");
    // All three ids are written first and all three names after them. The X connection is the
    // middle one of each group of three, 95 with 304, and the unset ones leave 0 and an empty
    // name.
    EXPECT_EQ(scaleGroups, (Groups{{100, "AcDbBlockScaleAction"}, {94, "0"}, {95, "2"}, {96, "0"}, {303, ""},
                                   {304, "XScale"}, {305, ""}}));
}

TEST(DxfDynamicBlockRecords, TheBookkeepingObjectsAreWrittenOnlyWithTheOption) {
    Probe probe(ACadVersion::AC1018);
    auto door = std::make_shared<Tables::BlockRecord>("DOOR");
    probe.Document.BlockRecords()->Add(door);
    auto representation = std::make_shared<Objects::BlockRepresentationData>();
    representation->Version = 3;
    representation->SetBlock(door);
    auto preventer = std::make_shared<Objects::DynamicBlockPurgePreventer>();
    preventer->Version = 2;
    preventer->SetBlock(door);
    // This one is given no block, to show that group 340 is then left out and not written as a
    // zero handle.
    Objects::BlockRepresentationData unnamed;
    probe.Document.AddCadObject(representation);
    probe.Document.AddCadObject(preventer);

    EXPECT_TRUE(record(probe, *representation).empty());
    EXPECT_TRUE(record(probe, *preventer).empty());
    // Leaving the objects out is what the setting asks for, so it must not raise a notification.
    EXPECT_TRUE(probe.Notifications.empty());

    probe.Configuration.WriteDynamicBlockData = true;
    EXPECT_EQ(record(probe, *representation),
              (Groups{{100, "AcDbBlockRepresentationData"}, {70, "3"}, {340, DxfRecordProbe::hex(door->Handle())}}));
    EXPECT_EQ(record(probe, unnamed), (Groups{{100, "AcDbBlockRepresentationData"}, {70, "0"}}));
    // The guarded block has no group of its own.
    EXPECT_EQ(record(probe, *preventer), (Groups{{100, "AcDbDynamicBlockPurgePreventer"}, {70, "2"}}));
}

// Without the option a dictionary entry of either object is neither listed nor queued, so no entry
// names a handle the file does not hold; the dictionary itself is still written, without the pair.
TEST(DxfDynamicBlockRecords, ADictionaryListsTheBookkeepingOnlyWithTheOption) {
    Probe probe(ACadVersion::AC1018);
    auto dictionary = std::make_shared<Objects::CadDictionary>();
    probe.Document.RootDictionary()->Add("AcDbBlockRepresentation", dictionary);
    auto representation = std::make_shared<Objects::BlockRepresentationData>();
    auto preventer = std::make_shared<Objects::DynamicBlockPurgePreventer>();
    dictionary->Add("AcDbRepData", representation);
    dictionary->Add("Preventer", preventer);

    // Group 3 would hold an entry's name and 350 its handle. They go as a pair, because one
    // without the other would shift what a reader takes for the next entry.
    const Groups byDefault = record(probe, *dictionary);
    EXPECT_FALSE(HasCode(byDefault, 3)) << byDefault.size();
    EXPECT_FALSE(HasCode(byDefault, 350));
    EXPECT_TRUE(probe.Holder.Objects.empty());
    EXPECT_TRUE(probe.Notifications.empty());

    probe.Configuration.WriteDynamicBlockData = true;
    const Groups withData = record(probe, *dictionary);
    // The pairs follow the order in which the entries were added, and the queue below must have
    // the same order. Since the first pass queued nothing, its two entries come from this call
    // alone.
    EXPECT_EQ(Slice(withData, 3, "AcDbRepData"),
              (Groups{{3, "AcDbRepData"}, {350, DxfRecordProbe::hex(representation->Handle())},
                      {3, "Preventer"}, {350, DxfRecordProbe::hex(preventer->Handle())}}));
    ASSERT_EQ(probe.Holder.Objects.size(), 2u);
    EXPECT_EQ(probe.Holder.Objects[0], representation);
    EXPECT_EQ(probe.Holder.Objects[1], preventer);
}

}  // namespace dynamicblockrecordsdxf
