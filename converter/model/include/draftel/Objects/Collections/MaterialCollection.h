#pragma once

#include "draftel/Objects/Collections/ObjectDictionaryCollection.h"
#include "draftel/Objects/Material.h"

namespace Draftel::Objects::Collections {

// The render materials of "ACAD_MATERIAL".
class MaterialCollection : public ObjectDictionaryCollection<Material> {
public:
    explicit MaterialCollection(std::shared_ptr<CadDictionary> dictionary)
        : ObjectDictionaryCollection(std::move(dictionary)) {}
};

}  // namespace Draftel::Objects::Collections
