/*
 * Reads an object type behind a two-bit selector: 0 means one byte, 1 a byte offset by 0x1F0 (4
 * gives 500), and the rest a raw short.
 */
#include "draftel/io/dwg/streams/DwgStreamReaderAC24.h"

namespace Draftel::IO::DWG {

std::int16_t DwgStreamReaderAC24::ReadObjectType() {
    switch (TwoBits()) {
        case 0: return RawByte();
        case 1: return static_cast<std::int16_t>(RawByte() + 0x1F0);
        default: return RawShort();
    }
}

}  // namespace Draftel::IO::DWG
