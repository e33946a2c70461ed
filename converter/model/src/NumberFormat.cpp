#include "draftel/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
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

RoundTripNumberText::RoundTripNumberText(double value) {
    // Most coordinates of a drawing are whole numbers. Below 10^15 every whole number is a double of
    // its own, so its shortest digits are its own digits and the layout below prints it as an integer;
    // zero keeps the general path for its sign.
    if (value != 0 && std::fabs(value) < 1e15 && value == std::trunc(value)) {
        length_ = static_cast<std::size_t>(
            std::to_chars(text_, text_ + sizeof text_, static_cast<long long>(value)).ptr - text_);
        return;
    }
    // Between 10^-4 and 10^15 the layout is positional, and the shortest round-trip text in fixed
    // notation has exactly the shortest digits in their places: the library lays it out directly.
    // So it does for zero, with its sign ("0", "-0").
    if (const double magnitude = std::fabs(value); magnitude == 0 || (magnitude >= 1e-4 && magnitude < 1e15)) {
        length_ = static_cast<std::size_t>(
            std::to_chars(text_, text_ + sizeof text_, value, std::chars_format::fixed).ptr - text_);
        return;
    }
    NumberTextBuffer out(text_, sizeof text_);
    if (std::isnan(value)) {
        out.Append("NaN");
    } else if (std::isinf(value)) {
        out.Append(value < 0 ? "-Infinity" : "Infinity");
    } else {
        const ShortestDigits number = shortestDigits(value);
        layoutShortest(number, std::max(static_cast<int>(number.Length), 15), out);
    }
    length_ = out.Length();
}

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
