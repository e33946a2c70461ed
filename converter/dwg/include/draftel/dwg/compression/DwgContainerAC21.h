#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "draftel/dwg/compression/DecompressionBudget.h"
#include "draftel/dwg/compression/DwgSectionDescriptor.h"
#include "draftel/dwg/compression/FileMetaData.h"
#include "draftel/io/HugeMemoryStream.h"

namespace Draftel::IO::DWG {

// The file metadata of an R2007 file, stored compressed in its coded file header block.
struct Dwg21CompressedMetadata {
    static constexpr std::size_t Size = 0x110;

    std::uint64_t HeaderSize = 0x70;
    std::uint64_t FileSize = 0;
    std::uint64_t PagesMapCrcCompressed = 0;
    std::uint64_t PagesMapCorrectionFactor = 0;
    std::uint64_t PagesMapCrcSeed = 0;
    std::uint64_t Map2Offset = 0;
    std::uint64_t Map2Id = 0;
    std::uint64_t PagesMapOffset = 0;
    std::uint64_t PagesMapId = 0;
    std::uint64_t Header2offset = 0;
    std::uint64_t PagesMapSizeCompressed = 0;
    std::uint64_t PagesMapSizeUncompressed = 0;
    std::uint64_t PagesAmount = 0;
    std::uint64_t PagesMaxId = 0;
    std::uint64_t Unknow0x20 = 0x20;
    std::uint64_t Unknow0x40 = 0x40;
    std::uint64_t PagesMapCrcUncompressed = 0;
    std::uint64_t Unknown0xF800 = 0xF800;
    std::uint64_t Unknown4 = 4;
    std::uint64_t Unknown1 = 1;
    std::uint64_t SectionsAmount = 0;
    std::uint64_t SectionsMapCrcUncompressed = 0;
    std::uint64_t SectionsMapSizeCompressed = 0;
    std::uint64_t SectionsMap2Id = 0;
    std::uint64_t SectionsMapId = 0;
    std::uint64_t SectionsMapSizeUncompressed = 0;
    std::uint64_t SectionsMapCrcCompressed = 0;
    std::uint64_t SectionsMapCorrectionFactor = 0;
    std::uint64_t SectionsMapCrcSeed = 0;
    std::uint64_t StreamVersion = 0x60100;
    std::uint64_t CrcSeed = 0;
    std::uint64_t CrcSeedEncoded = 0;
    std::uint64_t RandomSeed = 0;
    std::uint64_t HeaderCRC64 = 0;
};

// The container of R2007 (AC1021) files: head, Reed-Solomon coded file header block with the
// compressed metadata, page map and section map, read from the whole file's bytes. Pages lie in the
// page area from file offset 0x480. Parity is dropped; no error is detected or corrected.
//
// Every size, count and offset taken from the file is checked before it is used; a file that does
// not hold what its maps claim fails with Draftel::Exceptions::DwgException.
class DwgContainerAC21 {
public:
    static constexpr std::uint64_t PageAreaOffset = 0x480;

    FileMetaData MetaData;
    Dwg21CompressedMetadata CompressedMetadata;
    std::map<std::int64_t, PageRecord> Records;  // page map: page id to page (Seeker within the page area)
    std::map<std::string, DwgSectionDescriptor, std::less<>> Descriptors;

    // Reads head, metadata, page map and section map; the maps' sizes are taken from `budget`. A
    // negative compressed metadata length (the uncompressed variant of the format) fails with
    // Draftel::NotImplementedException.
    static DwgContainerAC21 Read(std::span<const std::uint8_t> file, DecompressionBudget& budget);

    // The named section assembled into one stream at position 0, or nothing when the section map has
    // no such name. Every entry fills exactly its own DecompressedSize bytes, in order; a page that
    // decompresses short leaves the rest of its bytes zero. The section's size is taken from
    // `budget` before anything is allocated.
    std::optional<HugeMemoryStream> GetSectionBuffer(std::span<const std::uint8_t> file, std::string_view name,
                                                     DecompressionBudget& budget) const;
};

}  // namespace Draftel::IO::DWG
