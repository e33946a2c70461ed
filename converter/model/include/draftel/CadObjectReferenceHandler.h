#pragma once

#include <functional>
#include <iterator>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "draftel/CadObject.h"

namespace Draftel {

// The register through which a table or named collection knows which objects refer to its entries
// by name, so that it can re-point them. Keys compare exactly; one latest holder per owner.
//
// Every change costs constant time however many objects share a name: a drawing puts tens of
// thousands of entities on one layer, and each of them leaves the default layer's set once.
// Only an owner's latest holder is ever taken out singly, so the owner map records where that
// holder sits. An older holder of the same owner stays in its set (it still receives the value
// when that key is dropped) until the set itself goes.
template <typename TEntry>
class CadObjectReferenceHandler {
public:
    using AssignAction = std::function<void(const std::shared_ptr<TEntry>&)>;

    struct ReferenceHolder {
        const CadObject* Owner;
        // The owner's life when it is held by a shared pointer: a holder whose owner is gone is
        // handed nothing. An owner that no shared pointer holds is taken to live as long as its holder.
        std::weak_ptr<const CadObject> Life;
        AssignAction AssignTo;

        bool OwnerGone() const {
            static const std::weak_ptr<const CadObject> none;
            // An expired pointer still shares its owner's control block; one that never had an owner shares none.
            return Life.expired() && (Life.owner_before(none) || none.owner_before(Life));
        }
    };

private:
    struct HolderSet {
        std::list<ReferenceHolder> Holders;
    };
    struct Latest {
        const HolderSet* Set;
        typename std::list<ReferenceHolder>::iterator At;
    };
    using LatestMap = std::unordered_map<const CadObject*, Latest>;

public:
    // A holder taken out of its set together with its storage, so that filing it again under another
    // key costs no allocation.
    class DetachedHolder {
    public:
        bool Empty() const { return holder_.empty(); }

    private:
        friend class CadObjectReferenceHandler;
        std::list<ReferenceHolder> holder_;
        typename LatestMap::node_type latest_;
    };

    CadObjectReferenceHandler() = default;
    // The owner map points into the sets; a copy would point into the original's.
    CadObjectReferenceHandler(const CadObjectReferenceHandler&) = delete;
    CadObjectReferenceHandler& operator=(const CadObjectReferenceHandler&) = delete;

    // Returns the action as the register keeps it.
    const AssignAction& AddReference(const std::string& key, const CadObject* owner, AssignAction assignTo) {
        return AddReference(key, owner, std::move(assignTo), DetachedHolder{});
    }

    void RemoveReference(const std::string& key, const CadObject* owner) { DetachReference(key, owner); }

    // What RemoveReference does, handing back the removed holder's storage (empty when nothing was
    // removed). Dropping the result completes the removal.
    DetachedHolder DetachReference(const std::string& key, const CadObject* owner) {
        DetachedHolder detached;
        const auto set = byKey_.find(key);
        if (set == byKey_.end()) return detached;
        const auto latest = latestByOwner_.find(owner);
        if (latest == latestByOwner_.end() || latest->second.Set != set->second.get()) return detached;
        detached.holder_.splice(detached.holder_.end(), set->second->Holders, latest->second.At);
        // The holder is in no set any more: removing it again under any key changes nothing.
        detached.latest_ = latestByOwner_.extract(latest);
        if (set->second->Holders.empty()) byKey_.erase(set);
        return detached;
    }

    // AddReference, filing the new holder in the storage of a detached one when there is one.
    const AssignAction& AddReference(const std::string& key, const CadObject* owner, AssignAction assignTo,
                                     DetachedHolder&& reuse) {
        return fileHolder(setFor(key), owner, std::move(assignTo), std::move(reuse));
    }

