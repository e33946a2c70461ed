/*
 * Holds two doubles under the names X and Y and also offers the Dimension and index operator that
 * the templates in VectorExtensions.h loop over.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace Vexmath {

// A two-component vector or point; exact IEEE equality, no validation.
struct XY {
    double X = 0;
    double Y = 0;

    static constexpr unsigned Dimension = 2;

    constexpr XY() = default;
    constexpr XY(double x, double y) : X(x), Y(y) {}
    // Explicit, so a number does not turn into a vector unasked: v * 2.0 does not compile, v *
    // XY(2.0) does.
    constexpr explicit XY(double value) : X(value), Y(value) {}

    static const XY Zero;
    static const XY AxisX;
    static const XY AxisY;
    static const XY NaN;

    double& operator[](int index);
    double operator[](int index) const;

    std::int32_t GetHashCode() const;
    std::string ToString() const;

    // Turned counter-clockwise about the origin by angle radians.
    static XY Rotate(const XY& value, double angle);

    // NaN differs from itself, so v == XY::NaN is false for every v, while +0 and -0 are equal.
    friend constexpr bool operator==(const XY& a, const XY& b) { return a.X == b.X && a.Y == b.Y; }
};

XY operator+(const XY& left, const XY& right);
XY operator-(const XY& left, const XY& right);
XY operator*(const XY& left, const XY& right);

// Defined after the struct because a constexpr member of type XY needs the complete type.
inline constexpr XY XY::Zero{0, 0};
inline constexpr XY XY::AxisX{1, 0};
inline constexpr XY XY::AxisY{0, 1};
inline constexpr XY XY::NaN{__builtin_nan(""), __builtin_nan("")};

}  // namespace Vexmath

template <>
struct std::hash<Vexmath::XY> {
    std::size_t operator()(const Vexmath::XY& v) const noexcept { return static_cast<std::size_t>(v.GetHashCode()); }
};
