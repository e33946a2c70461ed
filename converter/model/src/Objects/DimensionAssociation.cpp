/*
 * Supplies the DIMASSOC class record, whose third argument repeats the class name instead of being
 * nullptr.
 */
#include "draftel/Objects/DimensionAssociation.h"

#include "draftel/Entities/Dimension.h"

namespace Draftel::Objects {

std::shared_ptr<Classes::DxfClass> DimensionAssociation::GetDxfClass() const {
    return Classes::MakeDxfClass("DIMASSOC", "AcDbDimAssoc", "AcDbDimAssoc", 0, false, 0, 0);
}

}  // namespace Draftel::Objects
