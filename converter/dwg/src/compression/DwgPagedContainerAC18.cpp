/*
 * Reads the structure of an AC18 drawing file and rebuilds single sections from their pages. Read
 * follows a chain in which each step needs the one before: the unmasked header block locates the
 * page map, the page map gives the file position of the section map, and the section map describes
 * the sections, whose page numbers are resolved through the page map again. GetSectionBuffer later
 * uses the stored positions to decode one section into equal slots, one per page or gap. Both
 * charge the caller's DecompressionBudget before they allocate decompressed data.
 */
#include "draftel/dwg/compression/DwgPagedContainerAC18.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "FileRange.h"
#include "LittleEndian.h"
#include "draftel/Exceptions/DwgException.h"
#include "draftel/dwg/compression/DwgLZ77AC18Decompressor.h"
#include "draftel/dwg/compression/PageHeaders.h"
#include "draftel/io/TextEncoding.h"

namespace Draftel::IO::DWG {
namespace {

using Exceptions::DwgException;

// Each section map description takes at least this many bytes, each page entry this many.
constexpr std::size_t descriptionSize = 8 + 4 * 6 + 64;
// Page number, compressed size and offset, in the order in which readDescription takes them.
constexpr std::size_t pageEntrySize = 4 + 4 + 8;

// The fields are read strictly in stored order, so the skips matter as much as the reads: a
// changed width or skip shifts every field after it.
FileHeaderBlockAC18 readHeaderBlock(std::span<const std::uint8_t> file) {
    const auto stored = FileRange(file, FileHeaderBlockAC18::Offset, FileHeaderBlockAC18::Size, "File header block");
    // The mask is applied in place, which needs a writable copy since `file` is read-only.
    std::vector<std::uint8_t> block(stored.begin(), stored.end());
    ApplyFileHeaderMask(block);
    ByteCursor cursor(block, "File header block");
    FileHeaderBlockAC18 header;
    header.Identification = Vexutil::Text::TextEncoding::Windows1252()->Decode(cursor.Take(12));
    cursor.Skip(4 * 3);
    header.RootTreeNodeGap = cursor.I32();
    header.LeftGap = cursor.I32();
    header.RigthGap = cursor.I32();
    cursor.Skip(4);
    header.LastPageId = cursor.I32();
    header.LastSectionAddr = cursor.U64();
    header.SecondHeaderAddr = cursor.U64();
    header.GapAmount = cursor.U32();
    header.SectionAmount = cursor.U32();
    cursor.Skip(4 * 3);
    header.SectionPageMapId = cursor.U32();
    // The address is stored relative to 0x100, the same base from which readPageMap starts
    // counting. A stored 0x1000 becomes file position 0x1100.
    header.PageMapAddress = cursor.U64() + 0x100;
    header.SectionMapId = cursor.U32();
    header.SectionArrayPageSize = cursor.U32();
    header.GapArraySize = cursor.U32();
    header.CRCSeed = cursor.U32();
    return header;
}

// A system page at `offset`: its 20-byte header, then LZ77 data of its compressed size.
std::vector<std::uint8_t> readSystemPage(std::span<const std::uint8_t> file, std::uint64_t offset,
                                         const std::string& what, DecompressionBudget& budget) {
    const SystemPageHeader header =
        SystemPageHeader::Read(FileRange(file, offset, SystemPageHeader::Size, what + " header"));
    // Checked before the casts below, which would turn a negative size into a huge unsigned one.
    if (header.DecompressedSize < 0 || header.CompressedSize < 0) {
        throw DwgException(what + " has a negative size");
    }
    const auto data = FileRange(file, offset + SystemPageHeader::Size, static_cast<std::uint64_t>(header.CompressedSize),
                                what + " data");
    // No opcode of this LZ77 variant yields more than 256 output bytes per byte it takes, so a larger
    // claim is damage; refusing it spares an allocation the data could never fill.
    if (static_cast<std::uint64_t>(header.DecompressedSize) > 256 * data.size()) {
        throw DwgException(what + " claims " + std::to_string(header.DecompressedSize) + " bytes from " +
                           std::to_string(data.size()) + " compressed bytes");
    }
    budget.Take(static_cast<std::uint64_t>(header.DecompressedSize), what);
    // The result has the size claimed by the header even if the data reaches its end code earlier;
    // the remaining bytes are then zeros.
    return DwgLZ77AC18Decompressor::Decompress(data, static_cast<std::size_t>(header.DecompressedSize));
}

// The map stores no positions. Each page starts where the one before it ends, so `seeker` sums the
// sizes from 0x100 in map order: sizes 0x400 and 0x200 put the first three pages at 0x100, 0x500
// and 0x700.
std::map<std::int64_t, PageRecord> readPageMap(std::span<const std::uint8_t> map) {
    std::map<std::int64_t, PageRecord> records;
    ByteCursor cursor(map, "Page map");
    std::int64_t seeker = 0x100;
    while (cursor.Remaining() >= 8) {
        const std::int32_t number = cursor.I32();
        const std::int32_t size = cursor.I32();
        if (number >= 0) {
            if (!records.emplace(number, PageRecord{number, seeker, size}).second) {
                throw DwgException("Page " + std::to_string(number) + " occurs twice in the page map");
            }
        } else {
            // A negative number marks a gap with 16 more bytes in its entry. It gets no record,
            // but its size must still be added to `seeker`, or the positions of all later pages
            // would be wrong.
            cursor.Skip(16);
        }
        // The sum is signed, as are the sizes. Code that turns a Seeker into a file offset
        // therefore tests it for a negative value first.
        seeker += size;
    }
    return records;
}

// Cuts the fixed-width field at its first zero byte; a field without one is used in full.
std::string sectionName(std::span<const std::uint8_t> field) {
    const auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
    return Vexutil::Text::TextEncoding::Windows1252()->Decode(field.first(static_cast<std::size_t>(end - field.begin())));
}

// Returns a reference into `records`, valid only while that map keeps the entry. `user` serves
// only to say in the error who asked for the page.
const PageRecord& pageRecord(const std::map<std::int64_t, PageRecord>& records, std::int64_t number,
                             const std::string& user) {
    const auto found = records.find(number);
    if (found == records.end()) {
        throw DwgException("Page " + std::to_string(number) + " of " + user + " is not in the page map");
    }
    return found->second;
}

// `pageLimit` is the most page slots (stored pages and gaps) one section may claim: a section cannot
// have more pages than the file holds. `sizeLimit` bounds its bytes.
DwgSectionDescriptor readDescription(ByteCursor& cursor, const std::map<std::int64_t, PageRecord>& records,
                                     std::uint64_t pageLimit, std::uint64_t sizeLimit) {
    DwgSectionDescriptor section;
    // In spite of its name, this is used below as the size of the whole section content, and it
    // decides where the last page ends.
    section.CompressedSize = cursor.U64();
    section.PageCount = cursor.I32();
    // The uncompressed size of one page, not of the section. GetSectionBuffer uses it as its slot
    // size.
    section.DecompressedSize = cursor.U32();
    cursor.Skip(4);
    const std::int32_t code = cursor.I32();
    section.SectionId = cursor.I32();
    section.Encrypted = cursor.I32();
    section.Name = sectionName(cursor.Take(64));
    section.SetCompressedCode(code);

    const std::string what = "section " + section.Name;
    // The page size is a divisor several times below, so zero has to be refused first.
    if (section.DecompressedSize == 0) throw DwgException("Page size of " + what + " is 0");
    // Bounds the loop by the bytes that are really left: with 40 bytes remaining, at most 2
    // entries of 16 bytes fit. The sign test comes first because the cast would hide a negative
    // count.
    if (section.PageCount < 0 || static_cast<std::uint64_t>(section.PageCount) > cursor.Remaining() / pageEntrySize) {
        throw DwgException("Section map lists " + std::to_string(section.PageCount) + " pages for " + what +
                           " but holds room for " + std::to_string(cursor.Remaining() / pageEntrySize));
    }
    const std::uint64_t pageSize = section.DecompressedSize;
    const std::uint64_t maxEntries = sizeLimit / pageSize;
    // Must be called before entries are added. This keeps LocalSections.size() at or below
    // maxEntries, so the subtraction from maxEntries cannot wrap.
    auto admit = [&](std::uint64_t more) {
        if (more > pageLimit - std::min<std::uint64_t>(pageLimit, section.LocalSections.size())) {
            throw DwgException(what + " claims more than the " + std::to_string(pageLimit) +
                               " pages that the file holds");
        }
        if (more > maxEntries - section.LocalSections.size()) {
            throw DwgException(what + " would decompress to more than " + std::to_string(sizeLimit) + " bytes");
        }
    };

    std::uint64_t running = 0;
    // Bytes up to `end` that no stored page covers read as zeros: empty pages fill the gap.
    auto emptyPagesUpTo = [&](std::uint64_t end) {
        if (running >= end) return;
        // Rounds up to whole pages. With a page size of 100, `running` at 100 and `end` at 250,
        // two empty pages are added and `running` becomes 300.
        const std::uint64_t gaps = (end - running + pageSize - 1) / pageSize;
        admit(gaps);
        for (std::uint64_t g = 0; g < gaps; ++g) {
            DwgLocalSectionMap gap;
            gap.IsEmpty = true;
            gap.Offset = running;
            gap.DecompressedSize = pageSize;
            section.LocalSections.push_back(gap);
            running += pageSize;
        }
    };
    for (std::int32_t i = 0; i < section.PageCount; ++i) {
        DwgLocalSectionMap page;
        page.PageNumber = cursor.I32();
        page.CompressedSize = cursor.U32();
        page.Offset = cursor.U64();
        // GetSectionBuffer places entries by their index alone and does not look at Offset, so the
        // empty pages must come before this page to push it to its slot.
        emptyPagesUpTo(page.Offset);
        admit(1);
        page.DecompressedSize = pageSize;
        // Resolved now, so a page number unknown to the page map fails while the section map is
        // read, not when the section is requested.
        page.Seeker = pageRecord(records, page.PageNumber, what).Seeker;
        section.LocalSections.push_back(page);
        running += pageSize;
    }
    // The part of the section's size that no stored page covers reads as zeros, like a gap between
    // pages: a 4-byte template section stored without a page holds a zero description length and
    // the English measurement system.
    emptyPagesUpTo(section.CompressedSize);
    // Shortens the last entry to what the section really holds: 250 bytes in pages of 100 give
    // entries of 100, 100 and 50. An exact multiple leaves the last page full.
    if (section.CompressedSize % pageSize != 0 && !section.LocalSections.empty()) {
        section.LocalSections.back().DecompressedSize = section.CompressedSize % pageSize;
    }
    return section;
}

}  // namespace

// Charges the budget for the page map and the section map only; the contents of a section are
// charged when GetSectionBuffer decodes them.
DwgPagedContainerAC18 DwgPagedContainerAC18::Read(std::span<const std::uint8_t> file, DecompressionBudget& budget) {
    DwgPagedContainerAC18 container;
    container.MetaData = FileMetaData::Read(file);
    container.Header = readHeaderBlock(file);

    container.Records = readPageMap(readSystemPage(file, container.Header.PageMapAddress, "Page map", budget));

    const PageRecord& mapPage = pageRecord(container.Records, container.Header.SectionMapId, "the section map");
    if (mapPage.Seeker < 0) throw DwgException("Section map lies before the start of the file");
    const std::vector<std::uint8_t> map =
        readSystemPage(file, static_cast<std::uint64_t>(mapPage.Seeker), "Section map", budget);

    ByteCursor cursor(map, "Section map");
    const std::uint32_t count = cursor.U32();
    cursor.Skip(16);
    // Checked before the loop, so a damaged count is reported as such and not as a read past the
    // end of the map.
    if (count > cursor.Remaining() / descriptionSize) {
        throw DwgException("Section map lists " + std::to_string(count) + " sections but holds room for " +
                           std::to_string(cursor.Remaining() / descriptionSize));
    }
    // Every page of the file, of whatever kind, is listed in the page map and begins with a page header
    // inside the file; a section whose pages and gaps outnumber that is damage, however small each page.
    const std::uint64_t pageLimit =
        std::min<std::uint64_t>(container.Records.size(), file.size() / DataPageHeader::Size);
    for (std::uint32_t i = 0; i < count; ++i) {
        DwgSectionDescriptor section = readDescription(cursor, container.Records, pageLimit, budget.Limit());
        // Copied before the move because the error message still needs the name afterwards.
        const std::string name = section.Name;
        if (!container.Descriptors.emplace(name, std::move(section)).second) {
            throw DwgException("Section " + name + " occurs twice in the section map");
        }
    }
    return container;
}

// `file` must be the same bytes that Read was given, since the stored page positions are absolute.
// An unknown name returns nullopt, while a damaged section throws. Nothing is cached: each call
// decodes the section again and charges the budget again.
std::optional<HugeMemoryStream> DwgPagedContainerAC18::GetSectionBuffer(std::span<const std::uint8_t> file,
                                                                       std::string_view name,
                                                                       DecompressionBudget& budget) const {
    const auto found = Descriptors.find(name);
    if (found == Descriptors.end()) return std::nullopt;
    const DwgSectionDescriptor& section = found->second;
    const std::string what = "Section " + section.Name;

    const std::uint64_t slot = section.DecompressedSize;
    // Counts full slots, including the last one, so the stream can be longer than the section: 250
    // bytes in pages of 100 yield 300.
    std::uint64_t total = 0;
    if (__builtin_mul_overflow(slot, section.LocalSections.size(), &total)) {
        throw DwgException(what + " is too large");
    }
    budget.Take(total, what);
    // The vector starts out as zeros. Empty pages are simply skipped below, and a page that fills
    // only part of its slot leaves zeros behind it.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(total));
    const std::span<std::uint8_t> output(bytes);

    for (std::size_t i = 0; i < section.LocalSections.size(); ++i) {
        const DwgLocalSectionMap& entry = section.LocalSections[i];
        if (entry.IsEmpty) continue;
        if (entry.Seeker < 0) throw DwgException("A page of " + section.Name + " lies before the start of the file");
        const auto seeker = static_cast<std::uint64_t>(entry.Seeker);
        const DataPageHeader header =
            DataPageHeader::Decode(FileRange(file, seeker, DataPageHeader::Size, what + " page header"), seeker);
        // The length comes from the page's own header; the CompressedSize listed in the section
        // map is not consulted here.
        const auto data = FileRange(file, seeker + DataPageHeader::Size, header.CompressedSize, what + " page");
        // Each page sees only its own slot, so a page that expands too far makes the decompressor
        // throw instead of running into the next slot. With slots of 0x7400 bytes, entry 2 starts
        // at 0xE800.
        const std::span<std::uint8_t> into = output.subspan(i * slot, slot);
        if (section.IsCompressed()) {
            DwgLZ77AC18Decompressor::DecompressToDest(data, into);
        } else {
            // An uncompressed page is copied as it is, without the decompressor's bounds checks,
            // so its size is compared with the slot here.
            if (data.size() > into.size()) {
                throw DwgException(what + " stores a page of " + std::to_string(data.size()) +
                                   " bytes in a slot of " + std::to_string(into.size()));
            }
            std::memcpy(into.data(), data.data(), data.size());
        }
    }
    return HugeMemoryStream(std::move(bytes));
}

}  // namespace Draftel::IO::DWG
