#pragma once

#include <cstdint>
#include <span>

namespace Draftel::IO::DWG {

// The 20-byte header in front of a system page (page map, section map) of an R2004-type file.
struct SystemPageHeader {
    static constexpr std::size_t Size = 20;

    std::int64_t PageType = 0;
    std::int64_t DecompressedSize = 0;
    std::int64_t CompressedSize = 0;
    std::int64_t CompressionType = 0;
    std::int64_t Checksum = 0;

    // Reads the five signed 32-bit values (each sign-extended); fewer than 20 bytes fail with
    // Draftel::Exceptions::DwgException.
    static SystemPageHeader Read(std::span<const std::uint8_t> bytes);
};

// The 32-byte header in front of a data page of an R2004-type file. It is stored masked: each 32-bit
// value is XORed with 0x4164536B XOR the page's file offset (its low 32 bits).
struct DataPageHeader {
    static constexpr std::size_t Size = 32;
    static constexpr std::uint32_t Mask = 0x4164536B;

    std::uint32_t PageType = 0;
    std::uint32_t SectionNumber = 0;
    std::uint32_t CompressedSize = 0;
    std::uint32_t PageSize = 0;        // decompressed size of the page
    std::uint64_t StartOffset = 0;     // the two start-offset words added
    std::uint32_t Checksum = 0;
    std::uint32_t Unknown = 0;

    // Unmasks the header that stands at file offset `fileOffset`; fewer than 32 bytes fail with
    // Draftel::Exceptions::DwgException.
    static DataPageHeader Decode(std::span<const std::uint8_t> bytes, std::uint64_t fileOffset);

    // The masked 32 bytes of this header at `fileOffset` (the inverse of Decode, with StartOffset
    // stored in the first of its two words).
    void Encode(std::span<std::uint8_t, Size> into, std::uint64_t fileOffset) const;
};

// Masks or unmasks (the transform is its own inverse) the 0x6C-byte file header block of an
// R2004-type file in place: with a 32-bit state r starting at 1, for each byte r becomes
// r * 0x343FD + 0x269EC3 (modulo 2^32) and the byte is XORed with bits 16 to 23 of r.
void ApplyFileHeaderMask(std::span<std::uint8_t> block) noexcept;

}  // namespace Draftel::IO::DWG
