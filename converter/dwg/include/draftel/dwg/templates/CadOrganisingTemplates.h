#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "draftel/Objects/Group.h"
#include "draftel/Objects/MLineStyle.h"
#include "draftel/Objects/SortEntitiesTable.h"
#include "draftel/dwg/templates/CadTemplate.h"
#include "draftel/dwg/templates/HandleSet.h"

namespace Draftel::IO::Templates {

// A group with the handles of its entities.
class CadGroupTemplate : public CadTemplateT<Objects::Group> {
public:
    using CadTemplateT::CadTemplateT;

    HandleSet Handles;

protected:
    void build(CadDocumentBuilder& builder) override;
};

// A sort-entities table: its block record and the (sort handle, entity handle) pairs.
class CadSortensTableTemplate : public CadTemplateT<Objects::SortEntitiesTable> {
public:
    using CadTemplateT::CadTemplateT;

    std::optional<std::uint64_t> BlockOwnerHandle;
    std::vector<std::pair<std::optional<std::uint64_t>, std::optional<std::uint64_t>>> Values;

protected:
    void build(CadDocumentBuilder& builder) override;
};

// A multiline style whose elements wait for their line types: by handle from R2018, by index before.
class CadMLineStyleTemplate : public CadTemplateT<Objects::MLineStyle> {
public:
    using CadTemplateT::CadTemplateT;

    struct ElementTemplate {
        std::shared_ptr<Objects::MLineStyle::Element> Element;
        std::optional<std::uint64_t> LineTypeHandle;
        std::optional<std::int32_t> LinetypeIndex;

        void Build(CadDocumentBuilder& builder);
    };

    std::vector<ElementTemplate> ElementTemplates;

protected:
    void build(CadDocumentBuilder& builder) override;
};

}  // namespace Draftel::IO::Templates
