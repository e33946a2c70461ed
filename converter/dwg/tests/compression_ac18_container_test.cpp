/*
 * Checks the reader of R2004-type DWG containers against files assembled byte by byte in memory,
 * so every expected result follows from the layout a test states. A FileLayout goes through
 * buildFile, which writes the data pages, the section map and the page map in that order, then
 * fills in the masked header block that points at them. Tests call DwgPagedContainerAC18::Read for
 * the maps and GetSectionBuffer for a section's bytes, both charging a DecompressionBudget. Sizes
 * and offsets come from what has already been appended, so the order of the appends is part of the
 * format. Failure tests change a layout field or a finished byte and expect a DwgException.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "draftel/Exceptions/DwgException.h"
#include "draftel/dwg/compression/DwgPagedContainerAC18.h"
#include "draftel/dwg/compression/PageHeaders.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Draftel::Exceptions::DwgException;
using namespace Draftel::IO::DWG;

// Little-endian, lowest byte first: 0x4163003B is stored as 3B 00 63 41. Tests that patch a single
// byte of a count rely on this order.
void put32(Bytes& b, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) b.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
}
void put64(Bytes& b, std::uint64_t v) {
    put32(b, static_cast<std::uint32_t>(v));
    put32(b, static_cast<std::uint32_t>(v >> 32));
}
void append(Bytes& a, const Bytes& b) { a.insert(a.end(), b.begin(), b.end()); }

// Seeds 1 and 2 give different bytes at every position, and runs of 64 bytes from them hold no
// zero. Swapped pages, shifted pages and zero fill are therefore all visible in a comparison.
Bytes pattern(std::size_t n, std::uint8_t seed) {
    Bytes bytes(n);
    for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>(seed + i * 3);
    return bytes;
}

// R2004-type LZ77 data that stores `data` as one literal run.
Bytes literalStream(const Bytes& data) {
    Bytes out;
    const std::size_t n = data.size();
    // Empty data gets no run at all, so the stream is the end code alone.
    if (n == 0) {
    } else if (n <= 0xEE) {
        // The first opcode of a stream is the run length plus 0x11: 4 bytes give 0x15, and 0xEE
        // bytes give 0xFF, the largest value one byte can hold.
        out.push_back(static_cast<std::uint8_t>(n + 0x11));
    } else {
        // Longer runs use opcode 0, whose count is 3 + 0x0F plus the extension. Each further zero
        // byte adds 255 and the first nonzero byte ends the count. For n = 300 the rest is 282,
        // written as one zero and 27, since 18 + 255 + 27 = 300.
        const std::size_t rest = n - 3 - 0x0F;
        // The subtraction of 1 keeps the closing byte in 1..255. With rest = 255 it gives no zeros
        // and a closing 255, where a plain division would leave a closing 0 that reads as another
        // extension.
        const std::size_t zeros = (rest - 1) / 255;
        out.push_back(0x00);
        out.insert(out.end(), zeros, 0x00);
        out.push_back(static_cast<std::uint8_t>(rest - 255 * zeros));
    }
    append(out, data);
    // The end code is part of the compressed size that the page headers declare.
    out.push_back(0x11);
    return out;
}

// Both maps are stored this way: a 20-byte unmasked header of type, expanded size and compressed
// size plus two fixed fields, followed by the LZ77 stream. The expanded size sits at offset 4,
// which is where the test of an oversized claim patches it.
Bytes systemPage(const Bytes& content, std::uint32_t type) {
    const Bytes stream = literalStream(content);
    Bytes page;
    put32(page, type);
    put32(page, static_cast<std::uint32_t>(content.size()));
    put32(page, static_cast<std::uint32_t>(stream.size()));
    put32(page, 2);
    put32(page, 0);
    append(page, stream);
    return page;
}

// One page of section data as buildFile stores it, behind its own masked header.
struct DataPage {
    // The key in the page map. It need not follow the order of the pages, and two pages may share
    // it to provoke a failure.
    std::int32_t number;
    Bytes content;         // what the page holds once expanded
    bool compressed = true;
    Bytes raw = {};        // when not empty, the stored data as it stands (for malformed pages)
};

struct SectionEntry {
    // A page number as listed in the page map, not an index into FileLayout::pages, so it can name
    // a page that does not exist.
    std::int32_t page;
    // Position within the expanded section, not within the file.
    std::uint64_t offset;
};

struct Section {
    std::string name;
    // The section's declared length. The buffer the reader returns is rounded up to whole pages of
    // pageSize, so it can be longer than this.
    std::uint64_t size;
    std::uint32_t pageSize;
    // 2 for sections whose pages are compressed and 1 for those stored plain. Any agreement with
    // DataPage::compressed is up to the test.
    std::int32_t code;
    std::vector<SectionEntry> entries;
};

// Serialises the descriptions into the uncompressed section map: a 20-byte header, then for each
// section 96 bytes of fixed fields and name followed by 16 bytes per page entry. The malformed
// cases patch counts by these offsets, so a change of field order here has to be carried over to
// them.
Bytes sectionMap(const std::vector<Section>& sections) {
    Bytes map;
    put32(map, static_cast<std::uint32_t>(sections.size()));
    for (int k = 0; k < 4; ++k) put32(map, 0);
    for (const Section& s : sections) {
        put64(map, s.size);
        // The page count lies 8 bytes into a description, so the first one is at 20 + 8 in the
        // map.
        put32(map, static_cast<std::uint32_t>(s.entries.size()));
        put32(map, s.pageSize);
        put32(map, 1);
        put32(map, static_cast<std::uint32_t>(s.code));
        put32(map, 7);
        put32(map, 0);
        Bytes name(64, 0);
        // At most 63 bytes are copied into the zeroed 64-byte field, so at least one zero byte
        // always ends the name.
        std::memcpy(name.data(), s.name.data(), std::min<std::size_t>(s.name.size(), 63));
        append(map, name);
        for (const SectionEntry& e : s.entries) {
            put32(map, static_cast<std::uint32_t>(e.page));
            put32(map, 0x100);
            put64(map, e.offset);
        }
    }
    return map;
}

// Everything a test can vary about a file. The defaults describe a valid one once pages and a
// section map are filled in.
struct FileLayout {
    std::vector<DataPage> pages;
    Bytes sectionMap;
    // Changes only the number under which the page map lists the section map. The header block
    // keeps naming page 100, so another value here makes the section map impossible to find.
    std::int32_t sectionMapPage = 100;
    // The explicit length of 12 keeps the trailing zero byte, which construction from a plain
    // literal would drop.
    std::string identification = std::string("AcFssFcAJMB\0", 12);
    std::vector<std::pair<std::int32_t, std::int32_t>> extraRecords;  // (number, size) appended to the page map
};

// A whole R2004-type file: head, masked header block, the data pages and the section map page from
// 0x100 in page-map order, and the page map last.
Bytes buildFile(const FileLayout& layout) {
    Bytes file(0x100, 0);
    std::memcpy(file.data(), "AC1018", 6);
    Bytes records;
    for (const DataPage& page : layout.pages) {
        // Taken before anything is appended, because the header is encoded with the page's own
        // file offset and the record size below is measured from it.
        const std::uint64_t at = file.size();
        // Raw data wins over the compressed flag. An empty raw means there is none, so a page with
        // no stored bytes cannot be asked for through it.
        const Bytes stored = !page.raw.empty() ? page.raw : page.compressed ? literalStream(page.content) : page.content;
        DataPageHeader header;
        header.PageType = 0x4163043B;
        header.CompressedSize = static_cast<std::uint32_t>(stored.size());
        // This is the size of the content even when raw replaces the stored data, so the two can
        // be made to disagree.
        header.PageSize = static_cast<std::uint32_t>(page.content.size());
        std::array<std::uint8_t, DataPageHeader::Size> masked{};
        header.Encode(masked, at);
        file.insert(file.end(), masked.begin(), masked.end());
        append(file, stored);
        put32(records, static_cast<std::uint32_t>(page.number));
        // The recorded size covers the header as well as the data. The map holds no offsets: the
        // reader has to add up these sizes from 0x100, so records must stay in file order.
        put32(records, static_cast<std::uint32_t>(file.size() - at));
    }
    const std::size_t mapAt = file.size();
    append(file, systemPage(layout.sectionMap, 0x4163003B));
    // The section map is listed like a data page and follows them in the file. The page map has no
    // record of its own, as only the header block locates it.
    put32(records, static_cast<std::uint32_t>(layout.sectionMapPage));
    put32(records, static_cast<std::uint32_t>(file.size() - mapAt));
    for (const auto& [number, size] : layout.extraRecords) {
        put32(records, static_cast<std::uint32_t>(number));
        put32(records, static_cast<std::uint32_t>(size));
        // A record with a negative number is followed by 16 more bytes in the page map. Without
        // them the next record would be read from the wrong position.
        if (number < 0) {
            for (int k = 0; k < 4; ++k) put32(records, 0);
        }
    }
    const std::size_t pageMapAt = file.size();
    append(file, systemPage(records, 0x41630E3B));

    Bytes block;
    append(block, Bytes(layout.identification.begin(), layout.identification.end()));
    while (block.size() < 0x54) block.push_back(0);
    // The address is stored relative to 0x100, while Header.PageMapAddress is the absolute file
    // offset after reading. The identification was padded so that this field lands at 0x54.
    put64(block, pageMapAt - 0x100);
    put32(block, 100);  // SectionMapId
    while (block.size() < FileHeaderBlockAC18::Size) block.push_back(0);
    // Masking comes last, over the fully padded block; a field written after it would be garbled
    // when the reader removes the mask.
    ApplyFileHeaderMask(block);
    std::memcpy(file.data() + FileHeaderBlockAC18::Offset, block.data(), block.size());
    return file;
}

// The usual starting point: the given pages and one section, with every other layout field at its
// default. The section's entries are not checked against the pages, so they may contradict them.
FileLayout oneSection(std::vector<DataPage> pages, Section section) {
    FileLayout layout;
    layout.pages = std::move(pages);
    layout.sectionMap = sectionMap({std::move(section)});
    return layout;
}

// Reads the file afresh and returns one section. The budget is a copy, so charges do not reach the
// caller. A section that is missing and one of zero bytes both come back empty, which is why
// absence is tested on GetSectionBuffer itself.
Bytes section(const Bytes& file, const std::string& name, DecompressionBudget budget = DecompressionBudget()) {
    const auto container = DwgPagedContainerAC18::Read(file, budget);
    const auto stream = container.GetSectionBuffer(file, name, budget);
    if (!stream) return {};
    const auto bytes = stream->Buffer();
    return Bytes(bytes.begin(), bytes.end());
}

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) append(all, p);
    return all;
}

TEST(PagedContainerAC18, AssemblesPagesAndFillsGapsWithZeros) {
    const Bytes a = pattern(64, 1);
    const Bytes b = pattern(64, 2);
    // The section spans three slots of 64 bytes, and its entries fill those at 0 and 128. The
    // reader has to add an empty entry at 64 for the slot between them.
    const Bytes file = buildFile(oneSection({{1, a}, {2, b}}, {"AcDb:Header", 3 * 64, 64, 2, {{1, 0}, {2, 128}}}));
    DecompressionBudget budget;
    const auto container = DwgPagedContainerAC18::Read(file, budget);
    EXPECT_TRUE(container.Header.HasValidIdentification());
    const auto& entries = container.Descriptors.at("AcDb:Header").LocalSections;
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_TRUE(entries[1].IsEmpty);
    EXPECT_EQ(entries[1].Offset, 64u);
    EXPECT_EQ(section(file, "AcDb:Header"), concat({a, Bytes(64, 0), b}));
    EXPECT_FALSE(container.GetSectionBuffer(file, "AcDb:Missing", budget).has_value());
}

TEST(PagedContainerAC18, ShortLastPageKeepsTheStreamAtWholePages) {
    const Bytes a = pattern(64, 1);
    const Bytes b = pattern(16, 2);
    // A size of 80 leaves 16 bytes for the second slot. The entry reports those 16, but the buffer
    // still has two full slots, so 48 zeros follow.
    const Bytes file = buildFile(oneSection({{1, a}, {2, b}}, {"AcDb:Classes", 64 + 16, 64, 2, {{1, 0}, {2, 64}}}));
    DecompressionBudget budget;
    const auto container = DwgPagedContainerAC18::Read(file, budget);
    EXPECT_EQ(container.Descriptors.at("AcDb:Classes").LocalSections.back().DecompressedSize, 16u);
    EXPECT_EQ(section(file, "AcDb:Classes"), concat({a, b, Bytes(48, 0)}));
}

TEST(PagedContainerAC18, APageThatDecompressesShortStaysAtItsOwnOffset) {
    // The first page expands to 10 bytes although its slot is 64 long. Appending pages one after
    // another would put b at 10; it has to start at 64.
    const Bytes a = pattern(10, 1);
    const Bytes b = pattern(64, 2);
    const Bytes file = buildFile(oneSection({{1, a}, {2, b}}, {"S", 128, 64, 2, {{1, 0}, {2, 64}}}));
    EXPECT_EQ(section(file, "S"), concat({a, Bytes(54, 0), b}));
}

TEST(PagedContainerAC18, PlainSectionsAreCopiedAsStored) {
    const Bytes a = pattern(40, 9);
    const Bytes file = buildFile(oneSection({{1, a, false}}, {"AcDb:SummaryInfo", 40, 64, 1, {{1, 0}}}));
    EXPECT_EQ(section(file, "AcDb:SummaryInfo"), concat({a, Bytes(24, 0)}));
}

// The part of a section's size that no stored page covers reads as zeros, as a gap between pages
// does: a template section of 4 bytes stored without a page holds a zero length and measurement.
TEST(PagedContainerAC18, TheSizeBeyondTheStoredPagesReadsAsZeros) {
    const Bytes a = pattern(64, 3);
    // No entries at all: the 4 declared bytes round up to one slot of 64 zeros.
    const Bytes pageless = buildFile(oneSection({}, {"AcDb:Template", 4, 64, 1, {}}));
    EXPECT_EQ(section(pageless, "AcDb:Template"), Bytes(64, 0));
    // The declared 74 bytes need two slots, of which the only stored page fills the first.
    const Bytes tail = buildFile(oneSection({{1, a}}, {"S", 64 + 10, 64, 2, {{1, 0}}}));
    EXPECT_EQ(section(tail, "S"), concat({a, Bytes(64, 0)}));
    // An empty section stays empty.
    const Bytes empty = buildFile(oneSection({}, {"E", 0, 64, 1, {}}));
    EXPECT_EQ(section(empty, "E"), Bytes{});
}

TEST(PagedContainerAC18, AGapRecordAdvancesThePageMapWithoutARecord) {
    // A gap record of 0x40 bytes in front of nothing: the records after it would be shifted by its size.
    FileLayout layout = oneSection({{1, pattern(8, 1)}}, {"S", 8, 64, 2, {{1, 0}}});
    layout.extraRecords = {{-5, 0x40}, {7, 0x10}};
    const Bytes file = buildFile(layout);
    DecompressionBudget budget;
    const auto container = DwgPagedContainerAC18::Read(file, budget);
    // The gap takes up space in the file but is not a page, so no lookup can return it.
    EXPECT_EQ(container.Records.count(-5), 0u);
    const auto& map = container.Records.at(100);
    // Page 7 follows the section map directly in the record list, so its offset is the end of that
    // page plus the 0x40 bytes of the gap.
    EXPECT_EQ(container.Records.at(7).Seeker, map.Seeker + map.Size + 0x40);
}

TEST(PagedContainerAC18, AWrongIdentificationIsReportedNotFatal) {
    FileLayout layout = oneSection({{1, pattern(8, 1)}}, {"S", 8, 64, 2, {{1, 0}}});
    layout.identification = std::string("AcFssFcAJMX\0", 12);
    // The identification is reported through the header and the maps are still read, so the
    // section below comes out complete.
    const Bytes file = buildFile(layout);
    DecompressionBudget budget;
    const auto container = DwgPagedContainerAC18::Read(file, budget);
    EXPECT_FALSE(container.Header.HasValidIdentification());
    EXPECT_EQ(container.Header.Identification, std::string("AcFssFcAJMX\0", 12));
    EXPECT_EQ(section(file, "S"), concat({pattern(8, 1), Bytes(56, 0)}));
}

// A layout that Read has to refuse, paired with the start of the message it must give.
struct Malformed {
    std::string name;
    FileLayout layout;
    std::string message;  // the start of the failure's message
};

// GoogleTest prints a parameter with this operator when a case fails; the name is enough to find
// the case.
std::ostream& operator<<(std::ostream& os, const Malformed& c) { return os << c.name; }

// Each case departs from a working one-page file in one respect, so the expected message can come
// from one check only. The names become test names and must therefore be unique and free of
// punctuation.
std::vector<Malformed> malformed() {
    const DataPage page{1, pattern(8, 1)};
    std::vector<Malformed> all;
    all.push_back({"MissingPageOfAnEntry", oneSection({page}, {"S", 8, 64, 2, {{2, 0}}}),
                   "Page 2 of section S is not in the page map"});
    all.push_back({"InvalidCompressionCode", oneSection({page}, {"S", 8, 64, 3, {{1, 0}}}),
                   "Invalid compression code 3 of section S"});
    all.push_back({"ZeroPageSize", oneSection({page}, {"S", 8, 0, 2, {{1, 0}}}), "Page size of section S is 0"});
    {
        FileLayout layout = oneSection({page}, {"S", 8, 64, 2, {{1, 0}}});
        layout.sectionMapPage = 101;
        all.push_back({"MissingSectionMapPage", layout, "Page 100 of the section map is not in the page map"});
    }
    {
        // Two stored pages share number 1, with different content.
        FileLayout layout = oneSection({page, {1, pattern(8, 2)}}, {"S", 8, 64, 2, {{1, 0}}});
        all.push_back({"RepeatedPageNumber", layout, "Page 1 occurs twice in the page map"});
    }
    {
        FileLayout layout;
        layout.pages = {page};
        layout.sectionMap = sectionMap({{"S", 8, 64, 2, {{1, 0}}}, {"S", 8, 64, 2, {{1, 0}}}});
        all.push_back({"RepeatedSectionName", layout, "Section S occurs twice in the section map"});
    }
    {
        FileLayout layout = oneSection({page}, {"S", 8, 64, 2, {{1, 0}}});
        // Patches the low byte of the little-endian count. After the 20-byte header the map has
        // 112 bytes, enough for one 96-byte description.
        layout.sectionMap[0] = 0xFF;  // description count 255
        all.push_back({"DescriptionCountBeyondTheMap", layout, "Section map lists 255 sections but holds room for 1"});
    }
    {
        FileLayout layout = oneSection({page}, {"S", 8, 64, 2, {{1, 0}}});
        // After the description only 16 bytes are left, which is one page entry.
        layout.sectionMap[20 + 8] = 0x10;  // page count 16
        all.push_back({"PageCountBeyondTheMap", layout, "Section map lists 16 pages for section S but holds room for 1"});
    }
    // A start offset far out would need billions of gap entries: refused before any is made.
    all.push_back({"GapsFarBeyondTheFile", oneSection({page}, {"S", 8, 64, 2, {{1, 0xFFFFFFFFFFFF}}}),
                   "section S claims more than the 2 pages that the file holds"});
    // Two gap pages in front of the one stored page: three slots where the file holds two pages
    // (the data page and the section map). Zero-filled gaps cost no file bytes, so only this bound
    // stops a few changed bytes from claiming a gigabyte.
    all.push_back({"GapsBeyondThePagesOfTheFile", oneSection({page}, {"S", 8, 64, 2, {{1, 128}}}),
                   "section S claims more than the 2 pages that the file holds"});
    // One page slot larger than the whole budget.
    all.push_back({"PageSizeBeyondTheLimit", oneSection({page}, {"S", 8, 0xFFFFFFF0u, 2, {{1, 0}}}),
                   "section S would decompress to more than"});
    return all;
}

class PagedContainerAC18Malformed : public ::testing::TestWithParam<Malformed> {};

TEST_P(PagedContainerAC18Malformed, FailsTheRead) {
    const Bytes file = buildFile(GetParam().layout);
    DecompressionBudget budget;
    try {
        // All of these faults have to show while the maps are read, before any section is asked
        // for.
        DwgPagedContainerAC18::Read(file, budget);
        ADD_FAILURE() << "no failure";
    } catch (const DwgException& error) {
        // A result of 0 from rfind with start 0 means that the text begins with the message. Only
        // the start is compared, since some messages go on with further figures.
        EXPECT_EQ(std::string(error.what()).rfind(GetParam().message, 0), 0u) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Files, PagedContainerAC18Malformed, ::testing::ValuesIn(malformed()),
                         [](const auto& info) { return info.param.name; });

TEST(PagedContainerAC18, SectionFailuresStayInsideTheirSlotAndTheFile) {
    // A page whose data expands beyond its 64-byte slot fails rather than spilling into the next page.
    {
        // The first page expands to 80 bytes, 16 more than its slot. The buffer as a whole has
        // 128, so a check against its end alone would not catch this.
        const Bytes file = buildFile(oneSection({{1, pattern(80, 1)}, {2, pattern(64, 2)}}, {"S", 128, 64, 2, {{1, 0}, {2, 64}}}));
        EXPECT_THROW(section(file, "S"), DwgException);
    }
    // A page whose data ends before its end code.
    {
        DataPage broken{1, pattern(8, 1)};
        // Opcode 0x19 announces 8 literal bytes (0x19 - 0x11), but only 3 follow.
        broken.raw = {0x19, 1, 2, 3};
        const Bytes file = buildFile(oneSection({broken}, {"S", 8, 64, 2, {{1, 0}}}));
        EXPECT_THROW(section(file, "S"), DwgException);
    }
    // A plain page larger than its slot.
    {
        const Bytes file = buildFile(oneSection({{1, pattern(80, 1), false}}, {"S", 80, 64, 1, {{1, 0}}}));
        EXPECT_THROW(section(file, "S"), DwgException);
    }
}

TEST(PagedContainerAC18, TheBudgetCapsWhatAFileDecompressesTo) {
    const Bytes file = buildFile(oneSection({{1, pattern(64, 1)}, {2, pattern(64, 2)}}, {"S", 128, 64, 2, {{1, 0}, {2, 64}}}));
    DecompressionBudget budget(4096);
    const auto container = DwgPagedContainerAC18::Read(file, budget);
    // What the two maps cost. Reading the same file again costs the same, so the limit for the
    // tight budget can be set exactly.
    const std::uint64_t afterMaps = budget.Used();
    EXPECT_GT(afterMaps, 0u);
    // The section needs two slots of 64 bytes, so 127 is one byte short.
    DecompressionBudget tight(afterMaps + 127);
    const auto again = DwgPagedContainerAC18::Read(file, tight);
    EXPECT_THROW(again.GetSectionBuffer(file, "S", tight), DwgException);
    // The whole section has to be charged at once: charging slot by slot would leave 64 bytes
    // taken after the refusal.
    EXPECT_EQ(tight.Used(), afterMaps) << "a refused section takes nothing";
    EXPECT_TRUE(container.GetSectionBuffer(file, "S", budget).has_value());
    EXPECT_EQ(budget.Used(), afterMaps + 128);
}

TEST(PagedContainerAC18, ASystemPageClaimingMoreThanItsDataCanYieldFails) {
    Bytes file = buildFile(oneSection({{1, pattern(8, 1)}}, {"S", 8, 64, 2, {{1, 0}}}));
    DecompressionBudget budget;
    const auto container = DwgPagedContainerAC18::Read(file, budget);
    // The page map's decompressed size becomes 0x10000000 while its data stays a few bytes long.
    const std::size_t at = container.Header.PageMapAddress + 4;
    file[at] = 0;
    file[at + 1] = 0;
    file[at + 2] = 0;
    file[at + 3] = 0x10;
    DecompressionBudget fresh;
    try {
        DwgPagedContainerAC18::Read(file, fresh);
        ADD_FAILURE() << "no failure";
    } catch (const DwgException& error) {
        EXPECT_EQ(std::string(error.what()).rfind("Page map claims 268435456 bytes from ", 0), 0u) << error.what();
    }
    // The page map is the first thing expanded, so zero shows that the claim was refused before it
    // was charged.
    EXPECT_EQ(fresh.Used(), 0u);
}

TEST(PagedContainerAC18, TruncatedFilesFail) {
    const Bytes file = buildFile(oneSection({{1, pattern(64, 1)}}, {"S", 64, 64, 2, {{1, 0}}}));
    // The cuts fall at nothing, twice inside the 0x100-byte head, inside the first data page, and
    // just before the last byte, which is the end code of the page map.
    for (std::size_t length : {std::size_t{0}, std::size_t{0x40}, std::size_t{0xF0}, std::size_t{0x130}, file.size() - 1}) {
        const Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length));
        DecompressionBudget budget;
        EXPECT_THROW(DwgPagedContainerAC18::Read(cut, budget), DwgException) << length;
    }
}

}  // namespace
