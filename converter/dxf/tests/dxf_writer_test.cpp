/*
 * Writes whole drawings, or just their blocks section, to memory and searches the resulting text.
 * One helper runs the complete writer and collects warnings and errors; a fixture runs the blocks
 * writer alone, so that the queue of entities left for later can be inspected as well. Documents
 * are filled before writing, since the output is produced in one go. Expected fragments are built
 * as CRLF-terminated lines with codes padded to three characters, which is why the codes carry
 * leading blanks.
 */
#include <gtest/gtest.h>

#include "DxfSectionFixture.h"
#include "draftel/Entities/Line.h"
#include "draftel/Tables/BlockRecord.h"
#include "draftel/Tables/Collections/BlockRecordsTable.h"
#include "draftel/Tables/Collections/LayersTable.h"
#include "draftel/dxf/DxfBlocksSectionWriter.h"
#include "draftel/dxf/DxfWriter.h"

using namespace Draftel;
using DxfTesting::lines;

namespace {

// Both pointers may be null: without a configuration the writer is called with none, and without a
// list the notices are dropped.
std::string written(CadDocument& document, const IO::DxfWriterConfiguration* configuration = nullptr,
                    std::vector<std::string>* notices = nullptr) {
    auto stream = std::make_shared<std::ostringstream>();
    IO::DxfWriter::Write(stream, document, false, configuration, [notices](const void*, const NotificationEventArgs& args) {
        // Other kinds of notice are filtered out, so a test that expects an empty list does not
        // fail on mere information.
        const bool reported = args.NotificationType() == NotificationType::Warning ||
                              args.NotificationType() == NotificationType::Error;
        if (notices && reported) notices->push_back(args.Message());
    });
    return stream->str();
}

// Finds each section head and takes the text up to the next line break as the name. The search
// resumes one character after the last hit, so it moves on and ends when no head is left.
std::vector<std::string> sectionNames(const std::string& text) {
    std::vector<std::string> out;
    const std::string head = lines({"  0", "SECTION", "  2"});
    for (std::size_t at = text.find(head); at != std::string::npos; at = text.find(head, at + 1)) {
        const std::size_t start = at + head.size();
        out.push_back(text.substr(start, text.find("\r\n", start) - start));
    }
    return out;
}

// Takes over the base constructors, so a test can use the default version or name one.
struct BlocksFixture : DxfTesting::SectionFixture {
    using SectionFixture::SectionFixture;
    // Add everything to the document before calling this; the writer walks it here, and entities
    // it does not write itself end up in the holder.
    std::string Blocks() {
        IO::DXF::DxfBlocksSectionWriter blocks(writer, document, holder, configuration);
        blocks.Write();
        return Text();
    }
};

}  // namespace

TEST(DxfWriter, SectionsInOrderEndingWithEof) {
    CadDocument document;
    const std::string text = written(document);
    EXPECT_EQ(sectionNames(text),
              (std::vector<std::string>{"HEADER", "CLASSES", "TABLES", "BLOCKS", "ENTITIES", "OBJECTS"}));
    const std::string tail = lines({"  0", "ENDSEC", "  0", "EOF"});
    // Keeps the subtraction below from wrapping around when the output is too short.
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    // The root dictionary is the first object record.
    const std::size_t objects = text.find(lines({"  2", "OBJECTS"}));
    // The section name line pair takes 14 characters (3 + 2 + 7 + 2), so the dictionary has to
    // start right behind it with nothing in between.
    EXPECT_EQ(text.find(lines({"  0", "DICTIONARY"}), objects), objects + 14);
}

TEST(DxfWriter, TextEncodingFollowsTheVersion) {
    struct Case {
        ACadVersion version;
        const char* codePage;
        std::string layerBytes;
    };
    // Up to AC1018 the layer name is encoded in the drawing's code page, one byte for the accented
    // letter in ANSI_1252 and two for the Chinese character in ANSI_936. From AC1021 on it is
    // UTF-8, and the code page in the header no longer affects the bytes.
    const Case cases[] = {
        {ACadVersion::AC1018, "ANSI_1252", "Caf\xE9"},
        {ACadVersion::AC1015, "ANSI_936", "\xD6\xD0"},
        {ACadVersion::AC1021, "ANSI_936", "\xE4\xB8\xAD"},
        {ACadVersion::AC1021, "ANSI_1252", "Caf\xC3\xA9"},
    };
    for (const Case& c : cases) {
        CadDocument document;
        document.Header->SetVersion(c.version);
        document.Header->CodePage = c.codePage;
        const std::string name = std::string(c.codePage) == "ANSI_936" ? "中" : "Café";
        document.Layers()->Add(std::make_shared<Tables::Layer>(name));
        std::vector<std::string> notices;
        const std::string text = written(document, nullptr, &notices);
        EXPECT_NE(text.find(lines({"  2", c.layerBytes})), std::string::npos) << ToString(c.version) << c.codePage;
        // The message operand is evaluated only when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(notices.empty()) << notices.front();
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test.
        EXPECT_EQ(text.rfind("\xEF\xBB\xBF", 0), std::string::npos) << "no byte-order mark";
    }
}

// An unknown code page name must neither stop the export nor raise a notice; the accented letter
// still becomes the single byte E9.
TEST(DxfWriter, UnlistedCodePageIsWindows1252WithoutWarning) {
    CadDocument document;
    document.Header->SetVersion(ACadVersion::AC1015);
    document.Header->CodePage = "no such page";
    document.Layers()->Add(std::make_shared<Tables::Layer>("Café"));
    std::vector<std::string> notices;
    const std::string text = written(document, nullptr, &notices);
    EXPECT_NE(text.find(lines({"  2", "Caf\xE9"})), std::string::npos);
    EXPECT_TRUE(notices.empty());
}

