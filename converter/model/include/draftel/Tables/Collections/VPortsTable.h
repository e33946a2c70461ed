#pragma once

#include "draftel/Tables/VPort.h"
#include "draftel/Tables/Collections/Table.h"

namespace Draftel::Tables::Collections {

class VPortsTable : public Table<VPort> {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(VPortsTable)

public:
    VPortsTable() = default;
    VPortsTable(const VPortsTable& other) = default;
    std::vector<std::string> getDefaultEntries() const override { return {VPort::DefaultName}; }
    // Several configurations of one name are all kept: later ones under "<handle>:<name>".
    void Add(const EntryPtr& entry) override;
};

}  // namespace Draftel::Tables::Collections
