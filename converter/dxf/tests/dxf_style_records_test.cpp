/*
 * Pins the DXF groups, order included, that a multiline style and a multileader style turn into.
 * Each test fills a style object, hands it with a fresh Probe to record, and compares the returned
 * pairs of group code and text value. One multiline style is compared in full; the other tests
 * look at the ends of the record and at a few chosen groups.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "DxfRecordProbe.h"
#include "draftel/Objects/MLineStyle.h"
#include "draftel/Objects/MultiLeaderStyle.h"

using namespace Draftel;
using namespace Draftel::Objects;
using DxfRecordProbe::Groups;
using DxfRecordProbe::Probe;
using DxfRecordProbe::record;

TEST(DxfStyleRecords, MLineStyleFillApproximatedElementTrueColourAsMinusOne) {
    Probe probe;
    auto style = MLineStyle::Default();
    style->Description = "two lines";
    // True colours are treated in two ways: the fill goes out under 62 as its nearest palette
    // index, while an element's true colour goes out as -1. An indexed element colour such as 3
    // passes unchanged.
    style->FillColor = Color(std::uint8_t{255}, std::uint8_t{0}, std::uint8_t{0});
    style->Elements()[0]->Color = Color(std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{255});
    style->Elements()[1]->Color = Color(std::int16_t{3});
    EXPECT_EQ(record(probe, *style), (Groups{{100, "AcDbMlineStyle"},
                                             {2, "Standard"},
                                             {70, "0"},
                                             {3, "two lines"},
                                             {62, std::to_string(Color::ApproxIndex(255, 0, 0))},
                                             {51, "90"},
                                             {52, "90"},
                                             {71, "2"},
                                             {49, "0.5"},
                                             {62, "-1"},
                                             {6, "ByLayer"},
                                             {49, "-0.5"},
                                             {62, "3"},
                                             {6, "ByLayer"}}));
}

TEST(DxfStyleRecords, MLineStyleWithoutElementsEndsWithItsCount) {
    Probe probe;
    MLineStyle style("EMPTY");
    const Groups groups = record(probe, style);
    // back() on an empty vector is undefined, so the test stops here if nothing was written.
    ASSERT_FALSE(groups.empty());
    EXPECT_EQ(groups.back(), (std::pair<int, std::string>{71, "0"}));
    EXPECT_FALSE(DxfRecordProbe::HasCode(groups, 3));
}

TEST(DxfStyleRecords, MultiLeaderStyleBeginsWithItsVersionAndEndsWithTheConstantFlag) {
    Probe probe;
    MultiLeaderStyle style("Callout");
    style.BlockContentRotation = std::numbers::pi / 4;
    // Has to come back as 0.5 under 40; a conversion from radians to degrees would make it about
    // 28.65.
    style.FirstSegmentAngleConstraint = 0.5;
    const Groups groups = record(probe, style);
    ASSERT_GE(groups.size(), 3u);
    EXPECT_EQ(groups[0], (std::pair<int, std::string>{100, "AcDbMLeaderStyle"}));
    EXPECT_EQ(groups[1], (std::pair<int, std::string>{179, "2"}));
    EXPECT_EQ(groups.back(), (std::pair<int, std::string>{298, "0"}));
    // The content rotation is an angle, the segment constraints are written as stored.
    EXPECT_EQ(DxfRecordProbe::Slice(groups, 141, "45", 294), (Groups{{141, "45"}}));
    EXPECT_EQ(DxfRecordProbe::CountOf(groups, 40, "0.5"), 1);
    // Colours go as colour words: by block.
    EXPECT_EQ(DxfRecordProbe::CountOf(groups, 91, std::to_string(static_cast<std::int32_t>(0xC1000000u))), 1);
}
