#pragma once

#include "draftel/Objects/Collections/ObjectDictionaryCollection.h"
#include "draftel/Objects/Material.h"

namespace Draftel::Objects::Collections {

// The render materials of "ACAD_MATERIAL".
class MaterialCollection : public ObjectDictionaryCollection<Material> {
public:
    explicit MaterialCollection(std::shared_ptr<CadDictionary> dictionary)
        : ObjectDictionaryCollection(std::move(dictionary)) {}

    // The three materials every drawing has, unless their names are taken.
    void CreateDefaults() {
        for (const char* name : {"Global", "ByLayer", "ByBlock"}) Dictionary()->TryAdd(std::make_shared<Material>(name));
    }
};

}  // namespace Draftel::Objects::Collections
