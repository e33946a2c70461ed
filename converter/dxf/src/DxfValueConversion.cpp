/*
 * Converts a stream value to the type its group code needs, or throws a DxfException that says
 * what was wanted and what came. The integer conversions share toInteger, which tests the kinds
 * one by one and checks the range of the target type; texts are parsed first and then take the
 * same check. ToText and Describe visit the variant instead: the first refuses kinds without a
 * text form, the second has words for each kind because refuse builds its message from it. No
 * state is kept between calls.
 */
#include "DxfValueConversion.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "draftel/NumberFormat.h"
#include "draftel/dxf/DxfException.h"

namespace Draftel::IO {

using Draftel::Exceptions::DxfException;

namespace {

// Marked as not returning, so the conversions below can end in a call to it without a return
// value.
[[noreturn]] void refuse(int code, const char* wanted, const DxfStreamValue& value) {
    throw DxfException("Group code " + std::to_string(code) + " needs " + wanted + ", got " +
                       DxfValueConversion::Describe(value) + ".");
}

// An integer in the invariant form (optional sign, digits, surrounding blanks allowed).
bool parseInteger(const std::string& text, std::int64_t& result) {
    std::size_t begin = text.find_first_not_of(" \t");
    std::size_t end = text.find_last_not_of(" \t");
    if (begin == std::string::npos) return false;
    // std::from_chars accepts a minus sign but no plus sign, so a plus is stepped over first.
    if (text[begin] == '+') ++begin;
    const char* first = text.data() + begin;
    const char* last = text.data() + end + 1;
    // A sign with nothing after it, "+", leaves an empty range here.
    if (first >= last) return false;
    const auto parsed = std::from_chars(first, last, result);
    // The parse must use up the whole text: "12" passes, "12a" and "12.0" stop early and fail. A
    // number outside 64 bits sets the error code and fails too.
    return parsed.ec == std::errc() && parsed.ptr == last;
}

// The value as a whole number within [low, high]; doubles round to the nearest, halves to even.
template <typename T>
T toInteger(int code, const DxfStreamValue& value, const char* wanted) {
    constexpr auto low = static_cast<long double>(std::numeric_limits<T>::min());
    constexpr auto high = static_cast<long double>(std::numeric_limits<T>::max());
    if (const auto* b = value.Get<bool>()) return *b ? T{1} : T{0};
    if (const auto* i = value.Get<std::int64_t>()) {
        if (*i < std::numeric_limits<T>::min() || *i > std::numeric_limits<T>::max()) refuse(code, wanted, value);
        return static_cast<T>(*i);
    }
    if (const auto* u = value.Get<std::uint64_t>()) {
        // Compared as unsigned, so a value above the signed 64-bit maximum is refused and not
        // turned negative by a cast. No lower bound is needed.
        if (*u > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) refuse(code, wanted, value);
        return static_cast<T>(*u);
    }
    if (const auto* d = value.Get<double>()) {
        // Rounding comes before the range check. For 16 bits, 32767.4 becomes 32767 and fits,
        // while 32767.5 becomes 32768 and is refused; 2.5 gives 2 and 3.5 gives 4 in the default
        // rounding mode.
        const long double rounded = std::nearbyint(static_cast<long double>(*d));
        // Written as a negation so that NaN, which fails every comparison, is refused as well.
        if (!(rounded >= low && rounded <= high)) refuse(code, wanted, value);
        return static_cast<T>(rounded);
    }
    if (const auto* s = value.Get<std::string>()) {
        std::int64_t parsed = 0;
        if (!parseInteger(*s, parsed)) refuse(code, wanted, value);
        // The parsed number goes back in as a 64-bit integer, which brings it under the range
        // check above. The text "40000" asked for as 16 bits is therefore reported as the integer
        // 40000, not as a text.
        return toInteger<T>(code, DxfStreamValue(parsed), wanted);
    }
    refuse(code, wanted, value);
}

}  // namespace

std::int16_t DxfValueConversion::ToInt16(int code, const DxfStreamValue& value) {
    return toInteger<std::int16_t>(code, value, "a 16-bit integer");
}

std::int32_t DxfValueConversion::ToInt32(int code, const DxfStreamValue& value) {
    return toInteger<std::int32_t>(code, value, "a 32-bit integer");
}

std::int64_t DxfValueConversion::ToInt64(int code, const DxfStreamValue& value) {
    return toInteger<std::int64_t>(code, value, "a 64-bit integer");
}

double DxfValueConversion::ToDouble(int code, const DxfStreamValue& value) {
    // A real number passes unchanged, NaN and infinity included. Integers beyond 2^53 can lose
    // their last digits on the way: 9007199254740993 becomes 9007199254740992.
    if (const auto* d = value.Get<double>()) return *d;
    if (const auto* b = value.Get<bool>()) return *b ? 1.0 : 0.0;
    if (const auto* i = value.Get<std::int64_t>()) return static_cast<double>(*i);
    if (const auto* u = value.Get<std::uint64_t>()) return static_cast<double>(*u);
    if (const auto* s = value.Get<std::string>()) {
        double parsed = 0;
        std::size_t begin = s->find_first_not_of(" \t");
        std::size_t end = s->find_last_not_of(" \t");
        // Blanks around the number are cut off before parsing; a text of nothing but blanks is
        // refused.
        if (begin != std::string::npos && TryParseNumber(std::string_view(*s).substr(begin, end - begin + 1), parsed)) {
            return parsed;
        }
    }
    refuse(code, "a real number", value);
}

// Stricter than the number conversions: a signed integer or a text is refused even if it would
// fit, so callers must pass a handle as an unsigned 64-bit value.
std::uint64_t DxfValueConversion::ToHandle(int code, const DxfStreamValue& value) {
    if (const auto* u = value.Get<std::uint64_t>()) return *u;
    refuse(code, "a handle (unsigned 64-bit integer)", value);
}

// Returns a reference, not a copy, so the value passed in must stay alive while the bytes are
// used.
const DxfStreamValue::Bytes& DxfValueConversion::ToBytes(int code, const DxfStreamValue& value) {
    if (const auto* bytes = value.Get<DxfStreamValue::Bytes>()) return *bytes;
    refuse(code, "binary data", value);
}

std::string DxfValueConversion::ToText(int code, const DxfStreamValue& value) {
    return std::visit(
        [&](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::string>) {
                return v;
            } else if constexpr (std::is_same_v<V, bool>) {
                return v ? "True" : "False";
            } else if constexpr (std::is_same_v<V, std::int64_t> || std::is_same_v<V, std::uint64_t>) {
                // Decimal for both kinds: an unsigned 31 gives "31" here, while HandleText gives
                // "1F".
                return std::to_string(v);
            } else if constexpr (std::is_same_v<V, double>) {
                return FormatRoundTripNumber(v);
            } else if constexpr (std::is_same_v<V, Vexmath::XY> || std::is_same_v<V, Vexmath::XYZ> ||
                                 std::is_same_v<V, Color>) {
                return v.ToString();
            } else if constexpr (std::is_same_v<V, std::shared_ptr<const CadObject>>) {
                return v->ToString();
            } else {
                // Reached for an absent value and for binary data, which have no text form.
                refuse(code, "a text", value);
            }
        },
        value.Value());
}

