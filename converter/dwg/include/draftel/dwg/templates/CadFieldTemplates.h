#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "draftel/Objects/Field.h"
#include "draftel/dwg/templates/CadTemplate.h"
#include "draftel/dwg/templates/CadValueTemplate.h"
#include "draftel/dwg/templates/HandleSet.h"

namespace Draftel::IO::Templates {

// A field with the handles of its children and of the objects it refers to.
class CadFieldTemplate : public CadTemplateT<Objects::Field> {
public:
    using CadTemplateT::CadTemplateT;

    std::vector<std::uint64_t> ChildrenHandles;
    std::vector<std::uint64_t> CadObjectsHandles;
    // Kept with the field and not built: a value that names an object keeps no object.
    std::vector<CadValueTemplate> CadValueTemplates;

protected:
    void build(CadDocumentBuilder& builder) override;
};

// A field list with the handles of its fields.
class CadFieldListTemplate : public CadTemplateT<Objects::FieldList> {
public:
    using CadTemplateT::CadTemplateT;

    HandleSet OwnedObjectsHandlers;

protected:
    void build(CadDocumentBuilder& builder) override;
};

}  // namespace Draftel::IO::Templates
