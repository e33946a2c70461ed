/*
 * Runs the header section writer over a fixture document and searches the resulting text for the
 * variables it should contain. Tests first change the document's header or the configuration, then
 * call Header, which passes both to a new section writer. They check either the list of variable
 * names, extracted by names, or an exact run of lines holding a name, its group code and its
 * value. Searching for that whole run ties a value to its variable, since the same code and value
 * may occur elsewhere.
 */
#include <gtest/gtest.h>

#include "DxfSectionFixture.h"
#include "draftel/dxf/DxfHeaderSectionWriter.h"

using namespace Draftel;
using DxfTesting::lines;

namespace {

struct HeaderFixture : DxfTesting::SectionFixture {
    using SectionFixture::SectionFixture;
    std::string Header() {
        // Built anew on each call, so a test can change the configuration and write again on the
        // same fixture.
        IO::DXF::DxfHeaderSectionWriter header(writer, document, holder, configuration);
        header.Write();
        return Text();
    }
};

// The variable names (group 9) in output order.
std::vector<std::string> names(const std::string& text) {
    std::vector<std::string> out;
    // The code is right-aligned in three columns, so the two leading spaces keep codes such as 49
    // from matching.
    const std::string marker = "  9\r\n";
    for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1)) {
        // The name is the line after the marker and ends at the next line break, which is left
        // out.
        const std::size_t start = at + marker.size();
        out.push_back(text.substr(start, text.find("\r\n", start) - start));
    }
    return out;
}

}  // namespace

TEST(DxfHeaderSection, DefaultVariablesInMapOrder) {
    HeaderFixture f;
    const std::vector<std::string> expected{
        "$ACADVER",
        "$ANGBASE",   "$ANGDIR",    "$AUNITS",     "$AUPREC",   "$ATTMODE",  "$DWGCODEPAGE", "$TDCREATE",
        "$DIMSTYLE",  "$CECOLOR",   "$CELTSCALE",  "$CELWEIGHT", "$CLAYER",  "$CELTYPE",     "$CMLSTYLE",
        "$CMLJUST",   "$CMLSCALE",  "$TEXTSTYLE",  "$LWDISPLAY", "$EXTNAMES", "$HANDSEED",   "$INSUNITS",
        "$LUNITS",    "$LUPREC",    "$LTSCALE",    "$MEASUREMENT", "$MIRRTEXT", "$INSBASE",  "$SPLINESEGS",
        "$PSLTSCALE", "$PDMODE",    "$PDSIZE",     "$PLINEGEN", "$SURFU",    "$SURFV",       "$TEXTSIZE",
        "$TDINDWG",   "$TDUCREATE", "$TDUUPDATE",  "$TDUPDATE",
    };
    const std::string text = f.Header();
    // Compares the complete list, so adding, dropping or moving a default variable means updating
    // it here.
    EXPECT_EQ(names(text), expected);
    // The version leads: readers choose how to decode the later texts by it.
    const std::string start = lines({"  0", "SECTION", "  2", "HEADER", "  9", "$ACADVER", "  1", "AC1018", "  9", "$ANGBASE"});
    EXPECT_EQ(text.substr(0, start.size()), start);
}

// One example per form of value: a point spreads over 10, 20 and 30, a handle is upright
// hexadecimal without prefix (0x20000 becomes 20000, not 131072), and pure red becomes colour
// index 1 under 62.
TEST(DxfHeaderSection, ValueForms) {
    HeaderFixture f;
    f.document.Header->ModelSpaceInsertionBase = Vexmath::XYZ{1.5, 0, -2};
    f.document.Header->HandleSeed = 0x20000;
    f.document.Header->CurrentEntityColor = Color(255, 0, 0);
    const std::string text = f.Header();
    EXPECT_NE(text.find(lines({"  9", "$INSBASE", " 10", "1.5", " 20", "0", " 30", "-2"})), std::string::npos) << text;
    EXPECT_NE(text.find(lines({"  9", "$HANDSEED", "  5", "20000"})), std::string::npos) << text;
    EXPECT_NE(text.find(lines({"  9", "$CECOLOR", " 62", "1"})), std::string::npos) << text;
    EXPECT_NE(text.find(lines({"  9", "$DWGCODEPAGE", "  3", "ANSI_1252"})), std::string::npos) << text;
}

