/*
 * Resolves the leader line type, arrowhead block, text style and content block of a multileader
 * style. The four lookups are independent of each other: one that fails leaves its property as it
 * was, sends no notice from here and does not stop the others.
 */
#include "draftel/dwg/templates/CadMLeaderStyleTemplate.h"

#include "draftel/Tables/BlockRecord.h"
#include "draftel/Tables/LineType.h"
#include "draftel/Tables/TextStyle.h"
#include "draftel/dwg/builders/CadDocumentBuilder.h"

namespace Draftel::IO::Templates {

void CadMLeaderStyleTemplate::build(CadDocumentBuilder& builder) {
    CadTemplate::build(builder);
    const auto style = Object();
    std::shared_ptr<Tables::LineType> lineType;
    if (builder.TryGetCadObject(LeaderLineTypeHandle, lineType)) style->SetLeaderLineType(lineType);
    std::shared_ptr<Tables::BlockRecord> arrowhead;
    if (builder.TryGetCadObject(ArrowheadHandle, arrowhead)) style->SetArrowhead(arrowhead);
    std::shared_ptr<Tables::TextStyle> textStyle;
    if (builder.TryGetCadObject(MTextStyleHandle, textStyle)) style->SetTextStyle(textStyle);
    std::shared_ptr<Tables::BlockRecord> blockContent;
    if (builder.TryGetCadObject(BlockContentHandle, blockContent)) style->SetBlockContent(blockContent);
}

}  // namespace Draftel::IO::Templates
