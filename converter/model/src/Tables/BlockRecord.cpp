/*
 * Ties a named block to its begin and end markers and its entity list, and returns the entities in
 * drawing order. The drawing order comes from an optional sort table in the extension dictionary,
 * or from the handles when there is none. The entity collection is registered with the document
 * while the record belongs to one. Cloning relies on the sorted view: it fills the copy's list in
 * drawing order, so the copy needs no sort table.
 */
#include "draftel/Tables/BlockRecord.h"

#include <algorithm>

#include "draftel/CadDocument.h"
#include "draftel/CadObjectExtensions.h"
#include "draftel/Objects/CadDictionary.h"
#include "draftel/Objects/SortEntitiesTable.h"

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
    // Markers are shared and can outlive the record, so their link back to it is cut here. The
    // owner test spares a marker that has since been given to another record, and the null test
    // covers a copy whose afterClone has not run.
    if (blockEntity_ && blockEntity_->Owner() == this) blockEntity_->SetOwner(nullptr);
    if (blockEnd_ && blockEnd_->Owner() == this) blockEnd_->SetOwner(nullptr);
}

void BlockRecord::SetBlockEntity(std::shared_ptr<Blocks::Block> block) {
    // Null is ignored, so a marker once set can be exchanged but not removed.
    if (!block) return;
    blockEntity_ = std::move(block);
    // The parameter has been moved from, so the owner is set through the member.
    blockEntity_->SetOwner(this);
}

void BlockRecord::SetBlockEnd(std::shared_ptr<Blocks::BlockEnd> blockEnd) {
    if (!blockEnd) return;
    blockEnd_ = std::move(blockEnd);
    blockEnd_->SetOwner(this);
}

std::shared_ptr<Objects::SortEntitiesTable> BlockRecord::SortEntitiesTable() const {
    // A record without an extension dictionary has no sort table, and the callers treat null as
    // "sort by handle".
    if (!XDictionary()) return nullptr;
    return XDictionary()->GetEntry<Objects::SortEntitiesTable>(Objects::SortEntitiesTable::DictionaryEntryName);
}

std::vector<std::shared_ptr<Entities::Entity>> BlockRecord::GetSortedEntities() const {
    const auto table = SortEntitiesTable();
    std::vector<std::pair<std::uint64_t, std::shared_ptr<Entities::Entity>>> keyed;
    for (const auto& entity : entities_->Items()) {
        // The sort key is paired with the entity once, up front, so the comparison needs no table
        // lookups. Keys 30, 10, 20 return the second, third and first entity.
        keyed.emplace_back(table ? table->GetSorterHandle(*entity) : entity->Handle(), entity);
    }
    // The stable sort keeps entities with equal keys in list order.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::shared_ptr<Entities::Entity>> sorted;
    sorted.reserve(keyed.size());
    for (auto& [key, entity] : keyed) sorted.push_back(std::move(entity));
    return sorted;
}

void BlockRecord::AssignDocument(CadDocument& document) {
    TableEntry::AssignDocument(document);
    document.RegisterCollection(*entities_);
}

void BlockRecord::UnassignDocument() {
    // Unregistering comes before the base call, while Document() still gives the document to
    // unregister from.
    if (Document()) Document()->UnregisterCollection(*entities_);
    TableEntry::UnassignDocument();
}

void BlockRecord::afterClone(const CadObject& source) {
    TableEntry::afterClone(source);
    const auto& record = static_cast<const BlockRecord&>(source);
    // The sort table orders the source's entities; the copy's collection is already in drawing order.
    if (record.SortEntitiesTable() && XDictionary()) XDictionary()->Remove(Objects::SortEntitiesTable::DictionaryEntryName);
    // Each entity is cloned before it is added, so the source keeps its own entities.
    for (const auto& entity : record.GetSortedEntities()) entities_->Add(CloneTyped(*entity));
    auto block = CloneTyped(*record.blockEntity_);
    auto blockEnd = CloneTyped(*record.blockEnd_);
    // The setters also make this record the owner of the cloned markers.
    SetBlockEntity(block);
    SetBlockEnd(blockEnd);
}

}  // namespace Draftel::Tables
