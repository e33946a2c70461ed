#pragma once

#include <cstdint>
#include <memory>

#include "draftel/Classes/DxfClass.h"
#include "draftel/Objects/NonGraphicalObject.h"

namespace Draftel::Tables {
class BlockRecord;
}

namespace Draftel::Objects {

// Dynamic-block bookkeeping kept in a block reference's extension dictionary: the block record the
// reference was made from.
class BlockRepresentationData : public NonGraphicalObject, public Classes::IDxfClassDefined {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(BlockRepresentationData)

public:
    BlockRepresentationData() = default;
    BlockRepresentationData(const BlockRepresentationData&) = default;

    // Null when the object names no block, or once the block is gone.
    std::shared_ptr<Tables::BlockRecord> Block() const { return block_.lock(); }
    void SetBlock(const std::shared_ptr<Tables::BlockRecord>& value) { block_ = value; }

    std::int16_t Version = 0;

    std::shared_ptr<Classes::DxfClass> GetDxfClass() const override;

private:
    // Weak: the block can hold this object through its own extension dictionary.
    std::weak_ptr<Tables::BlockRecord> block_;
};

}  // namespace Draftel::Objects
