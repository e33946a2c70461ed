/*
 * Resolves the styles, line types, blocks and annotations that leaders and multileaders refer to.
 * A multileader first has its annotation context built, which in turn builds the context's leader
 * lines, and then takes its own references. References that are not found are skipped without a
 * notice here, leaving the object's present value.
 */
#include "draftel/dwg/templates/CadLeaderTemplates.h"

#include "draftel/Entities/AttributeBase.h"
#include "draftel/Objects/Scale.h"
#include "draftel/Tables/BlockRecord.h"
#include "draftel/Tables/DimensionStyle.h"
#include "draftel/Tables/LineType.h"
#include "draftel/Tables/TextStyle.h"
#include "draftel/dwg/builders/CadDocumentBuilder.h"

namespace Draftel::IO::Templates {

void CadLeaderTemplate::build(CadDocumentBuilder& builder) {
    CadEntityTemplate::build(builder);
    std::shared_ptr<Tables::DimensionStyle> style;
    // The style can be given by handle or by name; an absent handle is passed as 0 and an absent
    // name as empty text.
    if (getTableReference(builder, DIMSTYLEHandle.value_or(0), DIMSTYLEName.value_or(""), style)) {
        Object()->SetStyle(style);
    }
    std::shared_ptr<Entities::Entity> annotation;
    if (builder.TryGetCadObject(AnnotationHandle, annotation)) Object()->AssociatedAnnotation = annotation;
}

// Base step for context data that depends on a scale; the multileader context runs it before its
// own lookups.
void CadAnnotScaleObjectContextDataTemplate::build(CadDocumentBuilder& builder) {
    CadTemplate::build(builder);
    std::shared_ptr<Objects::Scale> scale;
    if (builder.TryGetCadObject(ScaleHandle, scale)) Object()->SetScale(scale);
}

// Works on the line object that the template points to, so the results show up in the line itself
// and nothing has to be handed back.
void CadMLeaderAnnotContextTemplate::LeaderLineTemplate::Build(CadDocumentBuilder& builder) {
    std::shared_ptr<Tables::LineType> lineType;
    if (builder.TryGetCadObject(LineTypeHandle, lineType)) LeaderLine->SetLineType(lineType);
    std::shared_ptr<Tables::BlockRecord> arrowhead;
    if (builder.TryGetCadObject(ArrowSymbolHandle, arrowhead)) LeaderLine->Arrowhead = arrowhead;
}

void CadMLeaderAnnotContextTemplate::build(CadDocumentBuilder& builder) {
    CadAnnotScaleObjectContextDataTemplate::build(builder);
    const auto context = Context();
    std::shared_ptr<Tables::TextStyle> textStyle;
    // The handles are plain numbers here and are wrapped because the lookup is called with an
    // optional handle.
    if (builder.TryGetCadObject(std::optional<std::uint64_t>(TextStyleHandle), textStyle)) {
        context->SetTextStyle(textStyle);
    }
    std::shared_ptr<Tables::BlockRecord> block;
    if (builder.TryGetCadObject(std::optional<std::uint64_t>(BlockRecordHandle), block)) context->SetBlockContent(block);
    for (LeaderLineTemplate& line : LeaderLineTemplates) line.Build(builder);
}

void CadMLeaderTemplate::build(CadDocumentBuilder& builder) {
    CadEntityTemplate::build(builder);
    // ContextTemplate is used without a null check, so it must be set before the build.
    ContextTemplate->BuildContext(builder);
    const auto leader = Object();
    std::shared_ptr<Objects::MultiLeaderStyle> style;
    if (builder.TryGetCadObject(LeaderStyleHandle, style)) leader->SetStyle(style);
    std::shared_ptr<Tables::LineType> lineType;
    if (builder.TryGetCadObject(LeaderLineTypeHandle, lineType)) leader->SetLeaderLineType(lineType);
    std::shared_ptr<Tables::TextStyle> textStyle;
    if (builder.TryGetCadObject(MTextStyleHandle, textStyle)) leader->SetTextStyle(textStyle);
    std::shared_ptr<Tables::BlockRecord> block;
    if (builder.TryGetCadObject(BlockContentHandle, block)) leader->SetBlockContent(block);
    std::shared_ptr<Tables::BlockRecord> arrowhead;
    if (builder.TryGetCadObject(ArrowheadHandle, arrowhead)) leader->SetArrowhead(arrowhead);
    // Attributes and handles are paired by position, and the loop ends with the shorter list: with
    // 3 attributes and 2 handles, the third attribute keeps the definition it has. A handle that
    // is not found does not shift the pairs after it.
    for (std::size_t i = 0; i < leader->BlockAttributes.size() && i < BlockAttributeHandles.size(); ++i) {
        std::shared_ptr<Entities::AttributeDefinition> definition;
        if (builder.TryGetCadObject(std::optional<std::uint64_t>(BlockAttributeHandles[i]), definition)) {
            leader->BlockAttributes[i].AttributeDefinition = definition;
        }
    }
}

}  // namespace Draftel::IO::Templates
