/*
 * Checks the text of the TABLES section: the order and frames of its tables, the groups of single
 * entries, and the handling of names, counts and numbers that do not fit the format. A test adds
 * entries to the fixture's document, calls Tables() to write the section, then cuts out one record
 * with recordOf and compares the part behind the name with afterName. Warnings raised during the
 * write collect in the fixture's notices, so a test can check both what was written and what was
 * reported.
 */
#include <gtest/gtest.h>

#include <functional>

#include "DxfSectionFixture.h"
#include "draftel/Tables/BlockRecord.h"
#include "draftel/Tables/Collections/AppIdsTable.h"
#include "draftel/Tables/Collections/BlockRecordsTable.h"
#include "draftel/Tables/Collections/DimensionStylesTable.h"
#include "draftel/Tables/Collections/LayersTable.h"
#include "draftel/Tables/Collections/LineTypesTable.h"
#include "draftel/Tables/Collections/TextStylesTable.h"
#include "draftel/Tables/Collections/UCSTable.h"
#include "draftel/Tables/Collections/VPortsTable.h"
#include "draftel/Tables/Collections/ViewsTable.h"
#include "draftel/dxf/DxfTablesSectionWriter.h"

using namespace Draftel;
using namespace Draftel::Tables;
using DxfTesting::lines;

namespace {

// Runs the tables writer on the document, holder and configuration of the base fixture. Settings
// and entries must be in place before Tables() is called, as the text is produced during that
// call.
struct TablesFixture : DxfTesting::SectionFixture {
    using SectionFixture::SectionFixture;
    std::string Tables() {
        IO::DXF::DxfTablesSectionWriter tables(writer, document, holder, configuration);
        // Subscribed before Write(), since a warning raised during the write would otherwise reach
        // nobody. The lambda stores the message text alone.
        tables.OnNotification.Subscribe(this, [this](const void*, const NotificationEventArgs& args) {
            notices.push_back(args.Message());
        });
        tables.Write();
        return Text();
    }
};

// Uppercase and without padding or prefix: 26 gives "1A" and 0 gives "0". The handles in the
// section are compared with this form.
std::string hex(std::uint64_t value) {
    std::ostringstream text;
    text << std::uppercase << std::hex << value;
    return text.str();
}

// The lines of the record of one entry: from its name line to the next "  0" line.
std::string recordOf(const std::string& text, const std::string& objectName, const std::string& name) {
    // The head needs the object name right after "  0", so the table's own header is not taken for
    // an entry: there "TABLE" follows "  0", and "LAYER" comes later under "  2".
    const std::string head = lines({"  0", objectName});
    for (std::size_t at = text.find(head); at != std::string::npos; at = text.find(head, at + 1)) {
        const std::size_t end = text.find("  0\r\n", at + head.size());
        // If no further "  0" line exists, end is npos and substr simply runs to the end of the
        // text.
        const std::string record = text.substr(at, end - at);
        // Looks for the whole name line, so PART does not match an entry called PARTS. The first
        // match wins, and an empty result means that no such entry was written.
        if (record.find(lines({"  2", name})) != std::string::npos) return record;
    }
    return "";
}

// The record's lines after its "2" name pair.
std::string afterName(const std::string& record, const std::string& name) {
    // A record without the name line, the empty one from recordOf included, gives a visible marker
    // text, so a missing entry shows as such in a failed comparison.
    const std::string marker = lines({"  2", name});
    const std::size_t at = record.find(marker);
    return at == std::string::npos ? "<no name>" : record.substr(at + marker.size());
}

}  // namespace

TEST(DxfTablesSection, TablesInOrderWithCountsAndEmptyTableFrame) {
    TablesFixture f;
    const std::string text = f.Tables();
    std::vector<std::string> order;
    const std::string head = lines({"  0", "TABLE", "  2"});
    // Collects the line after each "TABLE" and "  2" pair, which is the table's name. Comparing
    // the list as a whole catches a missing, doubled or misplaced table at once.
    for (std::size_t at = text.find(head); at != std::string::npos; at = text.find(head, at + 1)) {
        const std::size_t start = at + head.size();
        order.push_back(text.substr(start, text.find("\r\n", start) - start));
    }
    EXPECT_EQ(order, (std::vector<std::string>{"VPORT", "LTYPE", "LAYER", "STYLE", "VIEW", "UCS", "APPID", "DIMSTYLE",
                                               "BLOCK_RECORD"}));
    // The VIEW table has no entries here and must still be written: its handle, owner 0 and count
    // 0, then ENDTAB directly.
    const auto& views = f.document.Views();
    EXPECT_NE(text.find(lines({"  0", "TABLE", "  2", "VIEW", "  5", hex(views->Handle()), "330", "0", "100",
                               "AcDbSymbolTable", " 70", "0", "  0", "ENDTAB"})),
              std::string::npos)
        << text;
    // DIMSTYLE has a second subclass marker after its count. The 1 is the dimension style a new
    // document already holds.
    EXPECT_NE(text.find(lines({"100", "AcDbSymbolTable", " 70", "1", "100", "AcDbDimStyleTable"})), std::string::npos);
}

