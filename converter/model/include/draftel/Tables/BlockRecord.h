#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "draftel/Blocks/Block.h"
#include "draftel/CadObjectCollection.h"
#include "draftel/Entities/Entity.h"
#include "draftel/Tables/BlockTypeFlags.h"
#include "draftel/Tables/TableEntry.h"

namespace Draftel::Objects {
class Layout;
class SortEntitiesTable;
}

namespace Draftel::Tables {

// A named container of entities between its block begin and block end markers.
class BlockRecord : public TableEntry {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(BlockRecord)

public:
    static constexpr const char* ModelSpaceName = "*Model_Space";
    static constexpr const char* PaperSpaceName = "*Paper_Space";
    static constexpr const char* AnonymousPrefix = "*A";

    BlockRecord();
    explicit BlockRecord(const std::string& name);
    BlockRecord(const BlockRecord& other);
    ~BlockRecord() override;

    // New records "*Model_Space" with the layout "Model" and "*Paper_Space" with the layout "Layout1";
    // the record keeps its layout alive until the layout joins a document.
    static std::shared_ptr<BlockRecord> ModelSpace();
    static std::shared_ptr<BlockRecord> PaperSpace();

    // The layout of a model or paper space record, or null. The record does not own it: the layouts
    // dictionary does.
    std::shared_ptr<Objects::Layout> Layout() const;
    void SetLayout(const std::shared_ptr<Objects::Layout>& layout);

    const std::shared_ptr<Blocks::Block>& BlockEntity() const { return blockEntity_; }
    void SetBlockEntity(std::shared_ptr<Blocks::Block> block);
    const std::shared_ptr<Blocks::BlockEnd>& BlockEnd() const { return blockEnd_; }
    void SetBlockEnd(std::shared_ptr<Blocks::BlockEnd> blockEnd);

    CadObjectCollection<Entities::Entity>& Entities() { return *entities_; }
    const CadObjectCollection<Entities::Entity>& Entities() const { return *entities_; }

    // The flags of the block begin marker.
    BlockTypeFlags Flags() const { return blockEntity_->Flags; }
    void SetFlags(BlockTypeFlags flags) { blockEntity_->Flags = flags; }
    bool IsAnonymous() const { return Vexutil::Extensions::HasFlag(Flags(), BlockTypeFlags::Anonymous); }

    UnitsType Units = UnitsType::Unitless;
    bool CanScale = true;
    bool IsExplodable = false;
    std::optional<std::vector<std::uint8_t>> Preview;

    // The entry "ACAD_SORTENTS" of the extension dictionary when it is a sort table, else null.
    std::shared_ptr<Objects::SortEntitiesTable> SortEntitiesTable() const;

    // Drawing order, stable: by the sort table's keys when there is one (an entity without a key by
    // its own handle), else by handle.
    std::vector<std::shared_ptr<Entities::Entity>> GetSortedEntities() const;

    void AssignDocument(CadDocument& document) override;
    void UnassignDocument() override;

protected:
    void afterClone(const CadObject& source) override;

private:
    std::shared_ptr<Blocks::Block> blockEntity_;
    std::shared_ptr<Blocks::BlockEnd> blockEnd_;
    std::unique_ptr<CadObjectCollection<Entities::Entity>> entities_;
    std::weak_ptr<Objects::Layout> layout_;
    // Only while a new record and its new layout belong to no document.
    std::shared_ptr<Objects::Layout> heldLayout_;

    friend class Objects::Layout;
};

}  // namespace Draftel::Tables
