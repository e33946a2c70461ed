#pragma once

#include "draftel/Objects/Collections/ObjectDictionaryCollection.h"
#include "draftel/Objects/ImageDefinition.h"

namespace Draftel::Objects::Collections {

// The picture definitions of "ACAD_IMAGE_DICT", shared by the raster images that name them.
class ImageDefinitionCollection : public ObjectDictionaryCollection<ImageDefinition> {
public:
    explicit ImageDefinitionCollection(std::shared_ptr<CadDictionary> dictionary)
        : ObjectDictionaryCollection(std::move(dictionary)) {}
};

}  // namespace Draftel::Objects::Collections
