#include "draftel/Tables/DimensionStyle.h"

#include <cmath>

#include "draftel/Exceptions.h"
#include "draftel/NumberFormat.h"

namespace Draftel::Tables {

namespace {
// A value that is not a number would pass every comparison below; it is refused like any other value
// outside the range, since no dimension can be drawn with it.
void refuseUnless(bool accepted, double value, const char* message) {
    if (!accepted || std::isnan(value)) throw ArgumentOutOfRangeException("value", message, FormatNumber(value));
}

// Six decimal places, ties to even; magnitudes of 1e16 and more have no decimals left to round.
double roundToSixPlaces(double value) {
    if (std::fabs(value) >= 1e16) return value;
    return std::nearbyint(value * 1e6) / 1e6;
}

constexpr double fiveDegrees = 0.08726646259971647;
}  // namespace

// Both bounds are compared at the same six decimals as the value, so that 90 degrees itself (whose
// rounded value lies just below the exact right angle) is refused like 5 degrees.

void DimensionStyle::SetArrowSize(double value) {
    refuseUnless(value >= 0, value, "The ArrowSize must be equals or greater than zero.");
    arrowSize_ = value;
}

void DimensionStyle::SetScaleFactor(double value) {
    refuseUnless(value >= 0, value, "The ScaleFactor must be equals or greater than zero.");
    scaleFactor_ = value;
}

void DimensionStyle::SetTextHeight(double value) {
    refuseUnless(value > 0, value, "The TextHeight must be greater than zero.");
    textHeight_ = value;
}

void DimensionStyle::SetJoggedRadiusDimensionTransverseSegmentAngle(double value) {
    const double rounded = roundToSixPlaces(value);
    // Both ends belong to the range: drawings hold exactly 90 degrees.
    refuseUnless(rounded >= roundToSixPlaces(fiveDegrees) && rounded <= roundToSixPlaces(std::numbers::pi / 2), value,
                 "The JoggedRadiusDimensionTransverseSegmentAngle must be in range of 5 to 90 degrees.");
    joggedAngle_ = value;
}

}  // namespace Draftel::Tables
