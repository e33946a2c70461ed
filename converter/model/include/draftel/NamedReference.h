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
    // What every reference of one kind shares, described once in static storage: a drawing has tens
    // of thousands of references, and each keeps only a pointer to its kind. The default entry, when
    // the kind has one, is made only when someone needs the object: most objects are given their real
    // entry right after construction.
    struct Kind {
        ContainerOf ContainerIn;
        const char* DefaultName = nullptr;
        std::shared_ptr<TEntry> (*MakeDefault)() = nullptr;
    };

    // The kind is kept by address: it lives in static storage. A kind with a default starts on it,
    // not made yet; an initial value is for kinds without one.
    explicit NamedReference(const Kind& kind, std::shared_ptr<TEntry> initial = nullptr)
        : kind_(&kind), value_(std::move(initial)) {}

    const std::shared_ptr<TEntry>& Get() const {
        if (!value_ && kind_->MakeDefault) value_ = kind_->MakeDefault();
        return value_;
    }

    // Inside a document with the container, the value goes through its register, which keeps the
    // held value as its target: the holder lives inside its object, and the register hands nothing
    // to an object that is gone. The owner stops being a user of the name it held, so that removing
    // that entry later cannot re-point it.
    void Set(CadObject& owner, std::shared_ptr<TEntry> value) {
        Container* container = owner.Document() && value ? kind_->ContainerIn(*owner.Document()) : nullptr;
        if (container) {
            container->ReplaceReference(&owner, heldName(), value, value_);
        } else {
            value_ = std::move(value);
        }
    }

    // Stores the value as given, with no document rule (detached owners, clones).
    void Store(std::shared_ptr<TEntry> value) { value_ = std::move(value); }

    // Attaching: re-bind to the new document's entry of the same name. A default not made yet is
    // made only when the document lacks that entry and so takes the default as its own.
    void Assign(CadObject& owner, CadDocument& document) {
        Container* container = kind_->ContainerIn(document);
        if (!container) return;
        if (!value_ && kind_->MakeDefault) {
            std::shared_ptr<TEntry> entry = container->FindEntry(kind_->DefaultName);
            if (!entry) entry = kind_->MakeDefault();
            container->UpdateReference(&owner, entry, value_);
        } else if (value_) {
            container->UpdateReference(&owner, value_, value_);
        }
    }

    // Detaching, before the object leaves: drop the owner from the register.
    void Release(CadObject& owner) {
        Container* container = owner.Document() ? kind_->ContainerIn(*owner.Document()) : nullptr;
        if (!container) return;
        if (const std::string name = heldName(); !name.empty()) container->RemoveReference(name, &owner);
    }

    // After detaching or on a clone: keep a private copy (a default not made yet stays unmade: it
    // would be made equal to the copy).
    void ReplaceByClone() {
        if (value_) value_ = CloneTyped(*value_);
    }

private:
    // The name of the object held, counting a default not made yet; empty when there is none.
    std::string heldName() const {
        if (value_) return value_->Name();
        return kind_->MakeDefault ? std::string(kind_->DefaultName) : std::string();
    }

    const Kind* kind_;
    mutable std::shared_ptr<TEntry> value_;
};

}  // namespace Draftel
