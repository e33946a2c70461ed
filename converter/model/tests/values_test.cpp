/*
 * Tests the small value helpers of the library: version names, Julian dates, conversion of local
 * time, number text and notification arguments. Most tests compare a table of inputs with exact
 * results. The time zone test changes the process environment and puts it back, and the largest
 * test compares generated doubles with std::to_chars as its reference.
 */
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "draftel/CadUtils.h"
#include "draftel/Exceptions/CadNotSupportedException.h"
#include "draftel/NumberFormat.h"
#include "draftel/Notification.h"

using namespace Draftel;

namespace {

TEST(VersionNames, Parsing) {
    EXPECT_EQ(CadUtils::GetVersionFromName("AC1015"), ACadVersion::AC1015);
    EXPECT_EQ(CadUtils::GetVersionFromName("ac1018"), ACadVersion::AC1018);
    EXPECT_EQ(CadUtils::GetVersionFromName("AC1.2"), ACadVersion::AC1_2);
    EXPECT_EQ(CadUtils::GetVersionFromName("AC1099"), ACadVersion::Unknown);
    EXPECT_EQ(CadUtils::GetVersionFromName(""), ACadVersion::Unknown);
    // A bare number is accepted as well as a name. Text that matches no version, as a number or as
    // a name, yields Unknown instead of an exception.
    EXPECT_EQ(CadUtils::GetVersionFromName("27"), ACadVersion::AC1021);
    EXPECT_EQ(CadUtils::GetVersionFromName("99999999"), ACadVersion::Unknown);
    EXPECT_EQ(ToString(ACadVersion::AC1032), "AC1032");
}

TEST(VersionNames, UnsupportedVersionsAreRefused) {
    EXPECT_RAISES(NotSupportedException, throw Exceptions::CadNotSupportedException(), "File version not recognized");
    EXPECT_RAISES(Exceptions::CadNotSupportedException, throw Exceptions::CadNotSupportedException(ACadVersion::AC1009),
                  "File version not supported: AC1009");
}

TEST(JulianDates, Table) {
    struct Case {
        DateTime date;
        double expected;
    };
    // Midnight falls on a whole number and the time of day adds its fraction: noon adds 0.5, and
    // six o'clock adds 0.25 to 2460371. These fractions are exact in binary, so the test can
    // compare with plain equality.
    const Case cases[] = {
        {{2000, 1, 1, 0, 0, 0, 0}, 2451545.0},
        {{2000, 1, 1, 12, 0, 0, 0}, 2451545.5},
        {{1582, 10, 15, 0, 0, 0, 0}, 2299161.0},
        {{2024, 3, 1, 6, 0, 0, 0}, 2460371.25},
    };
    for (const auto& c : cases) EXPECT_EQ(CadUtils::ToJulianCalendar(c.date), c.expected) << c.date.Year;
}

// A local time becomes UTC by the machine's zone, also across a day's end.
TEST(JulianDates, LocalTimesTurnUniversalByTheMachinesZone) {
    const char* before = std::getenv("TZ");
    // Copied before setenv runs, because that call may invalidate the text getenv pointed to.
    // Afterwards the old pointer is only tested for null, not read.
    const std::string saved = before ? before : "";
    // POSIX counts the offset westward from UTC, so a zone ahead of it has a minus sign. The tzset
    // call then makes the C library take up the new value.
    setenv("TZ", "CET-1", 1);  // one hour ahead of UTC, no daylight saving
    tzset();
    EXPECT_EQ((DateTime{2011, 11, 8, 0, 30, 15, 250}.LocalToUniversal()), (DateTime{2011, 11, 7, 23, 30, 15, 250}));
    EXPECT_EQ((DateTime{2020, 3, 1, 12, 0, 0, 0}.LocalToUniversal()), (DateTime{2020, 3, 1, 11, 0, 0, 0}));
    // The environment belongs to the whole process, so later tests would otherwise run in this
    // zone. The checks above are EXPECT and not ASSERT, so a failed one still reaches this point.
    if (before) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

TEST(NumberText, ShortestRoundTrip) {
    const std::pair<double, const char*> cases[] = {
        {0, "0"},          {-0.0, "-0"},        {1.5, "1.5"},         {-2, "-2"},
        {0.1, "0.1"},      {1e15, "1E+15"},     {1e14, "100000000000000"}, {0.0001, "0.0001"},
        {0.00001, "1E-05"}, {123.456, "123.456"}, {1.2345678901234566e-7, "1.2345678901234566E-07"},
        {NAN, "NaN"},      {INFINITY, "\xE2\x88\x9E"}, {-INFINITY, "-\xE2\x88\x9E"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(FormatNumber(value), text);
    double parsed = 0;
    EXPECT_TRUE(TryParseNumber("-2E+03", parsed));
    EXPECT_EQ(parsed, -2000);
    // The number must take up the whole text: a valid start followed by other characters is
    // refused.
    EXPECT_FALSE(TryParseNumber("1.5x", parsed));
}

TEST(NumberText, RoundTripLayoutOfGroupValues) {
    // Size alone does not decide on the exponent: 1e15 is written as 1E+15, but 1e15 + 2, which
    // needs all sixteen digits, is written out. Infinity is spelled as a word here, where
    // FormatNumber uses the sign.
    const std::pair<double, const char*> cases[] = {
        {0, "0"},
        {-0.0, "-0"},
        {-7, "-7"},
        {999999999999999, "999999999999999"},
        {1e15, "1E+15"},
        {0.0001, "0.0001"},
        {-0.000123, "-0.000123"},
        {0.00009999999999999999, "9.999999999999999E-05"},
        {0.1, "0.1"},
        {0.3, "0.3"},
        {2.0 / 3.0, "0.6666666666666666"},
        {6462.7727164499, "6462.7727164499"},
        {1190.9489210799684, "1190.9489210799684"},
        {999999999999999.9, "999999999999999.9"},
        {562949953421311.9, "562949953421311.9"},  // 2^49 - 0.125: the widest spacing of the range
        {0.5, "0.5"},
        {0.0001220703125, "0.0001220703125"},  // 2^-13: a power of two, nearer neighbour below
        {1e15 + 2, "1000000000000002"},
        {1.2345678901234567e17, "1.2345678901234566E+17"},
        {1e-5, "1E-05"},
        {NAN, "NaN"},
        {-INFINITY, "-Infinity"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(FormatRoundTripNumber(value), text) << text;
}

// Between 10^-4 and 10^15 a non-integer's text is worked out with whole numbers instead of the
// library; it must be the library's shortest fixed notation for every double there, including the
// short decimals, their neighbours and the powers of two where the rounding interval is lopsided.
TEST(NumberText, PositionalTextIsTheShortestFixedNotation) {
    std::vector<double> values;
    // A fixed seed repeats the same values from run to run, so a failure can be reproduced.
    std::mt19937_64 random(20261217);
    for (int i = 0; i < 60000; ++i) {
        // Any bits with an exponent of the range.
        const std::uint64_t exponent = 1023 - 14 + random() % 64;
        values.push_back(std::bit_cast<double>((exponent << 52) | (random() & ((std::uint64_t{1} << 52) - 1))));
    }
    for (int i = 0; i < 30000; ++i) {
        // Short decimals and the doubles on either side of them.
        const double decimal = static_cast<double>(random() % 100000000000) / std::pow(10.0, static_cast<int>(random() % 12));
        values.insert(values.end(), {decimal, std::nextafter(decimal, 0.0), std::nextafter(decimal, 1e300)});
    }
    // 2^-13, about 0.000122, is the first power of two above 1e-4, and 2^49, about 5.6e14, the
    // last below 1e15. Just below a power of two the doubles lie half as far apart as just above
    // it.
    for (int power = -13; power < 50; ++power) {
        const double two = std::ldexp(1.0, power);
        values.insert(values.end(), {two, std::nextafter(two, 0.0), std::nextafter(two, 1e300), two * 1.5});
    }
    int checked = 0;
    for (const double positive : values) {
        for (const double value : {positive, -positive}) {
            const double magnitude = std::fabs(value);
            if (!(magnitude >= 1e-4 && magnitude < 1e15) || value == std::trunc(value)) continue;
            char expected[64];
            // to_chars writes no terminating zero, so the text is taken from the returned end
            // pointer.
            const auto end = std::to_chars(expected, expected + sizeof expected, value, std::chars_format::fixed).ptr;
            // The view refers to a temporary, so it is copied into a string within the same
            // expression. On a mismatch the raw bits are printed, which identify the double
            // exactly.
            ASSERT_EQ(std::string(RoundTripNumberText(value).View()), std::string(expected, end))
                << std::bit_cast<std::uint64_t>(value);
            ++checked;
        }
    }
    // Guards against a filter that skips nearly everything and passes unnoticed. The list holds
    // 60000 + 90000 + 252 values, each tried with both signs, so about half of the 300504 have to
    // be compared.
    EXPECT_GT(checked, 150000);
}

TEST(Notifications, CarryMessageTypeAndCause) {
    const NotificationEventArgs args("Encoding not found", NotificationType::Warning,
                                     std::make_exception_ptr(NotSupportedException("x")));
    EXPECT_EQ(args.Message(), "Encoding not found");
    EXPECT_EQ(args.NotificationType(), NotificationType::Warning);
    EXPECT_TRUE(args.Exception());
}

}  // namespace
