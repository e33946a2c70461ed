#pragma once

#include <memory>

#include "draftel/Classes/DxfClass.h"
#include "draftel/Entities/UnderlayEntity.h"
#include "draftel/Objects/UnderlayDefinition.h"

namespace Draftel::Entities {

template <>
const ClassInfo& UnderlayEntity<Objects::PdfUnderlayDefinition>::StaticTypeInfo();

// A page of a PDF file shown under the drawing.
class PdfUnderlay : public UnderlayEntity<Objects::PdfUnderlayDefinition>, public Classes::IDxfClassDefined {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(PdfUnderlay)

public:
    explicit PdfUnderlay(std::shared_ptr<Objects::PdfUnderlayDefinition> definition);
    PdfUnderlay(const PdfUnderlay&) = default;

    std::shared_ptr<Classes::DxfClass> GetDxfClass() const override;

    // For the reader, which sets the definition once it has found it.
    PdfUnderlay();
};

}  // namespace Draftel::Entities
