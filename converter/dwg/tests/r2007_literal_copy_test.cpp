/*
 * Pins down the order in which CopyLiteralRun writes the bytes of a literal run, which mostly
 * differs from their order in the source. Lengths 1 to 31 are compared with a table of source
 * offsets; from 32 bytes on, the expected output is built from 32-byte blocks with their 8-byte
 * groups reversed, then the remainder in its short order. The last tests cover the limits: an
 * empty run at the very end is accepted, and a run that does not fit must throw before the
 * destination changes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <ostream>
#include <string>
#include <vector>

#include "draftel/Exceptions.h"
#include "draftel/dwg/r2007/LiteralCopy.h"

namespace {

using Draftel::IO::DWG::AC21::CopyLiteralRun;

// For each run length, the source offset of output bytes 0, 1, ..., n - 1, as the format defines it.
const std::vector<std::vector<int>>& expectedPlacements() {
    // The row index is the run length, so the empty first row keeps the others aligned. Row 6 is
    // {5, 1, 2, 3, 4, 0}: output byte 0 comes from source byte 5, bytes 1 to 4 keep their places
    // and the last comes from source byte 0.
    static const std::vector<std::vector<int>> rows = {
        {},
        {0},
        {1, 0},
        {2, 1, 0},
        {0, 1, 2, 3},
        {4, 0, 1, 2, 3},
        {5, 1, 2, 3, 4, 0},
        {6, 5, 1, 2, 3, 4, 0},
        {0, 1, 2, 3, 4, 5, 6, 7},
        {8, 0, 1, 2, 3, 4, 5, 6, 7},
        {9, 1, 2, 3, 4, 5, 6, 7, 8, 0},
        {10, 9, 1, 2, 3, 4, 5, 6, 7, 8, 0},
        {8, 9, 10, 11, 0, 1, 2, 3, 4, 5, 6, 7},
        {12, 8, 9, 10, 11, 0, 1, 2, 3, 4, 5, 6, 7},
        {13, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6, 7, 8, 0},
        {14, 13, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6, 7, 8, 0},
        {8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7},
        {9, 10, 11, 12, 13, 14, 15, 16, 8, 0, 1, 2, 3, 4, 5, 6, 7},
        {17, 9, 10, 11, 12, 13, 14, 15, 16, 1, 2, 3, 4, 5, 6, 7, 8, 0},
        {18, 17, 16, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7},
        {16, 17, 18, 19, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7},
        {20, 16, 17, 18, 19, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7},
        {21, 20, 16, 17, 18, 19, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7},
        {22, 21, 20, 16, 17, 18, 19, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7},
        {16, 17, 18, 19, 20, 21, 22, 23, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7},
        {17, 18, 19, 20, 21, 22, 23, 24, 16, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7},
        {25, 17, 18, 19, 20, 21, 22, 23, 24, 16, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7},
        {26, 25, 17, 18, 19, 20, 21, 22, 23, 24, 16, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7},
        {24, 25, 26, 27, 16, 17, 18, 19, 20, 21, 22, 23, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7},
        {28, 24, 25, 26, 27, 16, 17, 18, 19, 20, 21, 22, 23, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7},
        {29, 28, 24, 25, 26, 27, 16, 17, 18, 19, 20, 21, 22, 23, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5,
         6, 7},
        {30, 26, 27, 28, 29, 18, 19, 20, 21, 22, 23, 24, 25, 10, 11, 12, 13, 14, 15, 16, 17, 2, 3, 4, 5, 6, 7, 8,
         9, 1, 0},
    };
    return rows;
}

// Source bytes that differ from each other and from the destination's fill.
std::vector<std::uint8_t> numbered(std::size_t count, std::uint8_t first) {
    // std::iota wraps after 0xFF, so the values are distinct only up to 256 bytes. The longest run
    // from 0x40 asks for 5 + 31 + 5 = 41 bytes, 0x40 to 0x68, and stays clear of the 0xEE fill.
    std::vector<std::uint8_t> bytes(count);
    std::iota(bytes.begin(), bytes.end(), first);
    return bytes;
}

class LiteralRunPlacement : public ::testing::TestWithParam<int> {};

TEST_P(LiteralRunPlacement, PutsEveryByteWhereTheFormatDefines) {
    const int n = GetParam();
    // The run sits inside larger buffers so that a routine reading or writing outside its run shows.
    const std::size_t sourceAt = 5;
    // Differs from sourceAt so that mixing up the two offsets gives wrong bytes.
    const std::size_t destinationAt = 7;
    const auto source = numbered(sourceAt + n + 5, 0x40);
    std::vector<std::uint8_t> destination(destinationAt + n + 6, 0xEE);

    CopyLiteralRun(source, sourceAt, destination, destinationAt, n);

    const auto& offsets = expectedPlacements()[n];
    // Stops on a row of the wrong length before the loop indexes it. For n = 3 the row {2, 1, 0}
    // makes destination[7] equal source[5 + 2], which is 0x47.
    ASSERT_EQ(offsets.size(), static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
        EXPECT_EQ(destination[destinationAt + k], source[sourceAt + offsets[k]]) << "output byte " << k;
    }
    for (std::size_t k = 0; k < destinationAt; ++k) EXPECT_EQ(destination[k], 0xEE) << "before the run";
    for (std::size_t k = destinationAt + n; k < destination.size(); ++k) {
        EXPECT_EQ(destination[k], 0xEE) << "after the run";
    }
}

// Range excludes its end, so this runs lengths 1 to 31; 32 is the first length made of a whole
// block.
INSTANTIATE_TEST_SUITE_P(EveryShortLength, LiteralRunPlacement, ::testing::Range(1, 32),
                         [](const auto& info) { return std::string("n").append(std::to_string(info.param)); });

// Groups move as a whole: the output starts with source bytes 24 to 31 and ends with 0 to 7, while
// the order inside a group is kept.
TEST(LiteralRunBlocks, ThirtyTwoBytesReverseTheirEightByteGroups) {
    const auto source = numbered(32, 0x00);
    std::vector<std::uint8_t> destination(32);
    CopyLiteralRun(source, 0, destination, 0, 32);
    std::vector<std::uint8_t> expected;
    for (int group : {3, 2, 1, 0}) {
        for (int k = 0; k < 8; ++k) expected.push_back(static_cast<std::uint8_t>(group * 8 + k));
    }
    EXPECT_EQ(destination, expected);
}

TEST(LiteralRunBlocks, LongRunsAreBlocksThenTheShortRoutineOfTheRest) {
    // 64 + 3 bytes: two blocks, each reordered on its own, then the 3-byte routine (reversed).
    const auto source = numbered(67, 0x00);
    std::vector<std::uint8_t> destination(67);
    CopyLiteralRun(source, 0, destination, 0, 67);
    std::vector<std::uint8_t> expected;
    for (int block : {0, 32}) {
        for (int group : {3, 2, 1, 0}) {
            for (int k = 0; k < 8; ++k) expected.push_back(static_cast<std::uint8_t>(block + group * 8 + k));
        }
    }
    for (int k : {66, 65, 64}) expected.push_back(static_cast<std::uint8_t>(k));
    EXPECT_EQ(destination, expected);
}

TEST(LiteralRunBlocks, ThirtyThreeBytesEndWithTheSingleByte) {
    const auto source = numbered(33, 0x00);
    std::vector<std::uint8_t> destination(33);
    CopyLiteralRun(source, 0, destination, 0, 33);
    EXPECT_EQ(destination[0], 0x18);
    EXPECT_EQ(destination[31], 0x07);
    EXPECT_EQ(destination[32], 0x20);
}

// Index 4 in a 4-byte buffer is one past the end, which is valid as long as nothing is copied.
TEST(LiteralRunBounds, ZeroLengthWritesNothingEvenAtTheEnd) {
    const std::vector<std::uint8_t> source(4, 1);
    std::vector<std::uint8_t> destination(4, 9);
    CopyLiteralRun(source, 4, destination, 4, 0);
    EXPECT_EQ(destination, std::vector<std::uint8_t>(4, 9));
}

struct OutOfBoundsCase {
    const char* name;
    std::size_t sourceSize, sourceIndex, destinationSize, destinationIndex, count;
    // GoogleTest finds this by argument-dependent lookup and prints the case name instead of the
    // raw bytes of the struct.
    friend void PrintTo(const OutOfBoundsCase& c, std::ostream* out) { *out << c.name; }
};

class LiteralRunOutOfBounds : public ::testing::TestWithParam<OutOfBoundsCase> {};

TEST_P(LiteralRunOutOfBounds, RefusesBeforeWritingAnything) {
    const auto& c = GetParam();
    const std::vector<std::uint8_t> source(c.sourceSize, 0x11);
    std::vector<std::uint8_t> destination(c.destinationSize, 0xEE);
    EXPECT_THROW(CopyLiteralRun(source, c.sourceIndex, destination, c.destinationIndex, c.count),
                 Draftel::IndexOutOfRangeException);
    // The source holds 0x11, so even one byte copied before the throw would show here.
    EXPECT_EQ(destination, std::vector<std::uint8_t>(c.destinationSize, 0xEE));
}

// The two block cases have room for the first 32 bytes, so checking block by block would write
// before failing. An index past the end is refused even with count 0. In the last case 1 +
// SIZE_MAX wraps to 0, so comparing index + count with the size would let it through.
INSTANTIATE_TEST_SUITE_P(
    Truncated, LiteralRunOutOfBounds,
    ::testing::Values(OutOfBoundsCase{"SourceShortByOne", 6, 0, 64, 0, 7},
                      OutOfBoundsCase{"SourceShortInSecondBlock", 63, 0, 64, 0, 64},
                      OutOfBoundsCase{"DestinationShortByOne", 64, 0, 6, 0, 7},
                      OutOfBoundsCase{"DestinationShortAfterBlock", 64, 0, 40, 0, 41},
                      OutOfBoundsCase{"SourceIndexPastEnd", 4, 5, 64, 0, 0},
                      OutOfBoundsCase{"DestinationIndexPastEnd", 64, 0, 4, 5, 0},
                      OutOfBoundsCase{"CountWrapsAround", 64, 1, 64, 0, SIZE_MAX}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
