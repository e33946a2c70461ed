#pragma once

#include "draftel/Objects/Collections/ObjectDictionaryCollection.h"
#include "draftel/Objects/Layout.h"

namespace Draftel::Objects::Collections {

// The layouts of "ACAD_LAYOUT"; "Model" and "Layout1" cannot be removed.
class LayoutCollection : public ObjectDictionaryCollection<Layout> {
public:
    explicit LayoutCollection(std::shared_ptr<CadDictionary> dictionary)
        : ObjectDictionaryCollection(std::move(dictionary)) {}

    using ObjectDictionaryCollection::Remove;
    bool Remove(const std::string& name, std::shared_ptr<Layout>& entry) override;
};

}  // namespace Draftel::Objects::Collections