TEST(DxfTablesSection, LayerRecords) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<Layer>()> make;
        std::string groups;
    };
    const Case cases[] = {
        {"off with colour 7",
         [] {
             auto layer = std::make_shared<Layer>("Off");
             // A layer that is off keeps its colour, with the sign turned: index 7 is written as
             // -7.
             layer->IsOn = false;
             return layer;
         },
         lines({" 70", "0", " 62", "-7", "  6", "Continuous", "290", "1", "370", "-3", "390", "0"})},
        {"true colour",
         [] {
             auto layer = std::make_shared<Layer>("True");
             // A true colour takes two groups: the nearest index 1 under 62, then the full value
             // under 420, where 255 * 65536 = 16711680.
             layer->SetColor(Color(255, 0, 0));
             return layer;
         },
         lines({" 70", "0", " 62", "1", "420", "16711680", "  6", "Continuous", "290", "1", "370", "-3", "390", "0"})},
        {"defpoints in capitals is never plotted",
         [] {
             auto layer = std::make_shared<Layer>("DEFPOINTS");
             // The flag asks for plotting, yet 290 must come out as 0: the name decides, whatever
             // its case.
             layer->SetPlotFlag(true);
             return layer;
         },
         lines({" 70", "0", " 62", "7", "  6", "Continuous", "290", "0", "370", "-3", "390", "0"})},
    };
    for (const Case& c : cases) {
        // A fresh fixture for each case keeps the layers and the text of earlier cases out of the
        // record.
        TablesFixture f;
        auto layer = c.make();
        f.document.Layers()->Add(layer);
        const std::string record = recordOf(f.Tables(), "LAYER", layer->Name());
        EXPECT_EQ(afterName(record, layer->Name()), c.groups) << c.name << "\n" << record;
        // The two subclass markers stand before the name, where afterName cuts them off, so they
        // are checked on the full record.
        EXPECT_NE(record.find(lines({"100", "AcDbSymbolTableRecord", "100", "AcDbLayerTableRecord"})),
                  std::string::npos)
            << c.name;
    }
}

TEST(DxfTablesSection, BlockRecordHasUnitsInsteadOfFlagsAndOptionalGroups) {
    TablesFixture f;
    auto record = std::make_shared<BlockRecord>("PART");
    // Millimeters is written as 4 under 70, the code that holds flags in the layer and line type
    // records.
    record->Units = UnitsType::Millimeters;
    f.document.BlockRecords()->Add(record);
    EXPECT_EQ(afterName(recordOf(f.Tables(), "BLOCK_RECORD", "PART"), "PART"),
              lines({" 70", "4", "280", "0", "281", "1"}));

    // The setting lives in both the configuration and the writer, so both are switched. recordOf
    // returns the first match, so this second check also relies on Tables() giving back the newly
    // written text alone.
    f.configuration.WriteOptionalValues = false;
    f.writer.SetWriteOptional(false);
    EXPECT_EQ(afterName(recordOf(f.Tables(), "BLOCK_RECORD", "PART"), "PART"), lines({" 70", "4"}));
}

