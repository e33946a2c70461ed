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

// The unmasked 0x6C-byte file header block of an R2004-type file (at file offset 0x80).
struct FileHeaderBlockAC18 {
    static constexpr std::size_t Offset = 0x80;
    static constexpr std::size_t Size = 0x6C;
    static constexpr std::string_view ExpectedIdentification{"AcFssFcAJMB\0", 12};

    std::string Identification;  // the first 12 bytes as Windows-1252 text
    std::int32_t RootTreeNodeGap = 0;
    std::int32_t LeftGap = 0;
    std::int32_t RigthGap = 0;
    std::int32_t LastPageId = 0;
    std::uint64_t LastSectionAddr = 0;
    std::uint64_t SecondHeaderAddr = 0;
    std::uint32_t GapAmount = 0;
    std::uint32_t SectionAmount = 0;
    std::uint32_t SectionPageMapId = 0;
    std::uint64_t PageMapAddress = 0;  // file offset: the stored value plus 0x100
    std::uint32_t SectionMapId = 0;
    std::uint32_t SectionArrayPageSize = 0;
    std::uint32_t GapArraySize = 0;
    std::uint32_t CRCSeed = 0;

    bool HasValidIdentification() const { return Identification == ExpectedIdentification; }
};

// The paged container of files of versions AC1018, AC1024, AC1027 and AC1032: head, file header
// block, page map and section map, read from the whole file's bytes.
//
// Every size, count and offset taken from the file is checked before it is used; a file that does
// not hold what its maps claim fails with Draftel::Exceptions::DwgException. A wrong file
// identification is not a failure: the caller reports it (HasValidIdentification).
class DwgPagedContainerAC18 {
public:
    FileMetaData MetaData;
    FileHeaderBlockAC18 Header;
    std::map<std::int64_t, PageRecord> Records;                 // page map: page number to page
    std::map<std::string, DwgSectionDescriptor, std::less<>> Descriptors;  // section map by name

    // Reads head, file header block, page map and section map. The maps' decompressed sizes are
    // taken from `budget`.
    static DwgPagedContainerAC18 Read(std::span<const std::uint8_t> file, DecompressionBudget& budget);

    // The named section assembled into one stream at position 0, or nothing when the section map has
    // no such name. Page i of the section (gaps included) fills bytes i x DecompressedSize onwards
    // and never more than that slot; a page that decompresses short leaves the rest of its slot zero.
    // The section's size is taken from `budget` before anything is allocated.
    std::optional<HugeMemoryStream> GetSectionBuffer(std::span<const std::uint8_t> file, std::string_view name,
                                                     DecompressionBudget& budget) const;
};

}  // namespace Draftel::IO::DWG