    // RemoveReference(key, owner) followed by AddReference(key, owner, assignTo, reuse), finding the
    // key's set once: the owner's latest holder under that key, when it is there, moves to the end of
    // the set with the new action.
    const AssignAction& RefileReference(const std::string& key, const CadObject* owner, AssignAction assignTo,
                                        DetachedHolder&& reuse = DetachedHolder{}) {
        HolderSet& set = setFor(key);
        const auto latest = latestByOwner_.find(owner);
        if (latest != latestByOwner_.end() && latest->second.Set == &set) {
            if (reuse.Empty()) {
                reuse.holder_.splice(reuse.holder_.end(), set.Holders, latest->second.At);
                reuse.latest_ = latestByOwner_.extract(latest);
            } else {
                set.Holders.erase(latest->second.At);
                latestByOwner_.erase(latest);
            }
        }
        return fileHolder(set, owner, std::move(assignTo), std::move(reuse));
    }

    // Drops the key and hands value to every holder that was registered under it.
    void RemoveReference(const std::string& key, const std::shared_ptr<TEntry>& value) {
        const auto set = byKey_.find(key);
        if (set == byKey_.end()) return;
        std::unique_ptr<HolderSet> dropped = std::move(set->second);
        byKey_.erase(set);
        forgetLatestIn(*dropped);
        for (const auto& holder : dropped->Holders) {
            if (!holder.OwnerGone()) holder.AssignTo(value);
        }
    }

    // Moves the holders of oldKey to newKey (replacing any there).
    void Rename(const std::string& oldKey, const std::string& newKey) {
        const auto set = byKey_.find(oldKey);
        if (set == byKey_.end()) return;
        std::unique_ptr<HolderSet> moved = std::move(set->second);
        byKey_.erase(set);
        auto& target = byKey_[newKey];
        if (target) forgetLatestIn(*target);
        target = std::move(moved);
    }

    std::size_t CountFor(const std::string& key) const {
        const auto set = byKey_.find(key);
        return set == byKey_.end() ? 0 : set->second->Holders.size();
    }

private:
    HolderSet& setFor(const std::string& key) {
        auto& set = byKey_[key];
        if (!set) set = std::make_unique<HolderSet>();
        return *set;
    }

    // Files a holder for owner at the end of set, in the storage of a detached one when there is one,
    // and makes it the owner's latest.
    const AssignAction& fileHolder(HolderSet& set, const CadObject* owner, AssignAction assignTo,
                                   DetachedHolder&& reuse) {
        std::weak_ptr<const CadObject> life = owner ? owner->weak_from_this() : std::weak_ptr<const CadObject>{};
        if (reuse.Empty()) {
            set.Holders.push_back(ReferenceHolder{owner, std::move(life), std::move(assignTo)});
            latestByOwner_[owner] = Latest{&set, std::prev(set.Holders.end())};
            return set.Holders.back().AssignTo;
        }
        ReferenceHolder& holder = reuse.holder_.front();
        holder.Owner = owner;
        holder.Life = std::move(life);
        holder.AssignTo = std::move(assignTo);
        set.Holders.splice(set.Holders.end(), reuse.holder_);
        const Latest latest{&set, std::prev(set.Holders.end())};
        if (reuse.latest_) {
            reuse.latest_.key() = owner;
            reuse.latest_.mapped() = latest;
            const auto inserted = latestByOwner_.insert(std::move(reuse.latest_));
            if (!inserted.inserted) inserted.position->second = latest;
        } else {
            latestByOwner_[owner] = latest;
        }
        return set.Holders.back().AssignTo;
    }

    // A set that goes takes its holders out of every set: owners whose latest holder was among
    // them have no latest holder left.
    void forgetLatestIn(const HolderSet& set) {
        for (const auto& holder : set.Holders) {
            const auto latest = latestByOwner_.find(holder.Owner);
            if (latest != latestByOwner_.end() && latest->second.Set == &set) latestByOwner_.erase(latest);
        }
    }

    std::unordered_map<std::string, std::unique_ptr<HolderSet>> byKey_;
    LatestMap latestByOwner_;
};

}  // namespace Draftel
