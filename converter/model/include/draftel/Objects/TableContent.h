#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "draftel/Classes/DxfClass.h"
#include "draftel/Entities/TableComponents.h"
#include "draftel/Objects/NonGraphicalObject.h"
#include "draftel/Objects/TableStyle.h"

namespace Draftel::Objects {

// Data linked into a drawing: a name and a description.
class LinkedData : public NonGraphicalObject {
    DRAFTEL_DECLARE_CLASS()

public:
    std::optional<std::string> Description;

protected:
    LinkedData() = default;
    LinkedData(const LinkedData&) = default;
};

// Linked data laid out in rows and columns.
class LinkedTableData : public LinkedData {
    DRAFTEL_DECLARE_CLASS()

public:
    std::vector<Entities::TableParts::Row>& Rows() { return rows_; }
    const std::vector<Entities::TableParts::Row>& Rows() const { return rows_; }
    std::vector<Entities::TableParts::Column>& Columns() { return columns_; }
    const std::vector<Entities::TableParts::Column>& Columns() const { return columns_; }

protected:
    LinkedTableData() = default;
    LinkedTableData(const LinkedTableData&) = default;

private:
    std::vector<Entities::TableParts::Row> rows_;
    std::vector<Entities::TableParts::Column> columns_;
};

// Table data with merged cells and a cell style of its own.
class FormattedTableData : public LinkedTableData {
    DRAFTEL_DECLARE_CLASS()

public:
    std::vector<Entities::TableParts::CellRange>& MergedCellRanges() { return mergedCellRanges_; }
    const std::vector<Entities::TableParts::CellRange>& MergedCellRanges() const { return mergedCellRanges_; }
    TableStyle::CellStyle CellStyleOverride;

protected:
    FormattedTableData() = default;
    FormattedTableData(const FormattedTableData&) = default;

private:
    std::vector<Entities::TableParts::CellRange> mergedCellRanges_;
};

// The rows, columns, cells and merged ranges of one table, with the style that formats them.
class TableContent : public FormattedTableData, public Classes::IDxfClassDefined {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(TableContent)

public:
    TableContent() = default;
    TableContent(const TableContent&) = default;

    std::shared_ptr<TableStyle> Style;
    // The table-wide overrides of the older layout.
    std::shared_ptr<TableStyle> StyleOverride;

    std::shared_ptr<Classes::DxfClass> GetDxfClass() const override;
};

}  // namespace Draftel::Objects
