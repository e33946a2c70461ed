#include "draftel/dxf/RecordHandles.h"

#include <algorithm>

#include "draftel/CadHeader.h"

namespace Draftel::IO::DXF {

std::uint64_t RecordHandles::HandleFor(const CadObject& constant) {
    // Kept to be given a fresh handle by the repair; writing never changes the object.
    CadObject& object = const_cast<CadObject&>(constant);
    const std::uint64_t handle = object.Handle();
    if (handle == 0) {
        clashing_.push_back(&object);
        return handle;
    }
    const auto [entry, first] = written_.try_emplace(handle, &object);
    if (first) {
        highest_ = std::max(highest_, handle);
        return handle;
    }
    if (entry->second != &object) {
        clashing_.push_back(&object);
        return handle;
    }
    // The same object once more: a handle kept ready for this very record, if the repair made one.
    if (const auto spare = spares_.find(&object); spare != spares_.end()) {
        std::size_t& used = sparesUsed_[&object];
        if (used < spare->second.size()) {
            const std::uint64_t fresh = spare->second[used++];
            written_.emplace(fresh, &object);
            highest_ = std::max(highest_, fresh);
            return fresh;
        }
    }
    ++repeated_[&object];
    return handle;
}

bool RecordHandles::NeedRepair() const {
    return !clashing_.empty() || !repeated_.empty() || (seed_ && highest_ >= *seed_);
}

void RecordHandles::Repair(CadDocument& document) {
    std::uint64_t seed = std::max(document.Header->HandleSeed, highest_ + 1);
    for (CadObject* object : clashing_) {
        CadObject* renamed = object;
        // Of two objects with one handle, the one the document files under it keeps it, so that
        // whatever looks the handle up still finds it.
        if (const std::uint64_t handle = object->Handle(); handle != 0) {
            CadObject* holder = written_.at(handle);
            if (holder != object && document.GetCadObject(handle).get() == object) renamed = holder;
            written_[handle] = renamed == holder ? object : holder;
        }
        renamed->SetHandle(seed++);
    }
    for (const auto& [object, count] : repeated_) {
        auto& spares = spares_[object];
        for (std::size_t i = 0; i < count; ++i) spares.push_back(seed++);
    }
    document.Header->HandleSeed = seed;
}

void RecordHandles::Restart() {
    written_.clear();
    clashing_.clear();
    repeated_.clear();
    sparesUsed_.clear();
    highest_ = 0;
    seed_.reset();
}

}  // namespace Draftel::IO::DXF
