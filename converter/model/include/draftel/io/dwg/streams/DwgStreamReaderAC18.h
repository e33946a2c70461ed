#pragma once

#include "draftel/io/dwg/streams/DwgStreamReaderAC15.h"

namespace Draftel::IO::DWG {

// AC1018: colours become true colours with optional colour and book names.
class DwgStreamReaderAC18 : public DwgStreamReaderAC15 {
public:
    using DwgStreamReaderAC15::DwgStreamReaderAC15;

    // BS (dropped), BL colour value, RC name flags; the colour and book names that the flags
    // announce are read with this reader's ReadVariableText and dropped.
    Color ReadCmColor(bool useTextStream = false) override;
    // BS with flags in its high byte: by block, a book colour, a true colour (BL) or an index, then an
    // optional BL alpha value.
    Color ReadEnColor(Transparency& transparency, bool& isBookColor) override;
};

}  // namespace Draftel::IO::DWG
