#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "draftel/Objects/CadDictionary.h"
#include "draftel/Objects/CadDictionaryWithDefault.h"
#include "draftel/dwg/templates/CadTemplate.h"

namespace Draftel::IO::Templates {

// A dictionary with its entries still as (name, handle) pairs in record order.
class CadDictionaryTemplate : public CadTemplateT<Objects::CadDictionary>, public ICadDictionaryTemplate {
public:
    explicit CadDictionaryTemplate(std::shared_ptr<Objects::CadDictionary> dictionary)
        : CadTemplateT(std::move(dictionary)) {}

    std::vector<std::pair<std::string, std::optional<std::uint64_t>>> Entries;

    // False when the name (compared exactly) is already listed.
    bool AddEntry(const std::string& name, std::uint64_t handle);

protected:
    void build(CadDocumentBuilder& builder) override;
};

class CadDictionaryWithDefaultTemplate : public CadDictionaryTemplate {
public:
    explicit CadDictionaryWithDefaultTemplate(std::shared_ptr<Objects::CadDictionaryWithDefault> dictionary)
        : CadDictionaryTemplate(std::move(dictionary)) {}

    std::optional<std::uint64_t> DefaultEntryHandle;

protected:
    void build(CadDocumentBuilder& builder) override;
};

}  // namespace Draftel::IO::Templates
