/*
 * Keeps application names by the rules of Table, adding only the default name that
 * CreateDefaultEntries creates when it is missing.
 */
#pragma once

#include "draftel/Tables/AppId.h"
#include "draftel/Tables/Collections/Table.h"

namespace Draftel::Tables::Collections {

class AppIdsTable : public Table<AppId> {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(AppIdsTable)

public:
    AppIdsTable() = default;
    AppIdsTable(const AppIdsTable& other) = default;
    std::vector<std::string> getDefaultEntries() const override { return {AppId::DefaultName}; }
};

}  // namespace Draftel::Tables::Collections
