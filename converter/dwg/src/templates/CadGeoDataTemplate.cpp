/*
 * Resolves the handle of the host block and sets that block on the geographic data object, which
 * keeps its present host if the lookup fails.
 */
#include "draftel/dwg/templates/CadGeoDataTemplate.h"

#include "draftel/Tables/BlockRecord.h"
#include "draftel/dwg/builders/CadDocumentBuilder.h"

namespace Draftel::IO::Templates {

void CadGeoDataTemplate::build(CadDocumentBuilder& builder) {
    CadTemplate::build(builder);
    std::shared_ptr<Tables::BlockRecord> host;
    if (getTableReference(builder, HostBlockHandle, "", host)) Object()->SetHostBlock(host);
}

}  // namespace Draftel::IO::Templates
