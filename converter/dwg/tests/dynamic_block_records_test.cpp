/*
 * Writes dynamic-block records bit by bit, runs them through the DWG object reader and checks the
 * objects, notices and failure causes that come out. The fixture binds class numbers to class
 * names, tests put finished records into a stream under a handle, and read is given the handles to
 * take. BuildDocument follows where a test checks nodes or entities found by handle. The order of
 * the writes is the layout under test, so a value added, dropped or moved shifts what the reader
 * takes for the fields behind it. One test skips the stream and hands a filled template to Build
 * directly.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "DynamicBlockRecordParts.h"
#include "ObjectReaderFixture.h"
#include "ObjectRecordBuilder.h"
#include "draftel/Exceptions.h"
#include "draftel/Objects/Evaluations/BlockActions.h"
#include "draftel/Objects/Evaluations/BlockGrips.h"
#include "draftel/Objects/Evaluations/EvaluationGraph.h"
#include "draftel/dwg/readers/ObjectType.h"
#include "draftel/dwg/templates/CadEvaluationTemplates.h"

// Dynamic-block records on hand-made R2000 records: the evaluation graph and its nodes, the value
// pair of the expression part, the parameter, grip and action layouts, and the records a file can
// make hostile (a duplicate visibility state, a lookup table whose counts make no cells, counts
// beyond the record, cells that a lookup's columns cannot hold).
namespace dynamicblockrecords {

using namespace Draftel;
using namespace Draftel::IO::DWG;
using namespace Draftel::Objects::Evaluations;
using objectreading::Notice;
using objectreading::ObjectReader;
using records::Bits;

// Object types from 500 up are class numbers in a DWG file and mean nothing until the class table
// names them, so each constant here needs its addClass call in the fixture.
constexpr std::int16_t GraphClass = 500;
constexpr std::int16_t LocationClass = 501;
constexpr std::int16_t XYParameterClass = 502;
constexpr std::int16_t VisibilityClass = 503;
constexpr std::int16_t FlipGripClass = 504;
constexpr std::int16_t XYGripClass = 505;
constexpr std::int16_t MoveClass = 506;
constexpr std::int16_t LookupClass = 507;
constexpr std::int16_t StretchClass = 508;
constexpr std::int16_t PolarStretchClass = 509;
constexpr std::int16_t LinearParameterClass = 510;

using namespace dynblockparts;

// Adds to the shared object reader the class names these records need, a writer for a small
// evaluation node and filters over the collected notices. Google Test makes a new instance for
// each test, so what one test adds to its instance does not reach the next.
class DynamicBlockRecords : public ObjectReader {
protected:
    DynamicBlockRecords() {
        addClass(GraphClass, "ACAD_EVALUATION_GRAPH", false);
        addClass(LocationClass, "BLOCKGRIPLOCATIONCOMPONENT", false);
        addClass(XYParameterClass, "BLOCKXYPARAMETER", false);
        addClass(VisibilityClass, "BLOCKVISIBILITYPARAMETER", false);
        addClass(FlipGripClass, "BLOCKFLIPGRIP", false);
        addClass(XYGripClass, "BLOCKXYGRIP", false);
        addClass(MoveClass, "BLOCKMOVEACTION", false);
        addClass(LookupClass, "BLOCKLOOKUPACTION", false);
        addClass(StretchClass, "BLOCKSTRETCHACTION", false);
        addClass(PolarStretchClass, "BLOCKPOLARSTRETCHACTION", false);
        addClass(LinearParameterClass, "BLOCKLINEARPARAMETER", false);
    }

    // A grip location component whose value part is written by `value`.
    void addLocation(std::uint64_t handle, std::int16_t code, const std::function<void(Bits&)>& value) {
        stream.add(handle, records::record(LocationClass, handle, [=](Bits& main, Bits& handles) {
            records::objectCommon(main, handles, 0x40);
            main.bl(-1);
            main.bl(98);
            main.bl(99);
            // The code goes in ahead of the value because it tells the reader which kind of value
            // follows, if there is one.
            main.bs(code);
            // An empty function writes nothing, which is what a code of 0 or below needs; the id
            // then follows the code directly.
            if (value) value(main);
            main.bl(41);  // id
            connection(main, 5, "UpdatedBase");
        }));
    }

    // Returns copies in the order the notices came in. Tests compare the whole list with an empty
    // one rather than its size, so a failure prints what was reported.
    std::vector<Notice> noticesOf(NotificationType type) const {
        std::vector<Notice> found;
        for (const auto& n : notices) {
            if (n.type == type) found.push_back(n);
        }
        return found;
    }

    // The warnings whose message holds the text (building a drawing without tables warns of those).
    std::vector<std::string> warningsAbout(const std::string& text) const {
        std::vector<std::string> found;
        for (const auto& n : noticesOf(NotificationType::Warning)) {
            // The search is case-sensitive and matches part of a message, so the text must be
            // narrow enough to shut out the warnings about missing tables.
            if (n.message.find(text) != std::string::npos) found.push_back(n.message);
        }
        return found;
    }
};

// Takes two nodes through reading and building, one whose expression exists and one whose handle
// leads nowhere. The missing expression must cost a warning, not an error and not the node.
TEST_F(DynamicBlockRecords, AGraphKeepsItsNodesAndEdgesInFileOrderAndResolvesTheirExpressions) {
    stream.add(0x40, records::record(GraphClass, 0x40, [](Bits& main, Bits& handles) {
        records::objectCommon(main, handles, 0x0C);
        main.bl(1);   // 96
        main.bl(1);   // 97
        main.bl(2);   // nodes
        // The first node stands at position 0 but is called 5, the second at position 1 but is
        // called 3. The edge below names its ends by these numbers, so they must survive the
        // reading as written.
        main.bl(5);   // index, not the position
        main.bl(32);  // flags
        main.bl(1);   // id
        handles.h(5, 0x41);
        for (int i = 0; i < 4; ++i) main.bl(-1);
        main.bl(3);
        main.bl(0);
        main.bl(2);
        handles.h(5, 0x4F);  // not in the drawing
        // The four values run from 0 to 3 instead of being equal, so a mix-up among them shows;
        // the last one, 3, is expected in Data4.
        for (int i = 0; i < 4; ++i) main.bl(i);
        main.bl(1);  // edges
        // One edge takes ten values: index 0, flags 1, tracked count 2, from node 5, to node 3,
        // then the data values 10 to 14. The first and last data values are checked below, so a
        // shift by one place would be noticed.
        for (std::int32_t value : {0, 1, 2, 5, 3, 10, 11, 12, 13, 14}) main.bl(value);
    }));
    addLocation(0x41, 0, nullptr);
    read({0x40, 0x41});
    EXPECT_EQ(noticesOf(NotificationType::Error), std::vector<Notice>{});
    // The expressions and the owner are checked after this step, while the check for errors above
    // covers the reading by itself.
    builder->BuildDocument();

    const auto graph = object<EvaluationGraph>(0x40);
    ASSERT_TRUE(graph);
    ASSERT_EQ(graph->Nodes().size(), 2u);
    EXPECT_EQ(graph->Nodes()[0].Index, 5);
    EXPECT_EQ(graph->Nodes()[0].Flags, NodeFlags::UnresTree);
    EXPECT_EQ(graph->Nodes()[1].Index, 3);
    EXPECT_EQ(graph->Nodes()[1].Data4, 3);
    const auto component = object<BlockGripLocationComponent>(0x41);
    ASSERT_TRUE(component);
    EXPECT_EQ(graph->Nodes()[0].Expression(), component);
    EXPECT_EQ(component->Owner(), graph.get());
    EXPECT_EQ(component->Connection.ToString(), "5:UpdatedBase");
    // The node keeps its place with a null expression, so code that walks the nodes has to allow
    // for null.
    EXPECT_EQ(graph->Nodes()[1].Expression(), nullptr);
    ASSERT_EQ(graph->Edges.size(), 1u);
    const auto& edge = graph->Edges[0];
    EXPECT_EQ((std::vector<std::int32_t>{edge.Index, edge.Flags, edge.TrackedCount, edge.FromNodeIndex, edge.ToNodeIndex,
                                         edge.Data1, edge.Data5}),
              (std::vector<std::int32_t>{0, 1, 2, 5, 3, 10, 14}));
    // The message gives the handle in decimal: 0x4F is 4 * 16 + 15 = 79. Comparing the whole list
    // also shows that the node with a real expression raised no such warning.
    EXPECT_EQ(warningsAbout("Evaluation graph"),
              std::vector<std::string>{"Evaluation graph couldn't find the EvaluationExpression with handle 79"});
}

TEST_F(DynamicBlockRecords, TheEvaluatedValueIsReadByTheValueTypeOfItsCode) {
    // Pairs a code with the function that writes its value and the value expected back.
    struct Case {
        std::uint64_t handle;
        std::int16_t code;
        std::function<void(Bits&)> value;
        DxfValue expected;
    };
    // Each code is matched with the write operation of its value type. The value 70000 does not
    // fit in 16 bits, so code 90 read as a short could not give it back.
    const std::vector<Case> cases{
        {0x50, 1, [](Bits& m) { m.tv("Open"); }, DxfValue(std::string("Open"))},
        {0x51, 10, [](Bits& m) { m.point(Vexmath::XYZ(1, 2, 3)); }, DxfValue(Vexmath::XYZ(1, 2, 3))},
        {0x52, 40, [](Bits& m) { m.bd(2.5); }, DxfValue(2.5)},
        {0x53, 70, [](Bits& m) { m.bs(12); }, DxfValue(std::int16_t{12})},
        {0x54, 90, [](Bits& m) { m.bl(70000); }, DxfValue(std::int32_t{70000})},
        // A 64-bit code is stored as a bit-long.
        {0x55, 160, [](Bits& m) { m.bl(-3); }, DxfValue(std::int32_t{-3})},
        {0x56, 1000, [](Bits& m) { m.tv("x"); }, DxfValue(std::string("x"))},
    };
    std::vector<std::uint64_t> queue;
    for (const Case& c : cases) {
        addLocation(c.handle, c.code, c.value);
        queue.push_back(c.handle);
    }
    // No value for a code of 0 or below; the id after it is still read.
    addLocation(0x57, 0, nullptr);
    addLocation(0x58, -5, nullptr);
    // A Bool code has no value operation: the record fails.
    addLocation(0x59, 290, [](Bits& m) { m.bit(true); });
    queue.insert(queue.end(), {0x57, 0x58, 0x59});
    // The failing record is queued last, in the same read as the nine good ones, which must all
    // come out whole.
    read(queue);

    for (const Case& c : cases) {
        // The cases share the same check lines, so the trace adds the code to a failure message to
        // tell which case broke.
        SCOPED_TRACE(c.code);
        const auto component = object<BlockGripLocationComponent>(c.handle);
        ASSERT_TRUE(component);
        ASSERT_TRUE(component->EvaluatedValue.has_value());
        EXPECT_EQ(component->EvaluatedValue->Code(), c.code);
        EXPECT_EQ(component->EvaluatedValue->Value(), c.expected);
        // The id and the connection lie behind the value. They come out right only if the reader
        // consumed exactly the bits the value took.
        EXPECT_EQ(component->Id, 41);
        EXPECT_EQ(component->Connection.Name, "UpdatedBase");
    }
    for (const std::uint64_t handle : {0x57, 0x58}) {
        const auto component = object<BlockGripLocationComponent>(handle);
        ASSERT_TRUE(component);
        EXPECT_FALSE(component->EvaluatedValue.has_value());
        EXPECT_EQ(component->Id, 41);
    }
    EXPECT_FALSE(object<BlockGripLocationComponent>(0x59));
    // Comparing the full list proves that 0x59 was the one failure and that the codes 0 and -5
    // caused none.
    EXPECT_EQ(causes, std::vector<std::string>{"[EvaluationExpression] Code not implemented Bool"});
}

// Gives neighbouring fields different values wherever their order matters, since two swapped
// fields of the same type would otherwise read without any sign of it.
TEST_F(DynamicBlockRecords, ParametersAndGripsReadTheirLayersInOrder) {
    stream.add(0x60, records::record(XYParameterClass, 0x60, [](Bits& main, Bits& handles) {
        elementPart(main, handles, 60, "XY");
        main.bit(false);  // show properties
        main.bit(true);   // chain actions
        main.point(Vexmath::XYZ(0, 0, 0));
        main.point(Vexmath::XYZ(3, 4, 0));
        main.bs(1);  // first point's X displacement: one connection
        connection(main, 2, "DisplacementX");
        // Each displacement is a connection count followed by that many connections. The first had
        // a count of 1, and these three zeros close the others as empty lists.
        for (int i = 0; i < 3; ++i) main.bs(0);
        // The 0 in second place is kept as an id like the others, so the list still has four
        // entries and positions keep their meaning.
        for (std::int32_t id : {11, 0, 13, 14}) main.bl(id);
        main.bs(1);  // base location
        // Both texts come with Y before X: the two labels first, then the two descriptions. The
        // offsets after them run the other way round.
        for (const char* text : {"Distance Y", "Distance X", "about Y", "about X"}) main.tv(text);
        main.bd(0.5);   // X offset comes first
        main.bd(0.25);  // then Y
        // The X set is written first and the Y set second. The increment 1.0 + set gives 1.0 for X
        // and 2.0 for Y, which tells the two apart in the checks.
        for (int set = 0; set < 2; ++set) {
            main.bl(4);
            main.bd(0.0);
            main.bd(10.0);
            main.bd(1.0 + set);
            // The count of allowed values, a bit-short, precedes the values themselves; here 2,
            // then 2.0 and 4.0.
            main.bs(2);
            main.bd(2.0);
            main.bd(4.0);
        }
    }));
    stream.add(0x61, records::record(FlipGripClass, 0x61, [](Bits& main, Bits& handles) {
        // The arguments 2, 93 and false come back below as ExpressionId1, Value93 and Cycling; the
        // flip grip's own fields start after this part.
        gripPart(main, handles, 61, "Flip grip", 2, 3, Vexmath::XYZ(1, 1, 0), false, 93);
        main.bl(60);  // flip expression
        main.bd(1.0);
        main.bd(0.0);
        main.bd(0.0);
    }));
    stream.add(0x62, records::record(XYGripClass, 0x62, [](Bits& main, Bits& handles) {
        // The XY grip adds no fields of its own, so the shared grip part is the whole record.
        gripPart(main, handles, 62, "XY grip", 4, 5, Vexmath::XYZ(2, 2, 0), true, 0);
    }));
    read({0x60, 0x61, 0x62});
    EXPECT_EQ(noticesOf(NotificationType::Error), std::vector<Notice>{});

    const auto xy = object<BlockXYParameter>(0x60);
    ASSERT_TRUE(xy);
    EXPECT_EQ(xy->ElementName, "XY");
    EXPECT_EQ(xy->Value98, 33);  // the element part's reading stays
    EXPECT_EQ(xy->Value99, 329);
    EXPECT_EQ(xy->Value1071, 7);
    EXPECT_FALSE(xy->ShowProperties);
    EXPECT_TRUE(xy->ChainActions);
    EXPECT_EQ(xy->SecondPoint, Vexmath::XYZ(3, 4, 0));
    ASSERT_EQ(xy->FirstPointDisplacementX.Connections.size(), 1u);
    EXPECT_EQ(xy->FirstPointDisplacementX.Connections[0].Name, "DisplacementX");
    EXPECT_EQ(xy->GripIds, (std::vector<std::int64_t>{11, 0, 13, 14}));
    EXPECT_EQ(xy->BaseLocation, LinearParameterBaseLocation::MiddlePoint);
    EXPECT_EQ(xy->LabelY, "Distance Y");
    EXPECT_EQ(xy->DescriptionX, "about X");
    EXPECT_EQ(xy->LabelOffsetX, 0.5);
    EXPECT_EQ(xy->LabelOffsetY, 0.25);
    EXPECT_EQ(xy->ValueSetX.Increment, 1.0);
    EXPECT_EQ(xy->ValueSetY.Increment, 2.0);
    EXPECT_EQ(xy->ValueSetY.AllowedValues, (std::vector<double>{2.0, 4.0}));
    EXPECT_EQ(xy->ValueSetY.Type, ParameterValueSetType::Increment);

    const auto flip = object<BlockFlipGrip>(0x61);
    ASSERT_TRUE(flip);
    EXPECT_EQ(flip->ExpressionId1, 2);
    EXPECT_EQ(flip->Value93, 93);
    EXPECT_FALSE(flip->Cycling);
    EXPECT_EQ(flip->FlipExpressionId, 60);
    EXPECT_EQ(flip->DirectionX, 1.0);

    const auto xyGrip = object<BlockXYGrip>(0x62);
    ASSERT_TRUE(xyGrip);
    EXPECT_EQ(xyGrip->Location, Vexmath::XYZ(2, 2, 0));
    EXPECT_TRUE(xyGrip->Cycling);
}

// A visibility parameter over the line with the given state names, each state listing the line.
records::Bytes visibility(std::uint64_t handle, const std::vector<std::string>& states) {
    // Counts and names go into the main stream while entity handles go into a separate one. The
    // reader pairs them by order, so each count of 1 here needs exactly one handle written in step
    // with it.
    return records::record(VisibilityClass, handle, [=](Bits& main, Bits& handles) {
        elementPart(main, handles, 13, "Visibility");
        main.bit(true);
        main.bit(true);  // chain actions
        main.point(Vexmath::XYZ(0, 0, 0));
        main.bs(0);
        main.bs(0);
        main.bl(0);      // grip id
        main.bit(false);  // 281, the kind's first bit
        main.tv("Visibility State");
        main.tv("");
        main.bit(true);  // 91
        main.bl(1);
        handles.h(5, LineHandle);
        main.bl(static_cast<std::int32_t>(states.size()));
        // A state is its name, an entity count of 1 with the line's handle, and a closing count of
        // 0. States with equal names are written as given, which lets a test make duplicates.
        for (const std::string& name : states) {
            main.tv(name);
            main.bl(1);
            handles.h(5, LineHandle);
            main.bl(0);
        }
    });
}

// State names are matched without regard to case, so OPEN repeats Open. The first one stays, the
// repeat is dropped, and the rest of the parameter is read as usual.
TEST_F(DynamicBlockRecords, AVisibilityStateNamedTwiceIsLeftOutAloneWithAWarning) {
    stream.add(LineHandle, line(LineHandle));
    stream.add(0x63, visibility(0x63, {"Open", "Closed", "OPEN"}));
    read({LineHandle, 0x63});
    builder->BuildDocument();
    EXPECT_EQ(noticesOf(NotificationType::Error), std::vector<Notice>{});

    const auto parameter = object<BlockVisibilityParameter>(0x63);
    ASSERT_TRUE(parameter);
    EXPECT_FALSE(parameter->Value281);
    EXPECT_TRUE(parameter->ChainActions);
    EXPECT_TRUE(parameter->Value91);
    ASSERT_EQ(parameter->Entities.size(), 1u);
    EXPECT_EQ(parameter->Entities[0]->Handle(), LineHandle);
    ASSERT_EQ(parameter->States().Count(), 2);
    EXPECT_EQ(parameter->States().Values()[0].Name, "Open");
    EXPECT_EQ(parameter->States().Values()[1].Name, "Closed");
    // The lower-case name finds the state written as Open. Its single entity shows that the
    // dropped repeat did not add its own line to it.
    ASSERT_EQ(parameter->States().Find("open")->Entities.size(), 1u);
    // The first check allows one warning about states in total; the second makes sure it is the
    // one that names the repeat as the record spells it.
    EXPECT_EQ(warningsAbout("visibility state").size(), 1u);
    EXPECT_EQ(warningsAbout("visibility state OPEN is listed twice").size(), 1u);
}

TEST_F(DynamicBlockRecords, ActionsReadTheirLayoutsAndResolveTheirEntities) {
    stream.add(LineHandle, line(LineHandle));
    stream.add(0x70, records::record(MoveClass, 0x70, [](Bits& main, Bits& handles) {
        // No record is added for 0x3F, so this action lists one entity that can be found and one
        // that cannot.
        actionPart(main, handles, 70, {LineHandle, 0x3F});
        connection(main, 1, "DisplacementX");
        connection(main, 1, "DisplacementY");
        main.bd(2.0);
        main.bd(0.5);
        main.rc(0x81);  // a raw byte
    }));
    stream.add(0x71, records::record(LookupClass, 0x71, [](Bits& main, Bits& handles) {
        actionPart(main, handles, 71, {});
        main.bl(2);  // rows
        main.bl(2);  // columns
        // Cells are stored row by row, while the object keeps them by column. With 2 columns, the
        // cell of row r and column c is number r * 2 + c, so b1 is number 3 and ends up as the
        // second row of column 1.
        for (const char* cell : {"a0", "b0", "a1", "b1"}) main.tv(cell);
        // The column descriptions come after the cells, so the cells have to be held back until
        // the columns exist.
        for (int column = 0; column < 2; ++column) {
            main.bl(10 + column);
            main.bl(2);
            main.bl(3);
            main.bit(column == 0);
            main.tv("unmatched");
            // The object holds the opposite sense: the set bit of column 0 becomes IsReadOnly
            // false, and the clear bit of column 1 becomes true.
            main.bit(column == 0);  // set: editable
            main.tv(column == 0 ? "Width" : "Height");
        }
        main.bit(true);
    }));
    stream.add(0x72, records::record(PolarStretchClass, 0x72, [](Bits& main, Bits& handles) {
        actionPart(main, handles, 72, {LineHandle});
        // The ids 0 to 5 mark the position of each connection; the sixth, with id 5, must land in
        // UpdatedEndConnection.
        for (int i = 0; i < 6; ++i) connection(main, i, "Connection");
        // Two boundary points follow as raw doubles, x then y, unlike the bit-doubles used for the
        // multiplier and offset further down.
        main.bl(2);
        main.rd(0.0);
        main.rd(0.0);
        main.rd(5.0);
        main.rd(1.0);
        main.bl(1);
        handles.h(5, LineHandle);  // rotated
        main.bl(1);
        handles.h(5, LineHandle);  // stretched at its second point
        // This closes the stretch binding with a list of one point index, index 1. After it comes
        // a list of one stretch node, with id 8 and an empty list of its own.
        main.bl(1);
        main.bl(1);
        main.bl(1);
        main.bl(8);
        main.bl(0);
        main.bd(1.5);  // distance multiplier first
        main.bd(0.25);
        main.bl(3);  // read and dropped
        // The count of 3 must match the values written here, because the reader has to step over
        // them even though it keeps none.
        for (int i = 0; i < 3; ++i) main.bl(99);
    }));
    read({LineHandle, 0x70, 0x71, 0x72});
    builder->BuildDocument();
    EXPECT_EQ(noticesOf(NotificationType::Error), std::vector<Notice>{});

    const auto move = object<BlockMoveAction>(0x70);
    ASSERT_TRUE(move);
    EXPECT_EQ(move->ParametersIds, (std::vector<std::int32_t>{3, 9}));
    ASSERT_EQ(move->Entities.size(), 1u);  // the missing one is passed over
    EXPECT_EQ(move->Entities[0]->Handle(), LineHandle);
    EXPECT_EQ(move->DistanceMultiplier, 2.0);
    EXPECT_EQ(move->AngleOffset, 0.5);
    // The full 0x81 must come back, which a read of a single bit could not deliver.
    EXPECT_EQ(move->UnknownFlag, 0x81);

    const auto lookup = object<BlockLookupAction>(0x71);
    ASSERT_TRUE(lookup);
    ASSERT_EQ(lookup->Columns.size(), 2u);
    EXPECT_EQ(lookup->Columns[0].Rows, (std::vector<std::string>{"a0", "a1"}));
    EXPECT_EQ(lookup->Columns[1].Rows, (std::vector<std::string>{"b0", "b1"}));
    EXPECT_FALSE(lookup->Columns[0].IsReadOnly);
    EXPECT_TRUE(lookup->Columns[1].IsReadOnly);
    EXPECT_EQ(lookup->Columns[1].ConnectionName, "Height");
    EXPECT_TRUE(lookup->UnknownFlag);

    const auto polar = object<BlockPolarStretchAction>(0x72);
    ASSERT_TRUE(polar);
    EXPECT_EQ(polar->UpdatedEndConnection.Id, 5);
    EXPECT_EQ(polar->Boundary, (std::vector<Vexmath::XY>{Vexmath::XY(0, 0), Vexmath::XY(5, 1)}));
    ASSERT_EQ(polar->RotateBindings.size(), 1u);
    ASSERT_EQ(polar->StretchBindings.size(), 1u);
    EXPECT_EQ(polar->StretchBindings[0].PointIndexes, std::vector<std::int32_t>{1});
    ASSERT_EQ(polar->StretchNodes.size(), 1u);
    EXPECT_EQ(polar->StretchNodes[0].NodeId, 8);
    EXPECT_EQ(polar->DistanceMultiplier, 1.5);
    EXPECT_EQ(polar->AngleOffset, 0.25);
    // The polar action has a DistanceMultiplier that hides the one in StretchActionBase. The value
    // read goes into the derived field and the base field stays 0.0, so code working through the
    // base sees no multiplier.
    EXPECT_EQ(polar->StretchActionBase::DistanceMultiplier, 0.0);
}

// A lookup action over `rows` x `columns` cells, all of them "c", with its columns.
records::Bytes lookupClaiming(std::uint64_t handle, std::int32_t rows, std::int32_t columns, int cellsWritten) {
    // The claimed counts and the cells written are separate arguments, so a record can promise
    // more than it carries.
    return records::record(LookupClass, handle, [=](Bits& main, Bits& handles) {
        actionPart(main, handles, 71, {});
        main.bl(rows);
        main.bl(columns);
        for (int i = 0; i < cellsWritten; ++i) main.tv("c");
        // At most four column descriptions are written, which keeps the record small when the
        // claim runs to thousands of columns.
        for (std::int32_t column = 0; column < columns && column < 4; ++column) {
            main.bl(1);
            main.bl(1);
            main.bl(1);
            main.bit(false);
            main.tv("");
            main.bit(true);
            main.tv("");
        }
        main.bit(true);
    });
}

TEST_F(DynamicBlockRecords, LookupCountsThatMakeNoCellsOrMoreThanTheRecordHoldsAreContained) {
    // Two billion rows without a column hold no cell: nothing is walked and the flag after them is
    // read in place.
    stream.add(0x73, lookupClaiming(0x73, 0x7FFFFFFF, 0, 0));
    // Four million cells claimed, four written: the record fails before reading them.
    stream.add(0x74, lookupClaiming(0x74, 2000, 2000, 4));
    read({0x73, 0x74});
    builder->BuildDocument();

    const auto empty = object<BlockLookupAction>(0x73);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->Columns.empty());
    // The flag is the last bit of the record, so reading it as true shows that the reader stood in
    // the right place after the empty table.
    EXPECT_TRUE(empty->UnknownFlag);
    EXPECT_FALSE(object<BlockLookupAction>(0x74));
    ASSERT_EQ(causes.size(), 1u);
    EXPECT_EQ(causes[0], "The record lists 4000000 lookup cells, more than it can hold");
}

// Skips the record and fills the template by hand, because here the counts and the cells agree and
// it is the action's column list that is too short.
TEST_F(DynamicBlockRecords, ALookupTableItsColumnsCannotHoldFailsItsBuildInsteadOfReadingPastIt) {
    // Nothing is read here; as in the other tests, builder is used after a call to read.
    read({});
    auto action = std::make_shared<BlockLookupAction>();
    action->Columns.resize(1);
    IO::Templates::CadBlockLookupActionTemplate cadTemplate(action);
    cadTemplate.NumberOfRows = 2;
    cadTemplate.NumberOfColumns = 2;  // one column read
    // Four cells fit the claimed 2 x 2 table, so the cell count gives no reason to refuse it. Cell
    // b belongs to column 1, which the action does not have.
    cadTemplate.RowValues = {"a", "b", "c", "d"};
    EXPECT_THROW(cadTemplate.Build(*builder), ArgumentOutOfRangeException);
    // Cell a would have fitted column 0. That it is not there shows the refusal comes before any
    // cell is stored, so the action is not left half filled.
    EXPECT_TRUE(action->Columns[0].Rows.empty());
}

// Unlike a repeated visibility state, which is dropped with a warning, a repeated entity among the
// stretch bindings costs the whole action.
TEST_F(DynamicBlockRecords, AStretchBindingTheRecordListsTwiceFailsTheAction) {
    stream.add(LineHandle, line(LineHandle));
    stream.add(0x75, records::record(StretchClass, 0x75, [](Bits& main, Bits& handles) {
        actionPart(main, handles, 75, {});
        connection(main, 1, "X");
        connection(main, 2, "Y");
        main.bl(0);
        // Two bindings follow, both for the same line and both with an empty list of point
        // indexes, so the repeated handle is the one thing unusual about the record.
        main.bl(2);
        for (int i = 0; i < 2; ++i) {
            handles.h(5, LineHandle);
            main.bl(0);
        }
        main.bl(0);
        main.bd(1.0);
        main.bd(0.0);
        main.rc(0);
    }));
    read({LineHandle, 0x75});
    // The document is not built in this test, so the failure belongs to the reading.
    EXPECT_FALSE(object<BlockStretchAction>(0x75));
    EXPECT_EQ(noticesOf(NotificationType::Error).size(), 1u);
}

TEST_F(DynamicBlockRecords, AValueSetCountBeyondTheRecordFailsTheParameterAlone) {
    stream.add(0x76, records::record(LinearParameterClass, 0x76, [](Bits& main, Bits& handles) {
        elementPart(main, handles, 76, "Distance");
        main.bit(true);
        main.bit(false);
        main.point(Vexmath::XYZ(0, 0, 0));
        main.point(Vexmath::XYZ(1, 0, 0));
        // Four empty displacement lists, then four grip ids and the base location, in the same
        // order as in the XY parameter above.
        for (int i = 0; i < 4; ++i) main.bs(0);
        for (int i = 0; i < 4; ++i) main.bl(0);
        main.bs(0);
        main.tv("Distance");
        main.tv("");
        main.bd(0.0);
        // The value set begins here: its type, three doubles, then the count of allowed values.
        main.bl(8);
        main.bd(0.0);
        main.bd(0.0);
        main.bd(0.0);
        main.bs(30000);  // allowed values claimed, none written
    }));
    // A good record is read after the bad one to show that the failure does not spread to the next
    // object.
    addLocation(0x77, 0, nullptr);
    read({0x76, 0x77});
    EXPECT_FALSE(object<BlockLinearParameter>(0x76));
    EXPECT_TRUE(object<BlockGripLocationComponent>(0x77));
    // The cause names the claimed count, so the refusal rests on comparing the count with what the
    // record can hold, not on running out of data halfway through the list.
    EXPECT_EQ(causes, std::vector<std::string>{"The record lists 30000 allowed values, more than it can hold"});
}

}  // namespace dynamicblockrecords
