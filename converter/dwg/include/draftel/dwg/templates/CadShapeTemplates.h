#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "draftel/Entities/Shape.h"
#include "draftel/Entities/Tolerance.h"
#include "draftel/dwg/templates/CadEntityTemplate.h"

namespace Draftel::IO::Templates {

// A shape with the handle of its shape file (a text style flagged as one).
class CadShapeTemplate : public CadEntityTemplate {
public:
    explicit CadShapeTemplate(std::shared_ptr<Entities::Shape> shape) : CadEntityTemplate(std::move(shape)) {}

    std::optional<std::uint64_t> ShapeFileHandle;
    // Text formats name the shape file; the DWG reader finds it by handle.
    std::optional<std::string> ShapeFileName;
    std::optional<std::uint16_t> ShapeIndex;

protected:
    void build(CadDocumentBuilder& builder) override;
};

// A feature control frame with the handle of its dimension style.
class CadToleranceTemplate : public CadEntityTemplateT<Entities::Tolerance> {
public:
    using CadEntityTemplateT::CadEntityTemplateT;

    std::optional<std::uint64_t> DimensionStyleHandle;
    std::optional<std::string> DimensionStyleName;

protected:
    void build(CadDocumentBuilder& builder) override;
};

}  // namespace Draftel::IO::Templates
