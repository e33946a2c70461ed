// The block representation data and the purge preventer of dynamic blocks: the same layout, a
// version and the handle of the block record they name.
#include "draftel/dwg/readers/DwgObjectReader.h"
#include "draftel/dwg/templates/CadDynamicBlockBookkeepingTemplates.h"
#include "draftel/dwg/templates/TemplatePool.h"

namespace Draftel::IO::DWG {

using namespace Templates;

namespace {

template <typename T>
std::shared_ptr<CadBlockNamingObjectTemplate<T>> newBookkeepingRecord() {
    return NewTemplate<CadBlockNamingObjectTemplate<T>>(std::make_shared<T>());
}

}  // namespace

template <typename T>
DwgObjectReader::TemplatePtr DwgObjectReader::readBookkeepingRecordOf() {
    auto cadTemplate = newBookkeepingRecord<T>();
    readCommonNonEntityData(*cadTemplate);
    cadTemplate->Object()->Version = _objectReader->ReadBitShort();
    cadTemplate->BlockHandle = handleReference();
    return cadTemplate;
}

DwgObjectReader::TemplatePtr DwgObjectReader::readBlockRepresentationData() {
    return readBookkeepingRecordOf<Objects::BlockRepresentationData>();
}

DwgObjectReader::TemplatePtr DwgObjectReader::readDynamicBlockPurgePreventer() {
    return readBookkeepingRecordOf<Objects::DynamicBlockPurgePreventer>();
}

}  // namespace Draftel::IO::DWG
