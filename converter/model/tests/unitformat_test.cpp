/*
 * Checks how UnitStyleFormat turns lengths and angles into text. The two table tests run each row
 * the same way: a setup function adjusts a default format, a format function calls one conversion
 * on it, and the result is compared with the expected string. Small factories build the common
 * setups, and the LINEAR macro builds the format functions for both tables. The last test looks at
 * the number patterns behind the conversions and at the setters that refuse bad values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include "TestSupport.h"
#include "draftel/Exceptions.h"
#include "draftel/Types/Units/UnitStyleFormat.h"

using namespace Draftel;
using Draftel::Types::Units::UnitStyleFormat;

namespace {

constexpr double pi = std::numbers::pi;
// The degree sign as its two UTF-8 bytes. Being a std::string, it lets the tables write "360" +
// deg, which two plain literals would not allow.
const std::string deg = "\xC2\xB0";

// The functions are held as std::function because each lambda has a type of its own, and one array
// has to hold them all.
struct Case {
    const char* what;
    std::function<void(UnitStyleFormat&)> setup;
    std::function<std::string(const UnitStyleFormat&)> format;
    std::string expected;
};

// Keeps the format as constructed: two linear and no angular decimal places, as PatternsAndChecks
// confirms.
const auto defaults = [](UnitStyleFormat&) {};
// The inner lambda has to capture by copy: it runs in the test loop, long after these parameters
// are gone. Leaving out the second argument still sets the angular places, to 0.
const auto places = [](std::int16_t linear, std::int16_t angular = 0) {
    return [=](UnitStyleFormat& f) {
        f.SetLinearDecimalPlaces(linear);
        f.SetAngularDecimalPlaces(angular);
    };
};
const auto zeros = [](ZeroHandling handling) { return [=](UnitStyleFormat& f) { f.LinearZeroHandling = handling; }; };
const auto fraction = [](FractionFormat type) { return [=](UnitStyleFormat& f) { f.FractionType = type; }; };
const auto angular = [](std::int16_t count) { return [=](UnitStyleFormat& f) { f.SetAngularDecimalPlaces(count); }; };

// A macro because the method name is pasted in as a token. The lambda captures nothing, so the
// value must be a constant expression; that is why the angle test declares its inputs constexpr.
// Despite the name it serves the angular conversions too.
#define LINEAR(method, value) [](const UnitStyleFormat& f) { return f.method(value); }

// Rounding comes before the split into units, so a part that rounds up to a full unit must be
// carried. 9.999 rounds to 10.00 and prints as 1E+01. 35.999 is 2 feet and 11.999 inches, which
// would show as 12 inches, so it becomes 3'-0".
TEST(UnitFormatting, Lengths) {
    // In the feet and inches rows, 41.5 is 3 * 12 + 5.5, hence 3'-5 1/2". Stacked fractions are
    // written with MText codes, where \S holds the fraction and \H its height factor; a value
    // without a fraction gets none of these codes, not even the leading \A1;.
    const Case cases[] = {
        {"decimal", defaults, LINEAR(ToDecimal, 1.5), "1.5"},
        {"decimal drops the point", defaults, LINEAR(ToDecimal, 2.0), "2"},
        {"leading and trailing zeros suppressed",
         [](UnitStyleFormat& f) {
             // Suppressing the leading zero drops just the digit: the separator stays, so 0.25
             // becomes ",25". The same mode leaves nothing at all of 0.0, as the next row expects.
             f.LinearZeroHandling = ZeroHandling::SuppressDecimalLeadingAndTrailingZeroes;
             f.DecimalSeparator.assign(1, ',');
         },
         LINEAR(ToDecimal, 0.25), ",25"},
        {"zero with both suppressed is empty", zeros(ZeroHandling::SuppressDecimalLeadingAndTrailingZeroes),
         LINEAR(ToDecimal, 0.0), ""},
        {"trailing zeros kept", zeros(ZeroHandling::ShowZeroFeetAndInches), LINEAR(ToDecimal, 2.5), "2.50"},
        // 1.255 is stored just below itself; its 15 significant digits round half away from zero.
        {"rounds on fifteen digits", defaults, LINEAR(ToDecimal, -1.255), "-1.26"},
        {"negative rounding to zero has no sign", defaults, LINEAR(ToDecimal, -0.001), "0"},
        {"scientific", defaults, LINEAR(ToScientific, 1234.5), "1.23E+03"},
        {"scientific small", defaults, LINEAR(ToScientific, 0.000123), "1.23E-04"},
        {"scientific carry moves the exponent", defaults, LINEAR(ToScientific, 9.999), "1E+01"},
        {"scientific ignores the separator", [](UnitStyleFormat& f) { f.DecimalSeparator.assign(1, ','); },
         LINEAR(ToScientific, 1234.5), "1.23E+03"},
        {"engineering", defaults, LINEAR(ToEngineering, 41.5), "3'-5.5\""},
        {"engineering whole feet", defaults, LINEAR(ToEngineering, 36.0), "3'-0\""},
        {"engineering zero inches suppressed", zeros(ZeroHandling::ShowZeroFeetSuppressZeroInches),
         LINEAR(ToEngineering, 36.0), "3'"},
        {"engineering zero feet suppressed", zeros(ZeroHandling::SuppressZeroFeetShowZeroInches),
         LINEAR(ToEngineering, 6.0), "6.00\""},
        {"engineering inches that show as a foot carry", defaults, LINEAR(ToEngineering, 35.999), "3'-0\""},
        {"architectural", defaults, LINEAR(ToArchitectural, 41.5), "\\A1;3'-5{\\H1x;\\S1/2;}\""},
        {"architectural diagonal", fraction(FractionFormat::Diagonal), LINEAR(ToArchitectural, 41.5),
         "\\A1;3'-5{\\H1x;\\S1#2;}\""},
        {"architectural plain", fraction(FractionFormat::None), LINEAR(ToArchitectural, 41.5), "3'-5 1/2\""},
        {"architectural height factor", [](UnitStyleFormat& f) { f.SetFractionHeightScale(0.75); },
         LINEAR(ToArchitectural, 2.25), "\\A1;0'-2{\\H0.75x;\\S1/4;}\""},
        {"architectural whole inches", defaults, LINEAR(ToArchitectural, 41.0), "3'-5\""},
        {"architectural zero feet suppressed", zeros(ZeroHandling::SuppressZeroFeetShowZeroInches),
         LINEAR(ToArchitectural, 5.0), "5\""},
        // A fraction that rounds up to a whole inch is carried, and twelve inches to a foot.
        {"architectural carries the fraction", fraction(FractionFormat::None), LINEAR(ToArchitectural, 5.99),
         "0'-6\""},
        {"architectural carries into the feet", fraction(FractionFormat::None), LINEAR(ToArchitectural, 11.99),
         "1'-0\""},
        {"architectural sixteenths", [](UnitStyleFormat& f) {
             // For fractions the decimal places set the finest step: four places allow sixteenths,
             // two places quarters. Here 13.0625 is 1 foot and 1.0625 inches, and 0.0625 is 1/16.
             f.SetLinearDecimalPlaces(4);
             f.FractionType = FractionFormat::None;
         },
         LINEAR(ToArchitectural, 13.0625), "1'-1 1/16\""},
        {"fractional", fraction(FractionFormat::None), LINEAR(ToFractional, 2.75), "2 3/4"},
        {"fractional below one", fraction(FractionFormat::None), LINEAR(ToFractional, 0.5), "1/2"},
        {"fractional whole", defaults, LINEAR(ToFractional, 3.0), "3"},
        {"fractional stacked", defaults, LINEAR(ToFractional, 2.75), "\\A1;2{\\H1x;\\S3/4;}"},
        {"fractional carries", places(2), LINEAR(ToFractional, 5.99), "6"},
    };
    // A new format for each row keeps one row's settings from reaching the next.
    for (const auto& c : cases) {
        UnitStyleFormat format;
        c.setup(format);
        EXPECT_EQ(c.format(format), c.expected) << c.what;
    }
}

TEST(UnitFormatting, Angles) {
    // One radian is 57.29578°, or 57° 17' 44.81". The number of places picks the last unit shown:
    // 0 stops at degrees, 1 and 2 at minutes, 3 and 4 at seconds, and from 5 on the places beyond
    // 4 become decimals of the seconds. Stopping at minutes rounds 17.75 up to 18.
    constexpr double oneRadian = 1.0;
    // 10 degrees and 59.7 minutes; 10 degrees, 59 minutes and 59.7 seconds.
    constexpr double almostEleven = (10 + 59.7 / 60) * pi / 180;
    constexpr double almostElevenBySeconds = (10 + 59.0 / 60 + 59.7 / 3600) * pi / 180;
    // With one decimal, 59.97 seconds rounds to 60.0 and carries through the minutes up to 11°,
    // while the 59.7 of the line above still fits and stays.
    constexpr double almostElevenByDecimalSeconds = (10 + 59.0 / 60 + 59.97 / 3600) * pi / 180;
    // Degrees are brought into one turn before printing, yet a full turn stays 360 while two turns
    // become 0. In the radian row, 2.5 has to give 3; rounding halves to even would give 2.
    const Case cases[] = {
        {"full turn", defaults, LINEAR(ToDegrees, 2 * pi), "360" + deg},
        {"two turns", defaults, LINEAR(ToDegrees, 4 * pi), "0" + deg},
        {"negative quarter", defaults, LINEAR(ToDegrees, -pi / 2), "270" + deg},
        {"gradians", angular(1), LINEAR(ToGradians, pi / 4), "50.0g"},
        {"radians", angular(2), LINEAR(ToRadians, 1.5), "1.50r"},
        {"radians half away from zero", defaults, LINEAR(ToRadians, 2.5), "3r"},
        {"dms whole degrees", angular(0), LINEAR(ToDegreesMinutesSeconds, oneRadian), "57" + deg},
        {"dms minutes", angular(1), LINEAR(ToDegreesMinutesSeconds, oneRadian), "57" + deg + "18'"},
        {"dms seconds", angular(4), LINEAR(ToDegreesMinutesSeconds, oneRadian), "57" + deg + "17'45\""},
        {"dms decimal seconds", angular(6), LINEAR(ToDegreesMinutesSeconds, oneRadian), "57" + deg + "17'44.81\""},
        {"dms sixty minutes carry", angular(2), LINEAR(ToDegreesMinutesSeconds, almostEleven), "11" + deg + "0'"},
        {"dms sixty seconds carry", angular(3), LINEAR(ToDegreesMinutesSeconds, almostElevenBySeconds),
         "11" + deg + "0'0\""},
        {"dms decimal seconds kept", angular(5), LINEAR(ToDegreesMinutesSeconds, almostElevenBySeconds),
         "10" + deg + "59'59.7\""},
        {"dms decimal seconds carry", angular(5), LINEAR(ToDegreesMinutesSeconds, almostElevenByDecimalSeconds),
         "11" + deg + "0'0.0\""},
    };
    for (const auto& c : cases) {
        UnitStyleFormat format;
        c.setup(format);
        EXPECT_EQ(c.format(format), c.expected) << c.what;
    }
}

#undef LINEAR

TEST(UnitFormatting, PatternsAndChecks) {
    UnitStyleFormat format;
    // The argument chooses between the linear pattern (false) and the angular one (true). In a
    // pattern, 0 prints its digit even when it is zero and # leaves it out, so the suppressing
    // mode below starts with # instead of 0.
    EXPECT_EQ(format.GetZeroHandlingFormat(false), "0.##");
    EXPECT_EQ(format.GetZeroHandlingFormat(true), "0.");
    format.AngularZeroHandling = AngularZeroHandling::SupressAll;
    format.SetAngularDecimalPlaces(3);
    EXPECT_EQ(format.GetZeroHandlingFormat(true), "#.###");
    EXPECT_FALSE(format.SuppressZeroFeet());
    format.LinearZeroHandling = ZeroHandling::SuppressZeroFeetAndInches;
    EXPECT_TRUE(format.SuppressZeroFeet());
    EXPECT_TRUE(format.SuppressZeroInches());

    EXPECT_RAISES(ArgumentOutOfRangeException, format.SetLinearDecimalPlaces(-1),
                  "The number of decimal places must be equals or greater than zero.");
    EXPECT_RAISES(ArgumentOutOfRangeException, format.SetAngularDecimalPlaces(-1),
                  "The number of decimal places must be equals or greater than zero.");
    // Zero is refused here, although it is a valid number of decimal places: the angle table sets
    // 0 itself.
    EXPECT_RAISES(ArgumentOutOfRangeException, format.SetFractionHeightScale(0),
                  "The fraction height scale must be greater than zero.");
    // The refused calls must leave the format as it was: 2 and 1.0 are still the defaults, and 3
    // is the value set above.
    EXPECT_EQ(format.LinearDecimalPlaces(), 2);
    EXPECT_EQ(format.AngularDecimalPlaces(), 3);
    EXPECT_EQ(format.FractionHeightScale(), 1.0);
}

}  // namespace
