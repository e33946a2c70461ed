#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ObjectReaderFixture.h"
#include "ObjectRecordBuilder.h"
#include "draftel/Entities/TableEntity.h"
#include "draftel/Objects/Field.h"
#include "draftel/Objects/TableStyle.h"
#include "draftel/dwg/templates/CadTableTemplates.h"

// Table styles, tables of the cell-data layout, fields and field lists on hand-made R2000 records:
// what each keeps, which cell-style border each value lands in, and that a table whose counts the
// record cannot hold fails alone before anything is allocated for its grid.
namespace tablefieldrecords {

using namespace Draftel;
using namespace Draftel::IO::DWG;
using objectreading::Notice;
using objectreading::ObjectReader;
using records::Bits;

constexpr std::int16_t TableStyleClass = 500;
constexpr std::int16_t TableClass = 501;
constexpr std::int16_t FieldClass = 502;
constexpr std::int16_t FieldListClass = 503;

// Tables and their styles come from programs that write colours in the later form even into an
// R2000 file: an index, the colour value (here an index colour) and flags without names.
void tableColor(Bits& main, std::int16_t index) {
    main.bs(0);
    main.bl(static_cast<std::int32_t>(0xC3000000u | static_cast<std::uint32_t>(index)));
    main.rc(0);
}

// One older-layout border: line weight, the visibility bit and a colour.
void rowBorder(Bits& main, std::int16_t weight, bool visible, std::int16_t color) {
    main.bs(weight);
    main.bit(visible);
    tableColor(main, color);
}

void rowStyle(Bits& main, Bits& handles, double textHeight, std::int16_t alignment) {
    handles.h(5, 0x11);  // text style
    main.bd(textHeight);
    main.bs(alignment);
    tableColor(main, 1);  // text colour
    tableColor(main, 2);  // background colour
    main.bit(true);      // fill on
    // Top, inside horizontal, bottom, left, inside vertical, right: weights 10 to 15, the left one
    // hidden.
    for (std::int16_t i = 0; i < 6; ++i) rowBorder(main, static_cast<std::int16_t>(10 + i), i != 3, static_cast<std::int16_t>(20 + i));
}

class TableFieldRecords : public ObjectReader {
protected:
    TableFieldRecords() : ObjectReader(ACadVersion::AC1015) {
        addClass(TableStyleClass, "TABLESTYLE", false);
        addClass(TableClass, "ACAD_TABLE", true);
        addClass(FieldClass, "FIELD", false);
        addClass(FieldListClass, "FIELDLIST", false);
    }

    // The insert part of a table: at the origin, unit scale, no attributes, block 0x50.
    static void tableInsert(Bits& main, Bits& handles) {
        records::entityCommon(main, handles, 0x10);
        main.point(Vexmath::XYZ(0, 0, 0));
        main.bits(3, 2);  // unit scale
        main.bd(0.0);
        main.point(Vexmath::XYZ(0, 0, 1));
        main.bit(false);
        handles.h(5, 0x50);
    }

    // An older-layout table of `columns` x `rows` text cells whose texts are "r.c". With claimed
    // counts the record says it holds that many columns and rows but holds the widths and heights
    // only, and no cell.
    void addTable(std::uint64_t handle, std::int32_t columns, std::int32_t rows, bool withCells = true) {
        stream.add(handle, records::record(TableClass, handle, [=](Bits& main, Bits& handles) {
            tableInsert(main, handles);
            main.bs(0);  // value flag
            main.point(Vexmath::XYZ(1, 0, 0));
            main.bl(columns);
            main.bl(rows);
            for (std::int32_t c = 0; c < columns; ++c) main.bd(2.5);
            for (std::int32_t r = 0; r < rows; ++r) main.bd(0.5);
            handles.h(5, 0x40);  // style
            if (!withCells) return;
            for (std::int32_t r = 0; r < rows; ++r) {
                for (std::int32_t c = 0; c < columns; ++c) {
                    main.bs(1);  // text cell
                    main.rc(0);
                    main.bit(false);
                    main.bit(false);
                    main.bl(1);
                    main.bl(1);
                    main.bd(0.0);
                    handles.h(5, 0);  // no value object: the text follows
                    main.tv(std::to_string(r) + "." + std::to_string(c));
                    main.bit(false);  // no overrides
                }
            }
            main.bit(true);  // table overrides: title suppressed, then a margin
            main.bl(0x1 | 0x2 | 0x8);
            main.bit(true);
            main.bd(0.25);
            main.bit(false);
            main.bit(false);
            main.bit(false);
        }));
    }

