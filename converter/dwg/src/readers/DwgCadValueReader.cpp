// Typed values of table cells, custom data and fields.
#include <optional>

#include "draftel/Exceptions.h"
#include "draftel/io/UnicodeEncodings.h"
#include "draftel/Exceptions/DwgException.h"
#include "draftel/dwg/readers/DwgCadValueReader.h"

namespace Draftel::IO::DWG {

using namespace Templates;

namespace {

// Joins two bytes, low byte first: 0xD7 0x07 gives 0x07D7, which is 2007. The caller must make
// sure that at + 1 is inside the vector, because the index is not checked.
std::uint16_t cadValueLittleEndian16(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// The Gregorian rule: 2000 is a leap year because 400 divides it, 1900 is not.
bool isLeapCadValueYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// A date the calendar cannot hold fails the value (and with it the object that holds it).
DateTime checkedCadValueDate(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    // February has its common length here; the check below adds the leap day. The month is tested
    // earlier in the same && chain, so the index stays within 0 to 11.
    static constexpr int daysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool valid = year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
                       day <= daysInMonth[month - 1] + (month == 2 && isLeapCadValueYear(year) ? 1 : 0) && hour >= 0 &&
                       hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59 &&
                       millisecond >= 0 && millisecond <= 999;
    if (!valid) throw ArgumentOutOfRangeException("value", "The date of a typed value is not a valid date.");
    return DateTime{year, month, day, hour, minute, second, millisecond};
}

// Seconds since 1970-01-01 00:00:00 UTC as a calendar date (the civil-from-days conversion).
DateTime cadValueDateFromUnixSeconds(std::int64_t seconds) {
    constexpr std::int64_t secondsPerDay = 86400;
    // Beyond year 9999 either way: refused before the arithmetic can overflow.
    if (seconds < -62135596800LL || seconds > 253402300799LL) {
        throw ArgumentOutOfRangeException("value", "The date of a typed value is not a valid date.");
    }
    std::int64_t days = seconds / secondsPerDay;
    std::int64_t rest = seconds % secondsPerDay;
    // Division truncates toward zero, so a time before 1970 leaves a negative rest. For -1 second,
    // days 0 and rest -1 become day -1 and rest 86399, which is 1969-12-31 23:59:59.
    if (rest < 0) {
        rest += secondsPerDay;
        --days;
    }
    // Moves day zero from 1970-01-01 to 0000-03-01. With years that start in March the leap day
    // comes last and does not disturb the month arithmetic.
    days += 719468;
    // An era is 400 years or 146097 days. The range check above keeps days at 306 or more here, so
    // the branch for negative days is not taken.
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    // Takes out the leap days before dividing by 365. For 1970-01-01, days is 719468, era 4,
    // dayOfEra 135080, yearOfEra 369 and dayOfYear 306.
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Counts months from March as 0 to February as 11. Day 306 gives monthPart 10, so day 1 of
    // month 1; January and February belong to the next calendar year, hence 369 + 1600 + 1 = 1970.
    const std::int64_t monthPart = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * monthPart + 2) / 5 + 1);
    const int month = static_cast<int>(monthPart < 10 ? monthPart + 3 : monthPart - 9);
    const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    return checkedCadValueDate(year, month, day, static_cast<int>(rest / 3600), static_cast<int>(rest % 3600 / 60),
                               static_cast<int>(rest % 60), 0);
}

}  // namespace

// Reads the fields strictly in stored order: flags, type, data, then units and texts. Flags and
// the trailing fields are read from R2007 on only; for older versions those members are left as
// they were.
CadValueTemplate DwgCadValueReader::ReadCadValue(CadValue& value) {
    CadValueTemplate valueTemplate(value);
    if (r2007Plus_) value.Flags = reader_.ReadBitLong();
    value.ValueType = static_cast<CadValueType>(reader_.ReadBitLong());
    // Bit 0 of the flags says that no data follows the type, so reading any here would consume the
    // units. Older versions have no flags and always go through the switch.
    if (!r2007Plus_ || (value.Flags & 1) == 0) {
        switch (value.ValueType) {
            case CadValueType::Unknown:
            case CadValueType::Long:
                value.SetValue(reader_.ReadBitLong());
                break;
            case CadValueType::Double:
                value.SetValue(reader_.ReadBitDouble());
                break;
            case CadValueType::String:
            case CadValueType::General:
                value.SetValue(ReadStringCadValue());
                break;
            case CadValueType::Date:
                // Without a usable date the value keeps what it held, whereas the point cases
                // below store an empty value.
                if (const auto date = ReadDateCadValue()) value.SetValue(*date);
                break;
            case CadValueType::Point2D: {
                const auto point = ReadValueXY();
                value.SetValue(point ? CadValue::Value(*point) : CadValue::Value());
                break;
            }
            case CadValueType::Point3D: {
                const auto point = ReadValueXYZ();
                value.SetValue(point ? CadValue::Value(*point) : CadValue::Value());
                break;
            }
            case CadValueType::Handle:
                // Only the handle is kept, in the template that is returned; the value itself is
                // not set here.
                valueTemplate.ValueHandle = readHandle_();
                break;
            // The length of an unknown type's data cannot be told, so reading on would misread
            // everything after it.
            default:
                throw NotImplementedException("");
        }
    }
    if (r2007Plus_) {
        value.Units = static_cast<CadValueUnitType>(reader_.ReadBitLong());
        value.Format = reader_.ReadVariableText();
        value.FormattedValue = reader_.ReadVariableText();
    }
    return valueTemplate;
}

