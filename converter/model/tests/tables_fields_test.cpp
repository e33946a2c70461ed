/*
 * Checks the starting values of table styles, cells, table entities and fields, and how they
 * behave when cloned, looked up or added to a document. The defaults matter because styles and
 * table entities are created outside a drawing and carry a text or table style of their own. The
 * clone tests show two opposite rules: a table entity shares its content with its clone, while a
 * field list copies its fields. The last tests use a full CadDocument to show that objects get a
 * handle and a document on joining it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "draftel/CadDocument.h"
#include "draftel/CadObjectExtensions.h"
#include "draftel/Entities/TableEntity.h"
#include "draftel/Exceptions.h"
#include "draftel/Objects/Collections/TableStyleCollection.h"
#include "draftel/Objects/Field.h"
#include "draftel/Objects/TableStyle.h"

using namespace Draftel;
using namespace Draftel::Objects;

namespace tablesfields {

using CellStyle = TableStyle::CellStyle;
using CellEdgeFlags = Objects::CellEdgeFlags;

TEST(TableStyleDefaults, FourBuiltInStylesAndNoListedOnes) {
    const TableStyle style;
    EXPECT_EQ(style.HorizontalCellMargin, 0.06);
    EXPECT_EQ(style.VerticalCellMargin, 0.06);
    EXPECT_TRUE(style.CellStyles().empty());
    // The rows hold references into style, so they describe its actual members and are valid only
    // as long as it lives. The expected text is the style's number and name joined by a bar, as in
    // 3|_DATA.
    const struct {
        const CellStyle& style;
        const char* text;
        CellStyleClass styleClass;
    } builtIn[] = {{style.TableCellStyle, "4|Table", CellStyleClass::Label},
                   {style.TitleCellStyle, "1|_TITLE", CellStyleClass::Data},
                   {style.HeaderCellStyle, "2|_HEADER", CellStyleClass::Data},
                   {style.DataCellStyle, "3|_DATA", CellStyleClass::Label}};
    for (const auto& b : builtIn) {
        SCOPED_TRACE(b.text);
        EXPECT_EQ(b.style.ToString(), b.text);
        EXPECT_EQ(b.style.StyleClass, b.styleClass);
        EXPECT_TRUE(b.style.HasData);
    }
}

TEST(CellStyleDefaults, SixSingleBordersByBlockOnTheirOwnEdges) {
    CellStyle style;
    EXPECT_EQ(style.ToString(), "0|");
    EXPECT_EQ(style.HorizontalMargin, 0.06);
    EXPECT_EQ(style.VerticalMargin, 0.06);
    ASSERT_TRUE(style.TextStyle);
    EXPECT_EQ(style.TextStyle->Name(), "Standard");
    EXPECT_EQ(style.TextStyle->Document(), nullptr);
    // Each edge number is a single bit, from 1 to 32. The two inside edges are easily swapped: the
    // horizontal one is 32 and the vertical one 16, though the horizontal is listed first.
    const struct {
        const TableStyle::CellBorder& border;
        CellEdgeFlags edge;
        std::int32_t number;
    } borders[] = {{style.TopBorder, CellEdgeFlags::Top, 1},
                   {style.RightBorder, CellEdgeFlags::Right, 2},
                   {style.BottomBorder, CellEdgeFlags::Bottom, 4},
                   {style.LeftBorder, CellEdgeFlags::Left, 8},
                   {style.HorizontalInsideBorder, CellEdgeFlags::InsideHorizontal, 32},
                   {style.VerticalInsideBorder, CellEdgeFlags::InsideVertical, 16}};
    for (const auto& b : borders) {
        SCOPED_TRACE(b.number);
        EXPECT_EQ(b.border.EdgeFlags(), b.edge);
        EXPECT_EQ(b.border.Type, BorderType::Single);
        EXPECT_EQ(b.border.LineWeight, LineWeightType::ByBlock);
        EXPECT_EQ(b.border.Color.RawValue(), 0u);
        // The reader finds a border by the edge number it reads.
        EXPECT_EQ(style.BorderOfEdge(b.number), &b.border);
    }
    // 3 is 1 + 2, the bits of the top and right edges together. The lookup takes one edge at a
    // time, so a combination finds nothing, and neither does 0.
    EXPECT_EQ(style.BorderOfEdge(3), nullptr);
    EXPECT_EQ(style.BorderOfEdge(0), nullptr);
}

TEST(CellStyleDefaults, EachBuiltInStyleIsANewOneWithATextStyleOfItsOwn) {
    CellStyle first = TableStyle::DefaultDataCellStyle();
    const CellStyle second = TableStyle::DefaultDataCellStyle();
    // Changing one result must not show in the other, so each call has to build a new style; the
    // second keeps the built-in number 3.
    first.Id = 9;
    EXPECT_EQ(second.Id, 3);
    EXPECT_NE(first.TextStyle, nullptr);
}

TEST(TableCells, ContentIsTheOnlyContent) {
    Entities::TableEntity::Cell cell;
    // Content gives null both for no content and for several, so null alone does not mean an empty
    // cell; HasMultipleContent tells the two apart.
    EXPECT_EQ(cell.Content(), nullptr);
    EXPECT_FALSE(cell.HasMultipleContent());
    cell.Contents.emplace_back();
    // The pointer leads into the Contents vector, so adding another content may invalidate it; it
    // is fetched anew after each change.
    EXPECT_EQ(cell.Content(), &cell.Contents[0]);
    cell.Contents.emplace_back();
    EXPECT_EQ(cell.Content(), nullptr);
    EXPECT_TRUE(cell.HasMultipleContent());
}

TEST(TableEntityDefaults, AStandardStyleOutsideAnyDrawingAndUnitRowsAndColumns) {
    Entities::TableEntity table;
    ASSERT_TRUE(table.Style());
    EXPECT_EQ(table.Style()->Name(), "Standard");
    EXPECT_EQ(table.Style()->Document(), nullptr);
    EXPECT_TRUE(table.Rows().empty());
    // New rows and columns measure 1, not 0, until a size is set.
    EXPECT_EQ(Entities::TableEntity::Row().Height, 1.0);
    EXPECT_EQ(Entities::TableEntity::Column().Width, 1.0);
    EXPECT_EQ(Entities::TableEntity::Column().Name, "");
    EXPECT_EQ(table.GetDxfClass()->DxfName, "ACAD_TABLE");
    EXPECT_TRUE(table.GetDxfClass()->IsAnEntity);
}

TEST(TableEntityClone, SharesTheContentWithTheOriginal) {
    Entities::TableEntity table;
    auto style = std::make_shared<TableStyle>("Parts");
    table.SetStyle(style);
    // The style is kept in the table's content, so SetStyle changes what the clone below shares.
    EXPECT_EQ(table.Content().Style, style);
    const auto clone = CloneTyped(table);
    clone->Rows().emplace_back();
    // The row was added through the clone, yet the original shows it too, because both use the
    // same content object. An edit to either table therefore changes both.
    EXPECT_EQ(table.Rows().size(), 1u);
    EXPECT_EQ(&clone->Content(), &table.Content());
    EXPECT_EQ(&clone->BreakData(), &table.BreakData());
}

TEST(FieldValues, FindAKeyInAnyLetterCaseAndRefuseASecondOne) {
    Field field;
    CadValue value;
    // The kind of value and the value are set separately; Long goes with a 32-bit integer here.
    value.ValueType = CadValueType::Long;
    value.SetValue(std::int32_t{5});
    field.Values.Add("ACFD_FIELDTEXT_CHECKSUM", value);
    ASSERT_TRUE(field.Values.Find("acfd_fieldtext_checksum"));
    // The expected value is built as the same 32-bit type, so the comparison covers the stored
    // type as well as the number 5.
    EXPECT_EQ(field.Values.Find("Acfd_FieldText_Checksum")->GetValue(), CadValue::Value(std::int32_t{5}));
    EXPECT_EQ(field.Values.Find("other"), nullptr);
    // Only the letter case differs from the stored key, so this counts as a duplicate. The refused
    // call leaves the count at 1.
    EXPECT_THROW(field.Values.Add("acfd_fieldtext_CHECKSUM", value), ArgumentException);
    EXPECT_EQ(field.Values.Count(), 1);
}

TEST(FieldChildren, JoinAndLeaveTheDrawingWithTheirField) {
    CadDocument document;
    auto field = std::make_shared<Field>();
    document.RootDictionary()->Add("FIELD_PARENT", field);
    // Joining the root dictionary gives the field a handle. This has to come first, because the
    // child added next joins the drawing through a parent that is already in it.
    ASSERT_NE(field->Handle(), 0u);
    auto child = std::make_shared<Field>();
    field->Children().Add(child);
    EXPECT_NE(child->Handle(), 0u);
    EXPECT_EQ(child->Document(), &document);
    document.RootDictionary()->Remove("FIELD_PARENT");
    // The child was never removed itself; it leaves the drawing because its parent did.
    EXPECT_EQ(child->Document(), nullptr);
}

TEST(FieldListClone, CopiesEachField) {
    FieldList list;
    auto field = std::make_shared<Field>();
    field->EvaluatorId = "AcVar";
    list.Fields.push_back(field);
    const auto clone = CloneTyped(list);
    ASSERT_EQ(clone->Fields.size(), 1u);
    // A different object with the same evaluator: the clone does not share its fields with the
    // original list.
    EXPECT_NE(clone->Fields[0], field);
    EXPECT_EQ(clone->Fields[0]->EvaluatorId, "AcVar");
}

TEST(DocumentCollections, TableStylesViewTheirRootDictionary) {
    CadDocument document;
    ASSERT_TRUE(document.TableStyles());
    EXPECT_EQ(document.TableStyles()->Dictionary()->Name(), "ACAD_TABLESTYLE");
    auto style = std::make_shared<TableStyle>("Parts");
    // Adding through the collection brings the style into the document, which is why it has a
    // handle afterwards.
    document.TableStyles()->Add(style);
    EXPECT_EQ(document.TableStyles()->FindEntry("Parts"), style);
    EXPECT_NE(style->Handle(), 0u);
}

}  // namespace tablesfields
