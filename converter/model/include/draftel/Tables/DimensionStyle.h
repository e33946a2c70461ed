#pragma once

#include "draftel/Tables/TableEntry.h"

namespace Draftel::Tables {

// A dimension style record; its dimension variables arrive with the dimension styles.
class DimensionStyle : public TableEntry {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(DimensionStyle)

public:
    static constexpr const char* DefaultName = "Standard";

    DimensionStyle() = default;
    explicit DimensionStyle(const std::string& name) : TableEntry(StaticTypeInfo(), name) {}
    DimensionStyle(const DimensionStyle&) = default;
};

}  // namespace Draftel::Tables
