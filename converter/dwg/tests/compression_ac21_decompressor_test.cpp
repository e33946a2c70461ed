/*
 * Feeds hand-built AC21 streams to DwgLZ77AC21Decompressor::Decompress and compares the result
 * with output worked out by small helpers. Well-formed streams go from cases() into one
 * parameterized test, which surrounds them with foreign bytes and checks the returned count, the
 * data and the space behind it. Malformed streams go into a second one, which expects an exact
 * DwgException message and intact guard bytes around the output. Two plain tests cover ranges of
 * length 0 or 1 and ranges that do not fit their buffer. The value 0xEE marks output that must
 * stay unwritten.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "draftel/Exceptions/DwgException.h"
#include "draftel/dwg/compression/DwgLZ77AC21Decompressor.h"
#include "draftel/dwg/r2007/LiteralCopy.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Draftel::Exceptions::DwgException;
using Draftel::IO::DWG::DwgLZ77AC21Decompressor;

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Since 13 and 251 have no common factor, the first 251 bytes all differ, so a byte copied to the
// wrong place within such a stretch shows up.
Bytes literals(std::size_t n, std::uint8_t seed = 1) {
    Bytes bytes(n);
    for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>((i * 13 + seed) % 251);
    return bytes;
}

// A literal run as it appears in the output; the run placement itself has its own tests.
Bytes placed(const Bytes& stored) {
    Bytes out(stored.size());
    // Cases built on this check the length and position of a run, not the order inside it, which
    // comes from CopyLiteralRun itself.
    Draftel::IO::DWG::AC21::CopyLiteralRun(stored, 0, out, 0, stored.size());
    return out;
}

// Takes its bytes from the growing output, so an offset smaller than the length repeats what was
// just appended: offset 1 with length 264 gives 264 copies of the last byte. The offset must lie
// between 1 and the size of out.
Bytes repeatBack(Bytes out, std::size_t offset, std::size_t length) {
    const std::size_t start = out.size();
    for (std::size_t k = 0; k < length; ++k) out.push_back(out[start - offset + k]);
    return out;
}

struct Case {
    std::string name;
    Bytes stream;
    Bytes expected;
};

// Lets GoogleTest print a case by its name instead of dumping the object's bytes.
std::ostream& operator<<(std::ostream& os, const Case& c) { return os << c.name; }

std::vector<Case> cases() {
    const Bytes s = literals(13);
    const Bytes eight = literals(8, 100);
    std::vector<Case> all;
    // The opcode's 5 plus 8 gives 13 literals. They come out as the last byte, then the four
    // before it, then the first eight; this order is spelled out by hand, independent of placed().
    all.push_back({"Opcode05StartsAThirteenByteRun", Bytes{0x05} + s,
                   Bytes{s[12], s[8], s[9], s[10], s[11], s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7]}});
    // 0x0F stands for 0x0F + 8 = 0x17, the byte 0xFF adds 255 and calls for a little-endian word,
    // here 0x1234: 0x17 + 0xFF + 0x1234 = 0x134A.
    all.push_back({"ExtendedLiteralLengthByteAndWord", Bytes{0x0F, 0xFF, 0x34, 0x12} + literals(0x134A),
                   placed(literals(0x134A))});
    // A word of 0xFFFF is added and calls for another; 0x0002 ends the chain, for 23 + 255 + 65535
    // + 2 = 65815 literals.
    all.push_back({"ExtendedLiteralLengthRepeatsWholeWords",
                   Bytes{0x0F, 0xFF, 0xFF, 0xFF, 0x02, 0x00} + literals(0x17 + 0xFF + 0xFFFF + 2),
                   placed(literals(0x17 + 0xFF + 0xFFFF + 2))});
    // The two bytes after the opcode are passed over, and the 0x05 behind them is the run length
    // itself, with no 8 added.
    all.push_back({"Opcode2xTakesTheFirstRunFromItsThirdByte", Bytes{0x22, 0x77, 0x66, 0x05} + Bytes(s.begin(), s.begin() + 5),
                   Bytes{s[4], s[0], s[1], s[2], s[3]}});
    {
        const Bytes forty = literals(40);
        // Output group g holds stored group 3 - g; the last 8 bytes keep their order.
        Bytes expected(40);
        // For k = 0 the source index is 3 * 8 + 0 = 24, for k = 31 it is 0 * 8 + 7 = 7.
        for (std::size_t k = 0; k < 32; ++k) expected[k] = forty[(3 - k / 8) * 8 + k % 8];
        for (std::size_t k = 32; k < 40; ++k) expected[k] = forty[k];
        all.push_back({"FortyBytesAreABlockThenEightInOrder", Bytes{0x0F, 0x11} + forty, expected});
    }
    {
        // 259 literals, then 0x11 0x02 0x0B: a match of 4 at distance 259 and 3 literals (reversed).
        const Bytes run = literals(259);
        // 0x0F 0xEC gives 23 + 236 = 259 literals, so a match at distance 259 starts exactly at
        // the first output byte, the farthest it may reach.
        all.push_back({"MatchNibbleOneWithTrailingLiterals", Bytes{0x0F, 0xEC} + run + Bytes{0x11, 0x02, 0x0B, 'x', 'y', 'z'},
                       repeatBack(placed(run), 259, 4) + Bytes{'z', 'y', 'x'}});
    }
    // 0x28 with bit 8: length 8 + 0x100 = 264 at distance 1, overlapping all the way.
    all.push_back({"LongOverlappingMatch", Bytes{0x00} + eight + Bytes{0x28, 0x00, 0x00, 0x01, 0x00},
                   repeatBack(eight, 1, 264)});
    // 0x35 0x00: length 3 at distance 6; 0xF2 is read as 0x02: length 2 + 0x13 + 0x10 at distance 4;
    // 0x21 0x05 0x00 0x0A: length 1 + 8 at distance 5 (no +1 in this form), then 2 literals.
    all.push_back({"EveryInstructionForm",
                   Bytes{0x00} + eight + Bytes{0x35, 0x00, 0xF2, 0x03, 0x80, 0x21, 0x05, 0x00, 0x0A, 'u', 'v'},
                   repeatBack(repeatBack(repeatBack(eight, 6, 3), 4, 37), 5, 9) + Bytes{'v', 'u'}});
    // After a match whose opcode leaves no literals, an opcode of high nibble 0 gives the next run length.
    all.push_back({"LiteralLengthOpcodeAfterAMatch", Bytes{0x00} + eight + Bytes{0x40, 0x00, 0x01} + literals(9, 50),
                   repeatBack(eight, 1, 4) + placed(literals(9, 50))});
    return all;
}

class Ac21Cases : public ::testing::TestWithParam<Case> {};

TEST_P(Ac21Cases, ExpandsAsDefined) {
    const Case& c = GetParam();
    // Preceding and trailing bytes outside the compressed range must not take part.
    const Bytes source = Bytes{0xAB, 0xCD} + c.stream + Bytes{0x0F, 0xFF};
    // The 16 spare bytes give an overlong run or match room to land, so it shows in the last check
    // rather than running into the output limit.
    Bytes output(c.expected.size() + 16, 0xEE);
    const std::size_t written = DwgLZ77AC21Decompressor::Decompress(source, 2, c.stream.size(), output);
    ASSERT_EQ(written, c.expected.size());
    EXPECT_EQ(Bytes(output.begin(), output.begin() + c.expected.size()), c.expected);
    EXPECT_EQ(Bytes(output.begin() + c.expected.size(), output.end()), Bytes(16, 0xEE));
}

INSTANTIATE_TEST_SUITE_P(Streams, Ac21Cases, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return info.param.name; });

// In the table above the same opcode opens a run of 13, and 13 bytes do follow it here, so output
// would appear if the range length were ignored. Both ranges end quietly with a count of 0, not
// with the exception for truncated data.
TEST(Ac21Decompressor, ALengthOfOneReadsOnlyTheOpcode) {
    const Bytes source{0x05, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    Bytes output(13, 0xEE);
    EXPECT_EQ(DwgLZ77AC21Decompressor::Decompress(source, 0, 1, output), 0u);
    EXPECT_EQ(DwgLZ77AC21Decompressor::Decompress(source, 0, 0, output), 0u);
    EXPECT_EQ(output, Bytes(13, 0xEE));
}

struct Malformed {
    std::string name;
    Bytes stream;
    std::size_t rangeLength;  // of the stream, from its start
    // Also the declared size that the overflow messages quote.
    std::size_t outputSize;
    std::string message;
};

std::ostream& operator<<(std::ostream& os, const Malformed& c) { return os << c.name; }

class Ac21Malformed : public ::testing::TestWithParam<Malformed> {};

TEST_P(Ac21Malformed, FailsWithoutTouchingMemoryOutside) {
    const Malformed& c = GetParam();
    Bytes buffer(c.outputSize + 32, 0xEE);
    // The decompressor sees only the middle of the buffer; 16 guard bytes lie on either side.
    std::span<std::uint8_t> output(buffer.data() + 16, c.outputSize);
    try {
        DwgLZ77AC21Decompressor::Decompress(c.stream, 0, c.rangeLength, output);
        // Reached only if nothing was thrown. An exception of another type passes the handler
        // below, and GoogleTest reports it as a failure.
        ADD_FAILURE() << "no failure";
    } catch (const DwgException& error) {
        EXPECT_EQ(std::string(error.what()), c.message);
    }
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 16), Bytes(16, 0xEE));
    EXPECT_EQ(Bytes(buffer.end() - 16, buffer.end()), Bytes(16, 0xEE));
}

const std::string cutShort = "Compressed data ends inside an instruction";
// Built from seed 1, unlike the local vector of the same name in cases(), which uses 100.
const Bytes eight = literals(8);

// The match of 264 would bring the output to 8 + 264 = 272 bytes where 100 are allowed, and 0xFF +
// 1 = 256 is the distance that reaches before the start. In the last three rows the 0x21 form
// lacks two of its four bytes, the 0xFF extension has one byte of its two-byte word, and 0x22
// lacks two of the three bytes that follow it.
INSTANTIATE_TEST_SUITE_P(
    Streams, Ac21Malformed,
    ::testing::Values(
        Malformed{"LiteralRunPastTheData", Bytes{0x05, 1, 2, 3}, 4, 32, "Compressed data ends inside a literal run of 13 bytes"},
        // The bytes are there, but beyond the compressed range.
        Malformed{"LiteralRunPastTheRange", Bytes{0x05} + literals(13), 10, 32,
                  "Compressed data ends inside a literal run of 13 bytes"},
        Malformed{"LiteralsBeyondTheOutput", Bytes{0x05} + literals(13), 14, 12,
                  "Compressed data expands beyond its declared size of 12 bytes"},
        Malformed{"MatchBeyondTheOutput", Bytes{0x00} + eight + Bytes{0x28, 0x00, 0x00, 0x01, 0x00}, 14, 100,
                  "Compressed data expands beyond its declared size of 100 bytes"},
        Malformed{"MatchBeforeTheStart", Bytes{0x00} + eight + Bytes{0x11, 0xFF, 0x00}, 12, 64,
                  "Compressed data refers 256 bytes back with only 8 bytes written"},
        Malformed{"InstructionCutShort", Bytes{0x00} + eight + Bytes{0x21, 0x00}, 11, 64, cutShort},
        Malformed{"LengthExtensionCutShort", Bytes{0x0F, 0xFF, 0x34}, 3, 64, cutShort},
        Malformed{"OpeningSkipCutShort", Bytes{0x22, 0x00}, 2, 64, cutShort}),
    [](const auto& info) { return info.param.name; });

// In the first call 2 + 10 exceeds the 5 bytes. In the second, offset 6 lies past the end and is
// refused even though the length is 0.
TEST(Ac21Decompressor, RefusesARangeOutsideItsBuffer) {
    const Bytes source(5, 0);
    Bytes output(8);
    EXPECT_THROW(DwgLZ77AC21Decompressor::Decompress(source, 2, 10, output), DwgException);
    EXPECT_THROW(DwgLZ77AC21Decompressor::Decompress(source, 6, 0, output), DwgException);
}

}  // namespace
