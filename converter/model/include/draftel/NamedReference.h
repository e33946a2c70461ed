#pragma once

#include <memory>

#include "draftel/CadObject.h"
#include "draftel/CadObjectExtensions.h"
#include "draftel/INamedEntryContainer.h"

namespace Draftel {

// One reference from an object to a named entry of a table or collection (layer, line type, text
// style, block record, ...). Inside a document it always holds the document's own entry of the name;
// outside it holds a private object. The referring object passes itself to every call, so the holder
// can be copied with its object.
template <typename TEntry>
class NamedReference {
public:
    using Container = INamedEntryContainer<TEntry>;
    // The document's container for this reference, or null when the document has none.
    using ContainerOf = Container* (*)(CadDocument&);

    NamedReference(ContainerOf containerOf, std::shared_ptr<TEntry> initial = nullptr)
        : containerOf_(containerOf), value_(std::move(initial)) {}

    const std::shared_ptr<TEntry>& Get() const { return value_; }

    // Inside a document with the container, the value goes through its register. The owner stops
    // being a user of the name it held, so that removing that entry later cannot re-point it.
    void Set(CadObject& owner, std::shared_ptr<TEntry> value) {
        Container* container = owner.Document() && value ? containerOf_(*owner.Document()) : nullptr;
        if (container) {
            if (value_ && !value_->Name().empty()) container->RemoveReference(value_->Name(), &owner);
            value_ = container->UpdateReference(&owner, value, assignAction(owner));
        } else {
            value_ = std::move(value);
        }
    }

    // Stores the value as given, with no document rule (detached owners, clones).
    void Store(std::shared_ptr<TEntry> value) { value_ = std::move(value); }

    // Attaching: re-bind to the new document's entry of the same name.
    void Assign(CadObject& owner, CadDocument& document) {
        Container* container = containerOf_(document);
        if (container && value_) value_ = container->UpdateReference(&owner, value_, assignAction(owner));
    }

    // Detaching, before the object leaves: drop the owner from the register.
    void Release(CadObject& owner) {
        Container* container = owner.Document() ? containerOf_(*owner.Document()) : nullptr;
        if (container && value_ && !value_->Name().empty()) container->RemoveReference(value_->Name(), &owner);
    }

    // After detaching or on a clone: keep a private copy.
    void ReplaceByClone() {
        if (value_) value_ = CloneTyped(*value_);
    }

private:
    typename Container::AssignAction assignAction(CadObject& owner) {
        std::weak_ptr<CadObject> weakOwner = owner.weak_from_this();
        NamedReference* self = this;
        return [weakOwner, self](const std::shared_ptr<TEntry>& entry) {
            // The holder lives inside its object: alive exactly while the object is.
            if (weakOwner.lock()) self->value_ = entry;
        };
    }

    ContainerOf containerOf_;
    std::shared_ptr<TEntry> value_;
};

}  // namespace Draftel
