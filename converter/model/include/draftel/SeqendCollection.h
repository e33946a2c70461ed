#pragma once

#include <memory>

#include "draftel/CadObjectCollection.h"
#include "draftel/Exceptions.h"
#include "draftel/Entities/Seqend.h"

namespace Draftel {

// A list of vertices or attributes closed by a sequence-end entity while it holds items: the
// sequence end joins the document with the first item and leaves it with the last.
template <typename T>
class SeqendCollection : public CadObjectCollection<T>, public ISeqendCollection {
public:
    explicit SeqendCollection(CadObject& owner)
        : CadObjectCollection<T>(owner), seqend_(std::make_shared<Entities::Seqend>()) {
        seqend_->SetOwner(&owner);
    }

    std::shared_ptr<Entities::Seqend> Seqend() const override {
        return this->Count() > 0 ? seqend_ : nullptr;
    }

    // Replaces the sequence end, as a reader does with the one stored in the file; null is refused.
    // The new one belongs to the collection's owner like the one it replaces.
    void SetSeqend(std::shared_ptr<Entities::Seqend> seqend) {
        if (!seqend) throw ArgumentNullException("seqend");
        seqend_ = std::move(seqend);
        seqend_->SetOwner(&this->Owner());
    }

    void Add(const std::shared_ptr<T>& item) override {
        const bool wasEmpty = this->Count() == 0;
        CadObjectCollection<T>::Add(item);
        if (wasEmpty && this->Count() > 0) {
            CollectionChangedEventArgs args(seqend_);
            OnSeqendAdded.Raise(args);
        }
    }

    bool Remove(const std::shared_ptr<T>& item) override {
        const bool removed = CadObjectCollection<T>::Remove(item);
        if (removed && this->Count() == 0) {
            CollectionChangedEventArgs args(seqend_);
            OnSeqendRemoved.Raise(args);
        }
        return removed;
    }

private:
    std::shared_ptr<Entities::Seqend> seqend_;
};

}  // namespace Draftel
