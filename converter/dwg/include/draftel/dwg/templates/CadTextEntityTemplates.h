#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "draftel/dwg/templates/CadEntityTemplate.h"

namespace Draftel::IO::Templates {

// A single-line or multiline text with the handle of its text style.
class CadTextEntityTemplate : public CadEntityTemplate {
public:
    using CadEntityTemplate::CadEntityTemplate;

    std::optional<std::uint64_t> StyleHandle;
    std::optional<std::string> StyleName;

protected:
    void build(CadDocumentBuilder& builder) override;
};

// An attribute or attribute definition; a multiline one carries the template of its embedded text,
// which is built with the attribute and never filed on its own.
class CadAttributeTemplate : public CadTextEntityTemplate {
public:
    using CadTextEntityTemplate::CadTextEntityTemplate;

    std::shared_ptr<CadTextEntityTemplate> MTextTemplate;

protected:
    void build(CadDocumentBuilder& builder) override;
};

}  // namespace Draftel::IO::Templates
