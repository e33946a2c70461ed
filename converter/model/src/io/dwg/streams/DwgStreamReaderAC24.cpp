#include "draftel/io/dwg/streams/DwgStreamReaderAC24.h"

namespace Draftel::IO::DWG {

std::int16_t DwgStreamReaderAC24::ReadObjectType() {
    switch (Read2Bits()) {
        case 0: return ReadByte();
        case 1: return static_cast<std::int16_t>(ReadByte() + 0x1F0);
        default: return ReadShort();
    }
}

}  // namespace Draftel::IO::DWG
