/*
 * Lists bit-level cases for reading counted texts, texts with a code page, colors, dates and time
 * spans. A case pairs a lambda that writes the bits with one that reads them back and checks the
 * result, and can name the drawing version the reader runs under. Each list function returns a
 * vector of such cases, which BIT_CASES takes under a suite name. The version decides the layout:
 * from AC1021 on the texts are UTF-16, and from AC1018 on the Cm and En colors carry more than a
 * plain index. Cases whose read throws pass a trailing false.
 */
#include <string>

#include "BitStreamHarness.h"
#include "draftel/Exceptions.h"
#include "draftel/io/TextEncoding.h"

namespace BitStreamHarness {
namespace {

using Draftel::Color;
using Draftel::DateTime;
using Draftel::Transparency;
using Draftel::IO::DWG::TimeSpan;

// Puts the low byte of each code unit first, whatever the byte order of the host: U+4E2D becomes
// 2D 4E. A character above U+FFFF takes two units and so four bytes, which is why the surrogate
// pair case writes a count of 2 for one character.
Bytes utf16(const std::u16string& text) {
    Bytes out;
    for (char16_t c : text) {
        out.push_back(static_cast<std::uint8_t>(c));
        out.push_back(static_cast<std::uint8_t>(c >> 8));
    }
    return out;
}

// Has to run before the text is read, because the bytes are decoded inside the read call.
void useWindows1252(IDwgStreamReader& r) { r.SetEncoding(Vexutil::Text::TextEncoding::Windows1252()); }

// The text is a bit short count followed by that many bytes or, from R2007 on, by that many 16-bit
// units. NUL characters belong to the count but not to the result: four bytes a, 0, b, 0 give
// "ab".
std::vector<PrimitiveCase> variableTextCases() {
    // A count with the sign bit set means different things by version. Before R2007 a negative
    // count is an empty text and no bytes follow it; from R2007 on the same sixteen bits are an
    // unsigned count. A count that runs past the end of the stream throws in both layouts.
    return {
        {"Empty", [](auto& w) { w.WriteBitShort(0); }, [](auto& r) { EXPECT_EQ(r.ReadVariableText(), ""); }},
        {"NegativeLengthReadsNothingMore", [](auto& w) { w.WriteBitShort(-3); },
         [](auto& r) { EXPECT_EQ(r.ReadVariableText(), ""); }},
        {"DecodedInTheReadersEncoding", [](auto& w) { w.WriteBitShort(3); bytes(w, {'L', 0xE9, 0x80}); },
         [](auto& r) {
             // In Windows-1252 the byte 0xE9 is é and 0x80 is the euro sign. Neither is valid
             // UTF-8 in this sequence, so the default encoding could not produce the expected
             // text.
             useWindows1252(r);
             EXPECT_EQ(r.ReadVariableText(), "L\u00E9\u20AC");
         }},
        {"Utf8ByDefault", [](auto& w) { w.WriteBitShort(3); bytes(w, {0xE4, 0xB8, 0xAD}); },
         [](auto& r) { EXPECT_EQ(r.ReadVariableText(), "\u4E2D"); }},
        {"NulCharactersRemoved", [](auto& w) { w.WriteBitShort(4); bytes(w, {'a', 0, 'b', 0}); },
         [](auto& r) { EXPECT_EQ(r.ReadVariableText(), "ab"); }},
        {"ALongerTextBeforeAShorterLeavesNothingBehind", [](auto& w) {
             // The order matters: if a buffer kept its old length or content, the second text
             // would show letters of the first after "xy".
             w.WriteBitShort(11); bytes(w, {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k'});
             w.WriteBitShort(2); bytes(w, {'x', 'y'});
         },
         [](auto& r) {
             EXPECT_EQ(r.ReadVariableText(), "abcdefghijk");
             EXPECT_EQ(r.ReadVariableText(), "xy");
         }},
        {"LengthBeyondTheStreamRefused", [](auto& w) { w.WriteBitShort(30000); bytes(w, {'a', 'b'}); },
         [](auto& r) { EXPECT_THROW(r.ReadVariableText(), Draftel::EndOfStreamException); }, ACadVersion::AC1015,
         false},
        {"R2007IsUtf16WithoutNul", [](auto& w) { w.WriteBitShort(3); bytes(w, {0x41, 0x00, 0x00, 0x00, 0x42, 0x00}); },
         [](auto& r) { EXPECT_EQ(r.ReadVariableText(), "AB"); }, ACadVersion::AC1021},
        {"R2007Empty", [](auto& w) { w.WriteBitShort(0); },
         [](auto& r) { EXPECT_EQ(r.ReadVariableText(), ""); }, ACadVersion::AC1024},
        {"R2007SurrogatePair", [](auto& w) { w.WriteBitShort(2); bytes(w, utf16(u"\U0001F600")); },
         [](auto& r) { EXPECT_EQ(r.ReadVariableText(), "\U0001F600"); }, ACadVersion::AC1032},
        // 16384 characters and more are 32768 bytes and more: they must not be cut or refused.
        {"R2007LongText", [](auto& w) { w.WriteBitShort(20000); bytes(w, utf16(std::u16string(20000, u'x'))); },
         [](auto& r) { EXPECT_EQ(r.ReadVariableText(), std::string(20000, 'x')); }, ACadVersion::AC1021},
        {"R2007CountAbove32767", [](auto& w) {
             // The cast wraps 40000 to -25536, the same sixteen bits. The reader has to take them
             // as 40000 again, or the text would come out empty as it does for a negative count
             // before R2007.
             w.WriteBitShort(static_cast<std::int16_t>(40000));
             bytes(w, utf16(std::u16string(40000, u'y')));
         },
         [](auto& r) { EXPECT_EQ(r.ReadVariableText(), std::string(40000, 'y')); }, ACadVersion::AC1027},
        {"R2007LengthBeyondTheStreamRefused", [](auto& w) { w.WriteBitShort(30000); bytes(w, {0x41, 0x00}); },
         [](auto& r) { EXPECT_THROW(r.ReadVariableText(), Draftel::EndOfStreamException); }, ACadVersion::AC1021,
         false},
    };
}
BIT_CASES(VariableText, variableTextCases);

// Before R2007 the layout is a count, one code page byte and then the text bytes. The code page
// byte is there even for an empty text, so a reader that returned early on a zero count would
// leave the next field one byte off. From R2007 on that byte is gone and the count is in 16-bit
// units.
std::vector<PrimitiveCase> textUnicodeCases() {
    // Unlike the bit short count of ReadVariableText, a negative count here is refused before
    // R2007 instead of giving an empty text.
    return {
        {"EmptyStillConsumesTheCodePage", [](auto& w) { rs(w, 0); w.WriteByte(30); },
         [](auto& r) { EXPECT_EQ(r.ReadTextUnicode(), ""); }},
        {"ListedCodePageIsUtf8", [](auto& w) { rs(w, 3); w.WriteByte(30); bytes(w, {0xE4, 0xB8, 0xAD}); },
         [](auto& r) {
             // The reader's encoding is set to Windows-1252 so that the case fails unless code
             // page 30 overrides it; with UTF-8 as the default, the override would not show.
             useWindows1252(r);
             EXPECT_EQ(r.ReadTextUnicode(), "\u4E2D");
         }},
        {"UnlistedCodePageUsesTheReadersEncoding", [](auto& w) { rs(w, 2); w.WriteByte(37); bytes(w, {0xE9, 'x'}); },
         [](auto& r) {
             // Code page 37 does not choose an encoding of its own here, so the byte 0xE9 becomes
             // é through the encoding set on the reader.
             useWindows1252(r);
             EXPECT_EQ(r.ReadTextUnicode(), "\u00E9x");
         }},
        {"EachTextTakesItsOwnCodePage", [](auto& w) {
             // The three texts spell the same é in two encodings, switching from 30 to 37 and
             // back. An encoding that stuck after one text would garble the one that follows.
             rs(w, 2); w.WriteByte(30); bytes(w, {0xC3, 0xA9});
             rs(w, 1); w.WriteByte(37); bytes(w, {0xE9});
             rs(w, 2); w.WriteByte(30); bytes(w, {0xC3, 0xA9});
         },
         [](auto& r) {
             useWindows1252(r);
             EXPECT_EQ(r.ReadTextUnicode(), "\u00E9");
             // 0xE9 alone is no UTF-8: the drawing's own encoding read it.
             EXPECT_EQ(r.ReadTextUnicode(), "\u00E9");
             EXPECT_EQ(r.ReadTextUnicode(), "\u00E9");
         }},
        {"NegativeLengthRefused", [](auto& w) { rs(w, -1); w.WriteByte(0); },
         [](auto& r) { EXPECT_THROW(r.ReadTextUnicode(), Draftel::ArgumentOutOfRangeException); },
         ACadVersion::AC1018, false},
        {"R2007IsUtf16WithoutCodePage", [](auto& w) { rs(w, 2); bytes(w, utf16(u"\u00E9\u4E2D")); },
         [](auto& r) { EXPECT_EQ(r.ReadTextUnicode(), "\u00E9\u4E2D"); }, ACadVersion::AC1021},
        {"R2007Empty", [](auto& w) { rs(w, 0); }, [](auto& r) { EXPECT_EQ(r.ReadTextUnicode(), ""); },
         ACadVersion::AC1024},
        {"R2007NulRemoved", [](auto& w) { rs(w, 3); bytes(w, utf16(std::u16string(u"a\0b", 3))); },
         [](auto& r) { EXPECT_EQ(r.ReadTextUnicode(), "ab"); }, ACadVersion::AC1021},
        {"R2007LongText", [](auto& w) {
             // 33000 wraps to -32536 in the signed parameter. From R2007 on this count is read as
             // unsigned, so it is not refused like the -1 of the older layout.
             rs(w, static_cast<std::int16_t>(33000));
             bytes(w, utf16(std::u16string(33000, u'z')));
         },
         [](auto& r) { EXPECT_EQ(r.ReadTextUnicode(), std::string(33000, 'z')); }, ACadVersion::AC1032},
    };
}
BIT_CASES(TextUnicode, textUnicodeCases);

// Pins the message as well as the exception type. The refused indices in the lists below are 258,
// -1, 300 and 4095, reached through three different read methods.
void expectIndexRefused(const std::function<void()>& action) {
    expectFailure<Draftel::ArgumentOutOfRangeException>(action, "True index must be a value between 0 and 257.");
}

std::vector<PrimitiveCase> colorCases() {
    // Writes the layout used from AC1018 on: a bit short, the color value as a bit long, then a
    // flags byte that tells which names follow. The cases copy this lambda with [=] because they
    // run after this function has returned.
    const auto cmColor = [](IDwgStreamWriter& w, std::int32_t value, std::uint8_t flags) {
        w.WriteBitShort(0);
        w.WriteBitLong(value);
        w.WriteByte(flags);
    };
    // The top byte of the color value selects its kind: 0xC0 is ByLayer, 0xC3 an index in the low
    // byte, 0xC2 a true color. So 0xC3000005 gives Color(5), while the leading bit short of 0 has
    // no say in the result.
    return {
        {"ByIndex", [](auto& w) { w.WriteBitShort(5); }, [](auto& r) { EXPECT_EQ(r.ReadColorByIndex(), Color(5)); },
         ACadVersion::AC1032},
        {"ByIndexAbove257Refused", [](auto& w) { w.WriteBitShort(258); },
         [](auto& r) { expectIndexRefused([&] { r.ReadColorByIndex(); }); }, ACadVersion::AC1012, false},
        {"CmColorBaseIsAnIndex", [](auto& w) { w.WriteBitShort(256); },
         [](auto& r) { EXPECT_EQ(r.ReadCmColor(true), Color::ByLayer); }, ACadVersion::AC1015},
        {"CmColorBaseNegativeRefused", [](auto& w) { w.WriteBitShort(-1); },
         [](auto& r) { expectIndexRefused([&] { r.ReadCmColor(); }); }, ACadVersion::AC1015, false},
        {"CmColorByLayer", [=](auto& w) { cmColor(w, static_cast<std::int32_t>(0xC0000000), 0); },
         [](auto& r) { EXPECT_EQ(r.ReadCmColor(), Color::ByLayer); }, ACadVersion::AC1018},
        {"CmColorIndexFlag", [=](auto& w) { cmColor(w, static_cast<std::int32_t>(0xC3000005), 0); },
         [](auto& r) { EXPECT_EQ(r.ReadCmColor(), Color(5)); }, ACadVersion::AC1018},
        {"CmColorTrueColor", [=](auto& w) { cmColor(w, static_cast<std::int32_t>(0xC2112233), 0); },
         [](auto& r) {
             const Color color = r.ReadCmColor();
             EXPECT_TRUE(color.IsTrueColor());
             // The stream value 0xC2112233 has red 0x11 above green and blue, whereas TrueColor()
             // has red in the lowest byte, hence 0x332211.
             EXPECT_EQ(color.TrueColor(), 0x332211u);
             EXPECT_EQ(color, Color(0x11, 0x22, 0x33));
         },
         ACadVersion::AC1024},
        {"CmColorNamesReadAndDropped",
         [=](auto& w) {
             // Flags 3 is 1 for the first name plus 2 for the second. Neither name reaches the
             // returned color, but both have to be read so that the next field starts in the right
             // place.
             cmColor(w, static_cast<std::int32_t>(0xC3000001), 3);
             w.WriteBitShort(3);
             bytes(w, {'R', 'e', 'd'});
             w.WriteBitShort(4);
             bytes(w, {'B', 'o', 'o', 'k'});
         },
         [](auto& r) { EXPECT_EQ(r.ReadCmColor(), Color(1)); }, ACadVersion::AC1018},
        {"CmColorBookNameOnly",
         [=](auto& w) {
             // Flag 2 without flag 1 brings one text, so the reader must test the two bits
             // separately.
             cmColor(w, static_cast<std::int32_t>(0xC3000002), 2);
             w.WriteBitShort(1);
             bytes(w, {'B'});
         },
         [](auto& r) { EXPECT_EQ(r.ReadCmColor(), Color(2)); }, ACadVersion::AC1018},
        {"CmColorNamesAreUtf16FromR2007",
         [=](auto& w) {
             // The count of 2 stands for two 16-bit units, so four bytes follow it.
             cmColor(w, static_cast<std::int32_t>(0xC3000003), 1);
             w.WriteBitShort(2);
             bytes(w, utf16(u"Rd"));
         },
         [](auto& r) { EXPECT_EQ(r.ReadCmColor(), Color(3)); }, ACadVersion::AC1021},
    };
}
BIT_CASES(CmColor, colorCases);

struct EnColorExpectation {
    Color color;
    Transparency transparency;
    bool isBookColor;
};

// Returns the reading half of a case. The expectation is captured by value, since the lambda
// outlives the call that made it.
Reads expectEnColor(EnColorExpectation expected) {
    return [=](IDwgStreamReader& r) {
        // Both outputs start with values that no case expects, 50 and the opposite flag, so a read
        // that leaves either of them unset fails.
        Transparency transparency(50);
        bool isBookColor = !expected.isBookColor;
        EXPECT_EQ(r.ReadEnColor(transparency, isBookColor), expected.color);
        EXPECT_EQ(transparency.Value(), expected.transparency.Value());
        EXPECT_EQ(isBookColor, expected.isBookColor);
    };
}

std::vector<PrimitiveCase> enColorCases() {
    // From AC1018 on the low twelve bits are the index and the bits above are flags: 0x2000 for an
    // alpha long that follows, 0x4000 for a book color, 0x8000 for a true color long. 0x2007 is
    // thus index 7 with alpha. Alpha 0x80 leaves 127 of 255, or 49.8 percent, and 49 is expected.
    // A short of zero is opaque, but a nonzero one without the alpha flag is ByLayer.
    return {
        {"BaseIsAnIndexByLayerTransparency", [](auto& w) { w.WriteBitShort(7); },
         expectEnColor({Color(7), Transparency::ByLayer, false}), ACadVersion::AC1015},
        {"BaseAbove257Refused", [](auto& w) { w.WriteBitShort(300); },
         [](auto& r) {
             Transparency t;
             bool book = false;
             expectIndexRefused([&] { r.ReadEnColor(t, book); });
         },
         ACadVersion::AC1014, false},
        {"ZeroIsByBlockAndOpaque", [](auto& w) { w.WriteBitShort(0); },
         expectEnColor({Color::ByBlock, Transparency::Opaque, false}), ACadVersion::AC1018},
        {"IndexWithAlpha", [](auto& w) { w.WriteBitShort(0x2007); w.WriteBitLong(0x02000080); },
         expectEnColor({Color(7), Transparency(49), false}), ACadVersion::AC1018},
        {"IndexWithoutAlphaIsByLayer", [](auto& w) { w.WriteBitShort(0x0101); },
         expectEnColor({Color(257), Transparency::ByLayer, false}), ACadVersion::AC1027},
        {"BookColor", [](auto& w) { w.WriteBitShort(0x4000); },
         expectEnColor({Color::ByBlock, Transparency::ByLayer, true}), ACadVersion::AC1018},
        {"TrueColorWithAlpha",
         [](auto& w) {
             // 0xA000 is 0x8000 plus 0x2000, so two longs follow, and the color comes before the
             // alpha. Swapping them would still consume the same stream but give a wrong color.
             w.WriteBitShort(static_cast<std::int16_t>(0xA000));
             w.WriteBitLong(static_cast<std::int32_t>(0xC2112233));
             w.WriteBitLong(0x020000FF);
         },
         expectEnColor({Color(0x11, 0x22, 0x33), Transparency::Opaque, false}), ACadVersion::AC1021},
        {"TwelveBitIndexAbove257Refused", [](auto& w) { w.WriteBitShort(0x0FFF); },
         [](auto& r) {
             // 0x0FFF sets all twelve index bits and no flag: 4095 passes the mask and must then
             // fail the range check.
             Transparency t;
             bool book = false;
             expectIndexRefused([&] { r.ReadEnColor(t, book); });
         },
         ACadVersion::AC1018, false},
    };
}
BIT_CASES(EnColor, enColorCases);

std::vector<PrimitiveCase> dateCases() {
    const auto bl2 = [](std::int32_t a, std::int32_t b) {
        return [=](IDwgStreamWriter& w) {
            w.WriteBitLong(a);
            w.WriteBitLong(b);
        };
    };
    const auto rl2 = [](std::int32_t a, std::int32_t b) {
        return [=](IDwgStreamWriter& w) {
            rl(w, a);
            rl(w, b);
        };
    };
    const auto date = [](DateTime expected) { return [=](IDwgStreamReader& r) { EXPECT_EQ(r.ReadDateTime(), expected); }; };
    // Worked from 2451545, which is 1 January 2000: 2451604 lies 59 days later, 31 for January and
    // 28 more, which is 29 February. A result past 9999-12-31 23:59:59.999 falls back to the
    // minimum date instead of throwing, as does a day before 1721426.
    return {
        // A day number stands for the start of its civil day (the day's noon minus half a day), the
        // milliseconds count from there: the Julian dates of the DXF header give the same instant.
        {"DayNumberIsMidnight", bl2(2451545, 0), date({2000, 1, 1, 0, 0, 0, 0})},
        {"MillisecondsAdded", bl2(2451545, 3600123), date({2000, 1, 1, 1, 0, 0, 123})},
        {"NegativeMillisecondsAddNothing", bl2(2451545, -5), date({2000, 1, 1, 0, 0, 0, 0})},
        {"FirstRepresentableDay", bl2(1721426, 0), date({1, 1, 1, 0, 0, 0, 0})},
        {"BeforeTheFirstDayIsTheMinimum", bl2(1721425, 0), date({})},
        {"ZeroDayIsTheMinimum", bl2(0, 0), date({})},
        {"LastMillisecond", bl2(5373484, 86399999), date({9999, 12, 31, 23, 59, 59, 999})},
        {"PastTheLastMillisecondIsTheMinimum", bl2(5373484, 86400000), date({})},
        {"HugeDayIsTheMinimum", bl2(2147483647, 0), date({})},
        {"EightBitJulianDate", rl2(2440588, 1500),
         [](auto& r) { EXPECT_EQ(r.Read8BitJulianDate(), (DateTime{1970, 1, 1, 0, 0, 1, 500})); }},
        {"EightBitJulianDateLeapDay", rl2(2451604, 0),
         [](auto& r) { EXPECT_EQ(r.Read8BitJulianDate(), (DateTime{2000, 2, 29, 0, 0, 0, 0})); }},
    };
}
BIT_CASES(Date, dateCases);

std::vector<PrimitiveCase> timeSpanCases() {
    const auto span = [](std::int32_t days, std::int32_t ms) {
        return [=](IDwgStreamWriter& w) {
            w.WriteBitLong(days);
            w.WriteBitLong(ms);
        };
    };
    // Ticks are units of 100 nanoseconds, so a day is 864,000,000,000 of them and a millisecond
    // 10,000.
    const auto expect = [](std::int64_t ticks) {
        return [=](IDwgStreamReader& r) { EXPECT_EQ(r.ReadTimeSpan().count(), ticks); };
    };
    // 10675199 days are 9,223,371,936,000,000,000 ticks, just under the signed 64-bit limit. One
    // day more would overflow, so the result is zero, as it is when either part is negative.
    return {
        {"DaysAndMilliseconds", span(1, 500), expect(864'000'000'000 + 5'000'000)},
        {"NegativeMillisecondsGiveZero", span(3, -1), expect(0)},
        {"NegativeDaysGiveZero", span(-1, 10), expect(0)},
        {"LargestDays", span(10675199, 0), expect(10675199LL * 864'000'000'000)},
        {"DaysBeyondTheTickRangeGiveZero", span(10675200, 0), expect(0)},
    };
}
BIT_CASES(TimeSpan, timeSpanCases);

}  // namespace
}  // namespace BitStreamHarness
