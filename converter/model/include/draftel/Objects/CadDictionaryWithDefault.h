#pragma once

#include <memory>

#include "draftel/Classes/DxfClass.h"
#include "draftel/Objects/CadDictionary.h"

namespace Draftel::Objects {

// A dictionary with a default entry.
class CadDictionaryWithDefault : public CadDictionary, public Classes::IDxfClassDefined {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(CadDictionaryWithDefault)

public:
    CadDictionaryWithDefault() = default;
    CadDictionaryWithDefault(const CadDictionaryWithDefault&) = default;

    const std::shared_ptr<CadObject>& DefaultEntry() const { return defaultEntry_; }
    // Inside a document the previous default entry leaves the document; the new one is only stored.
    void SetDefaultEntry(std::shared_ptr<CadObject> value);

    std::shared_ptr<Classes::DxfClass> GetDxfClass() const override;

private:
    std::shared_ptr<CadObject> defaultEntry_;
};

}  // namespace Draftel::Objects
