#pragma once

#include "draftel/Tables/BlockRecord.h"
#include "draftel/Tables/Collections/Table.h"

namespace Draftel::Tables::Collections {

class BlockRecordsTable : public Table<BlockRecord> {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(BlockRecordsTable)

public:
    BlockRecordsTable() = default;
    BlockRecordsTable(const BlockRecordsTable& other) = default;
    std::vector<std::string> getDefaultEntries() const override { return {BlockRecord::ModelSpaceName, BlockRecord::PaperSpaceName}; }
    // Anonymous records whose name is taken are renamed *A0, *A1, ...
    void Add(const EntryPtr& entry) override;
};

}  // namespace Draftel::Tables::Collections
