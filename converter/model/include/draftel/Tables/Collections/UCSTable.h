/*
 * Keeps UCS records by the rules of Table, without defaults: CreateDefaultEntries adds nothing and
 * the table may stay empty.
 */
#pragma once

#include "draftel/Tables/UCS.h"
#include "draftel/Tables/Collections/Table.h"

namespace Draftel::Tables::Collections {

class UCSTable : public Table<UCS> {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(UCSTable)

public:
    UCSTable() = default;
    UCSTable(const UCSTable& other) = default;
    std::vector<std::string> getDefaultEntries() const override { return {}; }
};

}  // namespace Draftel::Tables::Collections
