#pragma once

#include "draftel/Objects/Collections/ObjectDictionaryCollection.h"
#include "draftel/Objects/Scale.h"

namespace Draftel::Objects::Collections {

// The annotation scales of "ACAD_SCALELIST"; what referred to a removed scale falls back to "1:1".
class ScaleCollection : public ObjectDictionaryCollection<Scale> {
public:
    explicit ScaleCollection(std::shared_ptr<CadDictionary> dictionary)
        : ObjectDictionaryCollection(std::move(dictionary)) {}

    // The seventeen standard scales, each unless its name is taken.
    void CreateDefaults();

protected:
    std::shared_ptr<Scale> getDefaultEntry() const override {
        return Dictionary()->GetEntry<Scale>(Scale::DefaultName);
    }
};

}  // namespace Draftel::Objects::Collections
