/*
 * Checks how DwgCadValueReader turns the bits of a typed value into a CadValue. A case supplies
 * lambdas that write the main and text streams; ValueStreams builds readers over those bits, joins
 * them in a DwgMergedReader and hands out a value reader whose callback fetches references from
 * the handle stream. The first suite compares the value, its flags, units, formats and handle,
 * then reads the sentinel from the main stream. The second suite feeds data that has to make the
 * reading throw.
 */
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "BitStreamHarness.h"
#include "draftel/dwg/readers/DwgCadValueReader.h"
#include "draftel/io/dwg/streams/DwgMergedReader.h"

// Typed values of every kind as the R2004 and the R2007+ records hold them: numbers, texts, dates and
// points from the main and text streams, references through the handle reader; a sentinel after each
// value proves that exactly the value's bits were read.
namespace cadvaluereading {

using namespace BitStreamHarness;
using Draftel::CadValue;
using Draftel::CadValueType;
using Draftel::CadValueUnitType;
using Draftel::DateTime;
using Draftel::IO::DWG::DwgCadValueReader;
using Draftel::IO::DWG::DwgMergedReader;

// Lies outside 0 to 256, so it has none of the short codes and is written with its full sixteen
// bits. A reader that stopped a few bits early or late would hardly produce it by chance.
constexpr std::int16_t Sentinel = 0x1234;

// The padding at the end is needed because bits of an unfinished byte would otherwise be missing
// from the returned data.
Bytes cadValueBits(const Writes& write) {
    Bytes data;
    Draftel::IO::DWG::DwgStreamWriterBase writer(data, nullptr);
    write(writer);
    writer.WriteSpearShift();
    return data;
}

// Widens each character with a zero high byte, which is correct UTF-16 for ASCII input and nothing
// beyond it. The count is in characters, not bytes.
void utf16Text(IDwgStreamWriter& w, const std::string& ascii) {
    w.WriteBitShort(static_cast<std::int16_t>(ascii.size()));
    for (const char c : ascii) bytes(w, {static_cast<std::uint8_t>(c), 0});
}

// The record's three streams; before AC1021 the texts are in the main stream.
struct ValueStreams {
    // The merged reader is built from references to these three, so they are declared before it
    // and are destroyed after it.
    std::unique_ptr<IDwgStreamReader> main, text, handles;
    std::unique_ptr<DwgMergedReader> merged;
    std::vector<std::uint64_t> handlesRead;

    // The initializers run in the order main, text, handles, and the merged reader is made in the
    // body once all three exist. The sentinel is written straight after the case's own bits,
    // without padding between them.
    ValueStreams(ACadVersion version, const Writes& mainBits, const Writes& textBits)
        : main(readerOver(version, cadValueBits([&](auto& w) {
              mainBits(w);
              w.WriteBitShort(Sentinel);
          }))),
          text(readerOver(version, cadValueBits(textBits))),
          handles(readerOver(version, cadValueBits([](auto& w) { bytes(w, {0x51, 0x2A}); }))) {
        merged = std::make_unique<DwgMergedReader>(*main, version >= ACadVersion::AC1021 ? *text : *main, *handles);
    }

