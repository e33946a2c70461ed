/*
 * Resolves a stored block handle to its block record and sets that block on the object being
 * built, for two object types.
 */
#include "draftel/dwg/templates/CadDynamicBlockBookkeepingTemplates.h"

#include "draftel/Tables/BlockRecord.h"
#include "draftel/dwg/builders/CadDocumentBuilder.h"

namespace Draftel::IO::Templates {

template <typename T>
void CadBlockNamingObjectTemplate<T>::build(CadDocumentBuilder& builder) {
    CadTemplate::build(builder);
    std::shared_ptr<Tables::BlockRecord> block;
    if (this->getTableReference(builder, BlockHandle, "", block)) this->Object()->SetBlock(block);
}

// The template body sits in this source file, so a further object type needs its own instantiation
// line here or it fails to link.
template class CadBlockNamingObjectTemplate<Objects::BlockRepresentationData>;
template class CadBlockNamingObjectTemplate<Objects::DynamicBlockPurgePreventer>;

}  // namespace Draftel::IO::Templates
