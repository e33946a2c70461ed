/*
 * Checks how the DWG readers decode numbers, from single bits up to handles and object types. Each
 * table function returns cases that pair a lambda writing an encoded value with one that reads it
 * back, and BIT_CASES hooks the table up to the one parameterised test. That test places the value
 * at each of the eight bit offsets, so both aligned and unaligned paths run. Most cases write
 * their codes by hand, which keeps a matching mistake in writer and reader from going unnoticed. A
 * separate round trip compares doubles bit for bit.
 */
#include <cmath>
#include <limits>

#include "BitStreamHarness.h"
#include "draftel/Exceptions.h"
#include "draftel/Exceptions/DwgException.h"

namespace BitStreamHarness {
namespace {

using Vexmath::XY;
using Vexmath::XYZ;

}  // namespace

// The one parameterised test behind every primitive table (the tables of the other files too).
TEST_P(PrimitiveAtEveryOffset, ReadsWhatWasWrittenAtEveryBitOffset) {
    const PrimitiveCase& c = GetParam();
    for (int offset = 0; offset < 8; ++offset) {
        SCOPED_TRACE("bit offset " + std::to_string(offset));
        const Placed placed = place(offset, c.write);
        auto reader = readerOver(c.version, placed.data);
        // The prefix bits alternate 1, 0, 1 and so on. A wrong one means that the reader is
        // already misplaced, so the assertion stops the test before the value is judged.
        for (int k = 0; k < offset; ++k) ASSERT_EQ(reader->ReadBit(), k % 2 == 0) << "prefix bit " << k;
        ASSERT_EQ(reader->PositionInBits(), placed.valueStart);
        c.read(*reader);
        // Cases that expect a refusal clear consumesAll, because the place where a throwing read
        // stops is not checked. After a failed value check the position would only add noise.
        if (c.consumesAll && !HasFailure()) {
            EXPECT_EQ(reader->PositionInBits(), placed.valueEnd) << "the read consumed a different number of bits";
            // The marker byte behind the value shows that the reader's buffered bits are right
            // too, and not just its count.
            EXPECT_EQ(reader->ReadByte(), 0xA5) << "what follows the value";
        }
    }
}

namespace {

std::vector<PrimitiveCase> bitCases() {
    return {
        {"One", [](auto& w) { w.WriteBit(true); }, [](auto& r) { EXPECT_TRUE(r.ReadBit()); }},
        {"Zero", [](auto& w) { w.WriteBit(false); }, [](auto& r) { EXPECT_FALSE(r.ReadBit()); }},
        {"AsShort", [](auto& w) { w.WriteBit(true); }, [](auto& r) { EXPECT_EQ(r.ReadBitAsShort(), 1); }},
        {"TwoBits0", [](auto& w) { w.Write2Bits(0); }, [](auto& r) { EXPECT_EQ(r.Read2Bits(), 0); }},
        {"TwoBits1", [](auto& w) { w.Write2Bits(1); }, [](auto& r) { EXPECT_EQ(r.Read2Bits(), 1); }},
        {"TwoBits2", [](auto& w) { w.Write2Bits(2); }, [](auto& r) { EXPECT_EQ(r.Read2Bits(), 2); }},
        {"TwoBits3", [](auto& w) { w.Write2Bits(3); }, [](auto& r) { EXPECT_EQ(r.Read2Bits(), 3); }},
    };
}
BIT_CASES(Bit, bitCases);

// Multi-byte values are little-endian unless a converter is passed: 0x34 0x12 reads as 0x1234, and
// with the big-endian converter 0x12 0x34 does. The signed cases set the top bit to catch a lost
// sign, as in 0x00 0x80 for -32768. Reading zero bytes must leave the cursor where it was.
std::vector<PrimitiveCase> rawCases() {
    return {
        {"RawChar00", [](auto& w) { w.WriteByte(0x00); }, [](auto& r) { EXPECT_EQ(r.ReadRawChar(), 0x00); }},
        {"RawCharFF", [](auto& w) { w.WriteByte(0xFF); }, [](auto& r) { EXPECT_EQ(r.ReadByte(), 0xFF); }},
        {"Bytes", [](auto& w) { bytes(w, {0x01, 0x80, 0xFE}); },
         [](auto& r) { EXPECT_EQ(r.ReadBytes(3), (Bytes{0x01, 0x80, 0xFE})); }},
        {"NoBytes", [](auto&) {}, [](auto& r) { EXPECT_TRUE(r.ReadBytes(0).empty()); }},
        // Eight bytes and a tail of three: the whole-word and the single-byte paths of an unaligned read.
        {"BytesOfAWordAndATail", [](auto& w) { bytes(w, {0x80, 0x01, 0xFF, 0x00, 0x7E, 0x81, 0x3C, 0xC3, 0x55, 0xAA, 0x01}); },
         [](auto& r) {
             // Neighbours such as 0x80 and 0x01 have set bits at their outer edges, so a bit lost
             // or doubled where two bytes are joined changes the result.
             EXPECT_EQ(r.ReadBytes(11), (Bytes{0x80, 0x01, 0xFF, 0x00, 0x7E, 0x81, 0x3C, 0xC3, 0x55, 0xAA, 0x01}));
         }},
        {"Sentinel", [](auto& w) { bytes(w, {0xCF, 0x7B, 0x1F, 0x23, 0xFD, 0xDE, 0x38, 0xA9, 0x5F, 0x7C, 0x68,
                                              0xB8, 0x4E, 0x6D, 0x33, 0x5F}); },
         [](auto& r) {
             EXPECT_EQ(r.ReadSentinel(), (Bytes{0xCF, 0x7B, 0x1F, 0x23, 0xFD, 0xDE, 0x38, 0xA9, 0x5F, 0x7C, 0x68,
                                                0xB8, 0x4E, 0x6D, 0x33, 0x5F}));
         }},
        {"ShortPositive", [](auto& w) { bytes(w, {0x34, 0x12}); }, [](auto& r) { EXPECT_EQ(r.ReadShort(), 0x1234); }},
        {"ShortNegative", [](auto& w) { bytes(w, {0x00, 0x80}); },
         [](auto& r) { EXPECT_EQ(r.ReadShort(), -32768); }},
        {"ShortBigEndian", [](auto& w) { bytes(w, {0x12, 0x34}); },
         [](auto& r) { EXPECT_EQ(r.ReadShort(Vexutil::Converters::BigEndianConverter::Instance()), 0x1234); }},
        {"ShortLittleEndianByChoice", [](auto& w) { bytes(w, {0x12, 0x34}); },
         [](auto& r) { EXPECT_EQ(r.ReadShort(Vexutil::Converters::LittleEndianConverter::Instance()), 0x3412); }},
        {"IntNegative", [](auto& w) { rl(w, -2); }, [](auto& r) { EXPECT_EQ(r.ReadInt(), -2); }},
        {"UIntHigh", [](auto& w) { bytes(w, {0xFF, 0xFF, 0xFF, 0xFF}); },
         [](auto& r) { EXPECT_EQ(r.ReadUInt(), 0xFFFFFFFFu); }},
        {"RawLongWidensWithSign", [](auto& w) { rl(w, -7); }, [](auto& r) { EXPECT_EQ(r.ReadRawLong(), -7); }},
        {"RawULong", [](auto& w) { bytes(w, {1, 2, 3, 4, 5, 6, 7, 0x88}); },
         [](auto& r) { EXPECT_EQ(r.ReadRawULong(), 0x8807060504030201ull); }},
        {"Double", [](auto& w) { rd(w, -1234.5); }, [](auto& r) { EXPECT_EQ(r.ReadDouble(), -1234.5); }},
        {"TwoRawDoubles", [](auto& w) { rd(w, 1.5); rd(w, -2.5); },
         [](auto& r) { EXPECT_EQ(r.Read2RawDouble(), XY(1.5, -2.5)); }},
        {"ThreeRawDoubles", [](auto& w) { rd(w, 1.5); rd(w, -2.5); rd(w, 1e300); },
         [](auto& r) { EXPECT_EQ(r.Read3RawDouble(), XYZ(1.5, -2.5, 1e300)); }},
    };
}
BIT_CASES(Raw, rawCases);

// A two-bit code comes first: 0 is followed by a raw short, 1 by an unsigned byte, while 2 and 3
// stand for 0 and 256 with nothing after them. So 0xFF under code 1 is 255, but 0xFFFF under code
// 0 is -1. The true case of the bool read uses 256, whose low byte is zero, so a conversion
// through a single byte would wrongly give false.
std::vector<PrimitiveCase> bitShortCases() {
    return {
        {"Code0Raw", [](auto& w) { w.Write2Bits(0); rs(w, 0x1234); },
         [](auto& r) { EXPECT_EQ(r.ReadBitShort(), 0x1234); }},
        {"Code0Negative", [](auto& w) { w.Write2Bits(0); bytes(w, {0xFF, 0xFF}); },
         [](auto& r) { EXPECT_EQ(r.ReadBitShort(), -1); }},
        {"Code1ByteIsUnsigned", [](auto& w) { w.Write2Bits(1); w.WriteByte(0xFF); },
         [](auto& r) { EXPECT_EQ(r.ReadBitShort(), 255); }},
        {"Code2IsZero", [](auto& w) { w.Write2Bits(2); }, [](auto& r) { EXPECT_EQ(r.ReadBitShort(), 0); }},
        {"Code3Is256", [](auto& w) { w.Write2Bits(3); }, [](auto& r) { EXPECT_EQ(r.ReadBitShort(), 256); }},
        {"AsBoolFalse", [](auto& w) { w.Write2Bits(2); }, [](auto& r) { EXPECT_FALSE(r.ReadBitShortAsBool()); }},
        {"AsBoolTrue", [](auto& w) { w.Write2Bits(3); }, [](auto& r) { EXPECT_TRUE(r.ReadBitShortAsBool()); }},
        {"WriterRoundTrip", [](auto& w) { w.WriteBitShort(-300); }, [](auto& r) { EXPECT_EQ(r.ReadBitShort(), -300); }},
    };
}
BIT_CASES(BitShort, bitShortCases);

// The codes match those of the bit short except for 3, which has no value here and must fail. That
// is why 256 is a useful round trip: it is one too large for the byte form and has no short code,
// so it needs the raw long.
std::vector<PrimitiveCase> bitLongCases() {
    return {
        {"Code0Raw", [](auto& w) { w.Write2Bits(0); rl(w, -123456789); },
         [](auto& r) { EXPECT_EQ(r.ReadBitLong(), -123456789); }},
        {"Code1ByteIsUnsigned", [](auto& w) { w.Write2Bits(1); w.WriteByte(200); },
         [](auto& r) { EXPECT_EQ(r.ReadBitLong(), 200); }},
        {"Code2IsZero", [](auto& w) { w.Write2Bits(2); }, [](auto& r) { EXPECT_EQ(r.ReadBitLong(), 0); }},
        {"Code3IsAGeneralFailure", [](auto& w) { w.Write2Bits(3); },
         [](auto& r) {
             try {
                 r.ReadBitLong();
                 ADD_FAILURE() << "code 3 must fail";
             } catch (const Draftel::Exceptions::DwgException&) {
                 // Handlers are tried in order, so this one has to stand before the general one,
                 // which would otherwise also take any type derived from it.
                 ADD_FAILURE() << "code 3 of BL is a general error, not a DwgException";
             } catch (const Draftel::Exception& e) {
                 EXPECT_STREQ(e.what(), "Failed to read ReadBitLong");
             }
         }},
        {"WriterRoundTrip", [](auto& w) { w.WriteBitLong(256); }, [](auto& r) { EXPECT_EQ(r.ReadBitLong(), 256); }},
    };
}
BIT_CASES(BitLong, bitLongCases);

std::vector<PrimitiveCase> bitLongLongCases() {
    // The byte count is three bits, highest first, so 3 is written as 0, 1, 1 and the largest
    // count is 7.
    const auto count = [](IDwgStreamWriter& w, int n) {
        w.WriteBit((n & 4) != 0);
        w.WriteBit((n & 2) != 0);
        w.WriteBit((n & 1) != 0);
    };
    // These lambdas outlive the function inside the returned vector, so count is captured by copy;
    // a reference to the local would dangle. The bytes that follow the count are least significant
    // first: 1, 2, 3 give 0x030201.
    return {
        {"CountZeroReadsNoByte", [=](auto& w) { count(w, 0); }, [](auto& r) { EXPECT_EQ(r.ReadBitLongLong(), 0u); }},
        {"ThreeBytesLeastSignificantFirst", [=](auto& w) { count(w, 3); bytes(w, {0x01, 0x02, 0x03}); },
         [](auto& r) { EXPECT_EQ(r.ReadBitLongLong(), 0x030201u); }},
        {"SevenBytes", [=](auto& w) { count(w, 7); bytes(w, {1, 2, 3, 4, 5, 6, 0xF7}); },
         [](auto& r) { EXPECT_EQ(r.ReadBitLongLong(), 0xF7060504030201ull); }},
    };
}
BIT_CASES(BitLongLong, bitLongLongCases);

// Codes 1 and 2 stand for 1.0 and 0.0 in two bits, and code 0 is followed by the eight raw bytes.
// The pair and triple reads take a fresh code for each coordinate, so 1.0 and -8.0 use 2 + 66
// bits.
std::vector<PrimitiveCase> bitDoubleCases() {
    return {
        {"Code0Raw", [](auto& w) { w.Write2Bits(0); rd(w, 3.25); }, [](auto& r) { EXPECT_EQ(r.ReadBitDouble(), 3.25); }},
        {"Code1IsOne", [](auto& w) { w.Write2Bits(1); }, [](auto& r) { EXPECT_EQ(r.ReadBitDouble(), 1.0); }},
        {"Code2IsZero", [](auto& w) { w.Write2Bits(2); }, [](auto& r) { EXPECT_EQ(r.ReadBitDouble(), 0.0); }},
        {"Code3Refused", [](auto& w) { w.Write2Bits(3); },
         [](auto& r) {
             expectFailure<Draftel::Exceptions::DwgException>([&] { r.ReadBitDouble(); },
                                                              "Failed to read ReadBitDouble");
         },
         ACadVersion::AC1012, false},
        {"TwoBitDoubles", [](auto& w) { w.Write2Bits(1); w.Write2Bits(0); rd(w, -8.0); },
         [](auto& r) { EXPECT_EQ(r.Read2BitDouble(), XY(1.0, -8.0)); }},
        {"ThreeBitDoubles", [](auto& w) { w.Write3BitDouble({0.5, 0.0, 1.0}); },
         [](auto& r) { EXPECT_EQ(r.Read3BitDouble(), XYZ(0.5, 0.0, 1.0)); }},
    };
}
BIT_CASES(BitDouble, bitDoubleCases);

// The code tells how many bytes of the default are replaced: none for 0, the low four for 1, the
// low six for 2, and all eight for 3. The default 1.0 is 0x3FF0000000000000, so under code 1 the
// bytes 01 00 00 00 set its lowest bit and give the next double above 1.0.
std::vector<PrimitiveCase> defaultDoubleCases() {
    return {
        {"Code0IsTheDefault", [](auto& w) { w.Write2Bits(0); },
         [](auto& r) { EXPECT_EQ(r.ReadBitDoubleWithDefault(7.5), 7.5); }},
        {"Code1ReplacesBytes0To3", [](auto& w) { w.Write2Bits(1); bytes(w, {0x01, 0x00, 0x00, 0x00}); },
         [](auto& r) { EXPECT_EQ(r.ReadBitDoubleWithDefault(1.0), std::nextafter(1.0, 2.0)); }},
        {"Code2ReplacesBytes4And5ThenBytes0To3",
         [](auto& w) { w.Write2Bits(2); bytes(w, {0x11, 0x22, 0x33, 0x44, 0x55, 0x66}); },
         [](auto& r) {
             const double value = r.ReadBitDoubleWithDefault(1.0);
             using Image = std::array<std::uint8_t, 8>;
             // The first two bytes read, 0x11 and 0x22, land at indexes 4 and 5, and the next four
             // at 0 to 3. The last two, 0xF0 and 0x3F, are left over from the default 1.0.
             const Image image{0x33, 0x44, 0x55, 0x66, 0x11, 0x22, 0xF0, 0x3F};
             EXPECT_EQ(std::bit_cast<Image>(value), image);
         }},
        {"Code3IsAFullDouble", [](auto& w) { w.Write2Bits(3); rd(w, -0.125); },
         [](auto& r) { EXPECT_EQ(r.ReadBitDoubleWithDefault(1.0), -0.125); }},
        {"TwoDefaultDoubles", [](auto& w) { w.Write2BitDoubleWithDefault({1.0, 2.0}, {1.0, 1000.0}); },
         [](auto& r) { EXPECT_EQ(r.Read2BitDoubleWithDefault({1.0, 2.0}), XY(1.0, 1000.0)); }},
        {"ThreeDefaultDoubles",
         [](auto& w) {
             // Each coordinate has its own default. 5.0 differs from 0.0 in the top two bytes and
             // needs a full double, 1.0 equals its default, and 10.000001 differs from 10.0 only
             // in the low four bytes.
             w.WriteBitDoubleWithDefault(0.0, 5.0);
             w.WriteBitDoubleWithDefault(1.0, 1.0);
             w.WriteBitDoubleWithDefault(10.0, 10.000001);
         },
         [](auto& r) { EXPECT_EQ(r.Read3BitDoubleWithDefault({0.0, 1.0, 10.0}), XYZ(5.0, 1.0, 10.000001)); }},
    };
}
BIT_CASES(DefaultDouble, defaultDoubleCases);

// What the writer makes of a value, the reader gives back, for values that exercise every code.
TEST(DefaultDoubleRoundTrip, EveryValueComesBackExactly) {
    // Pairs are default, then value. The next double above 1.0 changes only the low four bytes; 1
    // + 2^-12 and 1 + 2^-20 change bytes 5 and 4, which takes the six-byte form; 2.0 changes the
    // top bytes and needs all eight. Zero of either sign and NaN test the comparison with the
    // default.
    const std::vector<std::pair<double, double>> pairs = {
        {1.0, 1.0}, {1.0, 2.0}, {1.0, std::nextafter(1.0, 2.0)}, {1.0, 1.000244140625}, {1.0, 1.00000095367431640625},
        {0.0, -0.0}, {5.0, std::numeric_limits<double>::quiet_NaN()}, {-3.0, 1e-300}, {123.456, 123.457}};
    for (const auto& [defaultValue, value] : pairs) {
        Bytes data;
        Draftel::IO::DWG::DwgStreamWriterBase writer(data, nullptr);
        writer.WriteBit(true);
        writer.WriteBitDoubleWithDefault(defaultValue, value);
        writer.WriteSpearShift();
        auto reader = readerOver(ACadVersion::AC1015, data);
        reader->ReadBit();
        const double back = reader->ReadBitDoubleWithDefault(defaultValue);
        // -0.0 compares equal to 0.0, so the lost sign is accepted there. NaN equals nothing,
        // itself included, so it goes to the other branch, where the bit patterns are compared.
        if (value == defaultValue) {
            EXPECT_EQ(back, defaultValue) << value;
        } else {
            EXPECT_EQ(std::bit_cast<std::uint64_t>(back), std::bit_cast<std::uint64_t>(value)) << value;
        }
    }
}

// AC1012 and AC1014 store the plain bit doubles. From AC1015 on a single bit comes first: set, it
// stands for thickness 0 or extrusion (0, 0, 1) and nothing follows; clear, the bit doubles
// follow. Reading with the wrong version would shift everything after the value.
std::vector<PrimitiveCase> thicknessAndExtrusionCases() {
    return {
        {"ThicknessBeforeR2000IsABitDouble", [](auto& w) { w.WriteBitDouble(2.5); },
         [](auto& r) { EXPECT_EQ(r.ReadBitThickness(), 2.5); }, ACadVersion::AC1014},
        {"ThicknessShortcutBit", [](auto& w) { w.WriteBit(true); },
         [](auto& r) { EXPECT_EQ(r.ReadBitThickness(), 0.0); }, ACadVersion::AC1015},
        {"ThicknessBitThenDouble", [](auto& w) { w.WriteBit(false); w.WriteBitDouble(2.5); },
         [](auto& r) { EXPECT_EQ(r.ReadBitThickness(), 2.5); }, ACadVersion::AC1032},
        {"ExtrusionBeforeR2000IsThreeBitDoubles", [](auto& w) { w.Write3BitDouble({0, 0, 1}); },
         [](auto& r) { EXPECT_EQ(r.ReadBitExtrusion(), XYZ(0, 0, 1)); }, ACadVersion::AC1012},
        {"ExtrusionShortcutBit", [](auto& w) { w.WriteBit(true); },
         [](auto& r) { EXPECT_EQ(r.ReadBitExtrusion(), XYZ(0, 0, 1)); }, ACadVersion::AC1015},
        {"ExtrusionBitThenDoubles", [](auto& w) { w.WriteBit(false); w.Write3BitDouble({0.5, 0, -1}); },
         [](auto& r) { EXPECT_EQ(r.ReadBitExtrusion(), XYZ(0.5, 0, -1)); }, ACadVersion::AC1018},
    };
}
BIT_CASES(ThicknessAndExtrusion, thicknessAndExtrusionCases);

// A modular char carries seven bits in each byte, lowest group first, and a set top bit means that
// another byte follows: 0x81 0x01 is 1 + (1 << 7) = 129. In the signed form bit 0x40 of the last
// byte is the sign, so that byte holds six value bits: 0x41 is -1, 0x3F is 63, and 0x81 0x41 is
// -129.
std::vector<PrimitiveCase> modularCases() {
    using Draftel::Exceptions::DwgException;
    // Modular shorts work the same way with 15 bits in each little-endian pair. 0xFFFF then 0x0001
    // gives 0x7FFF + (1 << 15) = 0xFFFF, and a third pair starts at bit 30. In the ten-byte char
    // the last byte lands at bit 63, so there is room for just one bit of it.
    return {
        {"CharOneByte", [](auto& w) { bytes(w, {0x7F}); }, [](auto& r) { EXPECT_EQ(r.ReadModularChar(), 127u); }},
        {"CharTwoBytes", [](auto& w) { bytes(w, {0x81, 0x01}); },
         [](auto& r) { EXPECT_EQ(r.ReadModularChar(), 129u); }},
        {"CharTenBytesReachBit63",
         [](auto& w) { bytes(w, {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01}); },
         [](auto& r) { EXPECT_EQ(r.ReadModularChar(), 0x8000000000000000ull); }},
        {"CharLongerThan64BitsRefused",
         [](auto& w) { bytes(w, Bytes(10, 0xFF)); w.WriteByte(0x01); },
         [](auto& r) { expectFailure<DwgException>([&] { r.ReadModularChar(); }, "Modular char longer than 10 bytes"); },
         ACadVersion::AC1012, false},
        {"SignedSingleByteNegative", [](auto& w) { bytes(w, {0x41}); },
         [](auto& r) { EXPECT_EQ(r.ReadSignedModularChar(), -1); }},
        {"SignedSingleBytePositive", [](auto& w) { bytes(w, {0x3F}); },
         [](auto& r) { EXPECT_EQ(r.ReadSignedModularChar(), 63); }},
        {"SignedTwoBytes", [](auto& w) { bytes(w, {0x81, 0x01}); },
         [](auto& r) { EXPECT_EQ(r.ReadSignedModularChar(), 129); }},
        {"SignedTwoBytesNegative", [](auto& w) { bytes(w, {0x81, 0x41}); },
         [](auto& r) { EXPECT_EQ(r.ReadSignedModularChar(), -129); }},
        {"SignedLongerThan64BitsRefused", [](auto& w) { bytes(w, Bytes(12, 0x80)); },
         [](auto& r) {
             // All the value bits are zero, so the refusal has to come from the length: the tenth
             // byte still asks for another.
             expectFailure<DwgException>([&] { r.ReadSignedModularChar(); },
                                         "Signed modular char longer than 10 bytes");
         },
         ACadVersion::AC1012, false},
        {"ShortOnePair", [](auto& w) { bytes(w, {0x34, 0x12}); },
         [](auto& r) { EXPECT_EQ(r.ReadModularShort(), 0x1234); }},
        {"ShortTwoPairs", [](auto& w) { bytes(w, {0xFF, 0xFF, 0x01, 0x00}); },
         [](auto& r) { EXPECT_EQ(r.ReadModularShort(), 0xFFFF); }},
        {"ShortThreePairs", [](auto& w) { bytes(w, {0x00, 0x80, 0x00, 0x80, 0x01, 0x00}); },
         [](auto& r) { EXPECT_EQ(r.ReadModularShort(), 1 << 30); }},
        {"ShortLongerThan32BitsRefused", [](auto& w) { bytes(w, {0, 0x80, 0, 0x80, 0, 0x80, 1, 0}); },
         [](auto& r) {
             expectFailure<DwgException>([&] { r.ReadModularShort(); }, "Modular short longer than 3 pairs");
         },
         ACadVersion::AC1012, false},
    };
}
BIT_CASES(Modular, modularCases);

// The high half of the first byte is the code and the low half the number of bytes that follow,
// highest byte first. Codes 0, 3, 4 and 5 give the handle itself and ignore the reference: 0x51
// 0x2A is 0x2A even with 0x999 passed in. Codes 6 and 8 are the reference plus or minus one, and
// 0xA and 0xC add or subtract the bytes read, so 0xC2 0x01 0x00 turns 0x1000 into 0xF00.
std::vector<PrimitiveCase> handleCases() {
    using Draftel::Exceptions::DwgException;
    // For codes 6 and 8 the count is ignored and no byte is read, so 0x8F passes although 15 is
    // above the limit of eight. Subtraction is unsigned: 1 - 2 wraps to the largest 64-bit value
    // instead of failing.
    return {
        {"SoftPointerCounterZero", [](auto& w) { bytes(w, {0x40}); },
         [](auto& r) { EXPECT_EQ(r.HandleReference(), 0u); }},
        {"AbsoluteOneByte", [](auto& w) { bytes(w, {0x51, 0x2A}); },
         [](auto& r) { EXPECT_EQ(r.HandleReference(0x999), 0x2Au); }},
        {"AbsoluteIsBigEndian", [](auto& w) { bytes(w, {0x32, 0x01, 0x02}); },
         [](auto& r) { EXPECT_EQ(r.HandleReference(), 0x0102u); }},
        {"AbsoluteEightBytes", [](auto& w) { bytes(w, {0x08, 0xFE, 2, 3, 4, 5, 6, 7, 8}); },
         [](auto& r) { EXPECT_EQ(r.HandleReference(), 0xFE02030405060708ull); }},
        {"PlusOneReadsNoMore", [](auto& w) { bytes(w, {0x61}); },
         [](auto& r) { EXPECT_EQ(r.HandleReference(0x100), 0x101u); }},
        {"MinusOneIgnoresCounter", [](auto& w) { bytes(w, {0x8F}); },
         [](auto& r) { EXPECT_EQ(r.HandleReference(0x100), 0xFFu); }},
        {"PlusOffset", [](auto& w) { bytes(w, {0xA1, 0x05}); },
         [](auto& r) { EXPECT_EQ(r.HandleReference(0x100), 0x105u); }},
        {"MinusOffset", [](auto& w) { bytes(w, {0xC2, 0x01, 0x00}); },
         [](auto& r) { EXPECT_EQ(r.HandleReference(0x1000), 0xF00u); }},
        {"MinusWrapsAround", [](auto& w) { bytes(w, {0xC1, 0x02}); },
         [](auto& r) { EXPECT_EQ(r.HandleReference(1), std::numeric_limits<std::uint64_t>::max()); }},
        {"InvalidCodeRefused", [](auto& w) { bytes(w, {0x72}); },
         [](auto& r) {
             expectFailure<DwgException>([&] { r.HandleReference(); },
                                         "[HandleReference] invalid reference code with value: 7");
         },
         ACadVersion::AC1012, false},
        {"CounterAboveEightRefused", [](auto& w) { bytes(w, {0x59, 1, 2, 3, 4, 5, 6, 7, 8, 9}); },
         [](auto& r) {
             expectFailure<DwgException>([&] { r.HandleReference(); },
                                         "[HandleReference] handle of 9 bytes does not fit 64 bits");
         },
         ACadVersion::AC1012, false},
        {"CounterAboveEightRefusedForOffsets", [](auto& w) { bytes(w, {0xAF}); },
         [](auto& r) {
             // No handle bytes are written here, so the count has to be checked before any are
             // fetched, or the read could end in another error.
             expectFailure<DwgException>([&] { r.HandleReference(5); },
                                         "[HandleReference] handle of 15 bytes does not fit 64 bits");
         },
         ACadVersion::AC1012, false},
    };
}
BIT_CASES(Handle, handleCases);

// AC1021 still stores the type as a bit short. In the AC1024 to AC1032 cases a two-bit code picks
// the form: 0 is a byte, 1 a byte added to 0x1F0, 2 and 3 a raw short. The type 498 thus appears
// twice, as 0x1F0 + 0x02 under code 1 and as the short 0x1F2 under code 2.
std::vector<PrimitiveCase> objectTypeCases() {
    return {
        {"BaseIsABitShort", [](auto& w) { w.WriteBitShort(500); },
         [](auto& r) { EXPECT_EQ(r.ReadObjectType(), 500); }, ACadVersion::AC1021},
        {"Code0IsAByte", [](auto& w) { w.Write2Bits(0); w.WriteByte(0x22); },
         [](auto& r) { EXPECT_EQ(r.ReadObjectType(), 0x22); }, ACadVersion::AC1024},
        {"Code1IsAByteAbove0x1F0", [](auto& w) { w.Write2Bits(1); w.WriteByte(0x02); },
         [](auto& r) { EXPECT_EQ(r.ReadObjectType(), 498); }, ACadVersion::AC1027},
        {"Code2IsAShort", [](auto& w) { w.Write2Bits(2); rs(w, 0x1F2); },
         [](auto& r) { EXPECT_EQ(r.ReadObjectType(), 0x1F2); }, ACadVersion::AC1032},
        {"Code3IsAShort", [](auto& w) { w.Write2Bits(3); rs(w, 0x7FFF); },
         [](auto& r) { EXPECT_EQ(r.ReadObjectType(), 0x7FFF); }, ACadVersion::AC1032},
    };
}
BIT_CASES(ObjectType, objectTypeCases);

}  // namespace
}  // namespace BitStreamHarness