TEST(DxfTablesSection, LineTypeSegmentsAndTextStyles) {
    TablesFixture f;
    auto lineType = std::make_shared<LineType>("MIXED");
    lineType->Description = "text and dash";
    auto dash = std::make_shared<LineTypeSegment>();
    dash->Length = 0.5;
    auto text = std::make_shared<LineTypeSegment>();
    text->Length = -0.25;
    // The Text flag makes 74 a 2 and brings in the further groups for scale, rotation, offset and
    // text. The plain dash ends with its 74 "0".
    text->Flags = LineTypeShapeFlags::Text;
    // Stored in radians and written in degrees: pi / 2 becomes 90 here, and the oblique angle pi /
    // 4 below becomes 45.
    text->Rotation = std::numbers::pi / 2;
    text->Offset = {0.1, -0.2};
    text->Text = "GAS";
    text->Scale = 0.5;
    lineType->AddSegment(dash);
    lineType->AddSegment(text);
    f.document.LineTypes()->Add(lineType);

    auto shapes = std::make_shared<TextStyle>("SHAPES");
    shapes->SetFlags(StyleFlags::IsShape);
    shapes->Filename = "ltypeshp.shx";
    f.document.TextStyles()->Add(shapes);
    auto slanted = std::make_shared<TextStyle>("SLANTED");
    slanted->ObliqueAngle = std::numbers::pi / 4;
    slanted->Filename = "txt.shx";
    slanted->BigFontFilename = "";
    f.document.TextStyles()->Add(slanted);

    const std::string out = f.Tables();
    // The pattern length adds the segments' absolute lengths: a space counts as much as a dash.
    EXPECT_EQ(afterName(recordOf(out, "LTYPE", "MIXED"), "MIXED"),
              lines({" 70", "0", "  3", "text and dash", " 72", "65", " 73", "2", " 40", "0.75", " 49", "0.5", " 74",
                     "0", " 49", "-0.25", " 74", "2", " 75", "0", "340", "0", " 46", "0.5", " 50", "90", " 44", "0.1",
                     " 45", "-0.2", "  9", "GAS"}));
    // The shape style is looked up by its subclass marker and file name instead of through
    // recordOf. The 1 under 70 comes from its IsShape flag.
    EXPECT_NE(out.find(lines({"100", "AcDbTextStyleTableRecord", "  2", "", " 70", "1", "  3", "ltypeshp.shx"})),
              std::string::npos)
        << out;
    EXPECT_EQ(afterName(recordOf(out, "STYLE", "SLANTED"), "SLANTED"),
              lines({" 70", "0", "  3", "txt.shx", " 40", "0", " 41", "1", " 42", "0", " 50", "45", " 71", "0"}));
}

TEST(DxfTablesSection, DimensionStyleFillAndArcSymbol) {
    struct Case {
        DimensionTextBackgroundFillMode mode;
        ArcLengthSymbolPosition arc;
        std::string expected;
        bool present;
    };
    const Case cases[] = {
        {DimensionTextBackgroundFillMode::NoBackground, ArcLengthSymbolPosition::AboveDimensionText,
         lines({" 49", "1", " 50", "45", " 70", "0", "140"}), true},
        {DimensionTextBackgroundFillMode::DimensionTextBackgroundColor, ArcLengthSymbolPosition::None,
         lines({" 50", "45", " 69", "2", " 70", "5", " 90", "2", "140"}), true},
    };
    for (const Case& c : cases) {
        TablesFixture f;
        auto style = std::make_shared<DimensionStyle>("ISO");
        style->TextBackgroundFillMode = c.mode;
        style->TextBackgroundColor = Color(std::int16_t{5});
        // An arc symbol position of None adds 90 "2" between 70 and 140. For AboveDimensionText
        // the expected text goes straight from 70 to 140, without that group.
        style->ArcLengthSymbolPosition = c.arc;
        f.document.DimensionStyles()->Add(style);
        const std::string record = recordOf(f.Tables(), "DIMSTYLE", "ISO");
        // A dimension style carries its handle under 105 rather than 5. Position 0 pins these
        // lines to the start of the record.
        EXPECT_EQ(record.find(lines({"  0", "DIMSTYLE", "105"})), 0u) << record;
        EXPECT_NE(record.find(c.expected), std::string::npos) << record;
        if (c.mode == DimensionTextBackgroundFillMode::NoBackground) {
            // Without a background there is no 69 group, and 70 holds 0 although the style's
            // background colour is set to 5.
            EXPECT_EQ(record.find(" 69\r\n"), std::string::npos);
        }
    }
}

