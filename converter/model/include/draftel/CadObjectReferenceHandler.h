#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "draftel/CadObject.h"

namespace Draftel {

// A number no other reference register of this process has (never 0), for the owners' records.
std::uint32_t NewReferenceRegisterNumber();

// The register through which a table or named collection knows which objects refer to its entries
// by name, so that it can re-point them. Keys compare exactly; one latest holder per owner.
//
// Every change costs constant time however many objects share a name: a drawing puts tens of
// thousands of entities on one layer, and each of them leaves the default layer's set once.
// Only an owner's latest holder is ever taken out singly, so the owner records where that holder
// sits, under the register's number (CadObject::ReferenceLink). The record is trusted only while it
// names a filed holder of that owner: a holder that leaves its set, or is freed with it, ends the
// owner's latest without the register touching the owner again. An older holder of the same owner
// stays in its set (it still receives the value when that key is dropped) until the set itself goes.
//
// Holders live in blocks that the register keeps and reuses, linked into their sets: filing a holder
// costs no allocation of its own, and a register of tens of thousands of holders is freed a block at
// a time. A holder is known by its block and its place in the block, 32 bits where a pointer would
// take 64: it links to its neighbours in half the room.
//
// A holder is handed its value by assignment to a target that lives in its owner (the owner's slot
// for the entry): a pointer is all a holder keeps of it, where a stored callable would take four
// times the room in every holder. A target of another type than the entry's pointer sees each
// hand-over.
template <typename TEntry, typename TTarget = std::shared_ptr<TEntry>>
class CadObjectReferenceHandler {
public:
    struct ReferenceHolder {
        const CadObject* Owner;
        // The owner's life when it is held by a shared pointer: a holder whose owner is gone is
        // handed nothing. An owner that no shared pointer holds is taken to live as long as its holder.
        std::weak_ptr<const CadObject> Life;
        TTarget* Target;

        bool OwnerGone() const {
            static const std::weak_ptr<const CadObject> none;
            // An expired pointer still shares its owner's control block; one that never had an owner shares none.
            return Life.expired() && (Life.owner_before(none) || none.owner_before(Life));
        }
    };

private:
    // A holder's block in the high bits, its place in the block in the low ones.
    using Link = std::uint32_t;
    static constexpr Link noLink = CadObject::NoReferenceLink;
    static constexpr unsigned placeBits = 10;
    // Up to a size the allocator still serves from its heap.
    static constexpr std::size_t largestBlock = std::size_t{1} << placeBits;
    // No block is numbered so that one of its places would read as noLink.
    static constexpr std::size_t blockLimit = std::size_t{noLink} >> placeBits;

    struct HolderSet;
    struct Node {
        ReferenceHolder Holder{nullptr, {}, nullptr};
        Link Prev = noLink;
        // The next holder of the set, or the next free node.
        Link Next = noLink;
        // The set the holder is filed in; null while it is detached or free.
        HolderSet* Set = nullptr;
    };
    struct HolderSet {
        Link Head = noLink;
        Link Tail = noLink;
        std::size_t Count = 0;
    };

public:
    // A holder taken out of its set together with its storage, so that filing it again under another
    // key costs no allocation. It must not outlive its register.
    class DetachedHolder {
    public:
        DetachedHolder() = default;
        DetachedHolder(const DetachedHolder&) = delete;
        DetachedHolder& operator=(const DetachedHolder&) = delete;
        DetachedHolder(DetachedHolder&& other) noexcept
            : register_(std::exchange(other.register_, nullptr)), node_(std::exchange(other.node_, noLink)) {}
        DetachedHolder& operator=(DetachedHolder&& other) noexcept {
            if (this != &other) {
                drop();
                register_ = std::exchange(other.register_, nullptr);
                node_ = std::exchange(other.node_, noLink);
            }
            return *this;
        }
        // Dropping a detached holder completes its removal.
        ~DetachedHolder() { drop(); }

        bool Empty() const { return node_ == noLink; }