    std::vector<Notice> errors() const {
        std::vector<Notice> found;
        for (const auto& n : notices) {
            if (n.type == NotificationType::Error) found.push_back(n);
        }
        return found;
    }
};

TEST_F(TableFieldRecords, AnOlderTableStyleFillsItsRowStylesInDataTitleHeaderOrder) {
    stream.add(0x40, records::record(TableStyleClass, 0x40, [](Bits& main, Bits& handles) {
        records::objectCommon(main, handles, 0x0C);
        main.tv("Parts list");
        main.bs(1);  // upwards
        main.bs(3);
        main.bd(0.1);
        main.bd(0.2);
        main.bit(true);
        main.bit(false);
        rowStyle(main, handles, 1.0, 5);  // data
        rowStyle(main, handles, 2.0, 2);  // title
        rowStyle(main, handles, 3.0, 8);  // header
    }));
    read({0x40});
    EXPECT_EQ(errors(), std::vector<Notice>{}) << ::testing::PrintToString(causes);
    const auto style = object<Objects::TableStyle>(0x40);
    ASSERT_TRUE(style);
    EXPECT_EQ(style->Description, "Parts list");
    EXPECT_EQ(style->FlowDirection, Objects::TableFlowDirectionType::Up);
    EXPECT_EQ(style->Flags, 3);
    EXPECT_EQ(style->HorizontalCellMargin, 0.1);
    EXPECT_EQ(style->VerticalCellMargin, 0.2);
    EXPECT_TRUE(style->SuppressTitle);
    EXPECT_FALSE(style->SuppressHeaderRow);
    EXPECT_EQ(style->DataCellStyle.TextHeight, 1.0);
    EXPECT_EQ(style->TitleCellStyle.TextHeight, 2.0);
    EXPECT_EQ(style->HeaderCellStyle.TextHeight, 3.0);
    EXPECT_EQ(style->HeaderCellStyle.CellAlignment, Objects::CellAlignmentType::BottomCenter);
    const Objects::TableStyle::CellStyle& data = style->DataCellStyle;
    EXPECT_EQ(data.Name, "_DATA");  // the row styles keep their built-in names
    EXPECT_TRUE(data.IsFillColorOn);
    EXPECT_EQ(data.TextColor, Color(1));
    EXPECT_EQ(data.BackgroundColor, Color(2));
    const struct {
        const Objects::TableStyle::CellBorder& border;
        int weight;
        bool invisible;
    } borders[] = {{data.TopBorder, 10, false},    {data.HorizontalInsideBorder, 11, false},
                   {data.BottomBorder, 12, false}, {data.LeftBorder, 13, true},
                   {data.VerticalInsideBorder, 14, false}, {data.RightBorder, 15, false}};
    for (const auto& b : borders) {
        SCOPED_TRACE(b.weight);
        EXPECT_EQ(static_cast<int>(b.border.LineWeight), b.weight);
        EXPECT_EQ(b.border.IsInvisible, b.invisible);
        EXPECT_EQ(b.border.Color, Color(static_cast<std::int16_t>(b.weight + 10)));
    }
    EXPECT_TRUE(style->CellStyles().empty());
}

TEST_F(TableFieldRecords, AnOlderTableFillsItsGridRowByRowWithTheCellTexts) {
    addTable(0x30, 2, 3);
    read({0x30});
    EXPECT_EQ(errors(), std::vector<Notice>{});
    const auto table = object<Entities::TableEntity>(0x30);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->Columns().size(), 2u);
    ASSERT_EQ(table->Rows().size(), 3u);
    EXPECT_EQ(table->Columns()[1].Width, 2.5);
    EXPECT_EQ(table->Rows()[2].Height, 0.5);
    for (std::size_t r = 0; r < 3; ++r) {
        ASSERT_EQ(table->Rows()[r].Cells.size(), 2u);
        for (std::size_t c = 0; c < 2; ++c) {
            const auto* content = table->Rows()[r].Cells[c].Content();
            ASSERT_NE(content, nullptr);
            EXPECT_EQ(content->CadValue.ValueType, CadValueType::String);
            EXPECT_EQ(content->CadValue.GetValue(), CadValue::Value(std::to_string(r) + "." + std::to_string(c)));
        }
    }
    ASSERT_TRUE(table->Content().StyleOverride);
    EXPECT_TRUE(table->Content().StyleOverride->SuppressTitle);
}

