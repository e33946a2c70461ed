/*
 * Supplies the DXF class records for plot scales and visual styles. Both give AC1021 as the
 * version, cast to a 16-bit number, and apart from the names differ in the fourth and last
 * arguments.
 */
#include "draftel/Objects/Scale.h"
#include "draftel/Objects/VisualStyle.h"

namespace Draftel::Objects {

std::shared_ptr<Classes::DxfClass> Scale::GetDxfClass() const {
    // Erasing and cloning allowed, proxy warning dialog disabled.
    return Classes::MakeDxfClass("SCALE", "AcDbScale", nullptr, 0x481, false,
                                 static_cast<std::int16_t>(ACadVersion::AC1021), 1);
}

std::shared_ptr<Classes::DxfClass> VisualStyle::GetDxfClass() const {
    return Classes::MakeDxfClass("VISUALSTYLE", "AcDbVisualStyle", nullptr, 0xFFF, false,
                                 static_cast<std::int16_t>(ACadVersion::AC1021), 0);
}

}  // namespace Draftel::Objects
