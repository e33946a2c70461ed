/*
 * Keeps dimension styles by the rules of Table and supplies their one default name.
 */
#pragma once

#include "draftel/Tables/DimensionStyle.h"
#include "draftel/Tables/Collections/Table.h"

namespace Draftel::Tables::Collections {

class DimensionStylesTable : public Table<DimensionStyle> {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(DimensionStylesTable)

public:
    DimensionStylesTable() = default;
    DimensionStylesTable(const DimensionStylesTable& other) = default;
    // Table refuses to rename this record, even from "Standard" to "STANDARD".
    std::vector<std::string> getDefaultEntries() const override { return {DimensionStyle::DefaultName}; }
};

}  // namespace Draftel::Tables::Collections
