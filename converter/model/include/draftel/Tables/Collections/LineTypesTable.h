/*
 * Keeps line types by the rules of Table, with three default records.
 */
#pragma once

#include "draftel/Tables/LineType.h"
#include "draftel/Tables/Collections/Table.h"

namespace Draftel::Tables::Collections {

class LineTypesTable : public Table<LineType> {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(LineTypesTable)

public:
    LineTypesTable() = default;
    LineTypesTable(const LineTypesTable& other) = default;
    // CreateDefaultEntries adds the missing ones in this order, which Entries() then shows.
    std::vector<std::string> getDefaultEntries() const override { return {LineType::ByLayerName, LineType::ByBlockName, LineType::ContinuousName}; }
};

}  // namespace Draftel::Tables::Collections
