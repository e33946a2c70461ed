/*
 * Reads the paged container of a DWG file in steps that each depend on the one before. The header
 * block yields the metadata, the metadata locates the page map, the page map gives the position of
 * every page, and the section map, itself a page, lists which pages make up each named section.
 * Read keeps only these maps; GetSectionBuffer later uses them to put one section together from
 * its pages. Sizes and offsets come from the file, so they are checked before they are used, and
 * output is charged to a shared budget before it is allocated.
 */
#include "draftel/dwg/compression/DwgContainerAC21.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <vector>

#include "FileRange.h"
#include "LittleEndian.h"
#include "draftel/Exceptions.h"
#include "draftel/Exceptions/DwgException.h"
#include "draftel/dwg/compression/DwgLZ77AC21Decompressor.h"
#include "draftel/dwg/compression/ReedSolomon.h"
#include "draftel/io/UnicodeEncodings.h"

namespace Draftel::IO::DWG {
namespace {

using Exceptions::DwgException;

constexpr std::size_t headerBlockOffset = 0x80;
constexpr std::size_t headerBlockSize = 0x400;
// A code word is 255 bytes, of which system pages use 239 for data and section pages 251, leaving
// 16 and 4 bytes of parity.
constexpr std::size_t codeWordSize = 255;
constexpr std::size_t systemDataBytes = 239;
constexpr std::size_t pageDataBytes = 251;
// The fixed part of a section description is eight 8-byte fields; the name and then the page
// entries, of seven such fields each, follow it.
constexpr std::size_t descriptionSize = 8 * 8;
constexpr std::size_t pageEntrySize = 7 * 8;

// Throws where the sum would wrap around: a wrapped value is small and would pass the range checks
// that come after it.
std::uint64_t checkedAdd(std::uint64_t a, std::uint64_t b, const std::string& what) {
    std::uint64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) throw DwgException(what + " is out of range");
    return sum;
}

std::uint64_t checkedMul(std::uint64_t a, std::uint64_t b, const std::string& what) {
    std::uint64_t product = 0;
    if (__builtin_mul_overflow(a, b, &product)) throw DwgException(what + " is out of range");
    return product;
}

// Three code words carry 3 * 239 = 717 bytes. The first 0x20 are a plain prefix with the
// compressed length at 0x18, which leaves at most 685 bytes for the compressed metadata.
Dwg21CompressedMetadata readMetadata(std::span<const std::uint8_t> file) {
    const auto coded = FileRange(file, headerBlockOffset, headerBlockSize, "File header block");
    std::array<std::uint8_t, 3 * systemDataBytes> data{};
    DeinterleaveReedSolomon(coded, data, 3, systemDataBytes);

    const auto length = static_cast<std::int32_t>(LittleEndian::U32(data, 0x18));
    if (length < 0) throw NotImplementedException("The method or operation is not implemented.");
    std::array<std::uint8_t, Dwg21CompressedMetadata::Size> bytes{};
    if (static_cast<std::size_t>(length) > data.size() - 0x20) {
        throw DwgException("Compressed file metadata of " + std::to_string(length) + " bytes exceeds its block");
    }
    DwgLZ77AC21Decompressor::Decompress(data, 0x20, static_cast<std::size_t>(length), bytes);

    ByteCursor cursor(bytes, "File metadata");
    Dwg21CompressedMetadata m;
    // The order of this list is the file layout: 34 consecutive 8-byte words, 272 bytes in all.
    // Moving or dropping an entry shifts every field after it.
    for (std::uint64_t* field :
         {&m.HeaderSize, &m.FileSize, &m.PagesMapCrcCompressed, &m.PagesMapCorrectionFactor, &m.PagesMapCrcSeed,
          &m.Map2Offset, &m.Map2Id, &m.PagesMapOffset, &m.PagesMapId, &m.Header2offset, &m.PagesMapSizeCompressed,
          &m.PagesMapSizeUncompressed, &m.PagesAmount, &m.PagesMaxId, &m.Unknow0x20, &m.Unknow0x40,
          &m.PagesMapCrcUncompressed, &m.Unknown0xF800, &m.Unknown4, &m.Unknown1, &m.SectionsAmount,
          &m.SectionsMapCrcUncompressed, &m.SectionsMapSizeCompressed, &m.SectionsMap2Id, &m.SectionsMapId,
          &m.SectionsMapSizeUncompressed, &m.SectionsMapCrcCompressed, &m.SectionsMapCorrectionFactor,
          &m.SectionsMapCrcSeed, &m.StreamVersion, &m.CrcSeed, &m.CrcSeedEncoded, &m.RandomSeed, &m.HeaderCRC64}) {
        *field = cursor.U64();
    }
    return m;
}

// A coded and compressed system page (page map, section map) at `offset` within the page area.
std::vector<std::uint8_t> readSystemPage(std::span<const std::uint8_t> file, std::int64_t offset,
                                         std::uint64_t compressed, std::uint64_t decompressed, std::uint64_t factor,
                                         const std::string& what, DecompressionBudget& budget) {
    if (offset < 0) throw DwgException(what + " lies before the page area");
    // The compressed size raised to a multiple of 8, times the correction factor, is the data the
    // code words carry.
    const std::uint64_t rounded = checkedAdd(compressed, 7, what + " size") & ~std::uint64_t{7};
    // With 500 compressed bytes and a factor of 3, the size is raised to 504, the data is 1512
    // bytes, and that takes 7 code words, or 1785 bytes in the file. The page area begins at
    // 0x480, just past the header block (0x80 + 0x400).
    const std::uint64_t dataSize = checkedMul(rounded, factor, what + " size");
    const std::uint64_t codeWords = checkedAdd(dataSize, systemDataBytes - 1, what + " size") / systemDataBytes;
    const auto coded = FileRange(file, checkedAdd(static_cast<std::uint64_t>(offset), 0x480, what + " offset"),
                                 checkedMul(codeWords, codeWordSize, what + " size"), what);
    // The rounded size is never below the compressed one, so this happens only when the factor is
    // 0 and the compressed size is not.
    if (compressed > dataSize) {
        throw DwgException(what + " claims " + std::to_string(compressed) + " compressed bytes in " +
                           std::to_string(dataSize) + " bytes of coded data");
    }
    std::vector<std::uint8_t> data(static_cast<std::size_t>(dataSize));
    if (codeWords > 0) DeinterleaveReedSolomon(coded, data, static_cast<std::size_t>(codeWords), systemDataBytes);

    // Charged first, so that an excessive size throws before the buffer is allocated.
    budget.Take(decompressed, what);
    std::vector<std::uint8_t> page(static_cast<std::size_t>(decompressed));
    DwgLZ77AC21Decompressor::Decompress(data, 0, static_cast<std::size_t>(compressed), page);
    return page;
}

// The map stores sizes and ids but no positions: pages lie back to back, so each begins where the
// sizes before it add up to. Sizes 0x400, 0x800 and 0x400 give positions 0, 0x400 and 0xC00. A
// tail shorter than one 16-byte entry is ignored. Negative positions or sizes are let through here
// and refused when the page is read.
std::map<std::int64_t, PageRecord> readPageMap(std::span<const std::uint8_t> map) {
    std::map<std::int64_t, PageRecord> records;
    ByteCursor cursor(map, "Page map");
    std::int64_t seeker = 0;
    while (cursor.Remaining() >= 16) {
        const std::int64_t size = cursor.I64();
        const std::int64_t id = cursor.I64();
        // The lowest 64-bit value has no positive counterpart, so negating it below would
        // overflow.
        if (id == std::numeric_limits<std::int64_t>::min()) throw DwgException("Page map holds an invalid page id");
        const std::int64_t number = id < 0 ? -id : id;
        const std::int64_t stored = static_cast<std::int32_t>(size);
        if (!records.emplace(number, PageRecord{number, seeker, stored}).second) {
            throw DwgException("Page " + std::to_string(number) + " occurs twice in the page map");
        }
        if (__builtin_add_overflow(seeker, size, &seeker)) throw DwgException("Page map runs out of range");
    }
    return records;
}

std::string removeNuls(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
    return text;
}

// Reads one description and leaves the cursor at the start of the next. The page list it returns
// also has entries for the gaps between pages, so that the entries laid end to end make up the
// section. Nothing is charged to the budget here; sizeLimit only turns away a section that could
// never fit.
DwgSectionDescriptor readDescription(ByteCursor& cursor, std::uint64_t sizeLimit) {
    DwgSectionDescriptor section;
    section.CompressedSize = cursor.U64();
    section.DecompressedSize = cursor.U64();
    section.Encrypted = static_cast<std::int32_t>(cursor.U64());
    section.HashCode = cursor.U64();
    const std::int64_t nameLength = cursor.I64();
    cursor.Skip(8);
    section.Encoding = cursor.U64();
    section.PageCount = static_cast<std::int32_t>(cursor.U64());
    if (nameLength < 0 || static_cast<std::uint64_t>(nameLength) > cursor.Remaining()) {
        throw DwgException("Section name of " + std::to_string(nameLength) + " bytes runs past the section map");
    }
    if (nameLength > 0) {
        section.Name = removeNuls(Vexutil::Text::Utf16Encoding().Decode(cursor.Take(static_cast<std::size_t>(nameLength))));
    }
    const std::string what = "section " + section.Name;
    // Dividing the remaining bytes, instead of multiplying the count, cannot overflow, and it
    // bounds the loop below by what the map really holds.
    if (section.PageCount < 0 || static_cast<std::uint64_t>(section.PageCount) > cursor.Remaining() / pageEntrySize) {
        throw DwgException("Section map lists " + std::to_string(section.PageCount) + " pages for " + what +
                           " but holds room for " + std::to_string(cursor.Remaining() / pageEntrySize));
    }

    std::uint64_t running = 0;
    std::uint64_t total = 0;
    auto admit = [&](std::uint64_t bytes) {
        total = checkedAdd(total, bytes, what + " size");
        if (total > sizeLimit) {
            throw DwgException(what + " would decompress to more than " + std::to_string(sizeLimit) + " bytes");
        }
    };
    for (std::int32_t i = 0; i < section.PageCount; ++i) {
        DwgLocalSectionMap page;
        page.Offset = cursor.U64();
        page.Size = cursor.I64();
        page.PageNumber = static_cast<std::int32_t>(cursor.I64());
        page.DecompressedSize = cursor.U64();
        page.CompressedSize = cursor.U64();
        page.Checksum = cursor.U64();
        page.CRC = cursor.U64();
        // running is where the previous page ended. If that is 0x1000 and this page starts at
        // 0x3000, an empty entry at 0x1000 of 0x2000 bytes goes in first. Gaps count towards the
        // limit as pages do, because they take up room in the output too.
        if (running < page.Offset) {
            DwgLocalSectionMap gap;
            gap.IsEmpty = true;
            gap.Offset = running;
            gap.DecompressedSize = page.Offset - running;
            admit(gap.DecompressedSize);
            section.LocalSections.push_back(gap);
        }
        admit(page.DecompressedSize);
        section.LocalSections.push_back(page);
        running = checkedAdd(page.Offset, page.DecompressedSize, what + " page offset");
    }
    return section;
}

// Puts one stored page of a section into `into`, which is exactly its decompressed size.
void readDataPage(std::span<const std::uint8_t> file, const PageRecord& record, const DwgSectionDescriptor& section,
                  const DwgLocalSectionMap& entry, std::span<std::uint8_t> into) {
    const std::string what = "Page " + std::to_string(record.Number) + " of section " + section.Name;
    if (record.Seeker < 0 || record.Size < 0) throw DwgException(what + " has a negative position or size");
    const auto stored = FileRange(file, checkedAdd(static_cast<std::uint64_t>(record.Seeker), 0x480, what),
                                  static_cast<std::uint64_t>(record.Size), what);
    std::span<const std::uint8_t> data = stored;
    std::vector<std::uint8_t> decoded;
    // Only encoding 4 is unpacked from code words; with other values the stored bytes are used as
    // they are. A compressed size of 1001 is raised to 1008 and needs 5 code words: 1275 stored
    // bytes that decode to 1255.
    if (section.Encoding == 4u) {
        // The mask also drops the upper 32 bits, which keeps the products below from overflowing.
        // A size cut short this way still fails against data.size() further down.
        const std::uint64_t rounded = (entry.CompressedSize + 7) & 0xFFFFFFF8u;
        const std::uint64_t codeWords = (rounded + pageDataBytes - 1) / pageDataBytes;
        if (codeWords * codeWordSize > stored.size()) {
            throw DwgException(what + " needs " + std::to_string(codeWords) + " code words but stores " +
                               std::to_string(stored.size()) + " bytes");
        }
        decoded.resize(static_cast<std::size_t>(codeWords * pageDataBytes));
        if (codeWords > 0) DeinterleaveReedSolomon(stored, decoded, static_cast<std::size_t>(codeWords), pageDataBytes);
        data = decoded;
    }
    // Equal sizes mark a page that was stored without compression, so its bytes are copied.
    if (entry.CompressedSize != entry.DecompressedSize) {
        if (entry.CompressedSize > data.size()) {
            throw DwgException(what + " claims " + std::to_string(entry.CompressedSize) + " compressed bytes in " +
                               std::to_string(data.size()));
        }
        DwgLZ77AC21Decompressor::Decompress(data, 0, static_cast<std::size_t>(entry.CompressedSize), into);
    } else {
        // The data may be longer than the page because of padding, and only the first into.size()
        // bytes count; fewer than that is an error.
        if (into.size() > data.size()) {
            throw DwgException(what + " stores " + std::to_string(data.size()) + " of its " +
                               std::to_string(into.size()) + " bytes");
        }
        std::memcpy(into.data(), data.data(), into.size());
    }
}

}  // namespace

