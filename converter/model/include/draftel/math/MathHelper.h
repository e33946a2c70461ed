#pragma once

#include <cmath>

namespace Vexmath {

// The model's zero tolerance and angle normalisation.
class MathHelper {
public:
    static constexpr double Epsilon = 1e-12;
    static constexpr double RadToDegFactor = 57.29577951308232;

    // -1e-12 <= value <= 1e-12, bounds included; false for NaN.
    static bool IsNearZero(double value) { return value >= -Epsilon && value <= Epsilon; }

    // The nearest whole number, ties to even; a value of 1e16 or more in size is whole already and
    // stays as it is.
    static double RoundHalfEven(double value) { return std::fabs(value) >= 1e16 ? value : std::nearbyint(value); }

    // Radians to degrees reduced modulo a full turn; a full turn stays 360.
    static double RadiansToDegrees(double angle, bool positive = true);

    // Reduces angle modulo period keeping the sign of fmod; a full turn stays a full turn.
    static double normalizeAngle(double angle, double period, bool positive);
};

}  // namespace Vexmath
