/*
 * Supplies the DXF class record that pairs TABLECONTENT with the class name AcDbTableContent.
 */
#include "draftel/Objects/TableContent.h"

namespace Draftel::Objects {

std::shared_ptr<Classes::DxfClass> TableContent::GetDxfClass() const {
    return Classes::MakeDxfClass("TABLECONTENT", "AcDbTableContent", nullptr, 0x480, false, 25, 21);
}

}  // namespace Draftel::Objects
