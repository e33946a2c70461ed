#pragma once

#include "draftel/Objects/Collections/ObjectDictionaryCollection.h"
#include "draftel/Objects/TableStyle.h"

namespace Draftel::Objects::Collections {

// The table styles of "ACAD_TABLESTYLE", filed by name.
class TableStyleCollection : public ObjectDictionaryCollection<TableStyle> {
public:
    explicit TableStyleCollection(std::shared_ptr<CadDictionary> dictionary)
        : ObjectDictionaryCollection(std::move(dictionary)) {}
};

}  // namespace Draftel::Objects::Collections
