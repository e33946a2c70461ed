#include "draftel/NumberFormat.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <system_error>

namespace Draftel {

namespace {

// The shortest round-trip digits of a finite, non-zero magnitude (no trailing zeros) and the decimal
// exponent of the first digit. The digits live in the object: the writer formats a number per line.
struct ShortestDigits {
    bool Negative = false;
    char Buffer[40] = {};
    std::size_t Length = 0;
    int Exponent = 0;
    std::string_view Digits() const { return std::string_view(Buffer, Length); }
};

ShortestDigits shortestDigits(double value, int precision = -1) {
    char buffer[64];
    const auto result = precision < 0
                            ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific)
                            : std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific,
                                            precision);
    std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    ShortestDigits out;
    out.Negative = !text.empty() && text.front() == '-';
    if (out.Negative) text.remove_prefix(1);
    const std::size_t ePos = text.find('e');
    for (char c : text.substr(0, ePos)) {
        if (c != '.' && out.Length < sizeof out.Buffer) out.Buffer[out.Length++] = c;
    }
    std::string_view exponent = text.substr(ePos + 1);
    if (!exponent.empty() && exponent.front() == '+') exponent.remove_prefix(1);
    std::from_chars(exponent.data(), exponent.data() + exponent.size(), out.Exponent);
    while (out.Length > 1 && out.Buffer[out.Length - 1] == '0') --out.Length;
    return out;
}

// Text built in a fixed buffer; every layout below fits in it (see RoundTripNumberText).
class NumberTextBuffer {
public:
    NumberTextBuffer(char* out, std::size_t room) : out_(out), room_(room) {}
    void Append(char c) {
        if (length_ < room_) out_[length_++] = c;
    }
    void Append(std::string_view text) {
        for (char c : text) Append(c);
    }
    void AppendRepeated(std::size_t count, char c) {
        for (std::size_t i = 0; i < count; ++i) Append(c);
    }
    std::size_t Length() const { return length_; }

private:
    char* out_;
    std::size_t room_;
    std::size_t length_ = 0;
};

// Shortest digits laid out positionally, or as d.dddE+XX when the exponent is below -4 or at least
// scientificFrom.
void layoutShortest(const ShortestDigits& number, int scientificFrom, NumberTextBuffer& out) {
    const std::string_view digits = number.Digits();
    const int exponent = number.Exponent;
    if (number.Negative) out.Append('-');
    if (digits == "0") {
        out.Append('0');
        return;
    }
    if (exponent < -4 || exponent >= scientificFrom) {
        out.Append(digits[0]);
        if (digits.size() > 1) {
            out.Append('.');
            out.Append(digits.substr(1));
        }
        out.Append(exponent < 0 ? "E-" : "E+");
        const int magnitude = std::abs(exponent);
        if (magnitude < 10) out.Append('0');
        char exponentText[12];
        const auto end = std::to_chars(exponentText, exponentText + sizeof exponentText, magnitude).ptr;
        out.Append(std::string_view(exponentText, static_cast<std::size_t>(end - exponentText)));
        return;
    }
    if (exponent < 0) {
        out.Append("0.");
        out.AppendRepeated(static_cast<std::size_t>(-exponent - 1), '0');
        out.Append(digits);
        return;
    }
    const auto intDigits = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= intDigits) {
        out.Append(digits);
        out.AppendRepeated(intDigits - digits.size(), '0');
    } else {
        out.Append(digits.substr(0, intDigits));
        out.Append('.');
        out.Append(digits.substr(intDigits));
    }
}

std::string layoutShortest(const ShortestDigits& number, int scientificFrom) {
    char text[48];
    NumberTextBuffer out(text, sizeof text);
    layoutShortest(number, scientificFrom, out);
    return std::string(text, out.Length());
}

}  // namespace

std::string FormatNumber(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-\xE2\x88\x9E" : "\xE2\x88\x9E";
    return layoutShortest(shortestDigits(value), 15);
}

std::string FormatRoundTripNumber(double value) { return std::string(RoundTripNumberText(value).View()); }

