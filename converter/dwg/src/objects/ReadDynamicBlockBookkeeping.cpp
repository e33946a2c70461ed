// The block representation data and the purge preventer of dynamic blocks: the same layout, a
// version and the handle of the block record they name.
#include "draftel/dwg/readers/DwgObjectReader.h"
#include "draftel/dwg/templates/CadDynamicBlockBookkeepingTemplates.h"

namespace Draftel::IO::DWG {

using namespace Templates;

namespace {

template <typename T>
std::shared_ptr<CadBlockNamingObjectTemplate<T>> newBookkeepingRecord() {
    return std::make_shared<CadBlockNamingObjectTemplate<T>>(std::make_shared<T>());
}

}  // namespace

DwgObjectReader::TemplatePtr DwgObjectReader::readBlockRepresentationData() {
    auto cadTemplate = newBookkeepingRecord<Objects::BlockRepresentationData>();
    readCommonNonEntityData(*cadTemplate);
    cadTemplate->Object()->Version = _objectReader->ReadBitShort();
    cadTemplate->BlockHandle = handleReference();
    return cadTemplate;
}

DwgObjectReader::TemplatePtr DwgObjectReader::readDynamicBlockPurgePreventer() {
    auto cadTemplate = newBookkeepingRecord<Objects::DynamicBlockPurgePreventer>();
    readCommonNonEntityData(*cadTemplate);
    cadTemplate->Object()->Version = _objectReader->ReadBitShort();
    cadTemplate->BlockHandle = handleReference();
    return cadTemplate;
}

}  // namespace Draftel::IO::DWG
