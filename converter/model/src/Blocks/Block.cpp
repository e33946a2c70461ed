/*
 * Ties the opening and closing markers of a block to the block record that owns them: the name
 * lives in the record alone, and a cloned marker gets a new record that it keeps alive itself.
 */
#include "draftel/Blocks/Block.h"

#include "draftel/Tables/BlockRecord.h"

namespace Draftel::Blocks {



namespace {
// A complete new record named like the marker's own record; null when the marker has none.
std::shared_ptr<Tables::BlockRecord> recordFor(const Entities::Entity& marker) {
    const auto* record = dynamic_cast<Tables::BlockRecord*>(marker.Owner());
    return record ? std::make_shared<Tables::BlockRecord>(record->Name()) : nullptr;
}
}  // namespace

Block::Block(Tables::BlockRecord& record) { SetOwner(&record); }

Tables::BlockRecord* Block::BlockOwner() const { return dynamic_cast<Tables::BlockRecord*>(Owner()); }

std::string Block::Name() const {
    const auto* record = BlockOwner();
    return record ? record->Name() : std::string();
}

// Has no effect while no record owns the marker.
void Block::SetName(const std::string& value) {
    if (auto* record = BlockOwner()) record->SetName(value);
}

void Block::afterClone(const CadObject& source) {
    Entity::afterClone(source);
    // SetOwner takes a raw pointer, so cloneOwner_ is what keeps the new record alive after this
    // method returns.
    cloneOwner_ = recordFor(static_cast<const Entity&>(source));
    SetOwner(cloneOwner_.get());
}

BlockEnd::BlockEnd(Tables::BlockRecord& record) { SetOwner(&record); }

void BlockEnd::afterClone(const CadObject& source) {
    Entity::afterClone(source);
    cloneOwner_ = recordFor(static_cast<const Entity&>(source));
    SetOwner(cloneOwner_.get());
}

}  // namespace Draftel::Blocks
