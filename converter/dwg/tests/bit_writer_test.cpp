/*
 * Pins the exact bytes that the bit stream writer produces for its codings, and which writer
 * belongs to which drawing version. The table cases run against DwgStreamWriterBase: a lambda
 * writes values, the bit position is checked, and WriteSpearShift then pads the last byte so that
 * the whole output can be compared. Separate tests cover range checks on byte arrays, appending to
 * an output that already has content, and the factory GetStreamWriter with its refusals.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <typeinfo>
#include <vector>

#include "draftel/Exceptions.h"
#include "draftel/io/dwg/streams/DwgStreamWriterBase.h"

namespace {

using namespace Draftel::IO::DWG;
using Bytes = std::vector<std::uint8_t>;

// One row of the output table. The name also becomes part of the test name, so it must be unique
// and hold letters and digits.
struct WriterCase {
    const char* name;
    std::function<void(IDwgStreamWriter&)> write;
    Bytes expected;  // every byte after WriteSpearShift
    // Number of bits used in the last, unfinished byte before padding, from 0 to 7. It tells real
    // bits from padding: a lone 1 bit and a 1 followed by seven 0 bits both give 0x80, but the
    // shifts are 1 and 0.
    int shiftBeforeSpear;
    // GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw
    // bytes of the struct.
    friend void PrintTo(const WriterCase& c, std::ostream* out) { *out << c.name; }
};

void bits(IDwgStreamWriter& w, std::initializer_list<int> values) {
    for (int v : values) w.WriteBit(v != 0);
}

// Bits fill a byte from the highest down. After the bits 101, the byte 0xFF is split into 10111111
// and 11100000, that is BF E0. A short or long starts with a two-bit code: 00 for the full value,
// low byte first, 01 for one unsigned byte, 10 for zero; shorts also have 11 for 256. So 255 is 01
// 11111111, padded to 7F C0, while 256 as a long has no short form and takes all four bytes.
std::vector<WriterCase> writerCases() {
    // Doubles use 10 for zero, which also swallows the sign of -0.0, 01 for 1.0, and 00 before
    // eight raw bytes. Against a default the codes are 00 for equal, 01 for new bytes 0 to 3, 10
    // for bytes 4 and 5 followed by 0 to 3, and 11 for all eight. The two highest bytes of 1.0 and
    // 2.0 differ, so that pair needs 11.
    return {
        {"SpearShiftAtBoundaryWritesNothing", [](auto& w) { w.WriteSpearShift(); }, {}, 0},
        {"SpearShiftAfterOneBit", [](auto& w) { bits(w, {1}); }, {0x80}, 1},
        {"EightBitsEmitOneByte", [](auto& w) { bits(w, {1, 0, 1, 1, 0, 0, 1, 1}); }, {0xB3}, 0},
        {"TwoBitsAtShiftSixEndAligned", [](auto& w) { bits(w, {1, 1, 1, 1, 1, 1}); w.Write2Bits(2); }, {0xFE}, 0},
        {"TwoBitsAtShiftSevenSplit",
         [](auto& w) { bits(w, {0, 0, 0, 0, 0, 0, 0}); w.Write2Bits(3); }, {0x01, 0x80}, 1},
        {"ByteAfterThreeBits", [](auto& w) { bits(w, {1, 0, 1}); w.WriteByte(0xFF); }, {0xBF, 0xE0}, 3},
        {"BytesAtShiftTwo",
         [](auto& w) { w.Write2Bits(1); w.WriteBytes(Bytes{0xAB, 0xCD}); }, {0x6A, 0xF3, 0x40}, 2},
        {"RangedBytes", [](auto& w) { w.WriteBytes(Bytes{1, 2, 3, 4, 5, 6, 7, 8}, 2, 3); }, {3, 4, 5}, 0},
        {"BitShortZero", [](auto& w) { w.WriteBitShort(0); }, {0x80}, 2},
        {"BitShortByte", [](auto& w) { w.WriteBitShort(255); }, {0x7F, 0xC0}, 2},
        {"BitShort256IsCodeOnly", [](auto& w) { w.WriteBitShort(256); }, {0xC0}, 2},
        {"BitShortMinusOne", [](auto& w) { w.WriteBitShort(-1); }, {0x3F, 0xFF, 0xC0}, 2},
        {"BitShort257", [](auto& w) { w.WriteBitShort(257); }, {0x00, 0x40, 0x40}, 2},
        {"BitLongZero", [](auto& w) { w.WriteBitLong(0); }, {0x80}, 2},
        {"BitLongByte", [](auto& w) { w.WriteBitLong(1); }, {0x40, 0x40}, 2},
        {"BitLong256", [](auto& w) { w.WriteBitLong(256); }, {0x00, 0x00, 0x40, 0x00, 0x00}, 2},
        {"BitLongNegative", [](auto& w) { w.WriteBitLong(-2); }, {0x3F, 0xBF, 0xFF, 0xFF, 0xC0}, 2},
        {"BitDoubleZero", [](auto& w) { w.WriteBitDouble(0.0); }, {0x80}, 2},
        {"BitDoubleNegativeZero", [](auto& w) { w.WriteBitDouble(-0.0); }, {0x80}, 2},
        {"BitDoubleOne", [](auto& w) { w.WriteBitDouble(1.0); }, {0x40}, 2},
        {"BitDoubleRaw",  // 2.0 is 00 .. 00 40
         [](auto& w) { w.WriteBitDouble(2.0); }, {0x00, 0, 0, 0, 0, 0, 0, 0x10, 0x00}, 2},
        {"ThreeBitDouble", [](auto& w) { w.Write3BitDouble({0.0, 1.0, 0.0}); }, {0x98}, 6},
        {"TwoRawDoubleHasNoCode",
         [](auto& w) { w.Write2RawDouble({1.0, 2.0}); },
         {0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0x40}, 0},
        {"DefaultDoubleEqual", [](auto& w) { w.WriteBitDoubleWithDefault(1.0, 1.0); }, {0x00}, 2},
        {"DefaultDoubleHighBytesDiffer",
         [](auto& w) { w.WriteBitDoubleWithDefault(1.0, 2.0); },
         {0xC0, 0, 0, 0, 0, 0, 0, 0x10, 0x00}, 2},
        {"DefaultDoubleLowFourBytesDiffer",  // 1.0 + 2^-52 differs from 1.0 in byte 0 only
         [](auto& w) { w.WriteBitDoubleWithDefault(1.0, 1.0000000000000002); }, {0x40, 0x40, 0, 0, 0x00}, 2},
        {"DefaultDoubleByteFourDiffers",  // 1.0 + 2^-20: byte 4 is 0x01
         [](auto& w) { w.WriteBitDoubleWithDefault(1.0, 1.00000095367431640625); },
         {0x80, 0x40, 0, 0, 0, 0, 0x00}, 2},
        {"DefaultDoubleByteFiveDiffers",  // 1.0 + 2^-12: byte 5 is 0x01
         [](auto& w) { w.WriteBitDoubleWithDefault(1.0, 1.000244140625); },
         {0x80, 0x00, 0x40, 0, 0, 0, 0x00}, 2},
        {"TwoDefaultDoubles",
         [](auto& w) { w.Write2BitDoubleWithDefault({1.0, 3.0}, {1.0, 3.0}); }, {0x00}, 4},
    };
}

class WriterOutput : public ::testing::TestWithParam<WriterCase> {};

TEST_P(WriterOutput, IsPinnedByteForByte) {
    const auto& c = GetParam();
    Bytes out;
    DwgStreamWriterBase writer(out, nullptr);
    c.write(writer);
    // Has to be read before WriteSpearShift, which brings the shift back to 0.
    EXPECT_EQ(writer.BitShift(), c.shiftBeforeSpear);
    writer.WriteSpearShift();
    EXPECT_EQ(writer.BitShift(), 0);
    EXPECT_EQ(out, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Codings, WriterOutput, ::testing::ValuesIn(writerCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WriterBytes, RangeOutsideTheArrayIsRefusedBeforeWriting) {
    Bytes out;
    DwgStreamWriterBase writer(out, nullptr);
    const Bytes eight{1, 2, 3, 4, 5, 6, 7, 8};
    // The range would end at 10 in an array of 8.
    EXPECT_THROW(writer.WriteBytes(eight, 6, 4), Draftel::ArgumentOutOfRangeException);
    // An offset past the end is refused even when the length is zero.
    EXPECT_THROW(writer.WriteBytes(eight, 9, 0), Draftel::ArgumentOutOfRangeException);
    EXPECT_TRUE(out.empty());
    // The offset may equal the size when nothing is to be copied, so the empty range at the end is
    // accepted and writes nothing.
    writer.WriteBytes(eight, 8, 0);
    EXPECT_TRUE(out.empty());
}

TEST(WriterBytes, AppendsToWhatTheOutputAlreadyHolds) {
    Bytes out{0x11};
    DwgStreamWriterBase writer(out, nullptr);
    // The byte is in the output at once, without WriteSpearShift, because the writer stands at a
    // byte boundary.
    writer.WriteByte(0x22);
    EXPECT_EQ(out, (Bytes{0x11, 0x22}));
}

TEST(WriterVersions, EachVersionGetsTheWriterOfItsStep) {
    using Draftel::ACadVersion;
    // Several versions share a writer: AC1012 with AC1014, and AC1024 with AC1027 and AC1032.
    const std::vector<std::pair<ACadVersion, const std::type_info*>> table = {
        {ACadVersion::AC1012, &typeid(DwgStreamWriterAC12)}, {ACadVersion::AC1014, &typeid(DwgStreamWriterAC12)},
        {ACadVersion::AC1015, &typeid(DwgStreamWriterAC15)}, {ACadVersion::AC1018, &typeid(DwgStreamWriterAC18)},
        {ACadVersion::AC1021, &typeid(DwgStreamWriterAC21)}, {ACadVersion::AC1024, &typeid(DwgStreamWriterAC24)},
        {ACadVersion::AC1027, &typeid(DwgStreamWriterAC24)}, {ACadVersion::AC1032, &typeid(DwgStreamWriterAC24)},
    };
    Bytes out;
    for (const auto& [version, type] : table) {
        auto writer = DwgStreamWriterBase::GetStreamWriter(version, out, nullptr);
        ASSERT_NE(writer, nullptr);
        // typeid on a reference to a polymorphic object gives its dynamic type; applied to the
        // smart pointer itself it would give the pointer's type.
        const auto& object = *writer;
        EXPECT_EQ(typeid(object), *type) << Draftel::ToString(version);
    }
}

// A known version without a writer is reported by name and an unknown number by its digits, while
// Unknown must raise a different exception. FAIL returns from the test, so a call that does not
// throw ends it there.
TEST(WriterVersions, VersionsWithoutWriterAreRefused) {
    Bytes out;
    try {
        DwgStreamWriterBase::GetStreamWriter(Draftel::ACadVersion::AC1009, out, nullptr);
        FAIL() << "AC1009 has no writer";
    } catch (const Draftel::NotSupportedException& e) {
        EXPECT_STREQ(e.what(), "Dwg version not supported: AC1009");
    }
    try {
        DwgStreamWriterBase::GetStreamWriter(static_cast<Draftel::ACadVersion>(20), out, nullptr);
        FAIL() << "20 names no version";
    } catch (const Draftel::NotSupportedException& e) {
        EXPECT_STREQ(e.what(), "Dwg version not supported: 20");
    }
    try {
        DwgStreamWriterBase::GetStreamWriter(Draftel::ACadVersion::Unknown, out, nullptr);
        FAIL() << "Unknown has no writer";
    } catch (const Draftel::NotSupportedException&) {
        FAIL() << "Unknown is a general error, not a not-supported one";
    } catch (const Draftel::Exception&) {
    }
}

}  // namespace
