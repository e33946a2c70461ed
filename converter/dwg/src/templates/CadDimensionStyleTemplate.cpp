#include "draftel/dwg/templates/CadDimensionStyleTemplate.h"

#include "draftel/Tables/BlockRecord.h"
#include "draftel/Tables/LineType.h"
#include "draftel/Tables/TextStyle.h"

namespace Draftel::IO::Templates {

void CadDimensionStyleTemplate::build(CadDocumentBuilder& builder) {
    CadTemplate::build(builder);
    const auto style = Object();

    std::shared_ptr<Tables::TextStyle> textStyle;
    if (getTableReference(builder, TextStyleHandle, "", textStyle)) style->SetStyle(textStyle);

    std::shared_ptr<Tables::LineType> lineType;
    if (getTableReference(builder, Dimltype, "", lineType)) style->SetLineType(lineType);
    if (getTableReference(builder, Dimltex1, "", lineType)) style->SetLineTypeExt1(lineType);
    if (getTableReference(builder, Dimltex2, "", lineType)) style->SetLineTypeExt2(lineType);

    // Arrow blocks: by handle from R2000 on, by the names of the record before.
    std::shared_ptr<Tables::BlockRecord> block;
    if (getTableReference(builder, DIMLDRBLK, "", block)) style->SetLeaderArrow(block);
    if (getTableReference(builder, DIMBLK, DIMBL_Name, block)) style->SetArrowBlock(block);
    if (getTableReference(builder, DIMBLK1, DIMBLK1_Name, block)) style->SetDimArrow1(block);
    if (getTableReference(builder, DIMBLK2, DIMBLK2_Name, block)) style->SetDimArrow2(block);
    // The external reference block is looked up for its warning only.
    getTableReference(builder, BlockHandle, "", block);
}

}  // namespace Draftel::IO::Templates
