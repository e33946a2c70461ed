#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Draftel::IO::DWG {

// One page of a section, or a gap (a stretch of zero bytes that no page stores).
struct DwgLocalSectionMap {
    std::int32_t Compression = 2;
    bool IsEmpty = false;
    std::uint64_t Offset = 0;            // start within the section
    std::uint64_t CompressedSize = 0;
    std::int32_t PageNumber = 0;
    std::uint64_t DecompressedSize = 0;
    std::int64_t Seeker = 0;             // file offset of the page
    std::int64_t Size = 0;
    std::uint64_t Checksum = 0;
    std::uint64_t CRC = 0;
    std::int64_t PageSize = 0;
};

// One named section of a paged file and its pages in order.
class DwgSectionDescriptor {
public:
    std::string Name;
    std::vector<DwgLocalSectionMap> LocalSections;
    std::int64_t PageType = 0x4163043b;
    std::uint64_t CompressedSize = 0;      // the section's data size
    std::uint64_t DecompressedSize = 0x7400;  // the largest decompressed size of one page
    std::int32_t PageCount = 0;
    std::int32_t SectionId = 0;
    std::int32_t Encrypted = 0;
    std::optional<std::uint64_t> HashCode;  // R2007 only
    std::optional<std::uint64_t> Encoding;  // R2007 only: 4 = pages are Reed-Solomon coded

    // 1 = pages stored plain, 2 = pages compressed; any other value is refused with
    // Draftel::Exceptions::DwgException and leaves the old one.
    std::int32_t CompressedCode() const noexcept { return compressedCode_; }
    void SetCompressedCode(std::int32_t value);
    bool IsCompressed() const noexcept { return compressedCode_ == 2; }

private:
    std::int32_t compressedCode_ = 2;
};

// A page of the page map: its number, file offset (R2007: offset within the page area) and size.
struct PageRecord {
    std::int64_t Number = 0;
    std::int64_t Seeker = 0;
    std::int64_t Size = 0;
};

}  // namespace Draftel::IO::DWG
