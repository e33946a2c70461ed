#pragma once

#include <cstdint>
#include <memory>

#include "draftel/Classes/DxfClass.h"
#include "draftel/Objects/NonGraphicalObject.h"

namespace Draftel::Tables {
class BlockRecord;
}

namespace Draftel::Objects {

// Keeps a dynamic block's definition from being purged while it is in use; it names the block
// record it guards.
class DynamicBlockPurgePreventer : public NonGraphicalObject, public Classes::IDxfClassDefined {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(DynamicBlockPurgePreventer)

public:
    DynamicBlockPurgePreventer() = default;
    DynamicBlockPurgePreventer(const DynamicBlockPurgePreventer&) = default;

    std::int16_t Version = 0;

    // Null when the object names no block, or once the block is gone.
    std::shared_ptr<Tables::BlockRecord> Block() const { return block_.lock(); }
    void SetBlock(const std::shared_ptr<Tables::BlockRecord>& value) { block_ = value; }

    std::shared_ptr<Classes::DxfClass> GetDxfClass() const override;

private:
    // Weak: the guarded block holds this object through its extension dictionary.
    std::weak_ptr<Tables::BlockRecord> block_;
};

}  // namespace Draftel::Objects
