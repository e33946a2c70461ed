/*
 * Puts a table on top of a block reference: the inherited block supplies the drawing, while rows,
 * columns and style live in a separate content object that the entity forwards to. Content, break
 * data and break row ranges are each held by shared pointer, so an edit made through one entity
 * shows in its copies that share them. The accessors dereference these pointers unchecked, so
 * every constructor has to leave all of them set.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "draftel/Classes/DxfClass.h"
#include "draftel/Entities/Insert.h"
#include "draftel/Entities/TableComponents.h"
#include "draftel/Objects/TableContent.h"

namespace Draftel::Entities {

// A table: a block reference whose anonymous block draws the table, carrying the table's content.
class TableEntity : public Insert, public Classes::IDxfClassDefined {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(TableEntity)

public:
    using Row = TableParts::Row;
    using Column = TableParts::Column;
    using Cell = TableParts::Cell;
    using CellContent = TableParts::CellContent;
    using CellContentGeometry = TableParts::CellContentGeometry;
    using CellRange = TableParts::CellRange;
    using CustomDataEntry = TableParts::CustomDataEntry;
    using TableBreakData = TableParts::TableBreakData;
    using BreakRowRange = TableParts::BreakRowRange;
    using TableAttribute = TableParts::TableAttribute;

    TableEntity();
    explicit TableEntity(const std::shared_ptr<Tables::BlockRecord>& block);
    // A copy shares the content and the break data with the original.
    TableEntity(const TableEntity&) = default;

    std::int16_t Version = 0;
    Vexmath::XYZ HorizontalDirection = Vexmath::XYZ::Zero;
    std::int32_t ValueFlag = 0;
    bool OverrideFlag = false;
    bool OverrideBorderColor = false;
    bool OverrideBorderLineWeight = false;
    bool OverrideBorderVisibility = false;
    bool HasBreadData = false;

    Objects::TableContent& Content() { return *content_; }
    const Objects::TableContent& Content() const { return *content_; }
    const std::shared_ptr<Objects::TableStyle>& Style() const { return content_->Style; }
    // Writes into the shared content, so the style changes for every entity holding that content.
    // Null is not refused here.
    void SetStyle(std::shared_ptr<Objects::TableStyle> style) { content_->Style = std::move(style); }
    std::vector<Row>& Rows() { return content_->Rows(); }
    const std::vector<Row>& Rows() const { return content_->Rows(); }
    std::vector<Column>& Columns() { return content_->Columns(); }
    const std::vector<Column>& Columns() const { return content_->Columns(); }
    const std::shared_ptr<Tables::BlockRecord>& TableBlock() const { return Block(); }

    // Available whatever the value of HasBreadData; the accessor does not consult the flag.
    TableBreakData& BreakData() { return *breakData_; }
    const TableBreakData& BreakData() const { return *breakData_; }
    std::vector<BreakRowRange>& BreakRowRanges() { return *breakRowRanges_; }
    const std::vector<BreakRowRange>& BreakRowRanges() const { return *breakRowRanges_; }

    std::shared_ptr<Classes::DxfClass> GetDxfClass() const override;

private:
    std::shared_ptr<Objects::TableContent> content_;
    std::shared_ptr<TableBreakData> breakData_;
    // The vector sits behind a pointer so that the defaulted copy constructor shares the list; a
    // plain vector member would be duplicated.
    std::shared_ptr<std::vector<BreakRowRange>> breakRowRanges_;
};

}  // namespace Draftel::Entities
