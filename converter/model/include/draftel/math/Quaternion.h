#pragma once

#include "draftel/math/XYZ.h"

namespace Vexmath {

// A rotation as (X, Y, Z) vector part and W scalar part; not normalised on construction.
struct Quaternion {
    double X = 0;
    double Y = 0;
    double Z = 0;
    double W = 0;

    static constexpr unsigned Dimension = 4;

    constexpr Quaternion() = default;
    constexpr Quaternion(double x, double y, double z, double w) : X(x), Y(y), Z(z), W(w) {}

    double& operator[](int index);
    double operator[](int index) const;

    static Quaternion CreateFromYawPitchRoll(double pitch, double yaw, double roll);
    static Quaternion CreateFromYawPitchRoll(const XYZ& pitchYawRoll);
    XYZ ToEulerAngles() const;

    friend constexpr bool operator==(const Quaternion& a, const Quaternion& b) {
        return a.X == b.X && a.Y == b.Y && a.Z == b.Z && a.W == b.W;
    }
};

}  // namespace Vexmath
