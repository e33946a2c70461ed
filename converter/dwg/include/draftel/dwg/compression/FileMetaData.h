#pragma once

#include <cstdint>
#include <span>

namespace Draftel::IO::DWG {

// The plain 0x80-byte head that R2004-type and R2007 files share, after the version string.
struct FileMetaData {
    static constexpr std::size_t Size = 0x80;

    std::int32_t AcadMaintenanceVersion = 0;
    std::int64_t PreviewAddress = -1;
    std::uint8_t DwgVersion = 0;
    std::uint8_t AppReleaseVersion = 0;
    std::int16_t CodePageIndex = 0;  // index into the DWG code-page table
    std::int64_t SecurityType = 0;
    std::int64_t SummaryInfoAddr = 0;
    std::int64_t VbaProjectAddr = 0;

    // Reads the head from the first 0x80 bytes of the file; a shorter file fails with
    // Draftel::Exceptions::DwgException.
    static FileMetaData Read(std::span<const std::uint8_t> file);
};

}  // namespace Draftel::IO::DWG
