/*
 * Keeps views by the rules of Table; with no default names, no rename is refused for touching a
 * default entry.
 */
#pragma once

#include "draftel/Tables/View.h"
#include "draftel/Tables/Collections/Table.h"

namespace Draftel::Tables::Collections {

class ViewsTable : public Table<View> {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(ViewsTable)

public:
    ViewsTable() = default;
    ViewsTable(const ViewsTable& other) = default;
    std::vector<std::string> getDefaultEntries() const override { return {}; }
};

}  // namespace Draftel::Tables::Collections