DwgContainerAC21 DwgContainerAC21::Read(std::span<const std::uint8_t> file, DecompressionBudget& budget) {
    DwgContainerAC21 container;
    container.MetaData = FileMetaData::Read(file);
    container.CompressedMetadata = readMetadata(file);
    const Dwg21CompressedMetadata& m = container.CompressedMetadata;

    // The offset is cast to a signed value next, and a larger one would turn negative.
    if (m.PagesMapOffset > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        throw DwgException("Page map lies beyond the end of the file");
    }
    container.Records = readPageMap(readSystemPage(file, static_cast<std::int64_t>(m.PagesMapOffset),
                                                   m.PagesMapSizeCompressed, m.PagesMapSizeUncompressed,
                                                   m.PagesMapCorrectionFactor, "Page map", budget));

    // Page numbers are signed keys, so an id above the signed maximum cannot be in the map and is
    // treated as not found instead of being cast.
    const auto mapPage = m.SectionsMapId > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                             ? container.Records.end()
                             : container.Records.find(static_cast<std::int64_t>(m.SectionsMapId));
    if (mapPage == container.Records.end()) {
        throw DwgException("Page " + std::to_string(m.SectionsMapId) + " of the section map is not in the page map");
    }
    const std::vector<std::uint8_t> map =
        readSystemPage(file, mapPage->second.Seeker, m.SectionsMapSizeCompressed, m.SectionsMapSizeUncompressed,
                       m.SectionsMapCorrectionFactor, "Section map", budget);

    ByteCursor cursor(map, "Section map");
    while (cursor.Remaining() >= descriptionSize) {
        DwgSectionDescriptor section = readDescription(cursor, budget.Limit());
        // A nameless section is dropped only after its page entries were read, so the cursor
        // already stands at the next description.
        if (section.Name.empty()) continue;
        // Copied because the message below needs the name after section has been moved from.
        const std::string name = section.Name;
        if (!container.Descriptors.emplace(name, std::move(section)).second) {
            throw DwgException("Section " + name + " occurs twice in the section map");
        }
    }
    return container;
}

