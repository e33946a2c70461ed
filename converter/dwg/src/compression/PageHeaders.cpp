/*
 * Converts page headers between file bytes and structs, and masks the file header block. System
 * page headers are plain little-endian words, whereas the eight words of a data page header are
 * XORed with a mask that depends on the page's file offset. Decode and Encode must therefore be
 * given the same offset for the same page.
 */
#include "draftel/dwg/compression/PageHeaders.h"

#include <string>

#include "draftel/Exceptions/DwgException.h"
#include "LittleEndian.h"

namespace Draftel::IO::DWG {

SystemPageHeader SystemPageHeader::Read(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < Size) {
        throw Exceptions::DwgException("System page header needs " + std::to_string(Size) + " bytes, " +
                                       std::to_string(bytes.size()) + " remain");
    }
    // Going through int32 keeps the sign when widening: FFFFFFFF becomes -1, not 4294967295.
    auto value = [&](std::size_t at) { return std::int64_t{static_cast<std::int32_t>(LittleEndian::U32(bytes, at))}; };
    return {value(0), value(4), value(8), value(12), value(16)};
}

DataPageHeader DataPageHeader::Decode(std::span<const std::uint8_t> bytes, std::uint64_t fileOffset) {
    if (bytes.size() < Size) {
        throw Exceptions::DwgException("Data page header needs " + std::to_string(Size) + " bytes, " +
                                       std::to_string(bytes.size()) + " remain");
    }
    const std::uint32_t mask = Mask ^ static_cast<std::uint32_t>(fileOffset);
    auto word = [&](std::size_t index) { return LittleEndian::U32(bytes, index * 4) ^ mask; };
    DataPageHeader header;
    header.PageType = word(0);
    header.SectionNumber = word(1);
    header.CompressedSize = word(2);
    header.PageSize = word(3);
    header.StartOffset = std::uint64_t{word(4)} + word(5);
    header.Checksum = word(6);
    header.Unknown = word(7);
    return header;
}

void DataPageHeader::Encode(std::span<std::uint8_t, Size> into, std::uint64_t fileOffset) const {
    const std::uint32_t mask = Mask ^ static_cast<std::uint32_t>(fileOffset);
    // The start offset goes into word 4 and zero into word 5, since Decode adds the two.
    const std::uint32_t words[8] = {PageType, SectionNumber, CompressedSize, PageSize,
                                    static_cast<std::uint32_t>(StartOffset), 0, Checksum, Unknown};
    for (std::size_t i = 0; i < 8; ++i) LittleEndian::PutU32(into, i * 4, words[i] ^ mask);
}

// The sequence restarts from 1 on each call, so a second call over the same block restores it. The
// first byte is XORed with 0x29, from 0x29E2C0 >> 16.
void ApplyFileHeaderMask(std::span<std::uint8_t> block) noexcept {
    std::uint32_t r = 1;
    for (std::uint8_t& b : block) {
        r = r * 0x343FDu + 0x269EC3u;
        b ^= static_cast<std::uint8_t>(r >> 16);
    }
}

}  // namespace Draftel::IO::DWG
