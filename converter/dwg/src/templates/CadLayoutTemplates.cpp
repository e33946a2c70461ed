/*
 * Resolves the block, last active viewport and two coordinate systems of a layout. A reference
 * that is not found leaves that part of the layout unchanged and is not reported.
 */
#include "draftel/dwg/templates/CadLayoutTemplates.h"

#include "draftel/Entities/Viewport.h"
#include "draftel/Tables/BlockRecord.h"
#include "draftel/Tables/UCS.h"
#include "draftel/dwg/builders/CadDocumentBuilder.h"

namespace Draftel::IO::Templates {

void CadLayoutTemplate::build(CadDocumentBuilder& builder) {
    CadTemplate::build(builder);
    const auto layout = Object();

    std::shared_ptr<Tables::BlockRecord> record;
    if (builder.TryGetCadObject(PaperSpaceBlockHandle, record)) layout->SetAssociatedBlock(record);
    std::shared_ptr<Entities::Viewport> viewport;
    if (builder.TryGetCadObject(ActiveViewportHandle, viewport)) layout->LastActiveViewport = viewport;
    std::shared_ptr<Tables::UCS> ucs;
    if (builder.TryGetCadObject(BaseUcsHandle, ucs)) layout->BaseUCS = ucs;
    // The same pointer serves both lookups and is cleared between them, so the second starts
    // empty.
    ucs.reset();
    if (builder.TryGetCadObject(NamesUcsHandle, ucs)) layout->UCS = ucs;
}

}  // namespace Draftel::IO::Templates
