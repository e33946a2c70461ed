/*
 * Keeps text styles by the rules of Table, which looks up the default name ignoring case before
 * creating a record for it.
 */
#pragma once

#include "draftel/Tables/TextStyle.h"
#include "draftel/Tables/Collections/Table.h"

namespace Draftel::Tables::Collections {

class TextStylesTable : public Table<TextStyle> {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(TextStylesTable)

public:
    TextStylesTable() = default;
    TextStylesTable(const TextStylesTable& other) = default;
    std::vector<std::string> getDefaultEntries() const override { return {TextStyle::DefaultName}; }
};

}  // namespace Draftel::Tables::Collections
