#pragma once

#include <memory>
#include <string>
#include <vector>

#include "draftel/CadObject.h"
#include "draftel/CadObjectReferenceHandler.h"
#include "draftel/Exceptions.h"
#include "draftel/INamedEntryContainer.h"
#include "draftel/IObservableCadCollection.h"
#include "draftel/util/CaseInsensitive.h"
#include "draftel/util/InsertionOrderedMap.h"

namespace Draftel::Tables::Collections {

// Declaration of the abstract base of the nine tables (the template has no ClassInfo of its own).
const ClassInfo& TableClassInfo();

// A symbol table: records by name (ignoring case), owned, with default entries and the register of
// objects that refer to records by name.
template <typename T>
class Table : public CadObject, public IObservableCadCollection, public INamedEntryContainer<T> {
public:
    using EntryPtr = std::shared_ptr<T>;

    ~Table() override {
        entries_.ForEach([this](const std::string&, const EntryPtr& entry) {
            if (entry->Owner() == this) entry->SetOwner(nullptr);
            entry->OnNameChanged.Unsubscribe(this);
        });
    }

    int Count() const { return static_cast<int>(entries_.Count()); }

    // The record of that name; a missing name is the key-not-found error.
    EntryPtr operator[](const std::string& name) const {
        const EntryPtr* found = entries_.Find(name);
        if (!found) throw KeyNotFoundException(name);
        return *found;
    }

    bool TryGetValue(const std::string& name, EntryPtr& entry) const {
        const EntryPtr* found = entries_.Find(name);
        entry = found ? *found : nullptr;
        return found != nullptr;
    }
    bool Contains(const std::string& name) const { return entries_.Contains(name); }

    // A record without a name is named unnamed0, unnamed1, ...
    virtual void Add(const EntryPtr& entry) {
        if (!entry) throw ArgumentNullException("item");
        if (entry->Name().empty()) entry->SetName(createName("unnamed"));
        add(entry->Name(), entry);
    }

    // The record of the same name when there is one, else the given record, added.
    EntryPtr TryAdd(const EntryPtr& entry) {
        if (const EntryPtr* found = entries_.Find(entry->NameRef())) return *found;
        Add(entry);
        return entry;
    }

    void CreateDefaultEntries() {
        for (const auto& name : getDefaultEntries()) {
            if (!Contains(name)) Add(std::make_shared<T>(name));
        }
    }

    // Makes owner refer to this table's record of entry's name (adding entry when the name is new).
    EntryPtr UpdateReference(CadObject* owner, const EntryPtr& entry, EntryPtr& target) override {
        return updateReference(owner, entry, target, {});
    }

    // An entity joins a table's register on a default record and is given its own one moments later:
    // the holder it leaves is filed under the new name without a new allocation.
    EntryPtr ReplaceReference(CadObject* owner, const std::string& heldName, const EntryPtr& entry,
                              EntryPtr& target) override {
        auto detached = heldName.empty() ? typename CadObjectReferenceHandler<T>::DetachedHolder{}
                                         : references_.DetachReference(heldName, owner);
        return updateReference(owner, entry, target, std::move(detached));
    }

private:
    // The entry may be the target itself: it is read before the target is written.
    EntryPtr updateReference(CadObject* owner, const EntryPtr& entry, EntryPtr& target,
                             typename CadObjectReferenceHandler<T>::DetachedHolder&& reuse) {
        if (!owner) throw ArgumentNullException("owner", "The reference cannot be null.");
        if (!entry) throw ArgumentNullException("entry");
        if (owner->Document() != Document()) {
            throw ArgumentException("The reference must belong to the same document as the table.", "owner");
        }
        EntryPtr kept = TryAdd(entry);
        const std::string& name = kept->NameRef();
        if (!name.empty()) references_.RefileReference(name, owner, target, std::move(reuse));
        target = kept;
        return kept;
    }

public:
    void RemoveReference(const std::string& name, const CadObject* owner) override {
        if (!name.empty()) references_.RemoveReference(name, owner);
    }

    EntryPtr FindEntry(const std::string& name) const override {
        const EntryPtr* found = entries_.Find(name);
        return found ? *found : nullptr;
    }

    std::size_t ReferenceCount(const std::string& name) const { return references_.CountFor(name); }

    std::vector<EntryPtr> Entries() const { return entries_.Values(); }
    std::vector<std::shared_ptr<CadObject>> ObservedItems() const override {
        std::vector<std::shared_ptr<CadObject>> out;
        entries_.ForEach([&](const std::string&, const EntryPtr& entry) { out.push_back(entry); });
        return out;
    }

    // The names of the records a new drawing needs.
    virtual std::vector<std::string> getDefaultEntries() const = 0;

protected:
    Table() = default;
    // Tables are not copied with their records.
    Table(const Table& other) : CadObject(other), IObservableCadCollection() {}

    void add(const std::string& key, const EntryPtr& entry) {
        if (!entries_.TryAdd(key, entry)) throw DuplicateKeyException(key);
        entry->SetOwner(this);
        subscribe(entry);
        CollectionChangedEventArgs args(entry);
        OnAdd.Raise(args);
    }

    // Attaches first (the record gets its handle), then keys it by "<handle>:<name>".
    void addHandlePrefix(const EntryPtr& entry) {
        entry->SetOwner(this);
        subscribe(entry);
        CollectionChangedEventArgs args(entry);
        OnAdd.Raise(args);
        const std::string key = std::to_string(entry->Handle()) + ":" + entry->Name();
        if (!entries_.TryAdd(key, entry)) throw DuplicateKeyException(key);
    }

    std::string createName(const std::string& prefix) const {
        for (unsigned long long i = 0;; ++i) {
            std::string candidate = prefix + std::to_string(i);
            if (!Contains(candidate)) return candidate;
        }
    }

private:
    void subscribe(const EntryPtr& entry) {
        T* record = entry.get();
        entry->OnNameChanged.Subscribe(this, [this, record](OnNameChangedArgs& args) { onEntryNameChanged(*record, args); });
    }

    // Re-keys a record before it stores its new name. Renaming a record to its own name is no change.
    void onEntryNameChanged(T& record, OnNameChangedArgs& args) {
        if (args.OldName == args.NewName) return;
        for (const auto& name : getDefaultEntries()) {
            if (Vexutil::Text::EqualsIgnoreCase(name, args.OldName)) {
                throw ArgumentException("The name " + args.OldName + " belongs to a default entry.");
            }
        }
        std::string oldKey;
        EntryPtr stored;
        entries_.ForEach([&](const std::string& key, const EntryPtr& value) {
            if (!stored && value.get() == &record) {
                oldKey = key;
                stored = value;
            }
        });
        if (!stored) throw KeyNotFoundException(args.OldName);
        const bool sameRecordOtherCase = Vexutil::Text::EqualsIgnoreCase(oldKey, args.NewName);
        if (sameRecordOtherCase) {
            entries_.Remove(oldKey);
            entries_.TryAdd(args.NewName, stored);
        } else {
            if (!entries_.TryAdd(args.NewName, stored)) throw DuplicateKeyException(args.NewName);
            entries_.Remove(oldKey);
        }
        references_.Rename(args.OldName, args.NewName);
    }

    Vexutil::Collections::InsertionOrderedMap<std::string, EntryPtr, Vexutil::Text::CaseInsensitiveHash,
                                              Vexutil::Text::CaseInsensitiveEqual>
        entries_;
    CadObjectReferenceHandler<T> references_;
};

}  // namespace Draftel::Tables::Collections
