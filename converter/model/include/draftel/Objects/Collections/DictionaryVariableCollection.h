#pragma once

#include "draftel/Objects/Collections/ObjectDictionaryCollection.h"
#include "draftel/Objects/DictionaryVariable.h"

namespace Draftel::Objects::Collections {

// The drawing variables of "AcDbVariableDictionary".
class DictionaryVariableCollection : public ObjectDictionaryCollection<DictionaryVariable> {
public:
    explicit DictionaryVariableCollection(std::shared_ptr<CadDictionary> dictionary)
        : ObjectDictionaryCollection(std::move(dictionary)) {}

    // The six variables of a new drawing, each unless its name is present.
    void CreateDefaults();
};

}  // namespace Draftel::Objects::Collections
