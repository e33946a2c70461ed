#pragma once

#include <memory>
#include <string>
#include <vector>

#include "draftel/CadObjectReferenceHandler.h"
#include "draftel/Exceptions.h"
#include "draftel/IHandledCadObject.h"
#include "draftel/INamedEntryContainer.h"
#include "draftel/Objects/CadDictionary.h"

namespace Draftel::Objects::Collections {

// A typed view over one of the root's standard dictionaries: it holds no entries of its own, keeps the
// register of objects that refer to its entries, and points them at the default entry when one goes.
template <typename T>
class ObjectDictionaryCollection : public INamedEntryContainer<T>, public IHandledCadObject {
public:
    ~ObjectDictionaryCollection() override = default;

    std::uint64_t Handle() const override { return dictionary_->Handle(); }
    const std::shared_ptr<CadDictionary>& Dictionary() const { return dictionary_; }

    virtual void Add(const std::shared_ptr<T>& entry) { dictionary_->Add(entry->Name(), entry); }

    // The dictionary's entry of the item's name when it is a T, else the item, added.
    std::shared_ptr<T> TryAdd(const std::shared_ptr<T>& item) {
        std::shared_ptr<T> existing;
        if (dictionary_->TryGetEntry(item->Name(), existing)) return existing;
        Add(item);
        return item;
    }

    // Everything that referred to the removed entry now refers to the default entry. An entry of
    // another type is refused before anything is removed.
    virtual bool Remove(const std::string& name, std::shared_ptr<T>& entry) {
        entry = nullptr;
        if (!dictionary_->ContainsKey(name)) return false;
        if (!dictionary_->template GetEntry<T>(name)) {
            throw InvalidOperationException("The entry " + name + " is not of the collection's type.");
        }
        std::shared_ptr<NonGraphicalObject> removed;
        if (!dictionary_->Remove(name, removed)) return false;
        entry = std::static_pointer_cast<T>(removed);
        references_.RemoveReference(entry->Name(), getDefaultEntry());
        return true;
    }
    bool Remove(const std::string& name) {
        std::shared_ptr<T> entry;
        return Remove(name, entry);
    }

    bool ContainsKey(const std::string& key) const { return dictionary_->ContainsKey(key); }

    // The dictionary's entries that are a T, in its order.
    std::vector<std::shared_ptr<T>> Entries() const {
        std::vector<std::shared_ptr<T>> out;
        for (const auto& entry : dictionary_->Entries()) {
            if (auto typed = std::dynamic_pointer_cast<T>(entry)) out.push_back(std::move(typed));
        }
        return out;
    }

    // The entry may be the target itself: it is read before the target is written.
    std::shared_ptr<T> UpdateReference(CadObject* owner, const std::shared_ptr<T>& entry,
                                       std::shared_ptr<T>& target) override {
        if (!owner) throw ArgumentNullException("owner", "The reference cannot be null.");
        if (!entry) throw ArgumentNullException("entry");
        if (owner->Document() != dictionary_->Document()) {
            throw ArgumentException("The reference must belong to the same document as the table.", "owner");
        }
        std::shared_ptr<T> kept = TryAdd(entry);
        const std::string& name = kept->Name();
        if (!name.empty()) references_.RefileReference(name, owner, target);
        target = kept;
        return kept;
    }

    void RemoveReference(const std::string& name, const CadObject* owner) override {
        if (!name.empty()) references_.RemoveReference(name, owner);
    }

    std::shared_ptr<T> FindEntry(const std::string& name) const override {
        std::shared_ptr<T> existing;
        return dictionary_->TryGetEntry(name, existing) ? existing : nullptr;
    }

    // How many objects the register knows as users of the entry name.
    std::size_t ReferenceCount(const std::string& name) const { return references_.CountFor(name); }

protected:
    explicit ObjectDictionaryCollection(std::shared_ptr<CadDictionary> dictionary) : dictionary_(std::move(dictionary)) {
        if (!dictionary_) throw ArgumentNullException("dictionary");
    }

    // The entry referring objects fall back to when theirs is removed; none by default.
    virtual std::shared_ptr<T> getDefaultEntry() const { return nullptr; }

private:
    std::shared_ptr<CadDictionary> dictionary_;
    CadObjectReferenceHandler<T> references_;
};

}  // namespace Draftel::Objects::Collections