// From AC1015 on a name goes out as the drawing holds it, up to 255 UTF-16 units; before, the strict
// form holds, except that xref-dependent names ("XREF|NAME") are kept in every version.
TEST(DxfTablesSection, EntryNamesFollowTheVersionsRuleAndSkippedOnesAreWarnedButCounted) {
    struct Case {
        ACadVersion version;
        std::string name;
        bool written;
    };
    // Shows that the limit counts UTF-16 units and not bytes: 765 bytes are still accepted because
    // they make 255 units.
    std::string cjk255;
    for (int i = 0; i < 255; ++i) cjk255 += "\xE5\xB7\xA5";  // 255 units, 765 bytes
    // The opposite edge: 128 characters look short, but at two units each they come to 256, one
    // more than allowed.
    std::string astral128;
    for (int i = 0; i < 128; ++i) astral128 += "\xF0\x9F\x94\xA7";  // two units each: 256
    // The AC1014 rows mark the edges of the strict form: 31 characters pass and 32 fail, and an
    // asterisk is accepted at the start but not inside the name.
    const Case cases[] = {
        {ACadVersion::AC1014, "a<b", false},
        {ACadVersion::AC1014, "ST*AR", false},
        {ACadVersion::AC1014, "*STAR", true},
        {ACadVersion::AC1014, std::string(32, 'L'), false},
        {ACadVersion::AC1014, std::string(31, 'L'), true},
        {ACadVersion::AC1012, "XREF|WALLS", true},
        {ACadVersion::AC1015, "XREF|WALLS", true},
        {ACadVersion::AC1015, std::string(36, 'L'), true},
        {ACadVersion::AC1018, "a<b", true},
        {ACadVersion::AC1018, "ST*AR", true},
        {ACadVersion::AC1018, cjk255, true},
        {ACadVersion::AC1018, astral128, false},
        {ACadVersion::AC1032, std::string(256, 'L'), false},
    };
    for (const Case& c : cases) {
        TablesFixture f(c.version);
        f.document.Layers()->Add(std::make_shared<Layer>(c.name));
        // Taken after the layer is added, so it includes an entry that will be skipped. The count
        // under 70 must equal this number even when one record fewer follows.
        const int count = f.document.Layers()->Count();
        const std::string text = f.Tables();
        EXPECT_EQ(!recordOf(text, "LAYER", c.name).empty(), c.written) << c.name;
        EXPECT_NE(text.find(lines({"  2", "LAYER", "  5"})), std::string::npos);
        EXPECT_NE(text.find(lines({"AcDbSymbolTable", " 70", std::to_string(count)})), std::string::npos) << c.name;
        if (c.written) {
            EXPECT_TRUE(f.notices.empty()) << c.name;
        } else {
            // Exactly one warning is expected for a skipped name; the assertion also guards the
            // index access below. A written name must raise none.
            ASSERT_EQ(f.notices.size(), 1u) << c.name;
            EXPECT_EQ(f.notices[0], "Draftel.Tables.Layer with name " + c.name + " is not valid for version " +
                                        ToString(c.version) + ".");
        }
    }
}

// A count in a 16-bit group says at most 32767, and only that many items follow it: a line type of
// 40000 dashes writes 32767 of them, a pattern length that adds only those, and a Warning.
TEST(DxfTablesSection, SixteenBitCountsAreClampedAndMatchWhatFollows) {
    TablesFixture f;
    auto lineType = std::make_shared<LineType>("LONG");
    for (int i = 0; i < 40000; ++i) {
        auto dash = std::make_shared<LineTypeSegment>();
        // With a length of 1 the pattern length equals the number of dashes added up, so 32767
        // under 40 proves that the dropped ones are left out; the full sum would be 40000.
        dash->Length = 1;
        lineType->AddSegment(dash);
    }
    f.document.LineTypes()->Add(lineType);
    const std::string record = recordOf(f.Tables(), "LTYPE", "LONG");
    EXPECT_NE(record.find(lines({" 73", "32767", " 40", "32767"})), std::string::npos);
    std::size_t dashes = 0;
    // Each segment starts with a 49 line, so counting these gives the number of segments really
    // written, independent of the count in 73.
    for (std::size_t at = record.find(" 49\r\n"); at != std::string::npos; at = record.find(" 49\r\n", at + 1)) ++dashes;
    EXPECT_EQ(dashes, 32767u);
    EXPECT_EQ(f.notices, (std::vector<std::string>{"Line type LONG has 40000 items; only the first 32767 can be written"}));
}

// A view height of 0 leaves the stored aspect ratio without a number; the record writes 1 instead of
// an infinity or NaN that no reader takes.
TEST(DxfTablesSection, ViewportAspectRatioWithoutAViewHeightIsOne) {
    // The two widths reach both bad results of dividing by a zero height: 15.0 / 0 is infinity and
    // 0.0 / 0 is NaN. A test for one of them alone would let the other through.
    for (const double width : {15.0, 0.0}) {
        TablesFixture f;
        auto vport = std::make_shared<VPort>("FLAT");
        vport->ViewHeight = 0;
        vport->AspectRatio = width / vport->ViewHeight;
        f.document.VPorts()->Add(vport);
        const std::string record = recordOf(f.Tables(), "VPORT", "FLAT");
        // Matches the height and ratio together with the following code 75, so the 1 is known to
        // be the complete value under 41.
        EXPECT_NE(record.find(lines({" 40", "0", " 41", "1", " 75"})), std::string::npos) << record;
    }
}