// The second write has no configuration and must lack the variable, which shows that adding one
// does not change a default list shared between writes.
TEST(DxfWriter, ExtraHeaderVariableOnlyInItsOwnConfiguration) {
    CadDocument document;
    IO::DxfWriterConfiguration configuration;
    configuration.AddHeaderVariable("$DIMSCALE");
    EXPECT_NE(written(document, &configuration).find(lines({"  9", "$DIMSCALE"})), std::string::npos);
    EXPECT_EQ(written(document).find(lines({"  9", "$DIMSCALE"})), std::string::npos);
}

TEST(DxfWriter, StreamIsClosedEvenWithCloseStreamOff) {
    CadDocument document;
    IO::DxfWriterConfiguration configuration;
    configuration.CloseStream = false;
    // The shared pointer kept here lets the test read the stream after the writer is done with it.
    auto stream = std::make_shared<std::ostringstream>();
    IO::DxfWriter::Write(stream, document, false, &configuration, nullptr);
    // Everything was pushed out to the stream by the time Write returned.
    const std::string text = stream->str();
    // The closing pair is 10 characters long: 3 for the code, 3 for EOF and two line breaks of 2.
    EXPECT_EQ(text.substr(text.size() - 10), lines({"  0", "EOF"}));
}

TEST(DxfBlocksSection, LayoutEntitiesAreQueuedOthersWrittenInPlace) {
    BlocksFixture f;
    auto model = f.document.ModelSpace();
    auto first = std::make_shared<Entities::Line>();
    auto second = std::make_shared<Entities::Line>();
    model->Entities().Add(first);
    (*f.document.BlockRecords())["*Paper_Space"]->Entities().Add(second);
    const std::string text = f.Blocks();

    // Model space first, then paper space (which may hold its default viewport before the line).
    auto expected = model->Entities().Items();
    for (const auto& entity : (*f.document.BlockRecords())["*Paper_Space"]->Entities().Items()) expected.push_back(entity);
    ASSERT_EQ(std::vector<std::shared_ptr<Entities::Entity>>(f.holder.Entities.begin(), f.holder.Entities.end()), expected);
    EXPECT_EQ(expected.front(), first);
    EXPECT_EQ(expected.back(), second);
    // Counts whole line pairs. The searched text includes the line breaks, so a longer record name
    // that merely starts with the same word does not match.
    const auto count = [&](const std::string& what) {
        std::size_t n = 0;
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count(lines({"  0", "BLOCK"})), 2u);
    EXPECT_EQ(count(lines({"  0", "ENDBLK"})), 2u);
    // The line entities must be in the queue only; finding one here as well would mean that it
    // gets written twice.
    EXPECT_EQ(text.find(lines({"  0", "LINE"})), std::string::npos);
}

TEST(DxfBlocksSection, BlockAndEndRecords) {
    struct Case {
        ACadVersion version;
        bool unloaded;
        bool withPathAndComments;
        std::string body;
    };
    // The three cases separate the reasons for a missing group. The unloaded flag (71) appears for
    // AC1015, is dropped for AC1014 although set, and is absent for AC1018 because it is false.
    // Path (1) and comment (4) are left out when empty. The block name is written twice, under 2
    // and 3.
    const Case cases[] = {
        {ACadVersion::AC1015, true, true,
         lines({"100", "AcDbBlockBegin", "  1", "parts.dwg", "  2", "XREF", " 70", "4", " 71", "1", " 10", "1", " 20",
                "2", " 30", "0", "  3", "XREF", "  4", "note"})},
        {ACadVersion::AC1014, true, false,
         lines({"100", "AcDbBlockBegin", "  2", "XREF", " 70", "4", " 10", "1", " 20", "2", " 30", "0", "  3", "XREF"})},
        {ACadVersion::AC1018, false, false,
         lines({"100", "AcDbBlockBegin", "  2", "XREF", " 70", "4", " 10", "1", " 20", "2", " 30", "0", "  3", "XREF"})},
    };
    for (const Case& c : cases) {
        BlocksFixture f(c.version);
        auto record = std::make_shared<Tables::BlockRecord>("XREF");
        f.document.BlockRecords()->Add(record);
        auto& block = *record->BlockEntity();
        block.Flags = Tables::BlockTypeFlags::XRef;
        block.IsUnloaded = c.unloaded;
        block.BasePoint = {1, 2, 0};
        if (c.withPathAndComments) {
            block.XRefPath = "parts.dwg";
            block.Comments = "note";
        }
        const std::string text = f.Blocks();
        // Joining the body to the ENDBLK line makes sure that no further group or entity slips in
        // between.
        EXPECT_NE(text.find(c.body + lines({"  0", "ENDBLK"})), std::string::npos) << ToString(c.version) << "\n" << text;
        std::ostringstream endHandle;
        // This string spans three lines: the end record's handle, code 330 and the block record's
        // handle as owner. The hexadecimal setting stays in force for both numbers.
        endHandle << std::uppercase << std::hex << record->BlockEnd()->Handle() << "\r\n330\r\n" << record->Handle();
        EXPECT_NE(text.find(lines({"  0", "ENDBLK", "  5", endHandle.str(), "100", "AcDbEntity", "  8", "0", "100",
                                   "AcDbBlockEnd"})),
                  std::string::npos)
            << text;
    }
}