    private:
        friend class CadObjectReferenceHandler;
        DetachedHolder(CadObjectReferenceHandler* owner, Link node) : register_(owner), node_(node) {}
        void drop() {
            if (node_ != noLink) register_->freeNode(node_);
            node_ = noLink;
            register_ = nullptr;
        }
        // The node, when it belongs to that register (a holder of another register is only dropped).
        Link take(CadObjectReferenceHandler* owner) {
            if (node_ == noLink) return noLink;
            if (register_ != owner) {
                drop();
                return noLink;
            }
            register_ = nullptr;
            return std::exchange(node_, noLink);
        }

        CadObjectReferenceHandler* register_ = nullptr;
        Link node_ = noLink;
    };

    CadObjectReferenceHandler() = default;
    // Holders point at their sets and owners at the holders: a copy would share neither rightly.
    CadObjectReferenceHandler(const CadObjectReferenceHandler&) = delete;
    CadObjectReferenceHandler& operator=(const CadObjectReferenceHandler&) = delete;

    // The target must live as long as the owner; the register assigns to it only later, when the
    // key is dropped.
    void AddReference(const std::string& key, const CadObject* owner, TTarget& target) {
        AddReference(key, owner, target, DetachedHolder{});
    }

    void RemoveReference(const std::string& key, const CadObject* owner) { DetachReference(key, owner); }

    // What RemoveReference does, handing back the removed holder's storage (empty when nothing was
    // removed). Dropping the result completes the removal.
    DetachedHolder DetachReference(const std::string& key, const CadObject* owner) {
        const auto set = byKey_.find(key);
        if (set == byKey_.end()) return {};
        const Link node = latestOf(owner);
        if (node == noLink || at(node).Set != set->second.get()) return {};
        // The holder is in no set any more: removing it again under any key changes nothing.
        unlink(*set->second, node);
        if (set->second->Count == 0) {
            forgetLastSet();
            byKey_.erase(set);
        }
        return DetachedHolder(this, node);
    }

    // AddReference, filing the new holder in the storage of a detached one when there is one.
    void AddReference(const std::string& key, const CadObject* owner, TTarget& target, DetachedHolder&& reuse) {
        fileHolder(setFor(key), owner, target, reuse.take(this));
    }

    // RemoveReference(key, owner) followed by AddReference(key, owner, target, reuse), finding the
    // key's set once: the owner's latest holder under that key, when it is there, moves to the end of
    // the set with the new target.
    void RefileReference(const std::string& key, const CadObject* owner, TTarget& target,
                         DetachedHolder&& reuse = DetachedHolder{}) {
        HolderSet& set = setFor(key);
        Link storage = reuse.take(this);
        if (const Link node = latestOf(owner); node != noLink && at(node).Set == &set) {
            unlink(set, node);
            if (storage != noLink) {
                freeNode(node);
            } else {
                storage = node;
            }
        }
        fileHolder(set, owner, target, storage);
    }

    // Drops the key and hands value to every holder that was registered under it, in the order they
    // were filed.
    void RemoveReference(const std::string& key, const std::shared_ptr<TEntry>& value) {
        const auto set = byKey_.find(key);
        if (set == byKey_.end()) return;
        forgetLastSet();
        const DroppedSet dropped{this, std::move(set->second)};
        byKey_.erase(set);
        for (Link link = dropped.Set->Head; link != noLink; link = at(link).Next) {
            const ReferenceHolder& holder = at(link).Holder;
            if (!holder.OwnerGone()) *holder.Target = value;
        }
    }

    // Moves the holders of oldKey to newKey (replacing any there).
    void Rename(const std::string& oldKey, const std::string& newKey) {
        const auto set = byKey_.find(oldKey);
        if (set == byKey_.end()) return;
        forgetLastSet();
        std::unique_ptr<HolderSet> moved = std::move(set->second);
        byKey_.erase(set);
        auto& target = byKey_[newKey];
        if (target) freeSet(*target);
        target = std::move(moved);
    }

    std::size_t CountFor(const std::string& key) const {
        const auto set = byKey_.find(key);
        return set == byKey_.end() ? 0 : set->second->Count;
    }

private:
    // A set taken out of the register; its holders go back to the free nodes when it goes, even when
    // an assignment throws.
    struct DroppedSet {
        CadObjectReferenceHandler* Register;
        std::unique_ptr<HolderSet> Set;
        ~DroppedSet() { Register->freeSet(*Set); }
    };

