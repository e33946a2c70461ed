/*
 * Holds three doubles with their operators, and exposes them by index so that the component-wise
 * templates in VectorExtensions.h work on it as well.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace Vexmath {

// A three-component vector or point; exact IEEE equality, no validation.
struct XYZ {
    double X = 0;
    double Y = 0;
    double Z = 0;

    // Convert hands this to std::min with the other type's Dimension, so both must have the same
    // type, unsigned. XYZ to XY drops Z; XY (3, 4) becomes XYZ (3, 4, 0).
    static constexpr unsigned Dimension = 3;

    constexpr XYZ() = default;
    constexpr XYZ(double x, double y, double z) : X(x), Y(y), Z(z) {}
    constexpr explicit XYZ(double value) : X(value), Y(value), Z(value) {}

    static const XYZ Zero;
    static const XYZ AxisX;
    static const XYZ AxisY;
    static const XYZ AxisZ;
    static const XYZ NaN;

    double& operator[](int index);
    double operator[](int index) const;

    std::int32_t GetHashCode() const;
    std::string ToString() const;

    static XYZ Cross(const XYZ& a, const XYZ& b);

    friend constexpr bool operator==(const XYZ& a, const XYZ& b) {
        return a.X == b.X && a.Y == b.Y && a.Z == b.Z;
    }
};

XYZ operator+(const XYZ& left, const XYZ& right);
XYZ operator-(const XYZ& left, const XYZ& right);
// Component-wise product.
XYZ operator*(const XYZ& left, const XYZ& right);
// A scalar needs its own overloads: the explicit constructor keeps 2.0 from becoming (2, 2, 2) for
// the component-wise product.
XYZ operator*(const XYZ& vector, double scalar);
XYZ operator*(double scalar, const XYZ& vector);
// 0 - c per component, so a zero component stays +0.
XYZ operator-(const XYZ& vector);

inline constexpr XYZ XYZ::Zero{0, 0, 0};
inline constexpr XYZ XYZ::AxisX{1, 0, 0};
inline constexpr XYZ XYZ::AxisY{0, 1, 0};
inline constexpr XYZ XYZ::AxisZ{0, 0, 1};
inline constexpr XYZ XYZ::NaN{__builtin_nan(""), __builtin_nan(""), __builtin_nan("")};

}  // namespace Vexmath

template <>
struct std::hash<Vexmath::XYZ> {
    // A negative hash wraps when made unsigned, so -1 becomes the largest std::size_t; equal hash
    // codes stay equal.
    std::size_t operator()(const Vexmath::XYZ& v) const noexcept { return static_cast<std::size_t>(v.GetHashCode()); }
};
