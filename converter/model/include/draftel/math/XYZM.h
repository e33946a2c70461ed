/*
 * Holds four doubles reachable by name or by index, with no arithmetic operators of its own; the
 * templates in VectorExtensions.h supply that.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace Vexmath {

// A four-component vector: a row or column of a Matrix4, M the homogeneous coordinate.
struct XYZM {
    double X = 0;
    double Y = 0;
    double Z = 0;
    // Convert from an XYZ leaves this at 0: (1, 2, 3) becomes (1, 2, 3, 0).
    double M = 0;

    static constexpr unsigned Dimension = 4;

    constexpr XYZM() = default;
    constexpr XYZM(double x, double y, double z, double m) : X(x), Y(y), Z(z), M(m) {}

    double& operator[](int index);
    double operator[](int index) const;

    std::int32_t GetHashCode() const;
    std::string ToString() const;

    // Compares M like the rest, so (1, 2, 3, 1) and (2, 4, 6, 2) differ although they are the same
    // homogeneous point.
    friend constexpr bool operator==(const XYZM& a, const XYZM& b) {
        return a.X == b.X && a.Y == b.Y && a.Z == b.Z && a.M == b.M;
    }
};

}  // namespace Vexmath

template <>
struct std::hash<Vexmath::XYZM> {
    std::size_t operator()(const Vexmath::XYZM& v) const noexcept { return static_cast<std::size_t>(v.GetHashCode()); }
};
