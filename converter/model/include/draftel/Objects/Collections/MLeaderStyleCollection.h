#pragma once

#include "draftel/Objects/Collections/ObjectDictionaryCollection.h"
#include "draftel/Objects/MultiLeaderStyle.h"

namespace Draftel::Objects::Collections {

// The multileader styles of "ACAD_MLEADERSTYLE"; a removed style's users fall back to "Standard".
class MLeaderStyleCollection : public ObjectDictionaryCollection<MultiLeaderStyle> {
public:
    explicit MLeaderStyleCollection(std::shared_ptr<CadDictionary> dictionary)
        : ObjectDictionaryCollection(std::move(dictionary)) {}

    // A "Standard" style unless the name is taken.
    void CreateDefaults() {
        Dictionary()->TryAdd(std::make_shared<MultiLeaderStyle>(MultiLeaderStyle::DefaultName));
    }

protected:
    std::shared_ptr<MultiLeaderStyle> getDefaultEntry() const override {
        return Dictionary()->GetEntry<MultiLeaderStyle>(MultiLeaderStyle::DefaultName);
    }
};

}  // namespace Draftel::Objects::Collections
