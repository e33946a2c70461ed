#pragma once

#include <optional>
#include <string>

#include "draftel/Entities/Entity.h"
#include "draftel/Tables/BlockTypeFlags.h"
#include "draftel/math/XYZ.h"

namespace Draftel::Tables {
class BlockRecord;
}

namespace Draftel::Blocks {

// The begin marker of a block record: base point, flags, path and comments.
class Block : public Entities::Entity {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(Block)

public:
    Block() = default;
    explicit Block(Tables::BlockRecord& record);
    Block(const Block&) = default;

    // The owning record's name.
    std::string Name() const;
    void SetName(const std::string& value);
    // The owner when it is a block record.
    Tables::BlockRecord* BlockOwner() const;

    Vexmath::XYZ BasePoint = Vexmath::XYZ::Zero;
    Tables::BlockTypeFlags Flags = Tables::BlockTypeFlags::None;
    bool IsUnloaded = false;
    std::optional<std::string> XRefPath;
    std::optional<std::string> Comments;

protected:
    // The copy's owner is a new record of the marker's own record name.
    void afterClone(const CadObject& source) override;

private:
    std::shared_ptr<Tables::BlockRecord> cloneOwner_;
};

// The end marker of a block record.
class BlockEnd : public Entities::Entity {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(BlockEnd)

public:
    BlockEnd() = default;
    explicit BlockEnd(Tables::BlockRecord& record);
    BlockEnd(const BlockEnd&) = default;

protected:
    void afterClone(const CadObject& source) override;

private:
    std::shared_ptr<Tables::BlockRecord> cloneOwner_;
};

}  // namespace Draftel::Blocks
