/*
 * Reads texts stored as UTF-16, with a count of characters rather than bytes in front. The count
 * is taken as unsigned and doubled in 64 bits, so 40000 characters ask for 80000 bytes.
 */
#include "draftel/io/dwg/streams/DwgStreamReaderAC21.h"

namespace Draftel::IO::DWG {

std::string DwgStreamReaderAC21::ReadTextUnicode() {
    const auto characters = static_cast<std::uint16_t>(RawShort());
    if (characters == 0) return "";
    return decodeUtf16WithoutNul(readTransient(std::int64_t{2} * characters));
}

std::string DwgStreamReaderAC21::ReadVariableText() {
    const auto characters = static_cast<std::uint16_t>(BitShort());
    if (characters == 0) return "";
    return decodeUtf16WithoutNul(readTransient(std::int64_t{2} * characters));
}

}  // namespace Draftel::IO::DWG
