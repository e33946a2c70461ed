/*
 * Checks two functions on plain byte arrays: one judges whether the bytes at a position look like
 * UTF-16, the other returns the text found there as UTF-8.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "draftel/dwg/readers/LineTypeTexts.h"
#include "draftel/io/TextEncoding.h"

// The texts of complex line-type segments, taken from the record's strings area.
namespace {

using Draftel::IO::DWG::looksLikeUtf16Le;
using Draftel::IO::DWG::readLineTypeTextString;
using Bytes = std::vector<std::uint8_t>;

TEST(LineTypeTexts, Utf16IsRecognisedOnlyForZeroHighBytesClosedByTwoZeros) {
    struct Case {
        const char* name;
        Bytes bytes;
        std::int64_t position;
        bool expected;
    };
    // In the 8-bit row the letter e stands where a zero high byte is needed. In the offset row,
    // position 2 skips A and B, a pair that would be refused from position 0.
    const std::vector<Case> cases{
        {"letters with zero high bytes", {'T', 0, 'e', 0, 0, 0}, 0, true},
        {"a high byte", {'T', 0, 'e', 1, 0, 0}, 0, false},
        {"no closing pair", {'T', 0, 'e', 0}, 0, false},
        {"empty text", {0, 0, 'x', 0}, 0, false},
        {"8-bit text", {'T', 'e', 'x', 't', 0}, 0, false},
        {"from an offset", {'A', 'B', 'T', 0, 0, 0}, 2, true},
        {"negative position", {'T', 0, 0, 0}, -1, false},
    };
    for (const auto& c : cases) EXPECT_EQ(looksLikeUtf16Le(c.bytes, c.position), c.expected) << c.name;
}

TEST(LineTypeTexts, TextsAreDecodedAsUtf16OrWithTheCodePage) {
    const auto windows1252 = Vexutil::Text::TextEncoding::Windows1252();
    // The area is all zeros, so the texts copied into it are closed by the bytes that follow them.
    Bytes area(512, 0);
    const Bytes utf16{'T', 0, 'e', 0, 'x', 0, 't', 0};
    std::copy(utf16.begin(), utf16.end(), area.begin() + 20);
    const Bytes plain{'G', 'A', 'S', 0xE9};
    std::copy(plain.begin(), plain.end(), area.begin() + 100);

    EXPECT_EQ(readLineTypeTextString(area, 20, windows1252), "Text");
    // 0xE9 is é in Windows-1252 and becomes the two bytes C3 A9 in UTF-8.
    EXPECT_EQ(readLineTypeTextString(area, 100, windows1252), "GAS\xC3\xA9");
    EXPECT_EQ(readLineTypeTextString(area, 300, windows1252), "");
    // 512 is one past the last byte.
    EXPECT_EQ(readLineTypeTextString(area, 512, windows1252), "");
    EXPECT_EQ(readLineTypeTextString(area, -1, windows1252), "");
    // A null encoding gives an empty text even at 20, where UTF-16 was found above.
    EXPECT_EQ(readLineTypeTextString(area, 20, nullptr), "");
}

}  // namespace
