/*
 * Converts radians to degrees and folds the result into one turn.
 */
#include "draftel/math/MathHelper.h"

#include <cmath>

namespace Vexmath {

double MathHelper::RadiansToDegrees(double angle, bool positive) {
    return normalizeAngle(angle * RadToDegFactor, 360.0, positive);
}

// A full turn stays a full turn, but 720 gives 0; -90 becomes 270 when positive is set.
double MathHelper::normalizeAngle(double angle, double period, bool positive) {
    const double d = std::fabs(angle) - period;
    if (d >= -Epsilon && d <= Epsilon) return (angle < 0 && !positive) ? -period : period;
    const double r = std::fmod(angle, period);
    if (r >= -Epsilon && r <= Epsilon) return 0.0;
    if (r < 0 && positive) return r + period;
    return r;
}

}  // namespace Vexmath
