#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "draftel/Entities/Dimension.h"
#include "draftel/Objects/DimensionAssociation.h"
#include "draftel/dwg/templates/CadEntityTemplate.h"

namespace Draftel::IO::Templates {

// A dimension with the handles of its style and of the anonymous block that draws it.
class CadDimensionTemplate : public CadEntityTemplateT<Entities::Dimension> {
public:
    using CadEntityTemplateT::CadEntityTemplateT;

    std::optional<std::uint64_t> StyleHandle;
    std::optional<std::uint64_t> BlockHandle;
    // Never filled from a DWG record: there the references are handles.
    std::string StyleName;
    std::string BlockName;

protected:
    void build(CadDocumentBuilder& builder) override;
};

// One snap reference of a dimension association, with the handle of the snapped object.
class OsnapPointRefTemplate {
public:
    Objects::DimensionAssociation::OsnapPointRef OsnapPointRef;
    std::optional<std::uint64_t> ObjectHandle;

    // Resolves the snapped object into OsnapPointRef.Geometry; nothing happens when it is missing.
    void Build(CadDocumentBuilder& builder);
};

// A dimension association with the handle of its dimension and its snap references.
class CadDimensionAssociationTemplate : public CadTemplateT<Objects::DimensionAssociation> {
public:
    using CadTemplateT::CadTemplateT;

    std::optional<std::uint64_t> DimensionHandle;
    std::optional<OsnapPointRefTemplate> FirstPointRef;
    std::optional<OsnapPointRefTemplate> SecondPointRef;
    std::optional<OsnapPointRefTemplate> ThirdPointRef;
    std::optional<OsnapPointRefTemplate> FourthPointRef;

protected:
    void build(CadDocumentBuilder& builder) override;
};

}  // namespace Draftel::IO::Templates
