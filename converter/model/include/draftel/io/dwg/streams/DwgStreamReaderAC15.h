#pragma once

#include "draftel/io/dwg/streams/DwgStreamReaderAC12.h"

namespace Draftel::IO::DWG {

// AC1015: extrusion and thickness gain a one-bit shortcut for their usual values.
class DwgStreamReaderAC15 : public DwgStreamReaderAC12 {
public:
    using DwgStreamReaderAC12::DwgStreamReaderAC12;

    // B: 1 gives (0, 0, 1); 0 is followed by a 3BD.
    Vexmath::XYZ ReadBitExtrusion() override;
    // B: 1 gives 0.0; 0 is followed by a BD.
    double ReadBitThickness() override;
};

}  // namespace Draftel::IO::DWG
