/*
 * Checks the building blocks beneath the containers with small computed inputs: Reed-Solomon
 * deinterleaving, CRC-32, the file header mask and the two kinds of page header. The
 * deinterleaving tests build coded data with interleave() and expect the original back, also when
 * input or output is too short. The others compare with fixed values or apply an operation and its
 * inverse in turn.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "draftel/Exceptions.h"
#include "draftel/Exceptions/DwgException.h"
#include "draftel/dwg/compression/Crc32.h"
#include "draftel/dwg/compression/PageHeaders.h"
#include "draftel/dwg/compression/ReedSolomon.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace Draftel::IO::DWG;

// Interleaves data words of `d` bytes (padded with parity 0xPP = 0xF0 + word) into n words of 255.
Bytes interleave(const Bytes& data, std::size_t n, std::size_t d) {
    Bytes coded(n * 255);
    for (std::size_t word = 0; word < n; ++word) {
        for (std::size_t k = 0; k < 255; ++k) {
            const std::size_t from = word * d + k;
            // Byte k of a word lands at k * n + word: with three words, byte 2 of word 1 goes to 2
            // * 3 + 1 = 7. The filler differs per word, 0xF1 for word 1, so parity that leaks into
            // the result can be traced.
            coded[k * n + word] = k < d && from < data.size() ? data[from] : static_cast<std::uint8_t>(0xF0 + word);
        }
    }
    return coded;
}

Bytes counting(std::size_t n) {
    Bytes bytes(n);
    // i * 31 alone would repeat after 256 bytes; adding i / 251 shifts later stretches, so byte 0
    // is 0 while byte 256 is 1.
    for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>(i * 31 + i / 251);
    return bytes;
}

TEST(ReedSolomon, DropsParityAndJoinsTheDataWords) {
    const Bytes data = counting(3 * 239);
    Bytes out(717, 0xEE);
    DeinterleaveReedSolomon(interleave(data, 3, 239), out, 3, 239);
    EXPECT_EQ(out, data);
}

// Of the 4 * 251 = 1004 data bytes, 600 fit: two whole words make 502, and 98 bytes of the third
// follow.
TEST(ReedSolomon, StopsWhenTheOutputIsFull) {
    const Bytes data = counting(4 * 251);
    Bytes out(600, 0xEE);
    DeinterleaveReedSolomon(interleave(data, 4, 251), out, 4, 251);
    EXPECT_EQ(out, Bytes(data.begin(), data.begin() + 600));
}

TEST(ReedSolomon, BytesNotReadCountAsZeroAndAreNeverAccessed) {
    const Bytes data = counting(3 * 239);
    const Bytes full = interleave(data, 3, 239);
    // Only the first 100 coded bytes arrived; held in a buffer of exactly that size.
    const Bytes arrived(full.begin(), full.begin() + 100);
    Bytes out(717, 0xEE);
    DeinterleaveReedSolomon(arrived, out, 3, 239);
    for (std::size_t word = 0; word < 3; ++word) {
        for (std::size_t k = 0; k < 239; ++k) {
            // The same index formula as in interleave(). With 100 bytes and three words, word 0
            // receives 34 bytes (index 33 * 3 = 99 is the last) and the other two 33 each.
            const std::size_t at = k * 3 + word;
            ASSERT_EQ(out[word * 239 + k], at < 100 ? data[word * 239 + k] : 0) << "word " << word << " byte " << k;
        }
    }
    // Fewer coded bytes than code words: the missing words are all zero.
    Bytes two(2 * 239, 0xEE);
    DeinterleaveReedSolomon(Bytes{7}, two, 2, 239);
    EXPECT_EQ(two[0], 7);
    EXPECT_EQ(Bytes(two.begin() + 1, two.end()), Bytes(2 * 239 - 1, 0));
}

// Zero words and zero data bytes per word are refused separately.
TEST(ReedSolomon, RefusesEmptyCodeWords) {
    Bytes out(4);
    EXPECT_THROW(DeinterleaveReedSolomon(Bytes(10), out, 0, 239), Draftel::ArgumentOutOfRangeException);
    EXPECT_THROW(DeinterleaveReedSolomon(Bytes(10), out, 3, 0), Draftel::ArgumentOutOfRangeException);
}

TEST(Crc32, MatchesTheCheckValueAndChains) {
    const std::string text = "123456789";
    const Bytes bytes(text.begin(), text.end());
    EXPECT_EQ(Crc32::Compute(bytes), 0xCBF43926u);
    // With no input the starting state 0xFFFFFFFF is merely complemented, which gives 0.
    EXPECT_EQ(Crc32::Compute({}), 0u);
    // Folding in two parts gives the same state as in one.
    const std::uint32_t state = Crc32::Update(Crc32::Update(0xFFFFFFFFu, std::span(bytes).first(4)), std::span(bytes).subspan(4));
    EXPECT_EQ(~state, 0xCBF43926u);
    // The seed is complemented into the starting state.
    EXPECT_EQ(Crc32::Compute(bytes, 0x12345678u), ~Crc32::Update(~0x12345678u, bytes));
    // Guards against a seed that is ignored: the value on the right is the result for the default
    // seed.
    EXPECT_NE(Crc32::Compute(bytes, 0x12345678u), 0xCBF43926u);
}

TEST(FileHeaderMask, IsTheLinearCongruentialKeystreamAndItsOwnInverse) {
    // Masking zeros leaves the bare keystream, which can then be compared directly.
    Bytes block(0x6C, 0);
    ApplyFileHeaderMask(block);
    EXPECT_EQ(Bytes(block.begin(), block.begin() + 8), (Bytes{0x29, 0x23, 0xBE, 0x84, 0xE1, 0x6C, 0xD6, 0xAE}));
    const std::string id = "AcFssFcAJMB";
    Bytes text(id.begin(), id.end());
    text.push_back(0);
    Bytes masked = text;
    ApplyFileHeaderMask(masked);
    // Without this check a mask that changed nothing would pass as its own inverse.
    EXPECT_NE(masked, text);
    // The second call undoes the first only because the keystream starts afresh on each call
    // instead of continuing.
    ApplyFileHeaderMask(masked);
    EXPECT_EQ(masked, text);
}

TEST(PageHeaders, SystemPageHeaderSignExtendsItsFiveValues) {
    // Five little-endian words of 4 bytes: 0x80 0x01 0 0 reads as 0x180, and four 0xFF bytes must
    // become -1, not 4294967295. With 19 of the 20 bytes the read throws.
    const Bytes bytes{0x41, 0x43, 0x63, 0x41, 0x80, 0x01, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0, 0x78, 0x56, 0x34, 0x12};
    const SystemPageHeader header = SystemPageHeader::Read(bytes);
    EXPECT_EQ(header.PageType, 0x41634341);
    EXPECT_EQ(header.DecompressedSize, 0x180);
    EXPECT_EQ(header.CompressedSize, -1);
    EXPECT_EQ(header.CompressionType, 2);
    EXPECT_EQ(header.Checksum, 0x12345678);
    EXPECT_THROW(SystemPageHeader::Read(std::span(bytes).first(19)), Draftel::Exceptions::DwgException);
}

TEST(PageHeaders, DataPageHeaderIsUnmaskedWithItsFileOffset) {
    // Words 0x4163043B, 2, 0x1234, 0x7400, 0x7000 + 0x400, 0xCAFEBABE, 9 masked for offset 0x1_0000_0480:
    // only the low 32 bits of the offset take part.
    const std::uint64_t offset = 0x100000480ull;
    // This gives 0x416457EB, so the first word 0x4163043B is stored as 0x000753D0, in byte order
    // D0 53 07 00.
    const std::uint32_t mask = 0x4164536Bu ^ 0x480u;
    const std::array<std::uint32_t, 8> words{0x4163043B, 2, 0x1234, 0x7400, 0x7000, 0x400, 0xCAFEBABE, 9};
    Bytes bytes;
    for (std::uint32_t w : words) {
        for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<std::uint8_t>((w ^ mask) >> (8 * k)));
    }
    const DataPageHeader header = DataPageHeader::Decode(bytes, offset);
    EXPECT_EQ(header.PageType, 0x4163043Bu);
    EXPECT_EQ(header.SectionNumber, 2u);
    EXPECT_EQ(header.CompressedSize, 0x1234u);
    EXPECT_EQ(header.PageSize, 0x7400u);
    // Words five and six are added, 0x7000 + 0x400; that the sum equals the page size is a
    // coincidence of the chosen values.
    EXPECT_EQ(header.StartOffset, 0x7400u);
    EXPECT_EQ(header.Checksum, 0xCAFEBABEu);

    std::array<std::uint8_t, DataPageHeader::Size> encoded{};
    // The round trip is compared through a second Decode and not byte by byte, since the summed
    // start offset does not tell how it was split into two words.
    header.Encode(encoded, offset);
    const DataPageHeader again = DataPageHeader::Decode(encoded, offset);
    EXPECT_EQ(again.CompressedSize, header.CompressedSize);
    EXPECT_EQ(again.StartOffset, header.StartOffset);
    EXPECT_EQ(again.Checksum, header.Checksum);
    // The header takes eight words, 32 bytes, so 31 are one too few.
    EXPECT_THROW(DataPageHeader::Decode(std::span(bytes).first(31), offset), Draftel::Exceptions::DwgException);
}

}  // namespace
