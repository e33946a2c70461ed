/*
 * Gives application names a record type of their own; AppIdsTable takes DefaultName as the record
 * it creates by default.
 */
#pragma once

#include "draftel/Tables/TableEntry.h"

namespace Draftel::Tables {

// A registered application name.
class AppId : public TableEntry {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(AppId)

public:
    static constexpr const char* DefaultName = "ACAD";

    AppId() = default;
    explicit AppId(const std::string& name) : TableEntry(StaticTypeInfo(), name) {}
    AppId(const AppId&) = default;
};

}  // namespace Draftel::Tables
