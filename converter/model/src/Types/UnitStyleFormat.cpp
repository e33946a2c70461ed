/*
 * Writes lengths and angles as text in the drawing unit styles: decimal, scientific, feet and
 * inches, fractions, and the angle units. Numbers are first turned into 15 decimal digits and
 * rounded as text, and fixed() assembles them with the places and zero suppression that pattern()
 * reads from the settings. The foot, fraction and degree forms first split off whole units as
 * 32-bit integers. Where the remainder would show as a full unit after rounding, it is carried
 * into the next larger one.
 */
#include "draftel/Types/Units/UnitStyleFormat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "draftel/Exceptions.h"
#include "draftel/NumberFormat.h"
#include "draftel/math/MathHelper.h"

namespace Draftel::Types::Units {

namespace {

// A value's 15 significant decimal digits: value = 0.digits x 10^point.
struct Digits {
    // 1234.5 is held as 123450000000000 with point 4, and 0.05 as 500000000000000 with point -1.
    std::string digits;
    int point = 0;
};

// The magnitude must be finite and not negative: text such as "inf" has no exponent to find, so
// callers deal with infinities and not-a-number first.
Digits significantDigits(double magnitude) {
    char text[40];
    std::snprintf(text, sizeof text, "%.14e", magnitude);
    Digits out;
    for (const char* c = text; *c && *c != 'e'; ++c) {
        if (*c >= '0' && *c <= '9') out.digits.push_back(*c);
    }
    const char* e = std::strchr(text, 'e');
    // The printed form has one digit before its decimal point and this one has none, hence the
    // added 1.
    out.point = std::atoi(e + 1) + 1;
    if (out.digits.find_first_not_of('0') == std::string::npos) out.point = 1;
    return out;
}

// Keeps the first `keep` digits, rounding half away from zero on the next one.
void roundDigits(Digits& d, int keep) {
    // A negative count means that even the first digit lies beyond the place that decides the
    // rounding, so the value is zero: 0.004 at one place has point -2 and keeps -1 digits.
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    if (static_cast<int>(d.digits.size()) <= keep) {
        d.digits.append(keep - d.digits.size(), '0');
        return;
    }
    // The decision is made on decimal digits, so 2.675 at two places becomes 2.68 even though the
    // stored binary value is slightly smaller.
    const bool up = d.digits[keep] >= '5';
    d.digits.resize(keep);
    if (!up) return;
    int i = keep - 1;
    // Nines turn to zeros until a digit can take the carry. If none can, a 1 goes in front and the
    // point moves: 9.996 at two places becomes 1000 with point 2, which is 10.00. This also works
    // with no digits kept, where 0.06 at one place becomes 0.1.
    for (; i >= 0 && d.digits[i] == '9'; --i) d.digits[i] = '0';
    if (i >= 0) {
        ++d.digits[i];
    } else {
        d.digits.insert(d.digits.begin(), '1');
        ++d.point;
    }
}

// Fixed-point text by a number pattern; the digits are those of the value's 15 significant digits.
std::string fixed(double value, int places, bool leadingOptional, bool trailingOptional, const std::string& separator) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    places = std::min(places, 100);
    Digits d = significantDigits(std::fabs(value));
    // The digits to keep are those before the point plus the places: 12.345 at two places has
    // point 2, keeps four digits and gives 12.35.
    roundDigits(d, d.point + places);
    std::string integer;
    std::string fraction;
    for (int i = 0; i < d.point; ++i) integer.push_back(i < static_cast<int>(d.digits.size()) ? d.digits[i] : '0');
    for (int i = d.point; i < d.point + places; ++i) {
        // Below index 0 are the zeros after the decimal point of small values, and past the end of
        // the digits is padding. 0.05 starts at -1 and yields "05".
        fraction.push_back(i >= 0 && i < static_cast<int>(d.digits.size()) ? d.digits[i] : '0');
    }
    // A search that finds nothing is limited to the size, so an all-zero integer part becomes
    // empty and the leading-zero rule below decides whether one is shown.
    integer.erase(0, std::min(integer.find_first_not_of('0'), integer.size()));
    // When the fraction is all zeros the search result plus 1 wraps to 0, so the whole fraction
    // goes and the separator with it: 1.00 becomes "1".
    if (trailingOptional) fraction.erase(fraction.find_last_not_of('0') + 1);
    // The sign depends on the rounded digits, so -0.001 at two places is "0.00" without a minus.
    const bool zero = integer.empty() && fraction.find_first_not_of('0') == std::string::npos;
    if (integer.empty() && !leadingOptional) integer.push_back('0');
    std::string text = (value < 0 && !zero) ? "-" : "";
    text += integer;
    if (!fraction.empty()) text += separator + fraction;
    return text;
}

// Truncation toward zero; not-a-number gives 0, the ends of the range saturate.
std::int32_t toInt32(double value) {
    // Converting a double outside the integer's range is undefined in C++, so such values are
    // caught before the cast.
    if (std::isnan(value)) return 0;
    if (value >= 2147483648.0) return std::numeric_limits<std::int32_t>::max();
    if (value < -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

// Nearest integer, ties to even; magnitudes of 1e16 and more are left as they are.
struct Fraction {
    // The value is whole + numerator / denominator, with the sign on both parts: -2.75 in quarters
    // is -2 and -3/4.
    std::int32_t whole;
    std::int32_t numerator;
    std::int32_t denominator;
};

// The whole part and the nearest fraction of `precision` parts, reduced. A fraction that rounds up to
// a whole part is carried into it (5.99 in quarters is 6, not 5 and 4/4).
Fraction getFraction(double number, std::int32_t precision) {
    Fraction f{toInt32(number), 0, 0};
    // Scales the rest to parts and rounds: 5.3 in sixteenths leaves 4.8 parts, so 5/16.
    const double parts = Vexmath::MathHelper::RoundHalfEven((number - f.whole) * precision);
    // Written as a negated range test so that not-a-number fails it too. A whole part that was
    // saturated leaves a rest too large for this range.
    if (!(parts >= -2147483648.0 && parts < 2147483648.0)) throw OverflowException();
    f.numerator = static_cast<std::int32_t>(parts);
    std::int32_t a = f.numerator;
    std::int32_t b = precision;
    // Euclid's algorithm finds the common divisor: 8 parts of 16 share 8 and become 1/2. With no
    // parts the divisor is the precision itself, giving 0/1.
    while (b != 0) {
        const std::int32_t r = a % b;
        a = b;
        b = r;
    }
    const std::int32_t g = a <= 0 ? 1 : a;
    f.numerator /= g;
    f.denominator = precision / g;
    if (f.numerator != 0 && std::abs(f.numerator) == std::abs(f.denominator)) {
        const bool negative = (f.numerator < 0) != (f.denominator < 0);
        // At the ends of the integer range the carry is skipped, as the whole part would overflow.
        if (negative ? f.whole > std::numeric_limits<std::int32_t>::min()
                     : f.whole < std::numeric_limits<std::int32_t>::max()) {
            f.whole += negative ? -1 : 1;
            f.numerator = 0;
        }
    }
    return f;
}

// Feet and the inches left over, as the engineering and architectural forms split a length.
void splitFeet(double value, std::int32_t& feet, double& inches) {
    // Truncation gives feet and inches the same sign: 30 is 2 feet 6 inches, and -30 is -2 and -6.
    feet = toInt32(value / 12);
    // The product is formed in 64 bits because a saturated foot count times 12 does not fit in 32.
    inches = value - static_cast<double>(static_cast<std::int64_t>(feet) * 12);
}

int sign(double value) { return value < 0 ? -1 : 1; }

}  // namespace

void UnitStyleFormat::SetLinearDecimalPlaces(std::int16_t value) {
    if (value < 0) {
        throw ArgumentOutOfRangeException("value", "The number of decimal places must be equals or greater than zero.",
                                          std::to_string(value));
    }
    linearDecimalPlaces_ = value;
}

void UnitStyleFormat::SetAngularDecimalPlaces(std::int16_t value) {
    if (value < 0) {
        throw ArgumentOutOfRangeException("value", "The number of decimal places must be equals or greater than zero.",
                                          std::to_string(value));
    }
    angularDecimalPlaces_ = value;
}

void UnitStyleFormat::SetFractionHeightScale(double value) {
    if (value <= 0) {
        throw ArgumentOutOfRangeException("value", "The fraction height scale must be greater than zero.",
                                          FormatNumber(value));
    }
    fractionHeightScale_ = value;
}

UnitStyleFormat::Pattern UnitStyleFormat::pattern(bool isAngular) const {
    if (isAngular) {
        // For angles, 1 drops the leading zero, 2 the trailing ones and 3 both.
        const auto zeros = static_cast<int>(AngularZeroHandling);
        return {angularDecimalPlaces_, zeros == 1 || zeros == 3, zeros == 2 || zeros == 3};
    }
    // For lengths the same choices are 4, 8 and 12; other values keep both kinds of zero.
    const auto zeros = static_cast<int>(LinearZeroHandling);
    return {linearDecimalPlaces_, zeros == 4 || zeros == 12, zeros == 8 || zeros == 12};
}

std::string UnitStyleFormat::GetZeroHandlingFormat(bool isAngular) const {
    const Pattern p = pattern(isAngular);
    // '#' marks a digit that may be dropped and '0' one that is shown: two places with trailing
    // zeros dropped give "0.##".
    return std::string(1, p.LeadingOptional ? '#' : '0') + "." + std::string(p.Places, p.TrailingOptional ? '#' : '0');
}

std::string UnitStyleFormat::format(double value, bool isAngular) const {
    const Pattern p = pattern(isAngular);
    return fixed(value, p.Places, p.LeadingOptional, p.TrailingOptional, DecimalSeparator);
}

std::int32_t UnitStyleFormat::fractionPrecision() const {
    // The linear places count halvings here: 4 places mean sixteenths.
    return static_cast<std::int16_t>(toInt32(std::pow(2.0, linearDecimalPlaces_)));
}

std::string UnitStyleFormat::ToDecimal(double value, bool isAngular) const { return format(value, isAngular); }

std::string UnitStyleFormat::ToScientific(double value) const {
    const Pattern p = pattern(false);
    if (std::isnan(value) || std::isinf(value)) return fixed(value, 0, false, false, ".");
    Digits d = significantDigits(std::fabs(value));
    const bool zero = d.digits.find_first_not_of('0') == std::string::npos;
    // One digit stands before the point, so the exponent is one less than the point: 1234.5 gets
    // E+03.
    int exponent = zero ? 0 : d.point - 1;
    const int keep = 1 + std::min(static_cast<int>(p.Places), 100);
    roundDigits(d, keep);
    // A carry (9.999 to 10.00) moves the point: one digit before it again.
    d.digits.resize(keep);
    // Read again after rounding: 9.999 at two places now has point 2 and becomes 1.00E+01.
    if (!zero) exponent = d.point - 1;
    std::string fraction = d.digits.substr(1);
    if (p.TrailingOptional) fraction.erase(fraction.find_last_not_of('0') + 1);
    std::string text = (value < 0 && !zero) ? "-" : "";
    text += d.digits.substr(0, 1);
    if (!fraction.empty()) text += "." + fraction;
    char tail[16];
    std::snprintf(tail, sizeof tail, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return text + tail;
}

std::string UnitStyleFormat::zeroInches(std::int32_t feet) const {
    // With zero feet and both parts suppressed, the feet test wins and zero inches are written, so
    // the text is not empty.
    if (feet != 0) {
        if (SuppressZeroInches()) return std::to_string(feet) + FeetSymbol;
        return std::to_string(feet) + FeetSymbol + FeetInchesSeparator + "0" + InchesSymbol;
    }
    if (SuppressZeroFeet()) return "0" + InchesSymbol;
    if (SuppressZeroInches()) return "0" + FeetSymbol;
    return "0" + FeetSymbol + FeetInchesSeparator + "0" + InchesSymbol;
}

std::string UnitStyleFormat::ToEngineering(double value) const {
    std::int32_t feet;
    double inches;
    splitFeet(value, feet, inches);
    // Inches that show as a whole foot at the pattern's places are carried into the feet.
    const Pattern p = pattern(false);
    // A trial text with a plain "." whatever the style's separator, because it is parsed back into
    // a number. 23.999 at two places leaves 11.999 inches, which show as 12.
    const std::string shown = fixed(std::fabs(inches), p.Places, false, true, ".");
    double shownValue = 0;
    if (TryParseNumber(shown, shownValue) && shownValue >= 12 && std::abs(feet) < std::numeric_limits<std::int32_t>::max()) {
        // The carry follows the sign of the inches. 23.999 becomes 2 feet and -0.001 inches, and
        // the tiny rest prints without a minus because it rounds to zero.
        feet += sign(inches);
        inches -= 12.0 * sign(inches);
    }
    if (!Vexmath::MathHelper::IsNearZero(inches)) {
        const std::string text = format(inches, false);
        if (feet == 0 && SuppressZeroFeet()) return text + InchesSymbol;
        return std::to_string(feet) + FeetSymbol + FeetInchesSeparator + text + InchesSymbol;
    }
    return zeroInches(feet);
}

std::string UnitStyleFormat::fractionText(std::int32_t whole, std::int32_t numerator, std::int32_t denominator,
                                          const std::string& prefix) const {
    // The stacked forms use MText codes: \A1 centres the line vertically, \H scales the fraction's
    // height, and \S stacks it with "/" for a horizontal bar or "#" for a diagonal one.
    const std::string stacked = std::to_string(numerator) + "/" + std::to_string(denominator);
    const std::string scale = FormatNumber(fractionHeightScale_);
    switch (FractionType) {
        case FractionFormat::Horizontal:
            return "\\A1;" + prefix + std::to_string(whole) + "{\\H" + scale + "x;\\S" + stacked + ";}";
        case FractionFormat::Diagonal:
            return "\\A1;" + prefix + std::to_string(whole) + "{\\H" + scale + "x;\\S" + std::to_string(numerator) + "#" +
                   std::to_string(denominator) + ";}";
        case FractionFormat::None:
            // Unstacked text needs the space: without it 5 and 3/16 would read as 53/16.
            return prefix + std::to_string(whole) + " " + stacked;
    }
    return "";
}

std::string UnitStyleFormat::ToArchitectural(double value) const {
    std::int32_t feet;
    double inches;
    splitFeet(value, feet, inches);
    if (Vexmath::MathHelper::IsNearZero(inches)) return zeroInches(feet);
    // 30.5 at 4 places has already been split into 2 feet and 6.5 inches; the inches become 6 and
    // 1/2.
    Fraction f = getFraction(inches, fractionPrecision());
    // A fraction carried into a twelfth inch makes a whole foot.
    if (std::abs(f.whole) == 12 && f.numerator == 0 && std::abs(feet) < std::numeric_limits<std::int32_t>::max()) {
        // 11.99 inches in sixteenths is 12 whole, so the text is one foot and zero inches, written
        // by zeroInches() at the end.
        feet += sign(inches);
        f.whole = 0;
    }
    if (f.numerator != 0) {
        // The foot part is dropped just when it is zero and suppressed; otherwise it goes in as a
        // prefix, after the alignment code of the stacked forms.
        const std::string feetPart =
            (SuppressZeroFeet() && feet == 0) ? "" : std::to_string(feet) + FeetSymbol + FeetInchesSeparator;
        if (FractionType == FractionFormat::Horizontal || FractionType == FractionFormat::Diagonal ||
            FractionType == FractionFormat::None) {
            return fractionText(f.whole, f.numerator, f.denominator, feetPart) + InchesSymbol;
        }
        return "";
    }
    if (f.whole != 0) {
        if (feet != 0) return std::to_string(feet) + FeetSymbol + FeetInchesSeparator + std::to_string(f.whole) + InchesSymbol;
        if (SuppressZeroFeet()) return std::to_string(f.whole) + InchesSymbol;
        return "0" + FeetSymbol + FeetInchesSeparator + std::to_string(f.whole) + InchesSymbol;
    }
    // Reached after a carry into feet, and for inches too small for the precision, such as 0.01 in
    // sixteenths.
    return zeroInches(feet);
}

std::string UnitStyleFormat::ToFractional(double value) const {
    const Fraction f = getFraction(value, fractionPrecision());
    if (f.numerator == 0) return std::to_string(f.whole);
    // Plain text drops a zero whole part, so 0.5 is "1/2"; the stacked forms write the 0.
    if (FractionType == FractionFormat::None && f.whole == 0) {
        return std::to_string(f.numerator) + "/" + std::to_string(f.denominator);
    }
    return fractionText(f.whole, f.numerator, f.denominator, "");
}

std::string UnitStyleFormat::ToDegrees(double angle) const {
    return format(Vexmath::MathHelper::RadiansToDegrees(angle), true) + DegreesSymbol;
}

std::string UnitStyleFormat::ToGradians(double angle) const {
    // The factor is 200 / pi, as a half circle has 200 gradians.
    return format(angle * 63.66197723675813, true) + GradiansSymbol;
}

std::string UnitStyleFormat::ToRadians(double angle) const { return format(angle, true) + RadiansSymbol; }

std::string UnitStyleFormat::ToDegreesMinutesSeconds(double angle) const {
    const double degrees = Vexmath::MathHelper::RadiansToDegrees(angle);
    // Degrees and minutes are cut off, not rounded, so that the rest passes down: 12.58 degrees is
    // 12 degrees, 34.8 minutes, and so 34 minutes and 48 seconds.
    std::int32_t d = toInt32(degrees);
    const double minutes = (degrees - d) * 60;
    std::int32_t m = toInt32(minutes);
    const double seconds = (minutes - m) * 60;
    const int places = angularDecimalPlaces_;
    const auto rounded = [](double value) { return toInt32(Vexmath::MathHelper::RoundHalfEven(value)); };
    // Sixty minutes or seconds after rounding are carried into the next unit (59.7 minutes show as
    // one more degree, not as 60').
    const auto carrySeconds = [&](std::int32_t& s) {
        // Works on m and d of the enclosing function: 12 degrees 59 minutes 60 seconds becomes 13
        // degrees 0 minutes 0 seconds.
        if (s < 60) return;
        s -= 60;
        if (++m < 60) return;
        m = 0;
        ++d;
    };
    // The places select the smallest unit: 0 stops at degrees, 1 and 2 at minutes, 3 and 4 at
    // whole seconds, and beyond that each place over 4 is a decimal of the seconds.
    if (places == 0) return std::to_string(rounded(degrees)) + DegreesSymbol;
    if (places <= 2) {
        std::int32_t r = rounded(minutes);
        // The carry is done here on r, the rounded minutes, since carrySeconds() works on the
        // truncated m.
        if (r >= 60) {
            r -= 60;
            ++d;
        }
        return std::to_string(d) + DegreesSymbol + std::to_string(r) + MinutesSymbol;
    }
    if (places <= 4) {
        std::int32_t s = rounded(seconds);
        carrySeconds(s);
        return std::to_string(d) + DegreesSymbol + std::to_string(m) + MinutesSymbol + std::to_string(s) +
               SecondsSymbol;
    }
    double shownSeconds = seconds;
    // As with the inches, a trial text shows whether the seconds would print as 60. At 6 places
    // 59.996 shows as 60.00.
    const std::string probe = fixed(seconds, places - 4, false, false, ".");
    double probeValue = 0;
    if (TryParseNumber(probe, probeValue) && probeValue >= 60) {
        // This 60 serves just to trigger the carry. The seconds themselves become -0.004, which
        // prints as 0.00 without a minus.
        std::int32_t s = 60;
        carrySeconds(s);
        shownSeconds = seconds - 60;
    }
    return std::to_string(d) + DegreesSymbol + std::to_string(m) + MinutesSymbol +
           fixed(shownSeconds, places - 4, false, false, DecimalSeparator) + SecondsSymbol;
}

}  // namespace Draftel::Types::Units
