// SCALE: one annotation scale of the scale list.
#include "draftel/Objects/Scale.h"
#include "draftel/dxf/DxfObjectRecords.h"
#include "draftel/dxf/DxfObjectsSectionWriter.h"

namespace Draftel::IO::DXF::Records {

// The scale is kept as its two numbers instead of a quotient: 1:50 goes out as 140 = 1 and 141 =
// 50, and 290 marks the unit scale with 1.
void WriteScale(DxfObjectsSectionWriter& section, Objects::Scale& scale) {
    IDxfStreamWriter& writer = section.Stream();
    writer.Write(100, "AcDbScale");
    writer.Write(70, std::int32_t{0});
    writer.Write(300, scale.Name());
    writer.Write(140, scale.PaperUnits);
    writer.Write(141, scale.DrawingUnits);
    writer.Write(290, static_cast<std::int16_t>(scale.IsUnitScale ? 1 : 0));
}

}  // namespace Draftel::IO::DXF::Records