std::string DwgCadValueReader::ReadStringCadValue() {
    const std::int32_t size = reader_.ReadBitLong();
    const std::vector<std::uint8_t> bytes = reader_.ReadBytes(size);
    if (r2007Plus_) {
        // The last two bytes are the UTF-16 terminator and are cut off: 6 bytes hold two code
        // units of text. With a size below 2 the subtraction in the span would wrap around.
        if (size < 2) {
            throw Exceptions::DwgException("A text value of " + std::to_string(size) + " bytes has no room for its terminator");
        }
        return Vexutil::Text::Utf16Encoding().Decode(std::span(bytes.data(), bytes.size() - 2));
    }
    // The stored bytes end with the text's terminator, which is no part of the text.
    const std::size_t length = !bytes.empty() && bytes.back() == 0 ? bytes.size() - 1 : bytes.size();
    return reader_.Encoding()->Decode(std::span(bytes.data(), length));
}

std::optional<DateTime> DwgCadValueReader::ReadDateCadValue() {
    const std::int32_t size = reader_.ReadBitLong();
    // A size of zero or less means no date is stored, and no further bytes are read.
    if (size <= 0) return std::nullopt;
    const std::vector<std::uint8_t> bytes = reader_.ReadBytes(size);
    const auto at = [&](std::size_t offset) { return static_cast<int>(cadValueLittleEndian16(bytes, offset)); };
    // Seven 16-bit fields from year to millisecond.
    if (r2007Plus_ && size == 14) return checkedCadValueDate(at(0), at(2), at(4), at(6), at(8), at(10), at(12));
    // Eight 16-bit fields; the one at offset 4 is passed over, so the day is at offset 6.
    if (r2007Plus_ && size == 16) return checkedCadValueDate(at(0), at(2), at(6), at(8), at(10), at(12), at(14));
    if (!r2007Plus_ && size == 8) {
        const auto bigEndian32 = [&](std::size_t offset) {
            return (static_cast<std::uint32_t>(bytes[offset]) << 24) | (static_cast<std::uint32_t>(bytes[offset + 1]) << 16) |
                   (static_cast<std::uint32_t>(bytes[offset + 2]) << 8) | bytes[offset + 3];
        };
        const auto high = static_cast<std::int32_t>(bigEndian32(0));
        const std::uint32_t low = bigEndian32(4);
        // The high half is sign-extended before the shift so that times before 1970 survive: high
        // -1 with low 0xFFFFFFFF gives -1 second.
        const std::int64_t seconds =
            static_cast<std::int64_t>(static_cast<std::uint64_t>(static_cast<std::int64_t>(high)) << 32 | low);
        return cadValueDateFromUnixSeconds(seconds);
    }
    // A date of another size is ignored, but its bytes have been consumed, so the reader stands at
    // the next field.
    return std::nullopt;
}

// The leading number tells whether coordinates follow; below 1 there are none and nothing more may
// be read. ReadValueXYZ keeps the same rule.
std::optional<Vexmath::XY> DwgCadValueReader::ReadValueXY() {
    if (reader_.ReadBitLong() < 1) return std::nullopt;
    return reader_.Read2RawDouble();
}

std::optional<Vexmath::XYZ> DwgCadValueReader::ReadValueXYZ() {
    if (reader_.ReadBitLong() < 1) return std::nullopt;
    return reader_.Read3RawDouble();
}

}  // namespace Draftel::IO::DWG
