/*
 * Tests colors, transparency and line weights at the edges of their ranges. Colors come either
 * from an index or from red, green and blue bytes, and the tests check how each form is stored,
 * printed, compared and matched to the nearest index. The transparency tests cover the special
 * values and the conversion to and from alpha, and the last test maps stored line weight numbers
 * to their enum values.
 */
#include <gtest/gtest.h>

#include <array>

#include "TestSupport.h"
#include "draftel/CadUtils.h"
#include "draftel/Color.h"
#include "draftel/Exceptions.h"
#include "draftel/Transparency.h"

using namespace Draftel;

namespace {

TEST(ColorTest, IndexRangeAndText) {
    // 257 is the highest index accepted; 0 and 256 are valid too but print as names instead of
    // numbers.
    EXPECT_EQ(Color(std::int16_t{257}).ToString(), "Indexed Color:257");
    EXPECT_EQ(Color(std::int16_t{0}).ToString(), "ByBlock");
    EXPECT_EQ(Color(std::int16_t{256}).ToString(), "ByLayer");
    EXPECT_EQ(Color(std::int16_t{7}).ToString(), "Indexed Color:7");
    EXPECT_EQ(Color(std::uint8_t{1}, std::uint8_t{2}, std::uint8_t{3}).ToString(), "True Color RGB:1,2,3");
    const std::string message = "True index must be a value between 0 and 257.";
    EXPECT_RAISES(ArgumentOutOfRangeException, Color(std::int16_t{258}), message);
    EXPECT_RAISES(ArgumentOutOfRangeException, Color(std::int16_t{-1}), message);
    // The macro compares only the message, so the parameter name needs a catch of its own. That
    // something is thrown at all is already checked just above.
    try {
        Color(std::int16_t{-1});
    } catch (const ArgumentOutOfRangeException& e) {
        EXPECT_EQ(e.ParamName(), "index");
    }
}

TEST(ColorTest, TrueColors) {
    const Color white = Color::FromTrueColor(0xFFFFFF);
    EXPECT_TRUE(white.IsTrueColor());
    EXPECT_EQ(white.Index(), -1);
    EXPECT_EQ(white.R(), 255);
    EXPECT_EQ(white.G(), 255);
    EXPECT_EQ(white.B(), 255);
    // 1 << 24 is the first value that needs a 25th bit.
    EXPECT_RAISES(ArgumentOutOfRangeException, Color::FromTrueColor(1u << 24), "True color must be a 24 bit color.");
    const std::array<std::uint8_t, 3> rgb{10, 20, 30};
    const Color fromBytes = Color::FromBytes(rgb);
    // Red sits in the lowest byte and blue in the third: 10 + 5120 + 1966080 = 1971210, plus the
    // high bit. White could not show a swapped order, hence three different bytes.
    EXPECT_EQ(fromBytes.RawValue(), 0x40000000u + 10 + 20 * 256 + 30 * 65536);
    EXPECT_EQ(fromBytes.G(), 20);
    const std::array<std::uint8_t, 2> shortArray{1, 2};
    EXPECT_THROW(Color::FromBytes(shortArray), IndexOutOfRangeException);
}

TEST(ColorTest, IndexColoursReadTheTable) {
    EXPECT_EQ(Color::ByLayer.R(), 0);
    EXPECT_EQ(Color::ByLayer.G(), 0);
    EXPECT_EQ(Color::ByEntity.R(), 255);
    EXPECT_EQ(Color::ByEntity.G(), 0);
    const Color odd(std::int16_t{145});
    // The same triple is used in the nearest-index test, where it must lead back to 145.
    EXPECT_EQ(odd.R(), 63);
    EXPECT_EQ(odd.G(), 111);
    EXPECT_EQ(odd.B(), 217);
    EXPECT_EQ(Color(std::int16_t{109}).G(), 88);
    EXPECT_TRUE(Color::ByLayer.IsByLayer());
    EXPECT_TRUE(Color::ByBlock.IsByBlock());
    EXPECT_EQ(Color::ByLayer.Index(), 256);
}

TEST(ColorTest, EqualityComparesStoredValue) {
    // Index 1 is matched for pure red, yet the two are not equal, because an index and a true
    // color are stored differently.
    EXPECT_NE(Color(std::int16_t{1}), Color(std::uint8_t{255}, std::uint8_t{0}, std::uint8_t{0}));
    EXPECT_EQ(Color(std::int16_t{5}), Color(std::int16_t{5}));
}

TEST(ColorTest, ApproxIndexPrefersExactThenNearest) {
    EXPECT_EQ(Color::ApproxIndex(255, 0, 0), 1);
    EXPECT_EQ(Color::ApproxIndex(255, 255, 255), 7);
    // Black goes to 250 and not to the special indexes 0 or 256.
    EXPECT_EQ(Color::ApproxIndex(0, 0, 0), 250);
    EXPECT_EQ(Color::ApproxIndex(63, 111, 217), 145);
    // Dark true colours map to dark entries, not to red.
    EXPECT_EQ(Color::ApproxIndex(10, 10, 10), 250);
    EXPECT_EQ(Color::ApproxIndex(100, 100, 100), 251);
    // No exact match here; pure red differs by only 5, 2 and 3.
    EXPECT_EQ(Color::ApproxIndex(250, 2, 3), 1);
    EXPECT_EQ(Color::ApproxIndex(20, 20, 60), 166);
}

TEST(TransparencyTest, RangeCheckKeepsOldValue) {
    const std::string message = "Transparency must be in range from 0 to 90.";
    EXPECT_RAISES(ArgumentOutOfRangeException, Transparency(std::int16_t{91}), message);
    EXPECT_RAISES(ArgumentOutOfRangeException, Transparency(std::int16_t{-2}), message);
    // 100 and -1 lie outside 0 to 90 but are accepted as the special values ByBlock and ByLayer.
    EXPECT_TRUE(Transparency(std::int16_t{100}).IsByBlock());
    EXPECT_TRUE(Transparency(std::int16_t{-1}).IsByLayer());
    Transparency t(std::int16_t{40});
    EXPECT_THROW(t.SetValue(95), ArgumentOutOfRangeException);
    EXPECT_EQ(t.Value(), 40);
}

TEST(TransparencyTest, AlphaConversions) {
    EXPECT_EQ(Transparency::FromAlphaValue(0x02000000 + 255).Value(), 0);
    EXPECT_TRUE(Transparency::FromAlphaValue(0x02000000).IsByBlock());
    // 128 of 255 is 50.2 percent opaque, which leaves 49.8 and is cut to 49. An alpha of 1 would
    // leave 99.6 and is held at the limit of 90.
    EXPECT_EQ(Transparency::FromAlphaValue(128).Value(), 49);
    EXPECT_EQ(Transparency::FromAlphaValue(1).Value(), 90);
    EXPECT_EQ(Transparency::ToAlphaValue(Transparency::ByBlock), 0x01000000);
    EXPECT_EQ(Transparency::ToAlphaValue(Transparency(std::int16_t{0})), 0x02000000 + 255);
    // A tenth of 255 is 25.5, cut to 25.
    EXPECT_EQ(Transparency::ToAlphaValue(Transparency(std::int16_t{90})), 0x02000000 + 25);
}

TEST(LineWeights, DwgForm) {
    EXPECT_EQ(CadUtils::ToValue(0), LineWeightType::W0);
    EXPECT_EQ(CadUtils::ToValue(1), LineWeightType::W5);
    // 23 still names a weight of its own, while 24 falls back to Default. 28 and 29 both mean
    // ByLayer.
    EXPECT_EQ(CadUtils::ToValue(23), LineWeightType::W211);
    EXPECT_EQ(CadUtils::ToValue(24), LineWeightType::Default);
    EXPECT_EQ(CadUtils::ToValue(28), LineWeightType::ByLayer);
    EXPECT_EQ(CadUtils::ToValue(29), LineWeightType::ByLayer);
    EXPECT_EQ(CadUtils::ToValue(30), LineWeightType::ByBlock);
    EXPECT_EQ(CadUtils::ToValue(31), LineWeightType::Default);
    EXPECT_EQ(CadUtils::ToValue(255), LineWeightType::Default);
}

}  // namespace
