/*
 * Checks the LZ77 expander for R2004-type data with hand-written opcode streams. The valid cases
 * pair a stream with its expansion, built independently by small helpers, and also check how many
 * bytes were read and written. The malformed cases check the exact failure message and that
 * nothing outside the output span changed. The meaning of an opcode depends on what came before
 * it, so several streams differ only in where the same byte stands.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "draftel/Exceptions/DwgException.h"
#include "draftel/dwg/compression/DwgLZ77AC18Decompressor.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Draftel::Exceptions::DwgException;
using Draftel::IO::DWG::DwgLZ77AC18Decompressor;

// Joins stream fragments, so a case can be written as opcode, literals and end code in reading
// order. The left side is a copy, which leaves shared pieces such as abcd unchanged.
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// n distinct-looking literal bytes.
Bytes literals(std::size_t n, std::uint8_t seed = 0) {
    Bytes bytes(n);
    // Since 251 is prime, the bytes repeat only every 251 positions. A match copied from a wrong
    // offset therefore shows, unless the error is a multiple of 251.
    for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>((i * 7 + seed) % 251);
    return bytes;
}

// The opening literal run of n >= 19 bytes, written with a zero opcode and an extended count.
Bytes openingRun(std::size_t n) {
    // For n = 0x50 the rest is 62, giving the head 00 3E. A run of 18 would leave a rest of 0,
    // which has no closing byte, and the subtraction below would wrap around; hence the minimum of
    // 19.
    const std::size_t rest = n - 3 - 0x0F;  // b + 255 * zeros, with b in 1..255
    const std::size_t zeros = (rest - 1) / 255;
    Bytes head{0x00};
    head.insert(head.end(), zeros, 0x00);
    head.push_back(static_cast<std::uint8_t>(rest - 255 * zeros));
    return head + literals(n);
}

// output[p + k] = output[p - offset + k] for k < length.
Bytes repeatBack(Bytes out, std::size_t offset, std::size_t length) {
    const std::size_t start = out.size();
    // Byte by byte, since the source may run into bytes this loop has just added. With offset 3
    // and length 295 the last three bytes repeat over and over, which one block copy would not
    // give.
    for (std::size_t k = 0; k < length; ++k) out.push_back(out[start - offset + k]);
    return out;
}

struct Case {
    std::string name;
    Bytes stream;
    Bytes expected;
};

std::ostream& operator<<(std::ostream& os, const Case& c) { return os << c.name; }

// The opening byte follows its own rule: above 0x11 it is a literal count plus 0x11, while below
// 0x10 it is a count minus 3. Later on, values from 0x12 up are match opcodes. A short match has
// its length plus 1 in the high four bits, so 0x41 copies 3 bytes and 0xF0 copies 14.
std::vector<Case> cases() {
    const Bytes abcd{'a', 'b', 'c', 'd'};
    std::vector<Case> all;
    all.push_back({"EndCodeAloneYieldsNothing", {0x11}, {}});
    all.push_back({"FirstByteAbove0x11IsALiteralRun", Bytes{0x15} + abcd + Bytes{0x11}, abcd});
    all.push_back({"FirstByteBelow0x10CountsPlusThree", Bytes{0x02} + literals(5) + Bytes{0x11}, literals(5)});
    all.push_back({"ZeroOpcodeExtendsTheLiteralCount", Bytes{0x00, 0x00, 0x05} + literals(278) + Bytes{0x11},
                   literals(278)});
    all.push_back({"LiteralRunThenLiteralLengthOpcode", Bytes{0x12, 'x', 0x01} + literals(4) + Bytes{0x11},
                   Bytes{'x'} + literals(4)});
    // 0x41 0x00: length 3 at offset 1, literal bits 1.
    all.push_back({"ShortMatchRepeatsTheLastByte", Bytes{0x12, 'A', 0x41, 0x00, 'B', 0x11},
                   Bytes{'A', 'A', 'A', 'A', 'B'}});
    // 0xF0 0x00: the longest short match, 14 bytes at offset 1; literal bits 0 and the next byte ends.
    all.push_back({"LongestShortMatch", Bytes{0x12, 'z', 0xF0, 0x00, 0x11}, Bytes(15, 'z')});
    // 0x4C 0x01: length 3, offset ((1 << 2) | 3) + 1 = 8.
    all.push_back({"ShortMatchOffsetUsesOpcodeBits", Bytes{0x05} + literals(8) + Bytes{0x4C, 0x01, 0x11},
                   repeatBack(literals(8), 8, 3)});
    // 0x20 0x00 0x07 b1 b2: length 0x1F + 7 + 255 + 2 = 295 at offset 3, overlapping itself.
    all.push_back({"ExtendedMediumMatchOverlapsItself",
                   Bytes{0x14, 'a', 'b', 'c', 0x20, 0x00, 0x07, 0x08, 0x00, 0x11},
                   repeatBack(Bytes{'a', 'b', 'c'}, 3, 295)});
    // 0x22 b1 b2: length 4, offset ((b2 << 6) | (b1 >> 2)) + 1 = 0x45 with b1 = 0x12, b2 = 1; literal bits 2.
    all.push_back({"MediumMatchWithLiteralBits",
                   openingRun(0x50) + Bytes{0x22, 0x12, 0x01, 'p', 'q', 0x11},
                   repeatBack(literals(0x50), 0x45, 4) + Bytes{'p', 'q'}});
    // Literal bits 0 and a following opcode below 0x10: a literal run of its count plus 3.
    all.push_back({"MatchThenLiteralLengthOpcode", Bytes{0x12, 'A', 0x40, 0x00, 0x03} + literals(6) + Bytes{0x11},
                   Bytes{'A', 'A', 'A', 'A'} + literals(6)});
    // 0x15 b1 b2: length (5 & 7) + 2 = 7, offset (b1 >> 2 | b2 << 6) + 0x4000 = 0x4005; literal bits 1.
    {
        // The history has to be longer than the offset 0x4005, so that the match starts inside
        // data already written.
        const std::size_t n = 0x4010;
        all.push_back({"FarMatchAddsFourHundredHex", openingRun(n) + Bytes{0x15, 0x15, 0x00, 'Z', 0x11},
                       repeatBack(literals(n), 0x4005, 7) + Bytes{'Z'}});
    }
    // 0x18 0x03 b1 b2: extended length 7 + 3 + 2 = 12; opcode bit 8 adds another 0x4000 to the offset.
    {
        // The offset is 0x8400, so the literal run before it is made 0x100 bytes longer than that.
        const std::size_t n = 0x8500;
        all.push_back({"FarMatchWithOpcodeBitEight", openingRun(n) + Bytes{0x18, 0x03, 0x00, 0x10, 0x11},
                       repeatBack(literals(n), 0x4000 + 0x4000 + 0x400, 12)});
    }
    return all;
}

class Ac18Cases : public ::testing::TestWithParam<Case> {};

TEST_P(Ac18Cases, ExpandsAsDefined) {
    const Case& c = GetParam();
    // The output is 16 bytes larger than needed, so expansion has to stop because of the end code
    // and not because the space is used up.
    Bytes output(c.expected.size() + 16, 0xEE);
    const auto result = DwgLZ77AC18Decompressor::DecompressToDest(c.stream, output);
    EXPECT_EQ(result.BytesRead, c.stream.size()) << "the source stands just after the end code";
    ASSERT_EQ(result.BytesWritten, c.expected.size());
    EXPECT_EQ(Bytes(output.begin(), output.begin() + c.expected.size()), c.expected);
    EXPECT_EQ(Bytes(output.begin() + c.expected.size(), output.end()), Bytes(16, 0xEE)) << "bytes after the output";
}

INSTANTIATE_TEST_SUITE_P(Streams, Ac18Cases, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return info.param.name; });

TEST(Ac18Decompressor, StopsAtTheEndCodeAndLeavesTheRest) {
    // Two bytes follow the end code; they must be neither read nor expanded.
    const Bytes stream = Bytes{0x15, 'a', 'b', 'c', 'd', 0x11, 0x99, 0x98};
    const Bytes out = DwgLZ77AC18Decompressor::Decompress(stream, 10);
    // Decompress returns as many bytes as were asked for, with zeros after the 4 that the stream
    // yields.
    EXPECT_EQ(out, (Bytes{'a', 'b', 'c', 'd', 0, 0, 0, 0, 0, 0}));
    Bytes exact(4);
    // With the output exactly full the end code is still read: 1 opcode, 4 literals and 1 end code
    // make 6.
    EXPECT_EQ(DwgLZ77AC18Decompressor::DecompressToDest(stream, exact).BytesRead, 6u);
}

struct Malformed {
    std::string name;
    Bytes stream;
    // The size of the span handed to the expander, and the declared size quoted in its messages.
    std::size_t outputSize;
    std::string message;
};

std::ostream& operator<<(std::ostream& os, const Malformed& c) { return os << c.name; }

class Ac18Malformed : public ::testing::TestWithParam<Malformed> {};

TEST_P(Ac18Malformed, FailsWithoutTouchingMemoryOutside) {
    const Malformed& c = GetParam();
    // The output lies inside a larger buffer whose guard bytes must survive the failure.
    Bytes buffer(c.outputSize + 32, 0xEE);
    // The span starts 16 bytes into the buffer, so writes before it are noticed as well as writes
    // after it.
    std::span<std::uint8_t> output(buffer.data() + 16, c.outputSize);
    try {
        DwgLZ77AC18Decompressor::DecompressToDest(c.stream, output);
        ADD_FAILURE() << "no failure";
    } catch (const DwgException& error) {
        EXPECT_EQ(std::string(error.what()), c.message);
    }
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 16), Bytes(16, 0xEE));
    EXPECT_EQ(Bytes(buffer.end() - 16, buffer.end()), Bytes(16, 0xEE));
}

// Expected when the input runs out at an opcode, its operands or a count extension. Input that
// ends among literals has a message of its own.
const std::string ends = "Compressed data ends before its end code";

// HugeLiteralCount adds up to 18 + 3 * 255 + 255 = 1038, which exceeds both the input and the
// 8-byte output; the message shows that the input is checked first. MatchAtTheVeryStart likewise
// asks for 10 bytes in an output of 8, but has to report the reference back. In
// FarMatchOnShortOutput the first 0x12 is a run of one literal and the second a match opcode. An
// opcode below 0x10 is valid after an opening run or a match without literals, but not after a
// match's literals.
INSTANTIATE_TEST_SUITE_P(
    Streams, Ac18Malformed,
    ::testing::Values(
        Malformed{"Empty", {}, 8, ends},
        Malformed{"NoEndCode", {0x12, 'A'}, 8, ends},
        Malformed{"EndsInsideAMatch", {0x12, 'A', 0x41}, 8, ends},
        Malformed{"EndsInsideACountExtension", {0x00, 0x00, 0x00}, 8, ends},
        Malformed{"TruncatedLiteralRun", {0x15, 'a', 'b'}, 8, "Compressed data ends inside a literal run of 4 bytes"},
        Malformed{"HugeLiteralCount", {0x00, 0x00, 0x00, 0x00, 0xFF}, 8,
                  "Compressed data ends inside a literal run of 1038 bytes"},
        Malformed{"LiteralsBeyondTheOutput", {0x15, 'a', 'b', 'c', 'd', 0x11}, 3,
                  "Compressed data expands beyond its declared size of 3 bytes"},
        Malformed{"MatchBeyondTheOutput", {0x12, 'A', 0xF0, 0x00, 0x11}, 8,
                  "Compressed data expands beyond its declared size of 8 bytes"},
        Malformed{"MatchBeforeTheStart", {0x12, 'A', 0x44, 0x00, 0x11}, 8,
                  "Compressed data refers 2 bytes back with only 1 bytes written"},
        Malformed{"FarMatchOnShortOutput", {0x12, 'A', 0x12, 0x01, 0x00, 0x11}, 8,
                  "Compressed data refers 16384 bytes back with only 1 bytes written"},
        Malformed{"OpcodeBelow0x10AfterAMatchsLiterals", {0x12, 'A', 0x41, 0x00, 'B', 0x05, 0x11}, 16,
                  "Invalid opcode 0x05 in compressed data"},
        Malformed{"MatchAtTheVeryStart", {0x10, 0x01, 0x00, 0x00, 0x11}, 8,
                  "Compressed data refers 16384 bytes back with only 0 bytes written"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