// An unknown name gives nullopt, while a known section without pages gives an empty stream. Every
// call charges the section's full size again, so asking twice for the same section uses up the
// budget twice.
std::optional<HugeMemoryStream> DwgContainerAC21::GetSectionBuffer(std::span<const std::uint8_t> file,
                                                                   std::string_view name,
                                                                   DecompressionBudget& budget) const {
    const auto found = Descriptors.find(name);
    if (found == Descriptors.end()) return std::nullopt;
    const DwgSectionDescriptor& section = found->second;
    const std::string what = "Section " + section.Name;

    std::uint64_t total = 0;
    for (const DwgLocalSectionMap& entry : section.LocalSections) total = checkedAdd(total, entry.DecompressedSize, what);
    budget.Take(total, what);
    // The buffer starts out as zeros, and that is what gaps read as, since the loop writes nothing
    // for them.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(total));
    const std::span<std::uint8_t> output(bytes);

    std::size_t position = 0;
    for (const DwgLocalSectionMap& entry : section.LocalSections) {
        const auto into = output.subspan(position, static_cast<std::size_t>(entry.DecompressedSize));
        // Advanced before the gap test, so that a skipped gap still moves the next page to its
        // place. The pieces add up to total, so each one lies within the buffer.
        position += into.size();
        if (entry.IsEmpty) continue;
        const auto record = Records.find(entry.PageNumber);
        if (record == Records.end()) {
            throw DwgException("Page " + std::to_string(entry.PageNumber) + " of " + what + " is not in the page map");
        }
        readDataPage(file, record->second, section, entry, into);
    }
    return HugeMemoryStream(std::move(bytes));
}

}  // namespace Draftel::IO::DWG
