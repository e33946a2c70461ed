#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Draftel {

// Culture-invariant number text shared by the whole converter.
// FormatNumber gives the shortest decimal text that reads back to the same double, laid out like the
// round-trip text of the drawing tools: plain digits for decimal exponents -4 to 14, otherwise
// "d.dddE+XX" (at least two exponent digits); "-0" keeps its sign; "NaN", "∞" and "-∞".
std::string FormatNumber(double value);

// The group-code layout of a double: the same shortest digits, but whole and fractional values keep
// positional notation up to max(significant digits, 15) integer digits (1.2345678901234568E+17, yet
// 1234567890123456.8), and the infinities are "Infinity" and "-Infinity".
std::string FormatRoundTripNumber(double value);

// The text of FormatRoundTripNumber held in place, for writers that format one number per line.
class RoundTripNumberText {
public:
    // Sign, 17 digits, point, "0.000" or an exponent: well below this room.
    static constexpr std::size_t Room = 48;

    explicit RoundTripNumberText(double value);
    std::string_view View() const { return std::string_view(text_, length_); }

private:
    char text_[Room];
    std::size_t length_ = 0;
};

// The text of FormatRoundTripNumber written to `out`, which has room for RoundTripNumberText::Room
// characters; returns its length.
std::size_t WriteRoundTripNumber(double value, char* out);

// Positional text with at most `decimals` fraction digits: the value is first rounded to 15 significant
// digits, then to `decimals` fraction digits half away from zero; trailing fraction zeros and a bare
// point are dropped, and a result that rounds to zero is "0". Never an exponent. Negative decimals
// count as 0.
std::string FormatFixedNumber(double value, int decimals);

// Parses an invariant decimal number ("1.5", "-2E+03"); false when the whole text is not one.
bool TryParseNumber(std::string_view text, double& value);

}  // namespace Draftel
