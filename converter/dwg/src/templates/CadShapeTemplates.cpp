/*
 * Links shape and tolerance entities to their styles, which getTableReference looks up from a
 * handle and a name after the base entity step.
 */
#include "draftel/dwg/templates/CadShapeTemplates.h"

#include "draftel/Tables/DimensionStyle.h"
#include "draftel/Tables/TextStyle.h"
#include "draftel/dwg/builders/CadDocumentBuilder.h"

namespace Draftel::IO::Templates {

void CadShapeTemplate::build(CadDocumentBuilder& builder) {
    CadEntityTemplate::build(builder);
    std::shared_ptr<Tables::TextStyle> style;
    // If the lookup fails, build ends here and the shape's style is left as it was.
    if (!getTableReference(builder, ShapeFileHandle, ShapeFileName.value_or(""), style)) return;
    // A text style that is found but is not a shape file is not assigned; it is reported by the
    // warning below.
    if (style->IsShapeFile()) {
        std::static_pointer_cast<Entities::Shape>(CadObject())->SetShapeStyle(style);
        return;
    }
    builder.Notify("Shape style " + (ShapeFileHandle ? std::to_string(*ShapeFileHandle) : std::string()) + " | " +
                       ShapeFileName.value_or("") + " not found",
                   NotificationType::Warning);
}

void CadToleranceTemplate::build(CadDocumentBuilder& builder) {
    CadEntityTemplate::build(builder);
    std::shared_ptr<Tables::DimensionStyle> style;
    if (getTableReference(builder, DimensionStyleHandle, DimensionStyleName.value_or(""), style)) {
        Object()->SetStyle(style);
    }
}

}  // namespace Draftel::IO::Templates
