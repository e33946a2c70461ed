/*
 * Resolves the references of layers and line types after the base template step, writing the
 * objects found into the table entry.
 */
#include "draftel/dwg/templates/CadTableEntryTemplates.h"

#include "draftel/Objects/Material.h"
#include "draftel/Tables/TextStyle.h"

namespace Draftel::IO::Templates {

void CadLayerTemplate::build(CadDocumentBuilder& builder) {
    CadTemplate::build(builder);
    std::shared_ptr<Objects::Material> material;
    // An unresolved material is passed over silently, while a missing line type below is reported,
    // with 0 printed when there was no handle.
    if (builder.TryGetCadObject(std::optional<std::uint64_t>(MaterialHandle), material)) Object()->Material = material;
    std::shared_ptr<Tables::LineType> lineType;
    if (getTableReference(builder, LineTypeHandle, "", lineType)) {
        Object()->SetLineType(lineType);
    } else {
        builder.Notify("Linetype with handle " + std::to_string(LineTypeHandle.value_or(0)) +
                           " could not be found for layer " + Object()->Name(),
                       NotificationType::Warning);
    }
}

void CadLineTypeTemplate::build(CadDocumentBuilder& builder) {
    CadTemplate::build(builder);
    for (const auto& segmentTemplate : SegmentTemplates) {
        std::shared_ptr<Tables::TextStyle> style;
        // The segment is added even if its style cannot be resolved, so the line type keeps all
        // its segments in template order.
        if (builder.TryGetCadObject(segmentTemplate.StyleHandle, style)) segmentTemplate.Segment->SetStyle(style);
        Object()->AddSegment(segmentTemplate.Segment);
    }
}

}  // namespace Draftel::IO::Templates
