#pragma once

#include <cstdint>
#include <string>

#include "draftel/UnitFormatTypes.h"

namespace Draftel::Types::Units {

// Turns a measured length or angle into the text a dimension shows: decimal, scientific,
// engineering, architectural and fractional lengths; decimal degrees, degrees-minutes-seconds,
// gradians and radians. Independent of the user's locale. The architectural and fractional forms give
// multi-line text codes for stacked fractions.
class UnitStyleFormat {
public:
    // Refuse a negative count with an out-of-range error.
    std::int16_t LinearDecimalPlaces() const { return linearDecimalPlaces_; }
    void SetLinearDecimalPlaces(std::int16_t value);
    std::int16_t AngularDecimalPlaces() const { return angularDecimalPlaces_; }
    void SetAngularDecimalPlaces(std::int16_t value);
    // Refuses zero and below.
    double FractionHeightScale() const { return fractionHeightScale_; }
    void SetFractionHeightScale(double value);

    ZeroHandling LinearZeroHandling = ZeroHandling::SuppressDecimalTrailingZeroes;
    Draftel::AngularZeroHandling AngularZeroHandling = Draftel::AngularZeroHandling::DisplayAll;
    std::string DecimalSeparator = ".";
    FractionFormat FractionType = FractionFormat::Horizontal;
    std::string FeetSymbol = "'";
    std::string InchesSymbol = "\"";
    std::string FeetInchesSeparator = "-";
    std::string DegreesSymbol = "\xC2\xB0";
    std::string MinutesSymbol = "'";
    std::string SecondsSymbol = "\"";
    std::string GradiansSymbol = "g";
    std::string RadiansSymbol = "r";

    bool SuppressZeroFeet() const {
        return LinearZeroHandling == ZeroHandling::SuppressZeroFeetAndInches ||
               LinearZeroHandling == ZeroHandling::SuppressZeroFeetShowZeroInches;
    }
    bool SuppressZeroInches() const {
        return LinearZeroHandling == ZeroHandling::SuppressZeroFeetAndInches ||
               LinearZeroHandling == ZeroHandling::ShowZeroFeetSuppressZeroInches;
    }

    // The number pattern: leading character, ".", the trailing character once per place ("0.##").
    std::string GetZeroHandlingFormat(bool isAngular = false) const;

    std::string ToDecimal(double value, bool isAngular = false) const;
    std::string ToScientific(double value) const;
    std::string ToEngineering(double value) const;
    std::string ToArchitectural(double value) const;
    std::string ToFractional(double value) const;
    // Angles in radians.
    std::string ToDegrees(double angle) const;
    std::string ToDegreesMinutesSeconds(double angle) const;
    std::string ToGradians(double angle) const;
    std::string ToRadians(double angle) const;

private:
    struct Pattern {
        int Places;
        bool LeadingOptional;
        bool TrailingOptional;
    };
    Pattern pattern(bool isAngular) const;
    std::string format(double value, bool isAngular) const;
    std::string fractionText(std::int32_t whole, std::int32_t numerator, std::int32_t denominator,
                             const std::string& prefix) const;
    std::string zeroInches(std::int32_t feet) const;
    std::int32_t fractionPrecision() const;

    std::int16_t linearDecimalPlaces_ = 2;
    std::int16_t angularDecimalPlaces_ = 0;
    double fractionHeightScale_ = 1.0;
};

}  // namespace Draftel::Types::Units
