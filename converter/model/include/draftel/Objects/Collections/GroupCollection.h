#pragma once

#include "draftel/Objects/Collections/ObjectDictionaryCollection.h"
#include "draftel/Objects/Group.h"

namespace Draftel::Objects::Collections {

// The groups of "ACAD_GROUP". Adding names an unnamed group "*D<n>", one above the highest number
// that the collection's unnamed groups carry.
class GroupCollection : public ObjectDictionaryCollection<Group> {
public:
    explicit GroupCollection(std::shared_ptr<CadDictionary> dictionary)
        : ObjectDictionaryCollection(std::move(dictionary)) {}

    // Every grouped entity must belong to the collection's document.
    void Add(const std::shared_ptr<Group>& entry) override;
};

}  // namespace Draftel::Objects::Collections
