#include "draftel/Objects/SpatialFilter.h"

namespace Draftel::Objects {

std::shared_ptr<Classes::DxfClass> SpatialFilter::GetDxfClass() const {
    // Version 20 names no drawing version; it is kept as the number the format stores.
    return Classes::MakeDxfClass("SPATIAL_FILTER", "AcDbSpatialFilter", nullptr, 0, false, 20, 0);
}

}  // namespace Draftel::Objects
