#include "draftel/Tables/BlockRecord.h"

#include <algorithm>

#include "draftel/CadDocument.h"
#include "draftel/CadObjectExtensions.h"

namespace Draftel::Tables {

BlockRecord::BlockRecord()
    : blockEntity_(std::make_shared<Blocks::Block>(*this)), blockEnd_(std::make_shared<Blocks::BlockEnd>(*this)),
      entities_(std::make_unique<CadObjectCollection<Entities::Entity>>(*this)) {}

BlockRecord::BlockRecord(const std::string& name)
    : TableEntry(StaticTypeInfo(), name), blockEntity_(std::make_shared<Blocks::Block>(*this)),
      blockEnd_(std::make_shared<Blocks::BlockEnd>(*this)),
      entities_(std::make_unique<CadObjectCollection<Entities::Entity>>(*this)) {}

// The copy gets its markers and entity list in afterClone.
BlockRecord::BlockRecord(const BlockRecord& other)
    : TableEntry(other), Units(other.Units), CanScale(other.CanScale), IsExplodable(other.IsExplodable),
      Preview(other.Preview), entities_(std::make_unique<CadObjectCollection<Entities::Entity>>(*this)) {}

BlockRecord::~BlockRecord() {
    if (blockEntity_ && blockEntity_->Owner() == this) blockEntity_->SetOwner(nullptr);
    if (blockEnd_ && blockEnd_->Owner() == this) blockEnd_->SetOwner(nullptr);
}

void BlockRecord::SetBlockEntity(std::shared_ptr<Blocks::Block> block) {
    if (!block) return;
    blockEntity_ = std::move(block);
    blockEntity_->SetOwner(this);
}

void BlockRecord::SetBlockEnd(std::shared_ptr<Blocks::BlockEnd> blockEnd) {
    if (!blockEnd) return;
    blockEnd_ = std::move(blockEnd);
    blockEnd_->SetOwner(this);
}

std::vector<std::shared_ptr<Entities::Entity>> BlockRecord::GetSortedEntities() const {
    auto entities = entities_->Items();
    std::stable_sort(entities.begin(), entities.end(),
                     [](const auto& a, const auto& b) { return a->Handle() < b->Handle(); });
    return entities;
}

void BlockRecord::AssignDocument(CadDocument& document) {
    TableEntry::AssignDocument(document);
    document.RegisterCollection(*entities_);
}

void BlockRecord::UnassignDocument() {
    if (Document()) Document()->UnregisterCollection(*entities_);
    TableEntry::UnassignDocument();
}

void BlockRecord::afterClone(const CadObject& source) {
    TableEntry::afterClone(source);
    const auto& record = static_cast<const BlockRecord&>(source);
    for (const auto& entity : record.GetSortedEntities()) entities_->Add(CloneTyped(*entity));
    auto block = CloneTyped(*record.blockEntity_);
    auto blockEnd = CloneTyped(*record.blockEnd_);
    SetBlockEntity(block);
    SetBlockEnd(blockEnd);
}

}  // namespace Draftel::Tables
