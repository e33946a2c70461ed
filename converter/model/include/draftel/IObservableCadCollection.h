#pragma once

#include <memory>
#include <vector>

#include "draftel/util/Event.h"

namespace Draftel {

class CadObject;
namespace Entities {
class Seqend;
}

struct CollectionChangedEventArgs {
    explicit CollectionChangedEventArgs(std::shared_ptr<CadObject> item) : Item(std::move(item)) {}
    std::shared_ptr<CadObject> Item;
    // Set by an OnBeforeRemove handler to refuse the removal.
    bool Cancel = false;
};

// A container the document observes: it attaches what is added and detaches what is removed.
class IObservableCadCollection {
public:
    virtual ~IObservableCadCollection() = default;
    // The items in the collection's order.
    virtual std::vector<std::shared_ptr<CadObject>> ObservedItems() const = 0;

    Vexutil::Event<CollectionChangedEventArgs> OnAdd;
    Vexutil::Event<CollectionChangedEventArgs> OnRemove;
};

// A list closed by a sequence-end entity while it is not empty.
class ISeqendCollection {
public:
    virtual ~ISeqendCollection() = default;
    // The sequence end while the collection has items, null while it is empty.
    virtual std::shared_ptr<Entities::Seqend> Seqend() const = 0;

    Vexutil::Event<CollectionChangedEventArgs> OnSeqendAdded;
    Vexutil::Event<CollectionChangedEventArgs> OnSeqendRemoved;
};

}  // namespace Draftel
