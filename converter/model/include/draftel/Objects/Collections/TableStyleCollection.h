#pragma once

#include "draftel/Objects/Collections/ObjectDictionaryCollection.h"
#include "draftel/Objects/TableStyle.h"

namespace Draftel::Objects::Collections {

// The table styles of "ACAD_TABLESTYLE", filed by name; a removed style's users fall back to "Standard".
class TableStyleCollection : public ObjectDictionaryCollection<TableStyle> {
public:
    static constexpr const char* DefaultName = "Standard";

    explicit TableStyleCollection(std::shared_ptr<CadDictionary> dictionary)
        : ObjectDictionaryCollection(std::move(dictionary)) {}

    // A "Standard" style unless the name is taken.
    void CreateDefaults() { Dictionary()->TryAdd(std::make_shared<TableStyle>(DefaultName)); }

protected:
    std::shared_ptr<TableStyle> getDefaultEntry() const override { return Dictionary()->GetEntry<TableStyle>(DefaultName); }
};

}  // namespace Draftel::Objects::Collections