TEST_F(TableFieldRecords, AGridTheRecordCannotHoldFailsTheTableAloneBeforeAnyAllocation) {
    // 300 column widths and 300 row heights fit the record, their 90000 cells do not: refused from
    // the counts before the rows are given any cell.
    addTable(0x30, 300, 300, false);
    addTable(0x31, 1, 1);
    read({0x30, 0x31});
    EXPECT_FALSE(object<Entities::TableEntity>(0x30));
    ASSERT_TRUE(object<Entities::TableEntity>(0x31));
    ASSERT_EQ(errors().size(), 1u);
    ASSERT_EQ(causes.size(), 1u);
    EXPECT_EQ(causes[0], "The record lists 300 rows of 300 cells, more than it can hold");
}

TEST_F(TableFieldRecords, AFieldKeepsItsTextsFlagsAndValuesAndItsListNamesIt) {
    stream.add(0x60, records::record(FieldClass, 0x60, [](Bits& main, Bits& handles) {
        records::objectCommon(main, handles, 0x61);
        main.tv("AcVar");
        main.tv("%<\\AcVar Date \\f \"M/d/yyyy\">%");
        main.bl(0);             // no children
        main.bl(1);             // one object
        handles.h(5, 0x62);
        main.tv("older text");  // read and not kept before R2007
        main.bl(1);             // on open
        main.bl(0);
        main.bl(2);
        main.bl(2);
        main.bl(0);
        main.tv("");
        main.bl(4);  // the value: a text of 5 bytes
        main.bl(5);
        for (const char c : std::string("12/24")) main.rc(static_cast<std::uint8_t>(c));
        main.tv("12/24");
        main.bl(5);
        main.bl(2);  // two cached values
        main.tv("ACFD_FIELDTEXT_CHECKSUM");
        main.bl(1);
        main.bl(77);
        main.tv("Other");
        main.bl(2);
        main.bd(1.5);
    }));
    stream.add(0x61, records::record(FieldListClass, 0x61, [](Bits& main, Bits& handles) {
        records::objectCommon(main, handles, 0x0C);
        main.bl(2);
        main.bit(false);
        handles.h(5, 0x60);
        handles.h(5, 0x63);  // not in the drawing
    }));
    read({0x60, 0x61});
    EXPECT_EQ(errors(), std::vector<Notice>{});
    const auto field = object<Objects::Field>(0x60);
    ASSERT_TRUE(field);
    EXPECT_EQ(field->EvaluatorId, "AcVar");
    EXPECT_EQ(field->FieldCode, "%<\\AcVar Date \\f \"M/d/yyyy\">%");
    EXPECT_EQ(field->EvaluationOptionFlags, Objects::EvaluationOptionFlags::OnOpen);
    EXPECT_EQ(field->FieldStateFlags, Objects::FieldStateFlags::Compiled);
    EXPECT_EQ(field->FormatString, "12/24");
    EXPECT_EQ(field->Value.GetValue(), CadValue::Value(std::string("12/24")));
    ASSERT_EQ(field->Values.Count(), 2);
    ASSERT_TRUE(field->Values.Find("acfd_fieldtext_checksum"));  // keys ignore letter case
    EXPECT_EQ(field->Values.Find("ACFD_FIELDTEXT_CHECKSUM")->GetValue(), CadValue::Value(std::int32_t{77}));
    EXPECT_EQ(field->Values.Find("other")->GetValue(), CadValue::Value(1.5));

    builder->BuildDocument();
    const auto list = object<Objects::FieldList>(0x61);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->Fields.size(), 1u);
    EXPECT_EQ(list->Fields[0], field);
    const auto warned = [&](const std::string& text) {
        for (const auto& n : notices) {
            if (n.type == NotificationType::Warning && n.message == text) return true;
        }
        return false;
    };
    EXPECT_TRUE(warned("[AcDbField] CadObject with handle 98 not found."));
    EXPECT_TRUE(warned("Field 99 not found for FieldList 97"));
}

TEST_F(TableFieldRecords, TwoCachedValuesUnderOneKeyFailTheField) {
    stream.add(0x60, records::record(FieldClass, 0x60, [](Bits& main, Bits& handles) {
        records::objectCommon(main, handles, 0x0C);
        main.tv("AcVar");
        main.tv("code");
        main.bl(0);
        main.bl(0);
        main.tv("");
        for (int i = 0; i < 5; ++i) main.bl(0);
        main.tv("");
        main.bl(1);
        main.bl(3);
        main.tv("");
        main.bl(0);
        main.bl(2);
        main.tv("Key");
        main.bl(1);
        main.bl(1);
        main.tv("KEY");
        main.bl(1);
        main.bl(2);
    }));
    read({0x60});
    EXPECT_FALSE(object<Objects::Field>(0x60));
    EXPECT_EQ(errors().size(), 1u);
}

}  // namespace tablefieldrecords
