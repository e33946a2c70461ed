/*
 * Keeps layers by the rules of Table and names the one a new drawing needs.
 */
#pragma once

#include "draftel/Tables/Layer.h"
#include "draftel/Tables/Collections/Table.h"

namespace Draftel::Tables::Collections {

class LayersTable : public Table<Layer> {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(LayersTable)

public:
    LayersTable() = default;
    // The base copies no records, so the copy starts empty.
    LayersTable(const LayersTable& other) = default;
    std::vector<std::string> getDefaultEntries() const override { return {Layer::DefaultName}; }
};

}  // namespace Draftel::Tables::Collections
