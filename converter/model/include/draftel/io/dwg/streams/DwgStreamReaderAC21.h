#pragma once

#include "draftel/io/dwg/streams/DwgStreamReaderAC18.h"

namespace Draftel::IO::DWG {

// AC1021: texts are UTF-16 little-endian, their lengths counted in characters.
//
// The character count (BS for TV, RS for TU) is taken as unsigned 16-bit, and the byte count is
// computed in 64 bits and checked against the stream, so long texts are read whole.
class DwgStreamReaderAC21 : public DwgStreamReaderAC18 {
public:
    using DwgStreamReaderAC18::DwgStreamReaderAC18;

    std::string ReadTextUnicode() override;
    std::string ReadVariableText() override;
};

}  // namespace Draftel::IO::DWG
