/*
 * Supplies the class records of two dynamic-block helper types. Both pass 1153, which equals the
 * 0x481 used by MakeDynamicBlockClass, but their maintenance versions, 58 and 61, differ, so they
 * call MakeDxfClass directly.
 */
#include "draftel/Objects/BlockRepresentationData.h"
#include "draftel/Objects/DynamicBlockPurgePreventer.h"

namespace Draftel::Objects {

std::shared_ptr<Classes::DxfClass> BlockRepresentationData::GetDxfClass() const {
    return Classes::MakeDxfClass("ACDB_BLOCKREPRESENTATION_DATA", "AcDbBlockRepresentationData", nullptr, 1153, false,
                                 25, 58);
}

std::shared_ptr<Classes::DxfClass> DynamicBlockPurgePreventer::GetDxfClass() const {
    return Classes::MakeDxfClass("ACDB_DYNAMICBLOCKPURGEPREVENTER_VERSION", "AcDbDynamicBlockPurgePreventer", nullptr,
                                 1153, false, 25, 61);
}

}  // namespace Draftel::Objects
