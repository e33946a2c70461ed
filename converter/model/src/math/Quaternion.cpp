/*
 * Turns three rotation angles into a quaternion and back, and gives indexed access to the
 * components. Angles are in radians. The way back works on a normalized copy, so the quaternion
 * itself is left as it was.
 */
#include "draftel/math/Quaternion.h"

#include <cmath>

#include "draftel/math/VectorExtensions.h"
#include "draftel/math/VectorHash.h"

namespace Vexmath {

double& Quaternion::operator[](int index) {
    switch (index) {
        case 0: return X;
        case 1: return Y;
        case 2: return Z;
        case 3: return W;
        default: detail::ThrowIndexOutOfRange(Dimension);
    }
}

// Borrows the switch of the mutable overload; the result is returned by value, so the const object
// cannot be changed through it.
double Quaternion::operator[](int index) const { return const_cast<Quaternion&>(*this)[index]; }

Quaternion Quaternion::CreateFromYawPitchRoll(double pitch, double yaw, double roll) {
    const double sp = std::sin(pitch * 0.5);
    const double cp = std::cos(pitch * 0.5);
    const double sy = std::sin(0.5 * yaw);
    const double cy = std::cos(0.5 * yaw);
    const double sr = std::sin(0.5 * roll);
    const double cr = std::cos(0.5 * roll);
    // Product of the yaw turn about Y, the pitch turn about X and the roll turn about Z, in that
    // order.
    return Quaternion((cy * sp) * cr + (sy * cp) * sr, (sy * cp) * cr - (cy * sp) * sr,
                      (cy * cp) * sr - (sp * sy) * cr, cr * (cy * cp) + (sp * sy) * sr);
}

Quaternion Quaternion::CreateFromYawPitchRoll(const XYZ& pitchYawRoll) {
    return CreateFromYawPitchRoll(pitchYawRoll.X, pitchYawRoll.Y, pitchYawRoll.Z);
}

XYZ Quaternion::ToEulerAngles() const {
    const Quaternion q = Extensions::Normalize(*this);
    const double x = q.X, y = q.Y, z = q.Z, w = q.W;
    const double ex = std::atan2(2 * (w * x + y * z), 1 - 2 * (x * x + y * y));
    const double t = 2 * (w * y - z * x);
    double ey;
    // Rounding can push t just past 1, where asin gives NaN, so the angle is pinned to a quarter
    // turn: y = w = sqrt(0.5) gives t = 1 and ey = pi/2.
    if (std::fabs(t) >= 1) {
        const double sign = t > 0 ? 1.0 : (t < 0 ? -1.0 : 0.0);
        ey = sign * 1.5707963267948966;
    } else {
        ey = std::asin(t);
    }
    const double ez = std::atan2(2 * (x * y + w * z), 1 - 2 * (z * z + y * y));
    return XYZ(ex, ey, ez);
}

}  // namespace Vexmath
