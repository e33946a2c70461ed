/*
 * Checks the records of table styles, fields and field lists, and the form in which a table entity
 * is written. The tests build objects, in most cases inside the Probe's document so that handles
 * can be compared, then match the written groups against lists made by hand or by borderGroups.
 * The field tests also look at Probe's Holder, which shows whether writing an object queued
 * others. borderGroups and setBorders are a pair: one gives the expected groups for the values the
 * other stores.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DxfRecordProbe.h"
#include "draftel/Entities/TableEntity.h"
#include "draftel/Objects/Field.h"
#include "draftel/Objects/TableStyle.h"
#include "draftel/Tables/BlockRecord.h"
#include "draftel/Tables/Collections/BlockRecordsTable.h"

using namespace Draftel;
using namespace Draftel::Objects;
using DxfRecordProbe::Groups;
using DxfRecordProbe::Probe;
using DxfRecordProbe::record;

namespace tablefieldrecordsdxf {

// The 18 groups of six borders, interleaved per border: weight, visibility, colour.
Groups borderGroups(int weightOf, bool leftHidden) {
    // The code is a base plus the border's index, so the three groups of a border lie ten and more
    // codes apart but are written side by side. With weightOf 10 and leftHidden, border 3 gives
    // 277 "13", 287 "0" and 67 "4". Visibility is the reverse of IsInvisible: 1 means shown.
    Groups groups;
    for (int i = 0; i < 6; ++i) {
        groups.push_back({274 + i, std::to_string(weightOf + i)});
        groups.push_back({284 + i, leftHidden && i == 3 ? "0" : "1"});
        groups.push_back({64 + i, std::to_string(i + 1)});
    }
    return groups;
}

void setBorders(TableStyle::CellStyle& style, int weightOf, bool leftHidden) {
    // The array order must match the code order in borderGroups: top is 0, left is 3, right is 5.
    // Swapping two entries would put their values under each other's codes.
    TableStyle::CellBorder* borders[] = {&style.TopBorder,  &style.HorizontalInsideBorder, &style.BottomBorder,
                                         &style.LeftBorder, &style.VerticalInsideBorder,   &style.RightBorder};
    for (int i = 0; i < 6; ++i) {
        // The weights are running numbers cast to the enum, and the colours run from 1 to 6, so a
        // border written in the wrong place shows up as a wrong value.
        borders[i]->LineWeight = static_cast<LineWeightType>(weightOf + i);
        borders[i]->Color = Color(static_cast<std::int16_t>(i + 1));
        borders[i]->IsInvisible = leftHidden && i == 3;
    }
}

TEST(DxfTableStyleRecord, WritesItsDataTitleAndHeaderStylesWithTheirBorders) {
    TableStyle style("Parts");
    style.Description = "Parts list";
    style.FlowDirection = TableFlowDirectionType::Up;
    style.Flags = 2;
    style.SuppressHeaderRow = true;
    style.DataCellStyle.TextHeight = 0.18;
    style.DataCellStyle.CellAlignment = CellAlignmentType::MiddleCenter;
    style.DataCellStyle.ContentColor = Color(255, 0, 0);  // true colour: its nearest index
    style.DataCellStyle.BackgroundColor = Color(std::int16_t{8});
    style.DataCellStyle.IsFillColorOn = true;
    style.DataCellStyle.Type = CellStyleType::Row;
    style.DataCellStyle.ValueDataType = 4;
    // The starting weights 10, 20 and 30 keep the three cell styles' ranges apart, so data, title
    // and header borders cannot be mistaken for one another.
    setBorders(style.DataCellStyle, 10, true);
    setBorders(style.TitleCellStyle, 20, false);
    setBorders(style.HeaderCellStyle, 30, false);
    style.TitleCellStyle.TextStyle.reset();  // no text style: "Standard"
    style.HeaderCellStyle.TextStyle = std::make_shared<Tables::TextStyle>("Narrow");

    Probe probe(ACadVersion::AC1018);
    // Flow direction Up becomes 70 "1", the flags go under 71, and the suppressed header row is
    // the 1 under 281. The two 0.06 values are not set above; they are what a new style holds.
    Groups expected{{100, "AcDbTableStyle"}, {3, "Parts list"}, {70, "1"},   {71, "2"},
                    {40, "0.06"},            {41, "0.06"},      {280, "0"},  {281, "1"}};
    // Adds one cell style to expected: eight groups of its own, then its 18 border groups. Three
    // calls after the eight leading groups make 8 + 3 * 26 = 86, and the calls must follow the
    // written order of data, title, header.
    const auto cell = [&](const char* textStyle, const char* height, const char* alignment, const char* content,
                          const char* background, const char* fill, const char* type, const char* dataType,
                          int weights, bool leftHidden) {
        expected.insert(expected.end(), {{7, textStyle}, {140, height}, {170, alignment}, {62, content},
                                         {63, background}, {283, fill}, {90, type}, {91, dataType}});
        const Groups borders = borderGroups(weights, leftHidden);
        expected.insert(expected.end(), borders.begin(), borders.end());
    };
    cell("Standard", "0.18", "5", "1", "8", "1", "2", "4", 10, true);
    cell("Standard", "0", "0", "0", "0", "0", "0", "0", 20, false);
    cell("Narrow", "0", "0", "0", "0", "0", "0", "0", 30, false);
    const Groups written = record(probe, style);
    // Stops on a size mismatch, as the loop below indexes both lists with the same i. Comparing
    // group by group then names the position that differs instead of printing two lists of 86.
    ASSERT_EQ(written.size(), expected.size());
    for (std::size_t i = 0; i < written.size(); ++i) EXPECT_EQ(written[i], expected[i]) << i;
}

TEST(DxfFieldRecords, AFieldWritesItsCodeChildrenObjectsValuesAndFormat) {
    Probe probe(ACadVersion::AC1018);
    auto field = std::make_shared<Field>();
    probe.Document.RootDictionary()->Add("PARENT", field);
    auto child = std::make_shared<Field>();
    field->Children().Add(child);
    field->EvaluatorId = "AcVar";
    field->FieldCode = std::string(300, 'x');  // 250 under the continuation code, the rest under 2
    // The child is listed a second time, now as a referenced object, so its handle is expected
    // twice: under 360 as a child and under 331 as an object.
    field->CadObjects.push_back(child);
    field->EvaluationOptionFlags = EvaluationOptionFlags::OnOpen;
    field->FieldStateFlags = FieldStateFlags::Compiled;
    field->EvaluationStatusFlags = EvaluationStatusFlags::Success;
    CadValue checksum;
    checksum.ValueType = CadValueType::Long;
    checksum.SetValue(std::int32_t{77});
    field->Values.Add("ACFD_FIELDTEXT_CHECKSUM", checksum);
    field->Value.ValueType = CadValueType::String;
    field->Value.SetValue(std::string("12/24"));
    field->FormatString = "12/24";

    // Read after the child has joined the field, so the expected text uses the handle the child
    // has when the record is written.
    const std::string childHandle = DxfRecordProbe::hex(child->Handle());
    const Groups expected{{100, "AcDbField"}, {1, "AcVar"},
                          {3, std::string(250, 'x')}, {2, std::string(50, 'x')},
                          {90, "1"},         {360, childHandle},
                          {97, "1"},         {331, childHandle},
                          {91, "1"},         {92, "0"},
                          {94, "2"},         {95, "2"},
                          {96, "0"},         {93, "1"},
                          {6, "ACFD_FIELDTEXT_CHECKSUM"},
                          {93, "0"},         {90, "1"},
                          {91, "77"},        {94, "0"},
                          {7, "ACFD_FIELD_VALUE"},
                          {93, "0"},         {90, "4"},
                          {1, "12/24"},      {94, "0"},
                          {301, "12/24"},    {98, "5"}};
    const Groups written = record(probe, *field);
    // The value groups after 90 follow the shared typed-value writer; the field's own frame is
    // what is compared here, up to the constant key.
    const Groups head(written.begin(), written.begin() + 16);
    // The first 16 groups run from the 100 marker to the 93 "0" after the checksum key. The typed
    // value groups behind them are left out of this comparison.
    EXPECT_EQ(head, Groups(expected.begin(), expected.begin() + 16));
    EXPECT_EQ(DxfRecordProbe::CountOf(written, 7, "ACFD_FIELD_VALUE"), 1);
    // The tail is checked from the end, which works however many groups the values take. The 5
    // under 98 is the length of the format text 12/24.
    EXPECT_EQ(written[written.size() - 2], (std::pair<int, std::string>{301, "12/24"}));
    EXPECT_EQ(written.back(), (std::pair<int, std::string>{98, "5"}));
    // The child is not queued by its parent.
    EXPECT_TRUE(probe.Holder.Objects.empty());
}

TEST(DxfFieldRecords, AFieldListNamesAndQueuesEachOfItsFields) {
    Probe probe(ACadVersion::AC1018);
    auto first = std::make_shared<Field>();
    auto second = std::make_shared<Field>();
    probe.Document.RootDictionary()->Add("F1", first);
    probe.Document.RootDictionary()->Add("F2", second);
    FieldList list;
    // The null in the middle counts but has no handle to write: 90 says 3 while two 330 groups
    // follow. It is not queued either.
    list.Fields = {first, nullptr, second};
    const Groups expected{{100, "AcDbIdSet"},
                          {90, "3"},
                          {330, DxfRecordProbe::hex(first->Handle())},
                          {330, DxfRecordProbe::hex(second->Handle())},
                          {100, "AcDbFieldList"}};
    EXPECT_EQ(record(probe, list), expected);
    // Unlike a field with its children, the list hands its fields to the holder, in list order.
    // The size is asserted first because both entries are indexed next.
    ASSERT_EQ(probe.Holder.Objects.size(), 2u);
    EXPECT_EQ(probe.Holder.Objects[0], first);
    EXPECT_EQ(probe.Holder.Objects[1], second);
}

// No version of the format has a table record here: a table goes as a plain insert of its block.
TEST(DxfTableAsInsert, ATableIsWrittenAsTheInsertOfItsAnonymousBlock) {
    for (const ACadVersion version : {ACadVersion::AC1015, ACadVersion::AC1024, ACadVersion::AC1032}) {
        // Adds the version number to a failure message, as the same checks run once for each of
        // the three versions.
        SCOPED_TRACE(static_cast<int>(version));
        Probe probe(version);
        auto block = std::make_shared<Tables::BlockRecord>("*T1");
        probe.Document.BlockRecords()->Add(block);
        auto table = std::make_shared<Entities::TableEntity>(block);
        table->InsertPoint = Vexmath::XYZ(5, 6, 0);
        probe.Document.ModelSpace()->Entities().Add(table);
        const Groups groups = probe.WriteEntity(*table);
        ASSERT_FALSE(groups.empty());
        EXPECT_EQ(groups.front(), (std::pair<int, std::string>{0, "INSERT"}));
        EXPECT_EQ(DxfRecordProbe::CountOf(groups, 100, "AcDbBlockReference"), 1);
        EXPECT_EQ(DxfRecordProbe::CountOf(groups, 100, "AcDbTable"), 0);
        // The block's name and the table's own handle must each appear once, so the insert points
        // at the block while keeping the identity of the table.
        EXPECT_EQ(DxfRecordProbe::CountOf(groups, 2, "*T1"), 1);
        EXPECT_EQ(DxfRecordProbe::CountOf(groups, 5, DxfRecordProbe::hex(table->Handle())), 1);
    }
}

}  // namespace tablefieldrecordsdxf