TEST(DxfHeaderSection, WindowsCodePagesCarryTheirAnsiNames) {
    // dos932 is renamed to its ANSI form while dos850 is not, and a name that is not recognised
    // passes through unchanged instead of raising an error.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"gb2312", "ANSI_936"},  {"kcs5601", "ANSI_949"}, {"big5", "ANSI_950"},           {"johab", "ANSI_1361"},
        {"ansi_1252", "ANSI_1252"}, {"dos932", "ANSI_932"}, {"dos850", "dos850"},         {"iso8859-1", "iso8859-1"},
        {"no-such-page", "no-such-page"},
    };
    for (const auto& [stored, written] : cases) {
        HeaderFixture f;
        f.document.Header->CodePage = stored;
        const std::string text = f.Header();
        EXPECT_NE(text.find(lines({"  9", "$DWGCODEPAGE", "  3", written})), std::string::npos) << stored;
    }
}

TEST(DxfHeaderSection, ConfiguredNamesAreExactAndIgnoredOnesNeverWritten) {
    HeaderFixture f;
    // Three of the four give nothing, each for its own reason: wrong letter case, a name on the
    // ignored list, and a name that does not exist. None of them stops the write.
    f.configuration.HeaderVariables = {"$DIMSCALE", "$dimclrt", "$LASTSAVEDBY", "$NOSUCHVARIABLE"};
    EXPECT_EQ(names(f.Header()), std::vector<std::string>{"$DIMSCALE"});

    f.configuration.AddHeaderVariable("$DIMCLRT");
    f.document.Header->SetDimensionTextColor(Color(std::int16_t{3}));
    const std::string text = f.Header();
    EXPECT_NE(text.find(lines({"  9", "$DIMCLRT", " 70", "3"})), std::string::npos) << text;

    // Takes precedence over the configured list, but not over the ignored names: $LASTSAVEDBY is
    // still in that list and must stay out.
    f.configuration.WriteAllHeaderVariables = true;
    const auto all = names(f.Header());
    // A lower bound rather than an exact count, so new variables do not break the test.
    EXPECT_GT(all.size(), 200u);
    for (const char* ignored : {"$LASTSAVEDBY", "$DIMTFILLCLR", "$ACADMAINTVER", "$REQUIREDVERSIONS"}) {
        EXPECT_EQ(std::count(all.begin(), all.end(), ignored), 0) << ignored;
    }
}

// The dimension colours have only an index code: a true colour writes its nearest index, never -1.
TEST(DxfHeaderSection, TrueColourDimensionColoursWriteTheirNearestIndex) {
    HeaderFixture f;
    f.configuration.HeaderVariables = {"$DIMCLRD", "$DIMCLRE", "$DIMCLRT"};
    f.document.Header->SetDimensionLineColor(Color(255, 0, 0));
    f.document.Header->SetDimensionExtensionLineColor(Color(0, 0, 255));
    // Already an index, so 256 must come through as it is, without a search for a nearest colour.
    f.document.Header->SetDimensionTextColor(Color(std::int16_t{256}));
    const std::string text = f.Header();
    EXPECT_NE(text.find(lines({"  9", "$DIMCLRD", " 70", "1"})), std::string::npos) << text;
    EXPECT_NE(text.find(lines({"  9", "$DIMCLRE", " 70", "5"})), std::string::npos) << text;
    EXPECT_NE(text.find(lines({"  9", "$DIMCLRT", " 70", "256"})), std::string::npos) << text;
}


// Codes 290 to 299 carry switches: a variable kept as a bit of the drawing's flags is written 1, and
// a dimension arrow block that is not set is written empty, as the drawing means it.
TEST(DxfHeaderSection, SwitchesAreWrittenAsZeroOrOneAndUnsetArrowBlocksEmpty) {
    struct Case {
        std::int16_t plotStyleMode;
        const char* written;
    };
    // The value is reduced to zero or not zero: 8192 is written as 1, not as the number itself.
    // $DIMBLK1 is never set here, so it must be empty in all three runs.
    for (const Case& c : {Case{8192, "1"}, Case{1, "1"}, Case{0, "0"}}) {
        HeaderFixture f;
        f.configuration.HeaderVariables = {"$PSTYLEMODE", "$DIMBLK1"};
        f.document.Header->PlotStyleMode = c.plotStyleMode;
        const std::string text = f.Header();
        EXPECT_NE(text.find(lines({"  9", "$PSTYLEMODE", "290", c.written})), std::string::npos) << text;
        EXPECT_NE(text.find(lines({"  9", "$DIMBLK1", "  1", ""})), std::string::npos) << text;
    }
}
