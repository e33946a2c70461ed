/*
 * Completes balloon and wall entities after the common entity build. The balloon takes a block;
 * the wall takes its raw data, its record, its style and its cleanup group.
 */
#include "draftel/dwg/templates/CadMechanicalAecTemplates.h"

#include "draftel/Tables/BlockRecord.h"
#include "draftel/dwg/builders/CadDocumentBuilder.h"

namespace Draftel::IO::Templates {

void CadAcmBalloonTemplate::build(CadDocumentBuilder& builder) {
    CadEntityTemplate::build(builder);
    std::shared_ptr<Tables::BlockRecord> block;
    if (getTableReference(builder, BlockHandle, "", block)) Object()->Block = block;
}

void CadWallTemplate::build(CadDocumentBuilder& builder) {
    CadEntityTemplate::build(builder);
    const auto wall = Object();
    // Raw data already on the wall is replaced only if the template carries some.
    if (RawData) wall->RawData = RawData;
    std::shared_ptr<Objects::AEC::AecBinRecord> binRecord;
    // The three wall references are looked up separately, so a missing one does not hold back the
    // others.
    if (builder.TryGetCadObject(BinRecordHandle, binRecord)) wall->BinRecord = binRecord;
    std::shared_ptr<Objects::AecWallStyle> style;
    if (builder.TryGetCadObject(StyleHandle, style)) wall->Style = style;
    std::shared_ptr<Objects::AecCleanupGroup> cleanupGroup;
    if (builder.TryGetCadObject(CleanupGroupHandle, cleanupGroup)) wall->CleanupGroup = cleanupGroup;
}

}  // namespace Draftel::IO::Templates