namespace {

// Two decimal digits per step: the writer formats every coordinate of a drawing.
constexpr char DigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The decimal digits of `number` at the end of `end`; returns where they start. Eight digits at a
// time are split off so that the pairs are cut from 32-bit numbers.
char* digitsBefore(char* end, std::uint64_t number) {
    while (number >= 100000000) {
        auto eight = static_cast<std::uint32_t>(number % 100000000);
        number /= 100000000;
        for (int i = 0; i < 4; ++i) {
            end -= 2;
            std::memcpy(end, DigitPairs + (eight % 100) * 2, 2);
            eight /= 100;
        }
    }
    auto rest = static_cast<std::uint32_t>(number);
    while (rest >= 100) {
        end -= 2;
        std::memcpy(end, DigitPairs + (rest % 100) * 2, 2);
        rest /= 100;
    }
    if (rest >= 10) {
        end -= 2;
        std::memcpy(end, DigitPairs + rest * 2, 2);
    } else {
        *--end = static_cast<char>('0' + rest);
    }
    return end;
}

// Digits are laid out right-aligned in the first half of a DigitText and copied on in fixed-size
// pieces: the output has room for them, and what a piece brings beyond the digits is overwritten
// or lies past the length returned.
struct DigitText {
    static constexpr std::size_t Half = 24;
    char Text[2 * Half] = {};
    char* End() { return Text + Half; }
};

using Wide = unsigned __int128;

// 10^0 to 10^21, the scales the shortest digits below are searched at.
struct PowersOfTen {
    Wide Values[22];
    constexpr PowersOfTen() : Values() {
        Wide power = 1;
        for (Wide& value : Values) {
            value = power;
            power *= 10;
        }
    }
};
constexpr PowersOfTen Powers;

// The shortest positional text of a non-integer double between 10^-4 and 10^15, exactly as the
// library's shortest fixed notation has it, worked out with whole numbers: such a double is f / 2^q
// with f below 2^53 and q from 3 to 66, so the ends of its rounding interval scaled by 10^k (k at
// most 21) are exact in 128 bits. Returns 0 where the library must decide (a tie between two
// nearest candidates, which this range does not produce).
std::size_t shortestPositional(double value, char* out) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const std::uint64_t f = fraction | (std::uint64_t{1} << 52);
    const int q = 1075 - static_cast<int>((bits >> 52) & 0x7FF);
    if (q < 3 || q > 66) return 0;
    // The reals that read back as the value lie between the midpoints to its neighbours, in units of
    // 2^-(q + 2): 4f - 2 (4f - 1 at a power of two, whose lower neighbour is nearer) to 4f + 2; the
    // midpoints themselves read back as the value when f is even (ties go to even).
    const int shift = q + 2;
    const bool boundsIncluded = (f & 1) == 0;
    const std::uint64_t below = 4 * f - (fraction == 0 ? 1 : 2);
    const std::uint64_t above = 4 * f + 2;
    // Start with 10^k at least 10 * 2^q: the scaled interval is then at least 7.5 wide, and its ends
    // stay below 2^60.
    int k = ((q * 78913) >> 18) + 2;
    const Wide lowMask = (Wide{1} << shift) - 1;
    const Wide lowProduct = static_cast<Wide>(below) * Powers.Values[k];
    const Wide highProduct = static_cast<Wide>(above) * Powers.Values[k];
    std::uint64_t low = static_cast<std::uint64_t>(lowProduct >> shift);
    std::uint64_t high = static_cast<std::uint64_t>(highProduct >> shift);
    if ((lowProduct & lowMask) != 0 || !boundsIncluded) ++low;
    if ((highProduct & lowMask) == 0 && !boundsIncluded) --high;
    // Fewer fraction digits while the interval still holds a multiple of ten: two at a time while it
    // holds a multiple of a hundred, then one.
    while (k >= 2) {
        const std::uint64_t lowHundred = (low + 99) / 100;
        const std::uint64_t highHundred = high / 100;
        if (lowHundred > highHundred) break;
        low = lowHundred;
        high = highHundred;
        k -= 2;
    }
    while (k > 0) {
        const std::uint64_t lowTen = (low + 9) / 10;
        const std::uint64_t highTen = high / 10;
        if (lowTen > highTen) break;
        low = lowTen;
        high = highTen;
        --k;
    }
    if (k == 0) return 0;
    // Of the candidates with k fraction digits, the one nearest the exact value.
    const Wide exact = static_cast<Wide>(4 * f) * Powers.Values[k];
    const Wide remainder = exact & lowMask;
    const Wide half = Wide{1} << (shift - 1);
    if (remainder == half) return 0;
    std::uint64_t digits = static_cast<std::uint64_t>(exact >> shift) + (remainder > half ? 1 : 0);
    digits = std::clamp(digits, low, high);

