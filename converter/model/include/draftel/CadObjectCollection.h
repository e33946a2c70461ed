/*
 * Keeps a list of shared objects tied to one owning object and tells observers about each change.
 * Adding claims the item by setting its owner link, and removing clears that link, so an item that
 * already has an owner must be removed there first. Handlers of the add and remove events run
 * after the list and the link have changed; only the before-remove event can still stop a change.
 */
#pragma once

#include <memory>
#include <vector>

#include "draftel/CadObject.h"
#include "draftel/Exceptions.h"
#include "draftel/IObservableCadCollection.h"
#include "draftel/util/InsertionOrderedMap.h"

namespace Draftel {

// The owned, observed list of a block record's entities, an insert's attributes, a polyline's vertices.
// Items keep insertion order; an add after removals takes the most recently vacated position.
template <typename T>
class CadObjectCollection : public IObservableCadCollection {
public:
    explicit CadObjectCollection(CadObject& owner) : owner_(&owner) {}
    // The owned items lose their back link when the collection goes.
    ~CadObjectCollection() override {
        // An item whose owner was meanwhile set to something else keeps that link. No remove
        // events are raised here.
        items_.ForEach([this](const CadObject*, const std::shared_ptr<T>& item) {
            if (item->Owner() == owner_) item->SetOwner(nullptr);
        });
    }
    CadObjectCollection(const CadObjectCollection&) = delete;
    CadObjectCollection& operator=(const CadObjectCollection&) = delete;

    CadObject& Owner() const { return *owner_; }
    int Count() const { return static_cast<int>(items_.Count()); }
    bool Contains(const T& item) const { return items_.Contains(&item); }

    Vexutil::Event<CollectionChangedEventArgs> OnBeforeRemove;

    virtual void Add(const std::shared_ptr<T>& item) {
        if (!item) throw ArgumentNullException("item");
        if (item->Owner()) {
            throw ArgumentException(std::string("Item ") + item->TypeInfo().FullName + " already has an owner", "item");
        }
        // Reached with an ownerless item, so this catches one whose link was cleared while it was
        // still listed. The link is set only after the insert succeeds, so a throw leaves the item
        // unchanged.
        if (!items_.TryAdd(item.get(), item)) {
            throw ArgumentException(std::string("Item ") + item->TypeInfo().FullName + " is already in the collection",
                                    "item");
        }
        item->SetOwner(owner_);
        CollectionChangedEventArgs args(item);
        OnAdd.Raise(args);
    }

    // Not all-or-nothing: if the third item throws, the first two stay added.
    void AddRange(const std::vector<std::shared_ptr<T>>& items) {
        for (const auto& item : items) Add(item);
    }

    virtual bool Remove(const std::shared_ptr<T>& item) {
        if (!item) return false;
        if (OnBeforeRemove.HasHandlers()) {
            CollectionChangedEventArgs before(item);
            OnBeforeRemove.Raise(before);
            // A cancelled removal returns false, as do a null item and one not in the list.
            if (before.Cancel) return false;
        }
        if (!items_.Remove(item.get())) return false;
        item->SetOwner(nullptr);
        CollectionChangedEventArgs args(item);
        OnRemove.Raise(args);
        return true;
    }

    // Goes through Remove, so handlers hear of each item and one whose removal they cancel stays.
    void Clear() {
        for (const auto& item : items_.Values()) Remove(item);
    }

    std::vector<std::shared_ptr<T>> Items() const { return items_.Values(); }

    std::vector<std::shared_ptr<CadObject>> ObservedItems() const override {
        std::vector<std::shared_ptr<CadObject>> out;
        items_.ForEach([&](const CadObject*, const std::shared_ptr<T>& item) { out.push_back(item); });
        return out;
    }

private:
    CadObject* owner_;
    // Keyed by address, so equality means the same object; the shared pointer beside the key keeps
    // that address valid.
    Vexutil::Collections::InsertionOrderedMap<const CadObject*, std::shared_ptr<T>> items_;
};

}  // namespace Draftel
