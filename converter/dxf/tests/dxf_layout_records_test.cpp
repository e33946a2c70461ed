/*
 * These tests fix the groups written for page setups, layouts and scales in the OBJECTS section. A
 * layout record is a complete page setup followed by the layout's own groups, so both kinds are
 * checked against the one list from plotSettingsPart. That list holds only while the object under
 * test has its scale denominator set to 48.
 */
#include <gtest/gtest.h>

#include "DxfRecordProbe.h"
#include "draftel/Objects/Layout.h"
#include "draftel/Objects/PlotSettings.h"
#include "draftel/Objects/Scale.h"
#include "draftel/Tables/BlockRecord.h"

using namespace Draftel;
using namespace Draftel::Objects;
using DxfRecordProbe::Groups;
using DxfRecordProbe::Probe;
using DxfRecordProbe::record;
using DxfRecordProbe::hex;

namespace {

// The page-setup part of a new page setup with a scale of 1 to 48.
Groups plotSettingsPart() {
    // The scale appears twice and the two forms must agree: 142 and 143 give 1 and 48, and 147
    // gives the quotient, 1 / 48 = 0.020833333333333332.
    return {{100, "AcDbPlotSettings"},
            {1, "none_device"},
            {4, "ISO_A4_(210.00_x_297.00_MM)"},
            {40, "0"},
            {41, "0"},
            {42, "0"},
            {43, "0"},
            {44, "297"},
            {45, "210"},
            {46, "0"},
            {47, "0"},
            {48, "0"},
            {49, "0"},
            {140, "0"},
            {141, "0"},
            {142, "1"},
            {143, "48"},
            {70, "688"},
            {72, "1"},
            {73, "0"},
            {74, "1"},
            {75, "0"},
            {76, "0"},
            {77, "0"},
            {78, "300"},
            {147, "0.020833333333333332"},
            {148, "0"},
            {149, "0"}};
}

}  // namespace

// The comparison covers the full record, so any group after 149 would fail it.
TEST(DxfLayoutRecords, PageSetupEndsAfterItsImageOrigin) {
    Probe probe;
    PlotSettings settings("Setup1");
    settings.SetDenominatorScale(48);
    EXPECT_EQ(record(probe, settings), plotSettingsPart());
}

TEST(DxfLayoutRecords, LayoutBeginsWithTheWholePageSetupThenItsOwnPart) {
    Probe probe;
    std::shared_ptr<Layout> layout;
    // The layout is looked up among the objects that a new document creates, so it comes with its
    // associated block. Objects of other types give a null cast and are passed over.
    for (const auto& object : probe.Document.Objects()) {
        auto candidate = std::dynamic_pointer_cast<Layout>(object);
        if (candidate && candidate->Name() == Layout::PaperLayoutName) layout = candidate;
    }
    ASSERT_TRUE(layout) << "a new drawing has its paper layout";
    // The shared list expects 48, so the layout's own scale has to be changed to match before
    // writing.
    layout->SetDenominatorScale(48);
    // The expected list below dereferences the block for its handle, so a missing block must end
    // the test here.
    ASSERT_TRUE(layout->AssociatedBlock());

    Groups expected = plotSettingsPart();
    // Codes 1, 70 and 76 occur in both parts with different meanings, so the AcDbLayout marker has
    // to come before these. The limits span the sheet of the page setup: from -20 to 277 is 297,
    // and from -7.5 to 202.5 is 210.
    const Groups own{{100, "AcDbLayout"}, {1, "Layout1"}, {70, "1"},    {10, "-20"}, {20, "-7.5"}, {11, "277"},
                     {21, "202.5"},       {12, "0"},       {22, "0"},    {32, "0"},   {13, "0"},    {23, "0"},
                     {33, "0"},           {14, "25.7"},    {24, "19.5"}, {34, "0"},   {15, "231.3"}, {25, "175.5"},
                     {35, "0"},           {16, "1"},       {26, "0"},    {36, "0"},   {17, "0"},    {27, "1"},
                     {37, "0"},           {146, "0"},      {76, "0"},    {330, hex(layout->AssociatedBlock()->Handle())}};
    expected.insert(expected.end(), own.begin(), own.end());
    EXPECT_EQ(record(probe, *layout), expected);
}

// This layout isn't part of the document and has no block, so the closing 330 group is left out
// instead of being written with an empty handle.
TEST(DxfLayoutRecords, LayoutWithoutBlockEndsWithItsOrthographicType) {
    Probe probe;
    Layout layout("Loose");
    const Groups groups = record(probe, layout);
    ASSERT_FALSE(groups.empty());
    EXPECT_EQ(groups.back(), (std::pair<int, std::string>{76, "0"}));
}

// The constructor's two numbers keep their order, with 1 under 140 and 2 under 141.
TEST(DxfLayoutRecords, ScaleRecord) {
    Probe probe;
    Scale scale("1:2", 1, 2);
    EXPECT_EQ(record(probe, scale), (Groups{{100, "AcDbScale"}, {70, "0"}, {300, "1:2"}, {140, "1"}, {141, "2"}, {290, "0"}}));
}
