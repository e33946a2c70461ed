#pragma once

#include "draftel/Objects/Collections/ObjectDictionaryCollection.h"
#include "draftel/Objects/MLineStyle.h"

namespace Draftel::Objects::Collections {

// The multiline styles of "ACAD_MLINESTYLE"; multilines whose style is removed fall back to "Standard".
class MLineStyleCollection : public ObjectDictionaryCollection<MLineStyle> {
public:
    explicit MLineStyleCollection(std::shared_ptr<CadDictionary> dictionary)
        : ObjectDictionaryCollection(std::move(dictionary)) {}

    // The "Standard" style unless the name is taken.
    void CreateDefaults() { Dictionary()->TryAdd(MLineStyle::Default()); }

protected:
    std::shared_ptr<MLineStyle> getDefaultEntry() const override {
        return Dictionary()->GetEntry<MLineStyle>(MLineStyle::DefaultName);
    }
};

}  // namespace Draftel::Objects::Collections
