#include "draftel/dxf/RecordHandles.h"

#include <algorithm>

#include "draftel/CadHeader.h"

namespace Draftel::IO::DXF {

void RecordHandles::SeedWritten(std::uint64_t seed) {
    seed_ = seed;
    if (note_ || !written_.empty() || !clashing_.empty()) return;
    checking_ = true;
    checkFailed_ = false;
    checkedSeed_ = seed;
    // At most a word for every object of the document.
    dense_ = std::min<std::uint64_t>(seed, 64 * (static_cast<std::uint64_t>(objectCount_) + 1024));
    seen_.assign(static_cast<std::size_t>(dense_ / 64 + 1), 0);
    sparse_.clear();
}

bool RecordHandles::checked(std::uint64_t handle) {
    if (handle == 0 || handle >= checkedSeed_) return false;
    if (handle >= dense_) return sparse_.insert(handle).second;
    std::uint64_t& word = seen_[handle / 64];
    const std::uint64_t bit = std::uint64_t{1} << (handle % 64);
    if (word & bit) return false;
    word |= bit;
    return true;
}

std::uint64_t RecordHandles::HandleFor(const CadObject& constant) {
    if (checking_) {
        const std::uint64_t handle = constant.Handle();
        if (!checked(handle)) checkFailed_ = true;
        return handle;
    }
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
    if (checking_) return checkFailed_;
    return !clashing_.empty() || !repeated_.empty() || (seed_ && highest_ >= *seed_);
}

void RecordHandles::Repair(CadDocument& document) {
    if (checking_) {
        note_ = true;
        return;
    }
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
    checking_ = false;
    checkFailed_ = false;
    seen_ = {};
    sparse_ = {};
    written_.clear();
    clashing_.clear();
    repeated_.clear();
    sparesUsed_.clear();
    highest_ = 0;
    seed_.reset();
}

}  // namespace Draftel::IO::DXF
