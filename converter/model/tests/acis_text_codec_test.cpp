/*
 * Tests the text codec's two jobs: decoding characters and cutting data after its end marker. The
 * decoding cases use strings, byte vectors and an empty optional, while the cutting cases compare
 * both the kept bytes and the tail handed back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "draftel/io/AcisTextCodec.h"

using Draftel::IO::AcisTextCodec;

namespace {

std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

}  // namespace

TEST(AcisTextCodec, PrintableCharactersMirrorAndEverythingElseStays) {
    // Codes 33 to 158 map to 159 minus the code, so 'a' (97) becomes 62.
    EXPECT_EQ(AcisTextCodec::Decode(std::string("abc")), std::string({char(62), char(61), char(60)}));
    EXPECT_EQ(AcisTextCodec::Decode(AcisTextCodec::Decode(std::string("body $-1 #~!"))), "body $-1 #~!");
    const std::vector<std::uint8_t> kept{9, 10, 13, 32, 159, 200, 255};
    EXPECT_EQ(AcisTextCodec::Decode(kept), kept);
    // The edges of the mapped range: 127 becomes 32, which itself stays put, so decoding twice
    // does not restore it.
    EXPECT_EQ(AcisTextCodec::Decode(std::vector<std::uint8_t>{33, 127, 158}), (std::vector<std::uint8_t>{126, 32, 1}));
    EXPECT_FALSE(AcisTextCodec::Decode(std::optional<std::string>()));
}

TEST(AcisTextCodec, DataIsCutAfterTheFirstMarkerInMarkerOrder) {
    struct Case {
        std::string data;
        std::string kept;
        std::string tail;
    } cases[] = {
        {"solid End-of-ACIS-data", "solid End-of-ACIS-data", ""},
        {"solid End-of-ACIS-data\n\x01\x02", "solid End-of-ACIS-data", "\n\x01\x02"},
        // The text marker is looked for before the other kinds, wherever they stand.
        {"End-of-ASM-data xx End-of-ACIS-data yy", "End-of-ASM-data xx End-of-ACIS-data", " yy"},
        {"no marker at all", "no marker at all", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        // Starts non-empty to show that the call replaces old content, even when there is no
        // marker.
        std::vector<std::uint8_t> tail{0xFF};
        EXPECT_EQ(AcisTextCodec::TrimAtAcisEnd(bytesOf(c.data), tail), bytesOf(c.kept)) << c.data;
        EXPECT_EQ(tail, bytesOf(c.tail)) << c.data;
    }
    const std::vector<std::uint8_t> binaryEnd{0x0E, 0x03, 'E', 'n', 'd', 0x0E, 0x02, 'o', 'f', 0x0E, 0x04,
                                              'A',  'C',  'I', 'S', 0x0D, 0x04, 'd',  'a', 't', 'a'};
    std::vector<std::uint8_t> data{1, 2, 3};
    data.insert(data.end(), binaryEnd.begin(), binaryEnd.end());
    data.push_back(9);
    std::vector<std::uint8_t> tail;
    // 3 leading bytes plus the 21 of the marker are kept; only the final 9 lands in the tail.
    EXPECT_EQ(AcisTextCodec::TrimAtAcisEnd(data, tail).size(), 24u);
    EXPECT_EQ(tail, std::vector<std::uint8_t>{9});
}
