/*
 * Checks the summary info reader mostly against sections built byte by byte, so each expected
 * value can be traced to the bytes that produce it. A SummarySection collects the bytes, with its
 * text form taken from a SummaryFamily, and readSection runs the reader over them and returns the
 * summary together with the notices raised. The tests cover complete sections, repeated properties
 * and sections that end early or carry odd counts. The last one reads real drawings from a corpus
 * and is skipped when there are none.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CorpusFiles.h"
#include "draftel/dwg/compression/DecompressionBudget.h"
#include "draftel/dwg/readers/DwgFileHeaderReader.h"
#include "draftel/dwg/readers/DwgSectionDefinition.h"
#include "draftel/dwg/readers/DwgSummaryInfoReader.h"
#include "draftel/io/dwg/streams/DwgStreamReaderBase.h"

namespace summaryinfotest {

using namespace Draftel::IO;
using namespace Draftel::IO::DWG;
using Draftel::ACadVersion;
using Draftel::DateTime;
using Draftel::NotificationType;
using Bytes = std::vector<std::uint8_t>;

struct SummaryNotice {
    std::string message;
    NotificationType type;
};

// A summary section laid out field by field; `text` stores one string in the version's form.
struct SummarySection {
    // Must be set before str() is called, since calling an empty std::function throws.
    std::function<void(Bytes&, const std::string&)> text;
    Bytes bytes;

    void str(const std::string& value) { text(bytes, value); }
    void i16(std::int16_t value) {
        bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
    }
    void i32(std::int32_t value) {
        // Low byte first. The value becomes unsigned before the shift, so a negative number is
        // split by its bit pattern: 2451604 is 0x256894 and is stored as 94 68 25 00.
        for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * k)));
    }
    // A date takes eight bytes: the Julian day number, then the milliseconds since midnight of
    // that day.
    void julian(std::int32_t day, std::int32_t milliseconds) {
        i32(day);
        i32(milliseconds);
    }
};

// Byte count, then Windows-1252 bytes (the stored text usually ends in a NUL).
void latin1Text(Bytes& out, const std::string& latin1) {
    // The count includes the closing NUL, but an empty text is a bare zero count with no NUL after
    // it. "7" becomes 02 00 37 00 and "" becomes 00 00.
    const std::size_t n = latin1.empty() ? 0 : latin1.size() + 1;
    out.push_back(static_cast<std::uint8_t>(n & 0xFF));
    out.push_back(static_cast<std::uint8_t>(n >> 8));
    for (const char c : latin1) out.push_back(static_cast<std::uint8_t>(c));
    if (n != 0) out.push_back(0);
}

// Character count, then UTF-16LE units ending in a NUL; the texts here are ASCII or one "é".
void wideText(Bytes& out, const std::string& utf8) {
    std::vector<std::uint16_t> units;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<std::uint8_t>(utf8[i]);
        if (c == 0xC3) {
            // Joins a two-byte UTF-8 sequence led by 0xC3 into one unit and steps over its second
            // byte: C3 A9 gives 0xC0 | 0x29 = 0xE9. Other multi-byte sequences would come out
            // wrong, one unit per byte.
            units.push_back(static_cast<std::uint16_t>(0xC0 | (static_cast<std::uint8_t>(utf8[++i]) & 0x3F)));
        } else {
            units.push_back(c);
        }
    }
    if (!units.empty()) units.push_back(0);
    // Counts 16-bit units, not bytes, and includes the NUL: "7" becomes 02 00 37 00 00 00.
    out.push_back(static_cast<std::uint8_t>(units.size() & 0xFF));
    out.push_back(static_cast<std::uint8_t>(units.size() >> 8));
    for (const auto u : units) {
        out.push_back(static_cast<std::uint8_t>(u & 0xFF));
        out.push_back(static_cast<std::uint8_t>(u >> 8));
    }
}

struct SummaryRead {
    Draftel::CadSummaryInfo summary;
    std::vector<SummaryNotice> notices;
};

SummaryRead readSection(ACadVersion version, const Bytes& bytes) {
    DwgSummaryInfoReader reader(version, DwgStreamReaders::DwgStreamReaderBase::GetStreamHandler(version, HugeMemoryStream(bytes)));
    SummaryRead result;
    // Subscribed before Read() so that messages raised during the read are collected in the
    // result.
    reader.OnNotification.Subscribe(&result, [&result](const void*, const Draftel::NotificationEventArgs& args) {
        result.notices.push_back({args.Message(), args.NotificationType()});
    });
    result.summary = reader.Read();
    return result;
}

// One way of storing texts, tied to the version that makes the reader expect it.
struct SummaryFamily {
    const char* name;
    ACadVersion version;
    void (*text)(Bytes&, const std::string&);
    // How the section stores "Caf\xE9" / "Café" in this family.
    std::string accentedStored;
};

const std::vector<SummaryFamily>& families() {
    // Static, so references to its entries stay valid after the call. The order matters too: the
    // short-section test picks AC1018 as entry 0 and AC1021 as entry 1.
    static const std::vector<SummaryFamily> all{
        {"AC1018 byte-counted Windows-1252", ACadVersion::AC1018, latin1Text, "Caf\xE9"},
        {"AC1021 wide texts", ACadVersion::AC1021, wideText, "Caf\xC3\xA9"},
        {"AC1024 wide texts", ACadVersion::AC1024, wideText, "Caf\xC3\xA9"},
        {"AC1032 wide texts", ACadVersion::AC1032, wideText, "Caf\xC3\xA9"},
    };
    return all;
}

// The eight texts and the two dates, as every complete section starts.
SummarySection sectionHead(const SummaryFamily& family) {
    SummarySection s{family.text, {}};
    s.str("Shaft drawing");
    s.str("Turning");
    s.str(family.accentedStored);
    s.str("shaft;lathe");
    s.str("");
    s.str("planner");
    s.str("7");
    s.str("http://example.invalid/");
    // Eight bytes sit between the last text and the creation date; leaving them out would shift
    // both dates.
    s.i32(0);
    s.i32(0);
    // A leap day in a century year, which a day conversion with a wrong leap rule would miss. The
    // second date covers the time of day: 3,601,500 ms is 1 h, 0 min, 1 s and 500 ms.
    s.julian(2451604, 0);             // 2000-02-29 00:00:00
    s.julian(2440588, 3'600'000 + 1500);  // 1970-01-01 01:00:01.500
    return s;
}

TEST(SummaryInfoReader, ReadsTextsDatesAndPropertiesOfEachVersionFamily) {
    for (const auto& family : families()) {
        SCOPED_TRACE(family.name);
        SummarySection s = sectionHead(family);
        // The number of name and value pairs that follow, so two here means four texts.
        s.i16(2);
        s.str("Part number");
        s.str("TV-0042");
        s.str("Material");
        s.str("45#");
        s.i32(0);
        s.i32(0);

        const SummaryRead r = readSection(family.version, s.bytes);
        EXPECT_TRUE(r.notices.empty());
        EXPECT_EQ(r.summary.Title, "Shaft drawing");
        EXPECT_EQ(r.summary.Subject, "Turning");
        // The author comes back as UTF-8 in every family, although AC1018 stores its last letter
        // as the single byte E9.
        EXPECT_EQ(r.summary.Author, "Caf\xC3\xA9");
        EXPECT_EQ(r.summary.Keywords, "shaft;lathe");
        EXPECT_EQ(r.summary.Comments, "");
        EXPECT_EQ(r.summary.LastSavedBy, "planner");
        EXPECT_EQ(r.summary.RevisionNumber, "7");
        EXPECT_EQ(r.summary.HyperlinkBase, "http://example.invalid/");
        EXPECT_EQ(r.summary.CreatedDate, (DateTime{2000, 2, 29, 0, 0, 0, 0}));
        EXPECT_EQ(r.summary.ModifiedDate, (DateTime{1970, 1, 1, 1, 0, 1, 500}));
        const std::map<std::string, std::string> expected{{"Part number", "TV-0042"}, {"Material", "45#"}};
        EXPECT_EQ(r.summary.Properties, expected);
    }
}

TEST(SummaryInfoReader, Latin1TextsDropEveryNul) {
    // 0x41 0x00 0x42: the NUL in the middle goes too, not only a trailing one.
    SummarySection s{latin1Text, {0x03, 0x00, 0x41, 0x00, 0x42}};
    const SummaryRead r = readSection(ACadVersion::AC1018, s.bytes);
    EXPECT_EQ(r.summary.Title, "AB");
}

TEST(SummaryInfoReader, ARepeatedPropertyIsAnErrorAndTheRestIsStillRead) {
    for (const auto& family : families()) {
        SCOPED_TRACE(family.name);
        SummarySection s = sectionHead(family);
        // The count includes the repeated pair. Its value "B" must still be consumed, or "Sheet"
        // would be read from the wrong place; the first value, "A", is the one kept.
        s.i16(3);
        s.str("Rev");
        s.str("A");
        s.str("Rev");
        s.str("B");
        s.str("Sheet");
        s.str("2");
        s.i32(0);
        s.i32(0);
        const SummaryRead r = readSection(family.version, s.bytes);
        const std::map<std::string, std::string> expected{{"Rev", "A"}, {"Sheet", "2"}};
        EXPECT_EQ(r.summary.Properties, expected);
        // ASSERT rather than EXPECT, because the next lines index the first notice.
        ASSERT_EQ(r.notices.size(), 1u);
        EXPECT_EQ(r.notices[0].message, "[SummaryInfo] An error ocurred while adding a property in the SummaryInfo");
        EXPECT_EQ(r.notices[0].type, NotificationType::Error);
    }
}

TEST(SummaryInfoReader, AShortSectionKeepsWhatWasRead) {
    const SummaryFamily& ac18 = families()[0];
    const SummaryFamily& ac21 = families()[1];
    struct Case {
        const char* name;
        const SummaryFamily& family;
        // Appends whatever follows the dates to a section that already has its complete head.
        std::function<void(SummarySection&)> tail;
        bool error;
        std::size_t properties;
    };
    const std::vector<Case> cases{
        // Ending right after the dates is ending at the end of the data: no message.
        {"ends after the modification date", ac18, [](SummarySection&) {}, false, 0},
        {"wide, ends after the modification date", ac21, [](SummarySection&) {}, false, 0},
        // A text whose count runs past the end stops inside the data: an Error.
        {"a property name longer than the section", ac18,
         [](SummarySection& s) {
             s.i16(1);
             // The count FF 7F claims 32767 bytes where only two are left.
             s.bytes.insert(s.bytes.end(), {0xFF, 0x7F, 0x41, 0x42});
         },
         true, 0},
        {"wide, a property value longer than the section", ac21,
         [](SummarySection& s) {
             s.i16(2);
             s.str("Rev");
             s.str("A");
             s.str("Rev2");
             // The count 00 40 claims 16384 characters where one is left. The pair "Rev" was
             // already complete and is kept, while "Rev2" never gets its value and is not added,
             // which leaves one property.
             s.bytes.insert(s.bytes.end(), {0x00, 0x40, 0x41, 0x00});
         },
         true, 1},
        // A count far beyond the data reads what is there and stops; it allocates nothing for it.
        {"a huge property count", ac18,
         [](SummarySection& s) {
             // The data runs out exactly between two pairs, so this ends as quietly as a section
             // that stops after its dates, and the one complete pair is kept.
             s.i16(32767);
             s.str("Rev");
             s.str("A");
         },
         false, 1},
        {"a negative property count", ac21,
         [](SummarySection& s) {
             // Stored as FB FF. It has to count as no properties; taken as unsigned it would be
             // 65531, and the zero bytes after it could be read as empty names and values.
             s.i16(-5);
             s.i32(0);
             s.i32(0);
         },
         false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SummarySection s = sectionHead(c.family);
        c.tail(s);
        const SummaryRead r = readSection(c.family.version, s.bytes);
        // The damage always comes after the dates, so the head must survive in every case,
        // including those that report an Error.
        EXPECT_EQ(r.summary.Title, "Shaft drawing");
        EXPECT_EQ(r.summary.HyperlinkBase, "http://example.invalid/");
        EXPECT_EQ(r.summary.ModifiedDate, (DateTime{1970, 1, 1, 1, 0, 1, 500}));
        EXPECT_EQ(r.summary.Properties.size(), c.properties);
        if (c.error) {
            ASSERT_EQ(r.notices.size(), 1u);
            // This message is for a read that was cut off, unlike the one for a repeated property,
            // after which reading goes on.
            EXPECT_EQ(r.notices[0].message, "An error occurred while reading the Summary Info");
            EXPECT_EQ(r.notices[0].type, NotificationType::Error);
        } else {
            EXPECT_TRUE(r.notices.empty());
        }
    }
}

TEST(SummaryInfoReader, EveryCorpusDrawingReadsItsSummaryWithoutAnError) {
    // Includes AC1027, which the hand-built families do not cover.
    const auto drawings = corpus::drawings({"AC1018", "AC1021", "AC1024", "AC1027", "AC1032"});
    if (drawings.empty()) GTEST_SKIP() << "corpus not found at " << corpus::root() << " (set TARNVALE_CORPUS)";
    int withTexts = 0;
    for (const auto& path : drawings) {
        SCOPED_TRACE(path.string());
        const HugeMemoryStream file(corpus::readFile(path));
        // One budget per drawing, shared by the header and section reads, so one file's use does
        // not count against the next.
        DecompressionBudget budget;
        const auto header = ReadDwgFileHeader(file, budget);
        auto section = GetSectionBuffer(*header, file, DwgSectionDefinition::SummaryInfo, budget);
        // A drawing without a summary section is passed over, not treated as a failure.
        if (!section) continue;
        const auto buffer = section->Buffer();
        const Bytes bytes(buffer.begin(), buffer.end());
        const SummaryRead r = readSection(header->AcadVersion, bytes);
        // Only errors fail the test; notices of other types are accepted from real drawings.
        for (const auto& n : r.notices) EXPECT_NE(n.type, NotificationType::Error) << n.message;
        if (!r.summary.LastSavedBy.empty() || !r.summary.Title.empty() || !r.summary.Author.empty()) ++withTexts;
    }
    // The public drawings were saved by named users: a reader that read nothing would show here.
    EXPECT_GT(withTexts, 0);
}

}  // namespace summaryinfotest