    // Most changes in a row file under one name (a drawing's entities on one layer): the set found
    // last is remembered with its key as the map stores it, and forgotten when a set leaves the map.
    HolderSet& setFor(const std::string& key) {
        if (lastKey_ && *lastKey_ == key) return *lastSet_;
        const auto found = byKey_.try_emplace(key).first;
        if (!found->second) found->second = std::make_unique<HolderSet>();
        lastKey_ = &found->first;
        lastSet_ = found->second.get();
        return *lastSet_;
    }
    void forgetLastSet() {
        lastKey_ = nullptr;
        lastSet_ = nullptr;
    }

    // Files a holder for owner at the end of set, in the given storage when there is one, and makes
    // it the owner's latest.
    void fileHolder(HolderSet& set, const CadObject* owner, TTarget& target, Link storage) {
        const Link link = storage != noLink ? storage : newNode();
        Node& node = at(link);
        node.Holder.Owner = owner;
        node.Holder.Life = owner ? owner->weak_from_this() : std::weak_ptr<const CadObject>{};
        node.Holder.Target = &target;
        node.Set = &set;
        node.Prev = set.Tail;
        node.Next = noLink;
        (set.Tail != noLink ? at(set.Tail).Next : set.Head) = link;
        set.Tail = link;
        ++set.Count;
        if (owner) {
            owner->SetReferenceLink(number_, link);
        } else {
            nullOwner_ = link;
        }
    }

    // The owner's latest holder, or noLink. What the owner recorded counts only while that node is
    // still one of this register's filed holders of the owner.
    Link latestOf(const CadObject* owner) {
        const Link link = owner ? owner->ReferenceLink(number_) : nullOwner_;
        if (link == noLink || (link >> placeBits) >= blocks_.size() ||
            (link & (largestBlock - 1)) >= blockSize(link >> placeBits)) {
            return noLink;
        }
        const Node& node = at(link);
        return node.Set && node.Holder.Owner == owner ? link : noLink;
    }

    void unlink(HolderSet& set, Link link) {
        Node& node = at(link);
        (node.Prev != noLink ? at(node.Prev).Next : set.Head) = node.Next;
        (node.Next != noLink ? at(node.Next).Prev : set.Tail) = node.Prev;
        node.Prev = node.Next = noLink;
        node.Set = nullptr;
        --set.Count;
    }

    void freeSet(HolderSet& set) {
        for (Link link = set.Head; link != noLink;) {
            const Link next = at(link).Next;
            freeNode(link);
            link = next;
        }
        set = HolderSet{};
    }

    Node& at(Link link) { return blocks_[link >> placeBits][link & (largestBlock - 1)]; }

    // Blocks grow with the register.
    static std::size_t blockSize(std::size_t block) { return block == 0 ? 8 : std::min(block * 16, largestBlock); }

    Link newNode() {
        if (free_ == noLink) {
            if (blocks_.size() == blockLimit) throw std::length_error("The reference register is full.");
            const std::size_t size = blockSize(blocks_.size());
            const Link first = static_cast<Link>(blocks_.size() << placeBits);
            blocks_.push_back(std::make_unique<Node[]>(size));
            Node* block = blocks_.back().get();
            for (std::size_t i = 0; i + 1 < size; ++i) block[i].Next = first + static_cast<Link>(i + 1);
            free_ = first;
        }
        const Link link = free_;
        Node& node = at(link);
        free_ = node.Next;
        node.Next = noLink;
        return link;
    }

    void freeNode(Link link) {
        Node& node = at(link);
        node.Holder.Owner = nullptr;
        node.Holder.Life.reset();
        node.Holder.Target = nullptr;
        node.Prev = noLink;
        node.Set = nullptr;
        node.Next = free_;
        free_ = link;
    }

    // Declared first, so that the sets go before the nodes they name.
    std::vector<std::unique_ptr<Node[]>> blocks_;
    Link free_ = noLink;
    std::unordered_map<std::string, std::unique_ptr<HolderSet>> byKey_;
    const std::string* lastKey_ = nullptr;
    HolderSet* lastSet_ = nullptr;
    // The number under which owners record their latest holder here.
    const std::uint32_t number_ = NewReferenceRegisterNumber();
    Link nullOwner_ = noLink;
};

}  // namespace Draftel
