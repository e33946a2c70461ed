#pragma once

#include "draftel/Tables/TableEntry.h"

namespace Draftel::Tables {

// A viewport entity header read from a drawing; its name takes any text and it belongs to no table.
class ViewportEntityHeader : public TableEntry {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(ViewportEntityHeader)

public:
    ViewportEntityHeader() = default;
    ViewportEntityHeader(const ViewportEntityHeader&) = default;

    // Stored as given: no check and no name-change event.
    void SetName(const std::string& value) override { storeName(value); }
};

}  // namespace Draftel::Tables
