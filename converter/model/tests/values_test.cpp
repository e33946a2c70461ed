#include <gtest/gtest.h>

#include <cmath>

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
    const Case cases[] = {
        {{2000, 1, 1, 0, 0, 0, 0}, 2451545.0},
        {{2000, 1, 1, 12, 0, 0, 0}, 2451545.5},
        {{1582, 10, 15, 0, 0, 0, 0}, 2299161.0},
        {{2024, 3, 1, 6, 0, 0, 0}, 2460371.25},
    };
    for (const auto& c : cases) EXPECT_EQ(CadUtils::ToJulianCalendar(c.date), c.expected) << c.date.Year;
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
    EXPECT_FALSE(TryParseNumber("1.5x", parsed));
}

TEST(Notifications, CarryMessageTypeAndCause) {
    const NotificationEventArgs args("Encoding not found", NotificationType::Warning,
                                     std::make_exception_ptr(NotSupportedException("x")));
    EXPECT_EQ(args.Message(), "Encoding not found");
    EXPECT_EQ(args.NotificationType(), NotificationType::Warning);
    EXPECT_TRUE(args.Exception());
}

}  // namespace
