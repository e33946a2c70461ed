/*
 * Pins the exact text an ASCII DXF writer produces, from padded code lines and escaped strings to
 * numbers, binary chunks, colors and encodings. Most cases use a fresh fixture: values go into the
 * writer, Text flushes its buffer, and the result is compared with lines that end in CR LF. The
 * map tests pass a class map along with a value, which makes a group optional or turns radians
 * into degrees. Other tests cover values that a code must refuse, closing, and output that is long
 * or not plain ASCII.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>

#include "draftel/Exceptions.h"
#include "draftel/NumberFormat.h"
#include "draftel/Tables/Layer.h"
#include "draftel/dxf/DxfAsciiWriter.h"
#include "draftel/dxf/DxfException.h"

using namespace Draftel;
using namespace Draftel::IO;
using Draftel::Exceptions::DxfException;

namespace {

// An ASCII stream over memory whose text is read back after a flush.
struct AsciiFixture {
    // Declared before the writer because members are initialized in this order and the writer is
    // built from this pointer. Both share the stream, so it can still be read after the writer is
    // closed.
    std::shared_ptr<std::ostringstream> output = std::make_shared<std::ostringstream>();
    DxfAsciiWriter writer{output, Vexutil::Text::TextEncoding::Windows1252()};

    // The writer holds text back in a buffer, so reading the stream without this flush could miss
    // the last groups. Calling it in the middle of a test is possible too, as the stream keeps
    // what it has received.
    std::string Text() {
        writer.Flush();
        return output->str();
    }
};

std::string lines(std::initializer_list<const char*> parts) {
    std::string out;
    for (const char* part : parts) out += std::string(part) + "\r\n";
    return out;
}

// A class map holding one property under one code with the given flags.
DxfValue noValue(const CadObject&) { return std::monostate{}; }
// The property keeps a span over its code and not a copy, so the code and the property info must
// outlive the returned map. The static lists see to that, and since they hold pointers, their
// growth moves neither the number nor the info.
DxfClassMap mapWith(int code, DxfReferenceType flags) {
    static std::vector<std::unique_ptr<int[]>> codes;
    static std::vector<std::unique_ptr<PropertyInfo>> properties;
    codes.push_back(std::make_unique<int[]>(1));
    codes.back()[0] = code;
    properties.push_back(std::make_unique<PropertyInfo>(
        PropertyInfo{"Sample", std::span<const int>(codes.back().get(), 1), flags, &noValue, nullptr}));
    DxfClassMap map;
    map.DxfProperties.TryAdd(code, DxfProperty(*properties.back()));
    return map;
}

}  // namespace

TEST(DxfCodeLines, RightAlignedBelowHundred) {
    // Codes below 10 get two spaces and codes below 100 get one, whatever their length. A negative
    // code counts as below 10, so -1 becomes four characters wide instead of being padded to
    // three.
    const std::pair<int, const char*> cases[] = {
        {0, "  0"}, {8, "  8"}, {-1, "  -1"}, {-5, "  -5"}, {10, " 10"}, {62, " 62"}, {99, " 99"},
        {100, "100"}, {330, "330"}, {1001, "1001"}, {1071, "1071"},
    };
    for (const auto& [code, line] : cases) EXPECT_EQ(DxfAsciiWriter::CodeLine(code), line) << code;
}

TEST(DxfStreamGolden, SectionFrameAndStrings) {
    AsciiFixture f;
    f.writer.Write(0, "SECTION");
    f.writer.Write(2, "HEADER");
    f.writer.Write(62, std::int16_t{5});
    // Under a handle code the number comes out in hexadecimal, while the signed integer under 1071
    // stays decimal.
    f.writer.Write(330, std::uint64_t{0x2A5});
    f.writer.Write(1071, std::int32_t{-7});
    EXPECT_EQ(f.Text(), lines({"  0", "SECTION", "  2", "HEADER", " 62", "5", "330", "2A5", "1071", "-7"}));
}

TEST(DxfStreamGolden, TextEscapes) {
    // A control byte becomes a caret and the character 64 places higher: line feed is 10, and 74
    // is J. A caret of the text itself is followed by a space so that it cannot be taken for such
    // a mark. DEL, 0x7F, lies outside that range and stays as it is. Some literals are split in
    // two because a hexadecimal escape would swallow the letters a to f that come after it.
    const std::pair<std::string_view, const char*> cases[] = {
        {"a^b", "a^ b"},
        {"one\ntwo", "one^Jtwo"},
        {"cr\rtab\t", "cr^Mtab^I"},
        {"^\n", "^ ^J"},
        {"plain", "plain"},
        // Texts are searched eight bytes at a time: a mark in every place of a word and in the tail,
        // and bytes that are near the marks without being any.
        {"abcdefg^", "abcdefg^ "},
        {"abcdefgh\tijkl", "abcdefgh^Iijkl"},
        {"\rbcdefghijklmnop", "^Mbcdefghijklmnop"},
        {"abcdefghijklmno\n", "abcdefghijklmno^J"},
        {" ]_~\x7F\xC3\xA9" "abcdefgh", " ]_~\x7F\xE9" "abcdefgh"},  // in Windows-1252
        // Every other control byte takes the caret form too, NUL included.
        {"\x01\x0B\x0C\x0E\x1B\x1F", "^A^K^L^N^[^_"},
        {std::string_view("Sheet\0x\0", 8), "Sheet^@x^@"},
        {"abcdefgh\x1F", "abcdefgh^_"},
    };
    for (const auto& [text, escaped] : cases) {
        AsciiFixture f;
        // The string is built from the view with its length, so the texts that contain NUL reach
        // the writer whole.
        f.writer.Write(1, std::string(text));
        EXPECT_EQ(f.Text(), lines({"  1", escaped})) << text;
    }
}

TEST(DxfStreamGolden, AbsentValuesWriteNothing) {
    AsciiFixture f;
    // The casts choose the overload for each kind of absent value. None of them may leave a code
    // line, because a code without a value would shift every pair after it.
    f.writer.Write(1, static_cast<const char*>(nullptr));
    f.writer.Write(40, std::optional<double>{});
    f.writer.Write(330, std::shared_ptr<CadObject>{});
    f.writer.WriteHandle(330, static_cast<const IHandledCadObject*>(nullptr));
    f.writer.WriteName(3, nullptr);
    f.writer.Write(1, DxfStreamValue{});
    EXPECT_EQ(f.Text(), "");
}

TEST(DxfStreamGolden, RealNumbersRoundTripLayout) {
    // Reals take the fewest digits that read back as the same number. Below 0.0001 they switch to
    // an exponent of at least two digits. At the upper end the digits matter as well: 1e15 has one
    // digit and becomes 1E+15, while 1234567890123456.8 has as many places before the point but
    // stays positional. 9007199254740993 has no exact double and is already 9007199254740992
    // before it is written.
    const std::pair<double, const char*> cases[] = {
        {1.0, "1"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1e15, "1E+15"},
        {1e16, "1E+16"},
        {1e14, "100000000000000"},
        // Whole numbers on both sides of the exponent limit, and with trailing zeros of their own.
        {999999999999999.0, "999999999999999"},
        {-999999999999999.0, "-999999999999999"},
        {-1e15, "-1E+15"},
        {9007199254740993.0, "9007199254740992"},
        {1200.0, "1200"},
        {999999999999999.9, "999999999999999.9"},
        {1e-5, "1E-05"},
        {1e-7, "1E-07"},
        {0.0001, "0.0001"},
        // Either side of the lower limit of the positional layout, and below its upper limit.
        {9.9999999999999991e-05, "9.999999999999999E-05"},
        {0.00010000000000000002, "0.00010000000000000002"},
        {0.00030000000000000003, "0.00030000000000000003"},
        {-0.5, "-0.5"},
        {999999999999999.88, "999999999999999.9"},
        {5e-324, "5E-324"},
        {1.5, "1.5"},
        {-60, "-60"},
        {123456789.5, "123456789.5"},
        {1.2345678901234568e17, "1.2345678901234568E+17"},
        {1234567890123456.8, "1234567890123456.8"},
        {1.5e-300, "1.5E-300"},
        {0.0, "0"},
        {-0.0, "-0"},
        // The longest texts: sign, 17 digits and the most leading zeros or exponent digits.
        {-0.00012345678901234567, "-0.00012345678901234567"},
        {-1.2345678901234568e-5, "-1.2345678901234568E-05"},
        {-1.7976931348623157e308, "-1.7976931348623157E+308"},
    };
    for (const auto& [value, text] : cases) {
        AsciiFixture f;
        f.writer.Write(40, value);
        EXPECT_EQ(f.Text(), lines({" 40", text})) << text;
        double back = 0;
        if (std::isfinite(value)) {
            // Reading the text back proves that no precision was lost. The comparison treats 0 and
            // -0 as equal, so the sign of zero is checked by the text above alone.
            ASSERT_TRUE(TryParseNumber(text, back)) << text;
            EXPECT_EQ(back, value) << text;
        }
    }
}

TEST(DxfStreamGolden, RealNumbersWithDecimalPrecision) {
    struct Case {
        int precision;
        double value;
        const char* text;
    };
    // Halves go away from zero: 2.5 gives 3, -2.5 gives -3 and 0.125 gives 0.13. Trailing zeros
    // are dropped, so 9.9996 becomes 10 and not 10.000. A negative number that rounds to nothing
    // loses its sign, and large values such as 1e15 are written out without an exponent.
    const Case cases[] = {
        {3, 2.0, "2"},          {3, 1.23456, "1.235"},  {0, 2.5, "3"},         {0, -2.5, "-3"},
        {2, 0.125, "0.13"},     {2, 1e15, "1000000000000000"}, {3, 1e-7, "0"}, {3, 0.0005, "0.001"},
        {3, 9.9996, "10"},      {1, -0.04, "0"},        {4, 0.1 + 0.2, "0.3"}, {6, 123456789.123456789, "123456789.123457"},
    };
    for (const auto& c : cases) {
        AsciiFixture f;
        f.writer.DecimalPrecision = c.precision;
        f.writer.Write(10, c.value);
        EXPECT_EQ(f.Text(), lines({" 10", c.text})) << c.value << " / " << c.precision;
    }
}

TEST(DxfStreamGolden, IntegersBooleansAndEnumerations) {
    AsciiFixture f;
    f.writer.Write(290, true);
    f.writer.Write(280, true);
    f.writer.Write(70, false);
    // An enumeration is written as its underlying number, here -1.
    f.writer.Write(370, LineWeightType::ByLayer);
    f.writer.Write(90, std::uint32_t{65536});
    // The value lies beyond 32 bits, so this fails if a 64-bit code passes through a narrower
    // type.
    f.writer.Write(160, std::int64_t{-9000000000});
    // A real code accepts an integer and writes it without a decimal point.
    f.writer.Write(40, std::int32_t{3});
    EXPECT_EQ(f.Text(), lines({"290", "1", "280", "1", " 70", "0", "370", "-1", " 90", "65536", "160", "-9000000000",
                               " 40", "3"}));
}

TEST(DxfStreamGolden, Handles) {
    // Digits are upper case, with no prefix and no leading zeros, and zero is a single 0. The last
    // case fills all 64 bits and would turn negative in a signed type.
    const std::pair<std::uint64_t, const char*> cases[] = {
        {0, "0"}, {255, "FF"}, {0x1F, "1F"}, {0x20000, "20000"}, {0xFFFFFFFFFFFFFFFFull, "FFFFFFFFFFFFFFFF"},
    };
    for (const auto& [handle, text] : cases) {
        AsciiFixture f;
        f.writer.Write(5, handle);
        EXPECT_EQ(f.Text(), lines({"  5", text})) << text;
    }
}

TEST(DxfStreamGolden, PointsOnePairPerComponent) {
    AsciiFixture f;
    // The component codes rise in steps of 10: a point at 10 uses 10, 20 and 30, and the flat
    // point at 12 uses 12 and 22.
    f.writer.Write(10, Vexmath::XYZ{1, 2, 3});
    f.writer.Write(12, Vexmath::XY{1.5, -2});
    EXPECT_EQ(f.Text(), lines({" 10", "1", " 20", "2", " 30", "3", " 12", "1.5", " 22", "-2"}));
}

TEST(DxfStreamGolden, ChunksOf127Bytes) {
    struct Case {
        std::size_t size;
        std::vector<std::size_t> pieces;
    };
    // The sizes surround the limit of 127 bytes. Exactly 127 must not be followed by an empty
    // piece, 128 leaves one byte over, and 300 splits into 127 + 127 + 46.
    const Case cases[] = {{1, {1}}, {127, {127}}, {128, {127, 1}}, {300, {127, 127, 46}}};
    for (const auto& c : cases) {
        std::vector<std::uint8_t> bytes(c.size);
        // The values wrap at 256, which brings both letters and leading zeros into the text: the
        // first byte is A0, and the one at index 14 is 160 + 98 = 258, thus 02.
        for (std::size_t i = 0; i < c.size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 0xA0);
        AsciiFixture f;
        f.writer.Write(310, bytes);
        std::string expected;
        std::size_t offset = 0;
        for (std::size_t piece : c.pieces) {
            // The code line is repeated for every piece, so each chunk is a complete group of its
            // own.
            expected += "310\r\n";
            for (std::size_t i = offset; i < offset + piece; ++i) {
                char hex[3];
                std::snprintf(hex, sizeof hex, "%02X", bytes[i]);
                expected += hex;
            }
            expected += "\r\n";
            offset += piece;
        }
        EXPECT_EQ(f.Text(), expected) << c.size;
    }
}

TEST(DxfStreamGolden, EmptyChunkIsLeftOutWhole) {
    AsciiFixture f;
    // The code line has to be missing as well, otherwise the next line, the code 0, would be read
    // as the value of group 310.
    f.writer.Write(310, std::vector<std::uint8_t>{});
    f.writer.Write(1004, std::vector<std::uint8_t>{});
    f.writer.Write(0, "EOF");
    EXPECT_EQ(f.Text(), lines({"  0", "EOF"}));
}

TEST(DxfStreamMaps, OptionalGroupsFollowTheSwitch) {
    const DxfClassMap map = mapWith(281, DxfReferenceType::Optional);
    AsciiFixture f;
    f.writer.SetWriteOptional(false);
    // With the switch off, the group that the map marks as optional is left out. The same code
    // without a map has no such mark and is written, and turning the switch on lets the marked
    // group through again.
    f.writer.Write(281, true, &map);
    f.writer.Write(281, true);
    f.writer.SetWriteOptional(true);
    f.writer.Write(281, false, &map);
    EXPECT_EQ(f.Text(), lines({"281", "1", "281", "0"}));
}

TEST(DxfStreamMaps, AngleGroupsInDegrees) {
    const DxfClassMap map = mapWith(50, DxfReferenceType::IsAngle);
    // Negative angles are brought into the positive range, so -90 becomes 270. A full turn stays
    // 360 and is not folded to 0, which would make a closed arc empty.
    const std::pair<double, const char*> cases[] = {
        {std::numbers::pi / 2, "90"}, {2 * std::numbers::pi, "360"}, {-std::numbers::pi / 2, "270"}, {0.0, "0"},
    };
    for (const auto& [radians, degrees] : cases) {
        AsciiFixture f;
        f.writer.Write(50, radians, &map);
        EXPECT_EQ(f.Text(), lines({" 50", degrees})) << degrees;
    }
    AsciiFixture plain;
    // Without a map nothing says that code 50 is an angle here, so the radians are written
    // unchanged.
    plain.writer.Write(50, std::numbers::pi / 2);
    EXPECT_EQ(plain.Text(), lines({" 50", "1.5707963267948966"}));
    AsciiFixture wrong;
    // An angle group takes a real number. An integer is refused rather than being converted as if
    // it were radians.
    EXPECT_THROW(wrong.writer.Write(50, std::int32_t{90}, &map), DxfException);
}

// Lasting maps are read from a table by code; a stream that alternates between more of them than it
// keeps at hand, and one whose code lies past the table, keep every map's own rules.
TEST(DxfStreamMaps, LastingMapsKeepTheirRules) {
    // The list is static because registered maps have to stay at their addresses for later use.
    // The check for an empty list keeps a repeated run in the same process from registering them
    // again.
    static std::vector<std::unique_ptr<DxfClassMap>> lasting;
    if (lasting.empty()) {
        for (int i = 0; i < 6; ++i) {
            // Even maps treat 50 as an angle and do not know 281; odd maps make 281 optional and
            // do not know 50. A rule taken from the wrong map therefore changes the output.
            lasting.push_back(std::make_unique<DxfClassMap>(
                mapWith(i % 2 == 0 ? 50 : 281, i % 2 == 0 ? DxfReferenceType::IsAngle : DxfReferenceType::Optional)));
        }
        lasting.push_back(std::make_unique<DxfClassMap>(mapWith(1073, DxfReferenceType::IsAngle)));
        for (const auto& map : lasting) DxfStreamWriterBase::RegisterLastingMap(*map);
    }
    AsciiFixture f;
    f.writer.SetWriteOptional(false);
    std::string expected;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 6; ++i) {
            const DxfClassMap* map = lasting[static_cast<std::size_t>(i)].get();
            f.writer.Write(50, std::numbers::pi, map);
            f.writer.Write(281, std::int16_t{1}, map);
            // Under an even map π becomes 180, and 281 is written because that map does not call
            // it optional. Under an odd map π stays in radians and 281 is dropped, since optional
            // groups are switched off.
            expected += i % 2 == 0 ? lines({" 50", "180", "281", "1"}) : lines({" 50", "3.141592653589793"});
        }
        f.writer.Write(1073, std::numbers::pi / 2, lasting.back().get());
        // This map has a rule for 1073 but none for 50, so 0.5 passes unchanged right after 1073
        // was converted to 90.
        f.writer.Write(50, 0.5, lasting.back().get());
        expected += lines({"1073", "90", " 50", "0.5"});
    }
    EXPECT_EQ(f.Text(), expected);
    AsciiFixture wrong;
    // The text is refused although it could be read as a number, so registered maps are as strict
    // about angles as others.
    EXPECT_THROW(wrong.writer.Write(50, "90", lasting.front().get()), DxfException);
}

TEST(DxfStreamColors, IndexTrueColorAndWords) {
    AsciiFixture f;
    f.writer.WriteCmColor(62, Color(std::int16_t{5}));
    // A true color under an index code has to become an index, and pure red maps to 1. ByLayer has
    // the index 256.
    f.writer.WriteCmColor(62, Color(255, 0, 0));
    f.writer.WriteCmColor(62, Color::ByLayer);
    // The three components are packed into one number: 255 × 65536 + 128 × 256 + 0 = 16744448. An
    // indexed color is first resolved to its components, so index 1 gives red, 16711680.
    f.writer.WriteTrueColor(420, Color(255, 128, 0));
    f.writer.WriteTrueColor(420, Color(std::int16_t{1}));
    EXPECT_EQ(f.Text(), lines({" 62", "5", " 62", "1", " 62", "256", "420", "16744448", "420", "16711680"}));
}

TEST(DxfStreamColors, ColorWordsKeepByLayerByBlockAndIndexApart) {
    // The top byte tells the kind of color: C0 by layer, C1 by block, C2 with three components
    // below it and C3 with an index. Without it, index 7 could not be told from a very dark blue.
    const std::pair<Color, std::uint32_t> cases[] = {
        {Color::ByLayer, 0xC0000000u},
        {Color::ByBlock, 0xC1000000u},
        {Color(std::int16_t{7}), 0xC3000007u},
        {Color(0x12, 0x34, 0x56), 0xC2123456u},
    };
    for (const auto& [color, word] : cases) {
        AsciiFixture f;
        f.writer.WriteCmColor(90, color);
        // Code 90 holds a signed 32-bit integer, so a word with its top bit set is written as a
        // negative number: 0xC0000000 becomes -1073741824.
        EXPECT_EQ(f.Text(), lines({" 90", std::to_string(static_cast<std::int32_t>(word)).c_str()})) << word;
    }
}

TEST(DxfStreamDefaults, WriteIfNotDefault) {
    AsciiFixture f;
    // NaN is unequal to itself in C++, so a plain comparison would write this group. Here NaN as
    // value and as default counts as equal.
    f.writer.WriteIfNotDefault(40, std::nan(""), std::nan(""));
    f.writer.WriteIfNotDefault(40, 1.0, 1.0);
    f.writer.WriteIfNotDefault(41, 2.0, 1.0);
    f.writer.WriteIfNotDefault(370, LineWeightType::ByLayer, LineWeightType::ByLayer);
    f.writer.WriteIfNotDefault(370, LineWeightType::W25, LineWeightType::ByLayer);
    f.writer.WriteIfNotDefault(90, 0, 0);
    f.writer.WriteIfNotDefault(90, 3, 0);
    EXPECT_EQ(f.Text(), lines({" 41", "2", "370", "25", " 90", "3"}));
}

TEST(DxfStreamFailures, ValuesTheCodeCannotCarry) {
    struct Case {
        int code;
        DxfStreamValue value;
        const char* message;
    };
    // The messages name the code, the kind it needs, and the kind and value it got. Range counts
    // as well as kind: 70000 is an integer but does not fit into 16 bits. A handle code refuses
    // even a small signed integer.
    const Case cases[] = {
        {70, DxfStreamValue(std::int32_t{70000}), "Group code 70 needs a 16-bit integer, got the integer 70000."},
        {70, DxfStreamValue("abc"), "Group code 70 needs a 16-bit integer, got the text \"abc\"."},
        {5, DxfStreamValue(std::int32_t{5}), "Group code 5 needs a handle (unsigned 64-bit integer), got the integer 5."},
        {310, DxfStreamValue("00FF"), "Group code 310 needs binary data, got the text \"00FF\"."},
        {40, DxfStreamValue("x1"), "Group code 40 needs a real number, got the text \"x1\"."},
        {90, DxfStreamValue(std::nan("")), "Group code 90 needs a 32-bit integer, got the real number NaN."},
    };
    for (const auto& c : cases) {
        AsciiFixture f;
        try {
            f.writer.Write(c.code, c.value);
            // Reached when the write raised nothing; without this line such a case would pass
            // unnoticed.
            ADD_FAILURE() << "nothing raised for " << c.message;
        } catch (const DxfException& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
    AsciiFixture parsed;
    // Text that can be read as the needed number is converted, with its leading space dropped, so
    // the refusals above concern the contents and not text as such.
    parsed.writer.Write(70, " 12");
    parsed.writer.Write(40, "2.5");
    EXPECT_EQ(parsed.Text(), lines({" 70", "12", " 40", "2.5"}));
}

// Integers, handles and reals laid out straight into the buffer where the code carries their kind,
// and converted (or refused) like any other value at the limits of that kind and under other codes.
TEST(DxfStreamGolden, NumbersAtTheLimitsOfTheirCodes) {
    struct Case {
        int code;
        DxfStreamValue value;
        const char* codeLine;
        const char* text;  // null: refused
    };
    // The kind of the code decides and not the type of the value: a 64-bit integer passes under 90
    // as long as it fits 32 bits, and 2147483648 is one too many for 1071. An unsigned value is
    // hexadecimal under the handle code 1005 but decimal under the text code 1, where 0xFF gives
    // 255. Code 70 turns the real number 2.5 into 2. An empty text still writes its empty line.
    const Case cases[] = {
        {70, std::int16_t{-32768}, " 70", "-32768"},
        {70, std::int32_t{32767}, " 70", "32767"},
        {70, std::int32_t{32768}, nullptr, nullptr},
        {280, std::int32_t{-32769}, nullptr, nullptr},
        {1070, std::int32_t{-1}, "1070", "-1"},
        {90, std::int64_t{INT32_MIN}, " 90", "-2147483648"},
        {1071, std::int64_t{2147483648}, nullptr, nullptr},
        {160, std::int64_t{INT64_MIN}, "160", "-9223372036854775808"},
        {40, std::int32_t{7}, " 40", "7"},
        {1, std::int32_t{-12}, "  1", "-12"},
        {5, std::int32_t{1}, nullptr, nullptr},
        {1072, std::int32_t{5}, "1072", "5"},
        {-1, std::int32_t{3}, "  -1", "3"},
        {70, 2.5, " 70", "2"},
        {1, 0.5, "  1", "0.5"},
        {1010, 1e-5, "1010", "1E-05"},
        {90, std::uint64_t{5}, " 90", "5"},
        {1, std::uint64_t{0xFF}, "  1", "255"},
        {1005, std::uint64_t{0xABCDEF0123456789}, "1005", "ABCDEF0123456789"},
        {390, std::uint64_t{0}, "390", "0"},
        {1072, "x", "1072", "x"},
        {1000, "", "1000", ""},
    };
    for (const auto& c : cases) {
        AsciiFixture f;
        // A null text marks a refusal, and the loop moves on before the null pointers could reach
        // lines, which would build strings from them.
        if (!c.text) {
            EXPECT_THROW(f.writer.Write(c.code, c.value), DxfException) << c.code;
            continue;
        }
        f.writer.Write(c.code, c.value);
        EXPECT_EQ(f.Text(), lines({c.codeLine, c.text})) << c.code << " " << c.text;
    }
}

TEST(DxfStreamLifecycle, ClosedStreamRefusesWrites) {
    AsciiFixture f;
    f.writer.Write(0, "EOF");
    f.writer.Close();
    // Closing a second time must neither raise an error nor write anything again.
    f.writer.Close();
    // The stream is read directly and not through Text, which shows that closing has already
    // flushed the buffer.
    EXPECT_EQ(f.output->str(), lines({"  0", "EOF"}));
    EXPECT_THROW(f.writer.Write(0, "EOF"), InvalidOperationException);
}

TEST(DxfStreamEncoding, TextsInTheOutputEncoding) {
    auto output = std::make_shared<std::ostringstream>();
    DxfAsciiWriter writer(output, Vexutil::Text::TextEncoding::Windows1252());
    // The input is UTF-8. In Windows-1252 the two bytes of é become E9 and the three bytes of the
    // euro sign become 80.
    writer.Write(1, "caf\xC3\xA9 \xE2\x82\xAC");
    writer.Flush();
    EXPECT_EQ(output->str(), "  1\r\ncaf\xE9 \x80\r\n");
}

// ASCII output skips the encoder only where the encoding leaves ASCII as it is; a buffer with one
// other character in it is encoded whole.
TEST(DxfStreamEncoding, AsciiPassesThroughOnlyUnchangedEncodings) {
    auto wide = std::make_shared<std::ostringstream>();
    // Code page 12000 is UTF-32 in little-endian order, where an ASCII character takes four bytes.
    // Copying the buffer through unencoded would give one byte for each.
    DxfAsciiWriter utf32(wide, Vexutil::Text::TextEncoding::GetPlatformEncoding(12000));
    utf32.Write(0, "EOF");
    utf32.Flush();
    std::string wideExpected;
    // One byte and three zero bytes per character, with no byte order mark at the start.
    for (const char c : lines({"  0", "EOF"})) wideExpected += std::string(1, c) + std::string(3, '\0');
    EXPECT_EQ(wide->str(), wideExpected);

    auto mixed = std::make_shared<std::ostringstream>();
    DxfAsciiWriter latin(mixed, Vexutil::Text::TextEncoding::Windows1252());
    std::string expected;
    for (int i = 0; i < 20000; ++i) {
        latin.Write(40, 0.5);
        // The accented letter comes four times in 20000 rounds, so long stretches of plain ASCII
        // lie between buffers that need encoding. The output has to be the same whichever way a
        // stretch was handled.
        latin.Write(1, i % 5000 == 0 ? "\xC3\xA9" : "e");
        expected += i % 5000 == 0 ? " 40\r\n0.5\r\n  1\r\n\xE9\r\n" : " 40\r\n0.5\r\n  1\r\ne\r\n";
    }
    latin.Flush();
    EXPECT_EQ(mixed->str(), expected);
}

TEST(DxfStreamEncoding, LongOutputCrossesTheBufferIntact) {
    auto output = std::make_shared<std::ostringstream>();
    DxfAsciiWriter writer(output, Vexutil::Text::TextEncoding::GetPlatformEncoding(65001));
    std::string expected;
    for (int i = 0; i < 500; ++i) {
        // Every group takes 13 bytes, 5 for the code line, 6 for two characters of three bytes and
        // 2 for the line end, which makes 6500 bytes in all. If the buffer were emptied in the
        // middle of a character, its bytes would have to join up again in the output.
        writer.Write(1, "\xE4\xB8\xAD\xE6\x96\x87");
        expected += "  1\r\n\xE4\xB8\xAD\xE6\x96\x87\r\n";
    }
    writer.Flush();
    EXPECT_EQ(output->str(), expected);
}
