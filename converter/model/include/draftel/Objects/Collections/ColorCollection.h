#pragma once

#include "draftel/Objects/BookColor.h"
#include "draftel/Objects/Collections/ObjectDictionaryCollection.h"

namespace Draftel::Objects::Collections {

// The colour-book colours of "ACAD_COLOR", filed by book name, "$" and colour name.
class ColorCollection : public ObjectDictionaryCollection<BookColor> {
public:
    explicit ColorCollection(std::shared_ptr<CadDictionary> dictionary)
        : ObjectDictionaryCollection(std::move(dictionary)) {}
};

}  // namespace Draftel::Objects::Collections