    // The returned reader refers to the merged reader and its callback captures this, so it must
    // not outlive these streams or be used after they have been moved. The flag passed along turns
    // on the layout that starts with AC1021.
    DwgCadValueReader reader(ACadVersion version) {
        return DwgCadValueReader(*merged, version >= ACadVersion::AC1021, [this] {
            handlesRead.push_back(handles->HandleReference());
            return handlesRead.back();
        });
    }
};

// Low byte first: 2024 is 0x07E8 and becomes E8 07. The date cases use it for their 16-bit fields.
Bytes le16(std::initializer_list<int> values) {
    Bytes out;
    for (const int v : values) {
        out.push_back(static_cast<std::uint8_t>(v & 0xFF));
        out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
    }
    return out;
}

struct ValueCase {
    const char* name;
    ACadVersion version;
    Writes main;
    Writes text;
    CadValueType type;
    // A variant, so the comparison covers the held type as well as the number: an integer 42 would
    // not match a double 42.0. The monostate stands for a value without content.
    CadValue::Value expected;
    // From here on the defaults describe an R2004 value, which has no flags, units or formats in
    // its record.
    std::int32_t flags = 0;
    CadValueUnitType units = CadValueUnitType::NoUnits;
    std::optional<std::string> format;
    std::optional<std::string> formatted;
    std::optional<std::uint64_t> handle;
};

void noText(IDwgStreamWriter&) {}

// R2007+ values end with their units, format and formatted text.
Writes withTail(std::int32_t flags, std::int32_t type, const Writes& data, std::int32_t units) {
    // The main stream holds flags, type, data and units in this order, while the two texts go to
    // the text stream through formats(). A flags value of 1 with no data written is the empty
    // value case: the units and formats are still read.
    return [=](IDwgStreamWriter& w) {
        w.WriteBitLong(flags);
        w.WriteBitLong(type);
        data(w);
        w.WriteBitLong(units);
    };
}

// The format comes first and the formatted text second. Both are written even when empty, and the
// reader then reports an empty string rather than no value.
Writes formats(const std::string& format, const std::string& formatted) {
    return [=](IDwgStreamWriter& w) {
        utf16Text(w, format);
        utf16Text(w, formatted);
    };
}

// Cases leave the R2007+ tail and the handle out when they have none.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
std::vector<ValueCase> valueCases() {
    // R2004 records go straight from the type to the data. Their date is eight bytes, highest byte
    // first: 0x00015180 is 86400 seconds, one day after 1970-01-01. Their text length counts bytes
    // and may include one closing NUL, which is dropped, while a NUL inside the text stays: a, 0,
    // b, 0 gives three characters.
    const auto r2004 = ACadVersion::AC1018;
    // R2010 text lengths also count bytes, terminator included: "hi" takes 6. A date of 14 bytes
    // holds seven 16-bit fields from year to millisecond; one of 16 bytes has an extra field after
    // the month that is skipped. Another size, such as 12, gives an empty value but its bytes are
    // still consumed, or the units would be read from the wrong place.
    const auto r2010 = ACadVersion::AC1024;
    return {
        {"R2004Long", r2004, [](auto& w) { w.WriteBitLong(1); w.WriteBitLong(42); }, noText, CadValueType::Long,
         std::int32_t{42}},
        {"R2004UnknownReadsANumber", r2004, [](auto& w) { w.WriteBitLong(0); w.WriteBitLong(-7); }, noText,
         CadValueType::Unknown, std::int32_t{-7}},
        {"R2004Double", r2004, [](auto& w) { w.WriteBitLong(2); w.WriteBitDouble(2.5); }, noText, CadValueType::Double,
         2.5},
        {"R2004TextInTheDrawingsCodePage", r2004,
         [](auto& w) { w.WriteBitLong(4); w.WriteBitLong(3); bytes(w, {'a', 'b', 'c'}); }, noText,
         CadValueType::String, std::string("abc")},
        {"R2004TextWithoutItsTerminator", r2004,
         [](auto& w) { w.WriteBitLong(4); w.WriteBitLong(6); bytes(w, {'S', 'h', 'e', 'e', 't', 0}); }, noText,
         CadValueType::String, std::string("Sheet")},
        {"R2004NulInsideTheTextStays", r2004,
         [](auto& w) { w.WriteBitLong(4); w.WriteBitLong(4); bytes(w, {'a', 0, 'b', 0}); }, noText,
         CadValueType::String, std::string("a\0b", 3)},
        {"R2004GeneralIsAText", r2004, [](auto& w) { w.WriteBitLong(512); w.WriteBitLong(2); bytes(w, {'o', 'k'}); },
         noText, CadValueType::General, std::string("ok")},
        {"R2004DateIsSecondsSince1970", r2004,
         [](auto& w) { w.WriteBitLong(8); w.WriteBitLong(8); bytes(w, {0, 0, 0, 0, 0x00, 0x01, 0x51, 0x80}); }, noText,
         CadValueType::Date, DateTime{1970, 1, 2, 0, 0, 0, 0}},
        {"R2004DateOfAnotherSizeIsEmpty", r2004,
         [](auto& w) { w.WriteBitLong(8); w.WriteBitLong(3); bytes(w, {1, 2, 3}); }, noText, CadValueType::Date,
         std::monostate{}},
        {"R2004DateOfNoBytesIsEmpty", r2004, [](auto& w) { w.WriteBitLong(8); w.WriteBitLong(0); }, noText,
         CadValueType::Date, std::monostate{}},
        {"R2004Point2D", r2004,
         [](auto& w) { w.WriteBitLong(16); w.WriteBitLong(16); w.Write2RawDouble({1.5, -2.0}); }, noText,
         CadValueType::Point2D, Vexmath::XY{1.5, -2.0}},
        {"R2004Point3D", r2004,
         [](auto& w) { w.WriteBitLong(32); w.WriteBitLong(24); rd(w, 1.0); rd(w, 2.0); rd(w, 3.0); }, noText,
         CadValueType::Point3D, Vexmath::XYZ{1.0, 2.0, 3.0}},
        {"R2004HandleIsKeptForTheBuild", r2004, [](auto& w) { w.WriteBitLong(64); }, noText, CadValueType::Handle,
         std::monostate{}, 0, CadValueUnitType::NoUnits, std::nullopt, std::nullopt, 0x2A},
        {"R2010TextIsUtf16WithoutItsTerminator", r2010,
         withTail(0, 4, [](auto& w) { w.WriteBitLong(6); bytes(w, {'h', 0, 'i', 0, 0, 0}); }, 1), formats("%lu2", "hi"),
         CadValueType::String, std::string("hi"), 0, CadValueUnitType::Distance, "%lu2", "hi"},
        {"R2010DateOf14Bytes", r2010,
         withTail(0, 8, [](auto& w) { w.WriteBitLong(14); bytes(w, le16({2024, 2, 29, 13, 45, 30, 250})); }, 0),
         formats("", ""), CadValueType::Date, DateTime{2024, 2, 29, 13, 45, 30, 250}, 0, CadValueUnitType::NoUnits, "",
         ""},
        {"R2010DateOf16BytesSkipsTheDayOfWeek", r2010,
         withTail(0, 8, [](auto& w) { w.WriteBitLong(16); bytes(w, le16({2001, 12, 6, 31, 23, 59, 58, 999})); }, 0),
         formats("", ""), CadValueType::Date, DateTime{2001, 12, 31, 23, 59, 58, 999}, 0, CadValueUnitType::NoUnits,
         "", ""},
        {"R2010DateOf12BytesIsEmptyButConsumed", r2010,
         withTail(0, 8, [](auto& w) { w.WriteBitLong(12); bytes(w, Bytes(12, 7)); }, 0), formats("", ""),
         CadValueType::Date, std::monostate{}, 0, CadValueUnitType::NoUnits, "", ""},
        {"R2010EmptyValueReadsNoDataButItsFormats", r2010, withTail(1, 2, [](auto&) {}, 2), formats("%au", "--"),
         CadValueType::Double, std::monostate{}, 1, CadValueUnitType::Angle, "%au", "--"},
        {"R2010Double", r2010, withTail(0, 2, [](auto& w) { w.WriteBitDouble(0.25); }, 32), formats("", "25%"),
         CadValueType::Double, 0.25, 0, CadValueUnitType::Percentage, "", "25%"},
    };
}
#pragma GCC diagnostic pop

class CadValueReading : public ::testing::TestWithParam<ValueCase> {};

TEST_P(CadValueReading, ReadsTheValueAndOnlyItsBits) {
    const ValueCase& c = GetParam();
    ValueStreams streams(c.version, c.main, c.text);
    CadValue value;
    // The value is filled in place, and the returned template carries the handle for the later
    // step that resolves it.
    const auto valueTemplate = streams.reader(c.version).ReadCadValue(value);
    EXPECT_EQ(value.ValueType, c.type);
    EXPECT_EQ(value.GetValue(), c.expected);
    EXPECT_EQ(value.Flags, c.flags);
    EXPECT_EQ(value.Units, c.units);
    EXPECT_EQ(value.Format, c.format);
    EXPECT_EQ(value.FormattedValue, c.formatted);
    // Set only for the handle case, where the reference in the handle stream reads as 0x2A. A
    // handle value itself stays empty at this stage.
    EXPECT_EQ(valueTemplate.ValueHandle, c.handle);
    // The template must point at the caller's object, not at a copy, so that work done through it
    // later reaches the value.
    EXPECT_EQ(&valueTemplate.Value(), &value);
    // In R2004 cases the texts are in this stream too, so the check covers them as well. The text
    // and handle streams have no sentinel.
    EXPECT_EQ(streams.main->ReadBitShort(), Sentinel);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, CadValueReading, ::testing::ValuesIn(valueCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Needs no expected value, because the reading must not complete.
struct RefusedCase {
    const char* name;
    ACadVersion version;
    Writes main;
};

class RefusedCadValue : public ::testing::TestWithParam<RefusedCase> {};

// Each of these fails the object that holds the value instead of inventing one.
TEST_P(RefusedCadValue, FailsTheReading) {
    // The text stream is empty here, so the refused records put their bits in the main stream.
    const RefusedCase& c = GetParam();
    ValueStreams streams(c.version, c.main, noText);
    CadValue value;
    // Accepts any exception type, since the causes range from an unsupported kind to a text length
    // beyond the data.
    EXPECT_ANY_THROW(streams.reader(c.version).ReadCadValue(value));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedCadValue,
    ::testing::Values(
        RefusedCase{"PointWithoutData", ACadVersion::AC1018, [](auto& w) { w.WriteBitLong(16); w.WriteBitLong(0); }},
        RefusedCase{"Buffer", ACadVersion::AC1018, [](auto& w) { w.WriteBitLong(128); }},
        RefusedCase{"ResultBuffer", ACadVersion::AC1018, [](auto& w) { w.WriteBitLong(256); }},
        RefusedCase{"UnknownKindNumber", ACadVersion::AC1018, [](auto& w) { w.WriteBitLong(3); }},
        RefusedCase{"R2010TextShorterThanItsTerminator", ACadVersion::AC1024,
                    [](auto& w) { w.WriteBitLong(0); w.WriteBitLong(4); w.WriteBitLong(1); bytes(w, {'x'}); }},
        RefusedCase{"R2010DateOfMonth13", ACadVersion::AC1024,
                    [](auto& w) {
                        // Flags 0, type 8 for a date and a length of 14, so the seven fields are
                        // read as a date and the month of 13 has to be rejected.
                        w.WriteBitLong(0);
                        w.WriteBitLong(8);
                        w.WriteBitLong(14);
                        bytes(w, le16({2020, 13, 1, 0, 0, 0, 0}));
                    }},
        RefusedCase{"R2010DateOfFebruary30", ACadVersion::AC1024,
                    [](auto& w) {
                        // 2023 is not a leap year, so 29 February does not exist in it. The same
                        // day in 2024 is accepted in the list above, which shows that the check
                        // depends on the year.
                        w.WriteBitLong(0);
                        w.WriteBitLong(8);
                        w.WriteBitLong(14);
                        bytes(w, le16({2023, 2, 29, 0, 0, 0, 0}));
                    }},
        RefusedCase{"TextLongerThanTheRecord", ACadVersion::AC1018,
                    [](auto& w) { w.WriteBitLong(4); w.WriteBitLong(1000000); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace cadvaluereading
