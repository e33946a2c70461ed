#pragma once

#include "draftel/Objects/Collections/ObjectDictionaryCollection.h"
#include "draftel/Objects/UnderlayDefinition.h"

namespace Draftel::Objects::Collections {

// The PDF page definitions of "ACAD_PDFDEFINITIONS", shared by the underlays that name them.
class PdfDefinitionCollection : public ObjectDictionaryCollection<PdfUnderlayDefinition> {
public:
    explicit PdfDefinitionCollection(std::shared_ptr<CadDictionary> dictionary)
        : ObjectDictionaryCollection(std::move(dictionary)) {}
};

}  // namespace Draftel::Objects::Collections
