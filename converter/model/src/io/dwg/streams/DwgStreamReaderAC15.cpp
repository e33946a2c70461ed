#include "draftel/io/dwg/streams/DwgStreamReaderAC15.h"

namespace Draftel::IO::DWG {

Vexmath::XYZ DwgStreamReaderAC15::ReadBitExtrusion() {
    if (ReadBit()) return Vexmath::XYZ::AxisZ;
    return Read3BitDouble();
}

double DwgStreamReaderAC15::ReadBitThickness() {
    if (ReadBit()) return 0.0;
    return ReadBitDouble();
}

}  // namespace Draftel::IO::DWG
