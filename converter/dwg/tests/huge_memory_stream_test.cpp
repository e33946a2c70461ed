/*
 * Checks a byte stream of fixed length that never grows: creation against a limit, reads and
 * writes at a position, and views made by Clone and Slice. Views share the bytes but move on their
 * own, so the tests write through one stream and look through another.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "draftel/Exceptions.h"
#include "draftel/Exceptions/DwgException.h"
#include "draftel/io/HugeMemoryStream.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Draftel::IO::HugeMemoryStream;

TEST(HugeMemoryStream, CreateIsZeroFilledAtPositionZero) {
    auto stream = HugeMemoryStream::Create(5, 5);
    EXPECT_EQ(stream.Length(), 5);
    EXPECT_EQ(stream.Position(), 0);
    // Filled with 0xEE so that the zeros compared below must have come from the stream.
    Bytes read(5, 0xEE);
    stream.Read(read);
    EXPECT_EQ(read, Bytes(5, 0));
}

TEST(HugeMemoryStream, CreateRefusesALengthTheInputCannotSupplyBeforeAllocating) {
    try {
        // 2 to the power of 50 is the 1125899906842624 of the message.
        HugeMemoryStream::Create(std::int64_t{1} << 50, 4096);
        FAIL() << "a petabyte from a 4 KiB input";
    } catch (const Draftel::Exceptions::DwgException& e) {
        EXPECT_STREQ(e.what(), "Stream of 1125899906842624 bytes is larger than the input can supply (4096 bytes)");
    }
    EXPECT_THROW(HugeMemoryStream::Create(-1, 10), Draftel::ArgumentOutOfRangeException);
    EXPECT_EQ(HugeMemoryStream::Create(0, 0).Length(), 0);
}

TEST(HugeMemoryStream, ReadsAndWritesStayInsideTheStream) {
    HugeMemoryStream stream(Bytes{1, 2, 3, 4});
    stream.SetPosition(2);
    // Two bytes remain from position 2, so three are refused as a whole, for writing and reading
    // alike, and the position stays.
    const Bytes three{9, 9, 9};
    EXPECT_THROW(stream.Write(three), Draftel::NotSupportedException);
    EXPECT_EQ(stream.Position(), 2);
    EXPECT_EQ(stream.Buffer()[2], 3) << "a refused write changes nothing";
    Bytes into(3);
    EXPECT_THROW(stream.Read(into), Draftel::EndOfStreamException);
    EXPECT_EQ(stream.Position(), 2);
    stream.WriteByte(7);
    stream.WriteByte(8);
    EXPECT_EQ(stream.Position(), 4);
    EXPECT_THROW(stream.WriteByte(0), Draftel::NotSupportedException);
    EXPECT_THROW(stream.ReadByte(), Draftel::EndOfStreamException);
    stream.SetPosition(0);
    Bytes all(4);
    stream.Read(all);
    EXPECT_EQ(all, (Bytes{1, 2, 7, 8}));
}

TEST(HugeMemoryStream, PositionIsRefusedOutsideTheStream) {
    HugeMemoryStream stream(Bytes{1, 2});
    EXPECT_THROW(stream.SetPosition(-1), Draftel::ArgumentOutOfRangeException);
    EXPECT_THROW(stream.SetPosition(3), Draftel::ArgumentOutOfRangeException);
    // The position may equal the length; nothing is left to read there.
    stream.SetPosition(2);
    EXPECT_EQ(stream.Remaining(), 0);
}

TEST(HugeMemoryStream, CloneSharesTheBytesWithItsOwnPosition) {
    HugeMemoryStream first(Bytes{1, 2, 3});
    first.SetPosition(2);
    HugeMemoryStream clone = HugeMemoryStream::Clone(first);
    EXPECT_EQ(clone.Position(), 0);
    clone.WriteByte(0x55);
    first.SetPosition(0);
    EXPECT_EQ(first.ReadByte(), 0x55);
    EXPECT_EQ(clone.Position(), 1);
}

TEST(HugeMemoryStream, SliceIsABoundedViewOfTheSameBytes) {
    HugeMemoryStream whole(Bytes{0, 1, 2, 3, 4, 5, 6, 7});
    // Covers bytes 2, 3 and 4 of the whole, so the slice's position 1 is index 3 there.
    HugeMemoryStream slice = whole.Slice(2, 3);
    EXPECT_EQ(slice.Length(), 3);
    EXPECT_EQ(slice.ReadByte(), 2);
    slice.WriteByte(0xAA);
    EXPECT_EQ(whole.Buffer()[3], 0xAA);
    EXPECT_EQ(slice.ReadByte(), 4);
    EXPECT_THROW(slice.ReadByte(), Draftel::EndOfStreamException) << "the byte after the slice is not its own";
    // Offsets count from the start of the slice, not from its position, which is at the end by
    // now: 2 + 1 is index 3.
    HugeMemoryStream inner = slice.Slice(1, 2);
    EXPECT_EQ(inner.ReadByte(), 0xAA);
    EXPECT_THROW(whole.Slice(6, 3), Draftel::ArgumentOutOfRangeException);
    EXPECT_THROW(whole.Slice(-1, 2), Draftel::ArgumentOutOfRangeException);
    EXPECT_THROW(whole.Slice(9, 0), Draftel::ArgumentOutOfRangeException);
    // Offset plus length would overflow 64 bits, and the slice must still be refused.
    EXPECT_THROW(whole.Slice(1, INT64_MAX), Draftel::ArgumentOutOfRangeException);
    // An empty slice may start at the very end, but not beyond it, as offset 9 shows.
    EXPECT_EQ(whole.Slice(8, 0).Length(), 0);
}

}  // namespace