std::string DxfValueConversion::HandleText(std::uint64_t handle) {
    static constexpr char digits[] = "0123456789ABCDEF";
    // The loop below would not run for zero and would leave an empty text.
    if (handle == 0) return "0";
    std::string out;
    while (handle != 0) {
        // Digits come out lowest first and are put in front. For 31 the low four bits give "F",
        // the shift leaves 1, and the result is "1F".
        out.insert(out.begin(), digits[handle & 0x0F]);
        handle >>= 4;
    }
    return out;
}

std::string DxfValueConversion::Describe(const DxfStreamValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>) {
                return "no value";
            } else if constexpr (std::is_same_v<V, std::string>) {
                return "the text \"" + v + "\"";
            } else if constexpr (std::is_same_v<V, bool>) {
                return v ? "the boolean true" : "the boolean false";
            } else if constexpr (std::is_same_v<V, std::int64_t>) {
                return "the integer " + std::to_string(v);
            } else if constexpr (std::is_same_v<V, std::uint64_t>) {
                return "the unsigned integer " + std::to_string(v);
            } else if constexpr (std::is_same_v<V, double>) {
                return "the real number " + FormatRoundTripNumber(v);
            } else if constexpr (std::is_same_v<V, DxfStreamValue::Bytes>) {
                return std::to_string(v.size()) + " bytes of binary data";
            } else if constexpr (std::is_same_v<V, Vexmath::XY> || std::is_same_v<V, Vexmath::XYZ>) {
                return "the vector " + v.ToString();
            } else if constexpr (std::is_same_v<V, Color>) {
                return "the colour " + v.ToString();
            } else {
                return "an object";
            }
        },
        value.Value());
}

}  // namespace Draftel::IO
