#pragma once

#include <cstdint>

namespace Draftel {

// How lengths are written.
enum class LinearUnitFormat : std::int16_t {
    None = 0,
    Scientific = 1,
    Decimal = 2,
    Engineering = 3,
    Architectural = 4,
    Fractional = 5,
    WindowsDesktop = 6,
};

// How angles are written.
enum class AngularUnitFormat : std::int16_t {
    DecimalDegrees = 0,
    DegreesMinutesSeconds = 1,
    Gradians = 2,
    Radians = 3,
    SurveyorsUnits = 4,
};

// Zero suppression of lengths.
enum class ZeroHandling : std::uint8_t {
    SuppressZeroFeetAndInches = 0,
    ShowZeroFeetAndInches = 1,
    ShowZeroFeetSuppressZeroInches = 2,
    SuppressZeroFeetShowZeroInches = 3,
    SuppressDecimalLeadingZeroes = 4,
    SuppressDecimalTrailingZeroes = 8,
    SuppressDecimalLeadingAndTrailingZeroes = 12,
};

// Zero suppression of angles.
enum class AngularZeroHandling : std::uint8_t {
    DisplayAll = 0,
    SuppressLeadingZeroes = 1,
    SupressTrailingZeroes = 2,
    SupressAll = 3,
};

// Layout of fractions.
enum class FractionFormat : std::int16_t {
    Horizontal = 0,
    Diagonal = 1,
    None = 2,
};

}  // namespace Draftel
