/*
 * Checks the reader of R2007-type DWG containers against files assembled in memory. The byte
 * stream of each page or map is made by literalStream and, where coded, spread over 255-byte code
 * words by interleave; buildFile then joins the pages, both maps and the metadata block. Tests
 * read the result with DwgContainerAC21::Read and GetSectionBuffer, which share a
 * DecompressionBudget. Pages are placed by the offset and size in their entries, so there is no
 * fixed slot size and no rounding of the section's end. The metadata is written last because it
 * records where the maps lie and how large they became.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "draftel/Exceptions.h"
#include "draftel/Exceptions/DwgException.h"
#include "draftel/dwg/compression/DwgContainerAC21.h"
#include "draftel/dwg/r2007/LiteralCopy.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Draftel::Exceptions::DwgException;
using namespace Draftel::IO::DWG;

void put64(Bytes& b, std::uint64_t v) {
    for (int k = 0; k < 8; ++k) b.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
}
// Overwrites 8 bytes in place, so the buffer must already reach at + 8; put64 appends instead.
void set64(Bytes& b, std::size_t at, std::uint64_t v) {
    for (int k = 0; k < 8; ++k) b[at + k] = static_cast<std::uint8_t>(v >> (8 * k));
}
void append(Bytes& a, const Bytes& b) { a.insert(a.end(), b.begin(), b.end()); }

Bytes pattern(std::size_t n, std::uint8_t seed) {
    Bytes bytes(n);
    for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>(seed + i * 5);
    return bytes;
}

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) append(all, p);
    return all;
}

// The stored order of a literal run whose placement in the output is `data`.
Bytes storedOrder(const Bytes& data) {
    Bytes stored(data.size());
    std::size_t base = 0;
    for (; data.size() - base >= 32; base += 32) {
        // The four groups of 8 bytes are stored in reverse, each keeping its inner order: output
        // bytes 0 to 7 are stored at 24 to 31.
        for (std::size_t k = 0; k < 32; ++k) stored[base + (3 - k / 8) * 8 + k % 8] = data[base + k];
    }
    const std::size_t rest = data.size() - base;
    Bytes index(rest), placed(rest);
    // Copying the numbers 0, 1, 2 and so on shows where each byte comes from: afterwards placed[k]
    // is the stored position that ends up at output position k. The tail is shorter than 32 bytes,
    // so the numbers fit in a byte.
    for (std::size_t k = 0; k < rest; ++k) index[k] = static_cast<std::uint8_t>(k);
    Draftel::IO::DWG::AC21::CopyLiteralRun(index, 0, placed, 0, rest);
    for (std::size_t k = 0; k < rest; ++k) stored[base + placed[k]] = data[base + k];
    return stored;
}

// R2007 LZ77 data that holds `data` as one literal run.
Bytes literalStream(const Bytes& data) {
    const std::size_t n = data.size();
    Bytes out;
    // Runs below 8 bytes have no opcode of their own, so they use an opening 0x20 with the length
    // in the fourth byte. This also covers empty data, with length 0.
    if (n < 8) {
        out = {0x20, 0, 0, static_cast<std::uint8_t>(n)};
    } else if (n < 0x17) {
        // Lengths 8 to 22 give opcodes 0x00 to 0x0E; 0x0F is kept to announce a longer count.
        out = {static_cast<std::uint8_t>(n - 8)};
    } else {
        out = {0x0F};
        std::size_t rest = n - 0x17;
        if (rest < 0xFF) {
            out.push_back(static_cast<std::uint8_t>(rest));
        } else {
            // A byte of 0xFF means that 16-bit values follow, and each 0xFFFF means that yet
            // another does. For n = 300 the rest is 277, written as FF 16 00 because 23 + 255 + 22
            // = 300. The last value may be zero but must be written, since the reader expects it.
            out.push_back(0xFF);
            rest -= 0xFF;
            for (; rest >= 0xFFFF; rest -= 0xFFFF) append(out, {0xFF, 0xFF});
            append(out, {static_cast<std::uint8_t>(rest), static_cast<std::uint8_t>(rest >> 8)});
        }
    }
    // Nothing marks the end here, unlike in R2004-type data: the stream ends with its last
    // literal, so the declared compressed size has to be exact.
    append(out, storedOrder(data));
    return out;
}

// n code words of 255 bytes, the first d of each holding data, interleaved byte by byte.
Bytes interleave(Bytes data, std::size_t n, std::size_t d) {
    // Pads the last word with zeros. Callers compute n so that n * d covers the data; a smaller n
    // would cut it off here.
    data.resize(n * d);
    Bytes coded(n * 255, 0);
    for (std::size_t word = 0; word < n; ++word) {
        // Byte k of all words is stored together. With three words, byte 2 of word 1 lies at 2 * 3
        // + 1 = 7. The 255 - d bytes after the data in each word stay zero, as no check bytes are
        // computed.
        for (std::size_t k = 0; k < d; ++k) coded[k * n + word] = data[word * d + k];
    }
    return coded;
}

// Rounds up to a multiple of 8: 102 becomes 104, and 104 stays.
std::uint64_t round8(std::uint64_t v) { return (v + 7) & ~std::uint64_t{7}; }

// One stored page. The two flags are independent, so a page can be compressed, coded, both or
// neither.
struct Page {
    std::int64_t id;
    Bytes content;
    bool compressed = true;
    bool coded = true;               // Reed-Solomon coded with 251 data bytes per word
    std::uint64_t declaredSize = 0;  // the entry's decompressed size; 0: the content's size
};

struct Entry {
    std::size_t page;  // index into the pages
    // Position within the expanded section. Space left between the end of one entry and the offset
    // of the next becomes a gap of zeros.
    std::uint64_t offset;
    std::optional<std::int64_t> id = {};  // the page id the entry names, when not the page's own
};

struct Section {
    std::string name;
    // 4 is used for sections of coded pages and 1 for plain ones. It is written as given, so a
    // test can let it contradict the pages.
    std::uint64_t encoding;
    std::vector<Entry> entries;
};

struct FileLayout {
    std::vector<Page> pages;
    std::vector<Section> sections;
    // The id under which the page map lists the section map. The next field is the id the metadata
    // asks for, and the two must match for the file to be readable.
    std::int64_t sectionMapId = 500;
    std::uint64_t metadataSectionMapId = 500;
    std::vector<std::pair<std::int64_t, std::int64_t>> extraRecords;  // (size, id) after the real ones
    std::size_t metadataLength = Dwg21CompressedMetadata::Size;
    std::int32_t storedLength = 0;  // when not 0, written as the compressed metadata length
    std::size_t nameLengthPatch = 0;  // when not 0, the first description's name length
    std::size_t pageCountPatch = 0;   // when not 0, the first description's page count
};

struct StoredPage {
    Bytes bytes;
    // The length of the stream before padding and coding, which the section entry needs beside the
    // stored size.
    std::uint64_t compressedSize;
};

StoredPage storePage(const Page& page) {
    const Bytes stream = page.compressed ? literalStream(page.content) : page.content;
    if (!page.coded) return {stream, stream.size()};
    // Rounds up twice, to 8 bytes and then to whole words. A 100-byte content gives a stream of
    // 102, padded to 104: one word, so the page takes 255 bytes.
    const std::size_t words = (round8(stream.size()) + 250) / 251;
    return {interleave(stream, words, 251), stream.size()};
}

// Maps use 239 data bytes per word where section pages use 251. The stream's length is handed back
// because it cannot be told from the padded page, and the metadata has to state it.
Bytes systemPage(const Bytes& content, std::uint64_t& compressed) {
    const Bytes stream = literalStream(content);
    compressed = stream.size();
    const std::size_t words = (round8(stream.size()) + 238) / 239;
    return interleave(stream, words, 239);
}

Bytes buildFile(const FileLayout& layout) {
    Bytes area;  // the page area from file offset 0x480
    Bytes pageMap;
    std::vector<StoredPage> stored;
    for (const Page& page : layout.pages) {
        stored.push_back(storePage(page));
        // The size comes before the id, the reverse of the R2004-type map. As there, no offsets
        // are stored, so the records must follow the order of the pages in the area.
        put64(pageMap, stored.back().bytes.size());
        put64(pageMap, static_cast<std::uint64_t>(page.id));
        append(area, stored.back().bytes);
    }

    // Each description is 64 bytes of fixed fields, the name, then 56 bytes per entry. This needs
    // the stored pages from the loop above, since the entries repeat their sizes.
    Bytes sections;
    for (std::size_t s = 0; s < layout.sections.size(); ++s) {
        const Section& section = layout.sections[s];
        Bytes name;
        // Names are stored as 16-bit characters with a zero high byte, and the length field counts
        // bytes: 22 for AcDb:Header.
        for (char c : section.name) append(name, {static_cast<std::uint8_t>(c), 0});
        put64(sections, 0x1000);
        put64(sections, 0x7400);
        put64(sections, 0);
        put64(sections, 0xABCD);
        put64(sections, s == 0 && layout.nameLengthPatch != 0 ? layout.nameLengthPatch : name.size());
        put64(sections, 0);
        put64(sections, section.encoding);
        put64(sections, s == 0 && layout.pageCountPatch != 0 ? layout.pageCountPatch : section.entries.size());
        append(sections, name);
        for (const Entry& entry : section.entries) {
            const Page& page = layout.pages[entry.page];
            put64(sections, entry.offset);
            put64(sections, stored[entry.page].bytes.size());
            put64(sections, static_cast<std::uint64_t>(entry.id.value_or(page.id)));
            // A declared size that differs from the content lets a page expand short of its place
            // or beyond it.
            put64(sections, page.declaredSize != 0 ? page.declaredSize : page.content.size());
            put64(sections, stored[entry.page].compressedSize);
            put64(sections, 0);
            put64(sections, 0);
        }
    }
    std::uint64_t sectionsCompressed = 0;
    const Bytes sectionPage = systemPage(sections, sectionsCompressed);
    // The section map is listed in the page map like any page. The page map is not, since the
    // metadata gives its position directly.
    put64(pageMap, sectionPage.size());
    put64(pageMap, static_cast<std::uint64_t>(layout.sectionMapId));
    append(area, sectionPage);
    for (const auto& [size, id] : layout.extraRecords) {
        put64(pageMap, static_cast<std::uint64_t>(size));
        put64(pageMap, static_cast<std::uint64_t>(id));
    }
    // Relative to the start of the page area, so it is used in the metadata without adding 0x480.
    const std::uint64_t pageMapAt = area.size();
    std::uint64_t pagesCompressed = 0;
    append(area, systemPage(pageMap, pagesCompressed));

    Bytes metadata(Dwg21CompressedMetadata::Size, 0);
    set64(metadata, 0x18, 1);
    set64(metadata, 0x38, pageMapAt);
    set64(metadata, 0x50, pagesCompressed);
    set64(metadata, 0x58, pageMap.size());
    set64(metadata, 0x88, 0xF800);
    set64(metadata, 0xB0, sectionsCompressed);
    // Comes from a field separate from the id in the page map, so that a test can make the lookup
    // fail.
    set64(metadata, 0xC0, layout.metadataSectionMapId);
    set64(metadata, 0xC8, sections.size());
    set64(metadata, 0xD8, 1);
    set64(metadata, 0xE8, 0x60100);
    set64(metadata, 0x100, 0x1122334455667788);
    // Shorter metadata drops its tail; longer metadata gets filler after the real values.
    Bytes sized(layout.metadataLength, 0x5A);
    std::memcpy(sized.data(), metadata.data(), std::min(sized.size(), metadata.size()));
    const Bytes metaStream = literalStream(sized);

    // Three words of 239 data bytes. The stream begins at 0x20, which leaves 685 bytes for it.
    Bytes block(3 * 239, 0);
    const std::int32_t length = layout.storedLength != 0 ? layout.storedLength : static_cast<std::int32_t>(metaStream.size());
    // The length is a signed 32-bit value; the cast to unsigned makes the shifts of a negative one
    // well defined, so -1 is stored as FF FF FF FF.
    for (int k = 0; k < 4; ++k) block[0x18 + k] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(length) >> (8 * k));
    std::memcpy(block.data() + 0x20, metaStream.data(), metaStream.size());
    Bytes coded = interleave(block, 3, 239);
    // The three words take 765 bytes, padded to 0x400. With the 0x80 bytes in front, the page area
    // then begins at 0x480.
    coded.resize(0x400, 0);

    Bytes file(0x80, 0);
    std::memcpy(file.data(), "AC1021", 6);
    append(file, coded);
    append(file, area);
    return file;
}

// Reads the file afresh with a budget of its own. A missing section gives an empty result like a
// section of no bytes, so absence is tested on GetSectionBuffer. A failure expected from this
// helper may come from either call.
Bytes sectionBytes(const Bytes& file, const std::string& name) {
    DecompressionBudget budget;
    const auto container = DwgContainerAC21::Read(file, budget);
    const auto stream = container.GetSectionBuffer(file, name, budget);
    if (!stream) return {};
    return Bytes(stream->Buffer().begin(), stream->Buffer().end());
}

TEST(ContainerAC21, ReadsTheMetadataAndAssemblesCodedPagesAroundAGap) {
    const Bytes a = pattern(100, 1);
    const Bytes b = pattern(50, 2);
    FileLayout layout;
    layout.pages = {{7, a}, {8, b}};
    // The first page ends at 100 and the second begins at 150, so the reader has to add an empty
    // entry of 50 bytes between them.
    layout.sections = {{"AcDb:Header", 4, {{0, 0}, {1, 150}}}};
    const Bytes file = buildFile(layout);

    DecompressionBudget budget;
    const auto container = DwgContainerAC21::Read(file, budget);
    EXPECT_EQ(container.CompressedMetadata.SectionsMapId, 500u);
    EXPECT_EQ(container.CompressedMetadata.RandomSeed, 0x1122334455667788u);
    EXPECT_EQ(container.CompressedMetadata.StreamVersion, 0x60100u);
    // Page 7 is the first in the area, so its size is the offset of page 8, counted from the start
    // of that area.
    EXPECT_EQ(container.Records.at(8).Seeker, container.Records.at(7).Size);
    const auto& section = container.Descriptors.at("AcDb:Header");
    EXPECT_EQ(section.HashCode, 0xABCDu);
    ASSERT_EQ(section.LocalSections.size(), 3u);
    EXPECT_TRUE(section.LocalSections[1].IsEmpty);
    EXPECT_EQ(section.LocalSections[1].DecompressedSize, 50u);
    EXPECT_EQ(sectionBytes(file, "AcDb:Header"), concat({a, Bytes(50, 0), b}));
    EXPECT_FALSE(container.GetSectionBuffer(file, "AcDb:Nothing", budget).has_value());
}

TEST(ContainerAC21, PlainPagesAreCopiedOrDecompressedAsTheyStand) {
    const Bytes stored = pattern(40, 3);
    const Bytes packed = pattern(300, 4);
    FileLayout layout;
    // An entry has no flag for compression. For the first page its compressed and expanded sizes
    // are both 40, while for the second they are 304 and 300.
    layout.pages = {{1, stored, false, false}, {2, packed, true, false}};
    layout.sections = {{"AcDb:SummaryInfo", 1, {{0, 0}, {1, 40}}}};
    EXPECT_EQ(sectionBytes(buildFile(layout), "AcDb:SummaryInfo"), concat({stored, packed}));
}

TEST(ContainerAC21, APageThatDecompressesShortKeepsItsPlace) {
    const Bytes a = pattern(10, 1);
    const Bytes b = pattern(30, 2);
    FileLayout layout;
    // Declared as 64 bytes but expanding to 10, the first page has to be followed by 54 zeros, so
    // that b begins at 64.
    layout.pages = {{1, a, true, true, 64}, {2, b}};
    layout.sections = {{"S", 4, {{0, 0}, {1, 64}}}};
    EXPECT_EQ(sectionBytes(buildFile(layout), "S"), concat({a, Bytes(54, 0), b}));
}

TEST(ContainerAC21, AnUnnamedDescriptionIsReadButNotKept) {
    FileLayout layout;
    layout.pages = {{1, pattern(20, 1)}, {2, pattern(20, 2)}};
    // The unnamed description comes first. Its entry has to be read past, or the next description
    // would start in the wrong place.
    layout.sections = {{"", 4, {{0, 0}}}, {"AcDb:Classes", 4, {{1, 0}}}};
    const Bytes file = buildFile(layout);
    DecompressionBudget budget;
    const auto container = DwgContainerAC21::Read(file, budget);
    ASSERT_EQ(container.Descriptors.size(), 1u);
    EXPECT_EQ(sectionBytes(file, "AcDb:Classes"), pattern(20, 2));
}

TEST(ContainerAC21, ShortMetadataLeavesTheLaterValuesZero) {
    FileLayout layout;
    layout.pages = {{1, pattern(20, 1)}};
    layout.sections = {{"S", 4, {{0, 0}}}};
    // Ends the metadata just before StreamVersion at 0xE8 and so also before RandomSeed at 0x100,
    // while the section map id at 0xC0 is kept.
    layout.metadataLength = 0xE8;
    DecompressionBudget budget;
    const auto container = DwgContainerAC21::Read(buildFile(layout), budget);
    EXPECT_EQ(container.CompressedMetadata.StreamVersion, 0u);
    EXPECT_EQ(container.CompressedMetadata.RandomSeed, 0u);
    EXPECT_EQ(container.CompressedMetadata.SectionsMapId, 500u);
}

TEST(ContainerAC21, NegativeMetadataLengthIsTheUnsupportedUncompressedForm) {
    FileLayout layout;
    layout.pages = {{1, pattern(20, 1)}};
    layout.sections = {{"S", 4, {{0, 0}}}};
    // Written in place of the real length, with the metadata stream itself left as it is.
    layout.storedLength = -1;
    const Bytes file = buildFile(layout);
    DecompressionBudget budget;
    try {
        DwgContainerAC21::Read(file, budget);
        ADD_FAILURE() << "no failure";
    } catch (const Draftel::NotImplementedException& error) {
        EXPECT_STREQ(error.what(), "The method or operation is not implemented.");
    }
}

struct Malformed {
    std::string name;
    FileLayout layout;
    std::string message;  // the start of the failure's message
};

std::ostream& operator<<(std::ostream& os, const Malformed& c) { return os << c.name; }

// One coded page of 20 bytes and one section that uses it; the cases below each change one thing
// in it.
FileLayout simple() {
    FileLayout layout;
    layout.pages = {{1, pattern(20, 1)}};
    layout.sections = {{"S", 4, {{0, 0}}}};
    return layout;
}

std::vector<Malformed> malformed() {
    std::vector<Malformed> all;
    {
        FileLayout layout = simple();
        // One byte more than the 272 that the metadata structure holds, so the stream itself is
        // intact but its expansion is too long.
        layout.metadataLength = Dwg21CompressedMetadata::Size + 1;
        all.push_back({"MetadataBeyond0x110Bytes", layout, "Compressed data expands beyond its declared size of 272 bytes"});
    }
    {
        FileLayout layout = simple();
        // More than the 685 bytes between the start of the stream and the end of its block.
        layout.storedLength = 700;
        all.push_back({"MetadataLengthBeyondItsBlock", layout, "Compressed file metadata of 700 bytes exceeds its block"});
    }
    {
        FileLayout layout = simple();
        layout.pages.push_back({1, pattern(8, 2)});
        all.push_back({"RepeatedPageId", layout, "Page 1 occurs twice in the page map"});
    }
    {
        FileLayout layout = simple();
        // A negative id counts by its magnitude, so -1 collides with page 1. In the R2004-type map
        // a negative number marks a gap instead.
        layout.extraRecords = {{16, -1}};
        all.push_back({"NegativeIdOfAnExistingPage", layout, "Page 1 occurs twice in the page map"});
    }
    {
        FileLayout layout = simple();
        // This value has no positive counterpart in 64 bits, so it has to be refused before its
        // sign is changed.
        layout.extraRecords = {{16, std::numeric_limits<std::int64_t>::min()}};
        all.push_back({"MostNegativePageId", layout, "Page map holds an invalid page id"});
    }
    {
        FileLayout layout = simple();
        layout.metadataSectionMapId = 501;
        all.push_back({"MissingSectionMapPage", layout, "Page 501 of the section map is not in the page map"});
    }
    {
        FileLayout layout = simple();
        layout.nameLengthPatch = 4000;
        all.push_back({"NameBeyondTheMap", layout, "Section name of 4000 bytes runs past the section map"});
    }
    {
        FileLayout layout = simple();
        // The one entry takes 56 bytes and ends the map, so there is room for 1 page and not for
        // 40.
        layout.pageCountPatch = 40;
        all.push_back({"PageCountBeyondTheMap", layout, "Section map lists 40 pages for section S but holds room for 1"});
    }
    {
        FileLayout layout = simple();
        // The gap in front of the page would be almost 2^48 bytes long, so the claim has to be
        // refused before a buffer is made.
        layout.sections[0].entries[0].offset = 0xFFFFFFFFFFFF;
        all.push_back({"GapBeyondTheLimit", layout, "section S would decompress to more than"});
    }
    return all;
}

class ContainerAC21Malformed : public ::testing::TestWithParam<Malformed> {};

TEST_P(ContainerAC21Malformed, FailsTheRead) {
    const Bytes file = buildFile(GetParam().layout);
    DecompressionBudget budget;
    try {
        DwgContainerAC21::Read(file, budget);
        ADD_FAILURE() << "no failure";
    } catch (const DwgException& error) {
        EXPECT_EQ(std::string(error.what()).rfind(GetParam().message, 0), 0u) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Files, ContainerAC21Malformed, ::testing::ValuesIn(malformed()),
                         [](const auto& info) { return info.param.name; });

TEST(ContainerAC21, SectionFailures) {
    // An entry naming a page the page map does not have.
    {
        FileLayout layout = simple();
        layout.sections[0].entries[0].id = 9;
        const Bytes file = buildFile(layout);
        EXPECT_THROW(sectionBytes(file, "S"), DwgException);
    }
    // A coded section whose page holds fewer bytes than its code words need.
    {
        FileLayout layout = simple();
        // The section still says encoding 4, but the page holds just its 21-byte stream where one
        // code word takes 255 bytes.
        layout.pages[0].coded = false;
        const Bytes file = buildFile(layout);
        EXPECT_THROW(sectionBytes(file, "S"), DwgException);
    }
    // A page that expands beyond its declared size.
    {
        FileLayout layout = simple();
        layout.pages[0].declaredSize = 10;
        const Bytes file = buildFile(layout);
        EXPECT_THROW(sectionBytes(file, "S"), DwgException);
    }
}

TEST(ContainerAC21, TheBudgetCapsSectionsAndMaps) {
    const Bytes file = buildFile(simple());
    DecompressionBudget measure;
    const auto container = DwgContainerAC21::Read(file, measure);
    // The section takes exactly its 20 bytes, without rounding to a page size, so 19 left over is
    // one too few.
    DecompressionBudget tight(measure.Used() + 19);
    const auto again = DwgContainerAC21::Read(file, tight);
    EXPECT_THROW(again.GetSectionBuffer(file, "S", tight), DwgException);
    // One byte less than both maps and the metadata were charged, so here Read itself has to fail.
    DecompressionBudget tiny(measure.Used() - 1);
    EXPECT_THROW(DwgContainerAC21::Read(file, tiny), DwgException);
}

TEST(ContainerAC21, TruncatedFilesFail) {
    const Bytes file = buildFile(simple());
    // The cuts fall at nothing, inside the metadata block, one byte before its end, and inside the
    // first page. The last one removes a byte of the page map that carries no data, since it lies
    // past the 239 data bytes of its word; the reader still has to insist on complete words.
    for (std::size_t length : {std::size_t{0}, std::size_t{0x100}, std::size_t{0x47F}, std::size_t{0x500}, file.size() - 1}) {
        const Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length));
        DecompressionBudget budget;
        EXPECT_THROW(DwgContainerAC21::Read(cut, budget), DwgException) << length;
    }
}

}  // namespace