    // At most 18 digits and 21 fraction digits; sign, point and pieces stay within the room.
    DigitText text;
    const char* first = digitsBefore(text.End(), digits);
    const auto count = static_cast<std::size_t>(text.End() - first);
    const auto fractionDigits = static_cast<std::size_t>(k);
    char* at = out;
    if (negative) *at++ = '-';
    if (count > fractionDigits) {
        const std::size_t whole = count - fractionDigits;
        std::memcpy(at, first, DigitText::Half);
        at += whole;
        *at++ = '.';
        std::memcpy(at, first + whole, DigitText::Half);
        at += fractionDigits;
    } else {
        // Below one: "0." and the zeros before the first digit (at most three, as it is at least 10^-4).
        std::memcpy(at, "0.000", 5);
        at += 2 + (fractionDigits - count);
        std::memcpy(at, first, DigitText::Half);
        at += count;
    }
    return static_cast<std::size_t>(at - out);
}

}  // namespace

std::size_t WriteRoundTripNumber(double value, char* out) {
    // Most coordinates of a drawing are whole numbers. Below 10^15 every whole number is a double of
    // its own, so its shortest digits are its own digits and the layout below prints it as an integer;
    // zero keeps the general path for its sign.
    const double magnitude = std::fabs(value);
    // Below 10^15 the conversion to a whole number is exact exactly for the whole values.
    if (magnitude < 1e15 && static_cast<double>(static_cast<std::int64_t>(magnitude)) == magnitude) {
        char* at = out;
        if (std::signbit(value)) *at++ = '-';
        // Zero keeps its sign ("0", "-0").
        DigitText text;
        const char* first = digitsBefore(text.End(), static_cast<std::uint64_t>(magnitude));
        std::memcpy(at, first, DigitText::Half);
        return static_cast<std::size_t>(at + (text.End() - first) - out);
    }
    // Between 10^-4 and 10^15 the layout is positional, and the shortest round-trip text in fixed
    // notation has exactly the shortest digits in their places.
    if (magnitude >= 1e-4 && magnitude < 1e15) {
        if (const std::size_t length = shortestPositional(value, out)) return length;
        return static_cast<std::size_t>(
            std::to_chars(out, out + RoundTripNumberText::Room, value, std::chars_format::fixed).ptr - out);
    }
    NumberTextBuffer text(out, RoundTripNumberText::Room);
    if (std::isnan(value)) {
        text.Append("NaN");
    } else if (std::isinf(value)) {
        text.Append(value < 0 ? "-Infinity" : "Infinity");
    } else {
        const ShortestDigits number = shortestDigits(value);
        layoutShortest(number, std::max(static_cast<int>(number.Length), 15), text);
    }
    return text.Length();
}

RoundTripNumberText::RoundTripNumberText(double value) : length_(WriteRoundTripNumber(value, text_)) {}

std::string FormatFixedNumber(double value, int decimals) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    // Past 400 fraction digits every further digit of a double is a trailing zero.
    decimals = std::clamp(decimals, 0, 400);
    if (value == 0) return "0";
    // 15 significant digits d1..d15 standing for 0.d1..d15 x 10^(exponent + 1).
    const ShortestDigits number = shortestDigits(value, 14);
    std::string digits(number.Digits());
    const long long integerDigits = static_cast<long long>(number.Exponent) + 1;
    const long long keep = integerDigits + decimals;
    if (keep < 0) return "0";
    if (digits.size() < static_cast<std::size_t>(keep) + 1) digits.append(static_cast<std::size_t>(keep) + 1 - digits.size(), '0');
    const bool roundUp = digits[static_cast<std::size_t>(keep)] >= '5';
    std::string kept = digits.substr(0, static_cast<std::size_t>(keep));
    long long leading = integerDigits;
    if (roundUp) {
        std::size_t i = kept.size();
        while (i > 0 && kept[i - 1] == '9') kept[--i] = '0';
        if (i == 0) {
            kept.insert(kept.begin(), '1');
            ++leading;
        } else {
            ++kept[i - 1];
        }
    }
    // kept holds the digits from 10^(leading - 1) down to 10^-decimals.
    std::string integerPart;
    std::string fraction;
    if (leading > 0) {
        integerPart = kept.substr(0, static_cast<std::size_t>(leading));
        fraction = kept.substr(static_cast<std::size_t>(leading));
    } else {
        integerPart = "0";
        fraction = std::string(static_cast<std::size_t>(-leading), '0') + kept;
    }
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    if (integerPart.find_first_not_of('0') == std::string::npos && fraction.empty()) return "0";
    std::string out = number.Negative ? "-" : "";
    out += integerPart;
    if (!fraction.empty()) out += "." + fraction;
    return out;
}

bool TryParseNumber(std::string_view text, double& value) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    double parsed = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return false;
    value = parsed;
    return true;
}

}  // namespace Draftel
