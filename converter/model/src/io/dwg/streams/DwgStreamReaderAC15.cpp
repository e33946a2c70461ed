/*
 * Reads extrusion and thickness with a leading bit: when set, the value is the Z axis or 0.0 and
 * nothing more follows; when clear, the full value follows.
 */
#include "draftel/io/dwg/streams/DwgStreamReaderAC15.h"

namespace Draftel::IO::DWG {

Vexmath::XYZ DwgStreamReaderAC15::ReadBitExtrusion() {
    if (Bit()) return Vexmath::XYZ::AxisZ;
    return Read3BitDouble();
}

double DwgStreamReaderAC15::ReadBitThickness() {
    if (Bit()) return 0.0;
    return ReadBitDouble();
}

}  // namespace Draftel::IO::DWG
