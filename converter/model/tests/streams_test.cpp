/*
 * Checks how bytes become numbers and text, first in the endian converters alone and then through
 * StreamIO, which reads and writes a stream with a converter. A converter can be named for a
 * single call or set on the stream for the calls that follow. The stream tests also pin where the
 * position stands after a failed read and after a copy.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "TestSupport.h"
#include "draftel/Exceptions.h"
#include "draftel/io/EndianConverters.h"
#include "draftel/io/StreamIO.h"

using namespace Vexutil::Converters;
using Vexutil::IO::StreamIO;

namespace {

const std::vector<std::uint8_t> oneToEight{1, 2, 3, 4, 5, 6, 7, 8};

TEST(EndianConverterTest, DefaultIsLittleEndian) {
    const DefaultEndianConverter c;
    EXPECT_EQ(c.ToInt32(oneToEight), 0x04030201);
    EXPECT_EQ(c.ToInt32(oneToEight, 4), 0x08070605);
    EXPECT_EQ(c.ToUInt64(oneToEight), 0x0807060504030201ULL);
    EXPECT_EQ(c.GetBytes(std::int32_t{0x01020304}), (std::vector<std::uint8_t>{4, 3, 2, 1}));
    EXPECT_EQ(c.ToDouble(c.GetBytes(1.5)), 1.5);
}

TEST(EndianConverterTest, InverseReversesWholeArray) {
    const InverseConverter c;
    // The index counts in the reversed array, not in the original one. The eight bytes become 8 7
    // 6 5 4 3 2 1, so index 0 takes 8 7 6 5, which read lowest byte first is 0x05060708.
    EXPECT_EQ(c.ToInt32(oneToEight), 0x05060708);
    EXPECT_EQ(c.ToInt32(oneToEight, 4), 0x01020304);
    EXPECT_EQ(c.ToInt16(oneToEight, 6), 0x0102);
    EXPECT_EQ(c.GetBytes(std::uint32_t{0x01020304}), (std::vector<std::uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(c.ToDouble(c.GetBytes(-2.25)), -2.25);
    // When the array is exactly as long as the value, reversing it all gives the plain big-endian
    // reading.
    EXPECT_EQ(BigEndianConverter::Instance().ToUInt32(std::vector<std::uint8_t>{0x12, 0x34, 0x56, 0x78}), 0x12345678u);
    EXPECT_EQ(LittleEndianConverter::Instance().ToUInt16(std::vector<std::uint8_t>{0x34, 0x12}), 0x1234);
}

TEST(EndianConverterTest, TooFewBytesIsRefused) {
    const DefaultEndianConverter c;
    // Index 1 leaves seven bytes for an eight-byte value, and index 9 lies beyond the array; both
    // raise the same exception.
    EXPECT_THROW(c.ToInt64(oneToEight, 1), Draftel::ArgumentOutOfRangeException);
    EXPECT_THROW(c.ToInt16(oneToEight, 9), Draftel::ArgumentOutOfRangeException);
}

TEST(StreamIOTest, TypedReadsFollowTheConverter) {
    StreamIO io(std::vector<std::uint8_t>{0x34, 0x12, 0x34, 0x12});
    EXPECT_EQ(io.ReadShort(), 0x1234);
    // The template argument applies to this call only, whereas the EndianConverter member set
    // below governs later reads that name no converter.
    EXPECT_EQ(io.ReadShort<BigEndianConverter>(), 0x3412);
    io.SetPosition(0);
    io.EndianConverter = std::make_shared<BigEndianConverter>();
    EXPECT_EQ(io.ReadUShort(), 0x3412);
}

TEST(StreamIOTest, ShortReadsAndNegativeLength) {
    StreamIO io(std::vector<std::uint8_t>{1, 2, 3});
    EXPECT_RAISES(Draftel::ArgumentOutOfRangeException, io.ReadBytes(-1), "Length cannot be negative.");
    EXPECT_EQ(io.Position(), 0);
    EXPECT_THROW(io.ReadInt(), Draftel::EndOfStreamException);
    // The failed four-byte read has still used up the three bytes that were there, unlike the
    // negative length, which is refused before the position moves.
    EXPECT_EQ(io.Position(), 3);
    EXPECT_THROW(io.ReadByte(), Draftel::EndOfStreamException);
    EXPECT_THROW(io.ReadBytes(std::int64_t{1} << 40), Draftel::EndOfStreamException);
    // Reading nothing succeeds even at the end of the stream.
    EXPECT_EQ(io.ReadString(0, io.Encoding), "");
    EXPECT_EQ(io.Position(), 3);
}

TEST(StreamIOTest, StringsAndWrites) {
    StreamIO io(std::vector<std::uint8_t>{'a', 0xC3, 0xA9, 0xE9});
    // The length counts bytes, not characters: three bytes give two characters, since C3 A9 is one
    // letter in UTF-8. The single byte E9 left over is the same letter in Windows-1252.
    EXPECT_EQ(io.ReadString(3, io.Encoding), "a\u00E9");
    EXPECT_EQ(io.ReadString(1, Vexutil::Text::TextEncoding::Windows1252()), "\u00E9");
    StreamIO out(std::vector<std::uint8_t>{});
    out.Write<BigEndianConverter>(std::int32_t{0x01020304});
    out.Write<LittleEndianConverter>(1.0);
    // Four bytes for the integer and eight for the double.
    EXPECT_EQ(out.Position(), 12);
    out.SetPosition(0);
    EXPECT_EQ(out.ReadInt<BigEndianConverter>(), 0x01020304);
    EXPECT_EQ(out.ReadDouble(), 1.0);
}

TEST(StreamIOTest, CopyKeepsTheSourcePosition) {
    auto source = std::make_shared<std::stringstream>(std::string("\x01\x02\x03\x04", 4),
                                                      std::ios::in | std::ios::out | std::ios::binary);
    source->seekg(2);
    // The third argument decides where the copy starts: false takes over the source's position 2
    // and so reads 3, true starts at the first byte and reads 1.
    StreamIO copy(source, true, false);
    EXPECT_EQ(source->tellg(), 2);
    EXPECT_EQ(copy.Position(), 2);
    EXPECT_EQ(copy.ReadByte(), 3);
    StreamIO reset(source, true, true);
    EXPECT_EQ(reset.ReadByte(), 1);
}

}  // namespace
