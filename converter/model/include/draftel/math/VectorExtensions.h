#pragma once

#include <algorithm>
#include <cmath>
#include <optional>

#include "draftel/Exceptions.h"
#include "draftel/math/MathHelper.h"

// Component-wise operations over any vector type with a static Dimension and an index operator.
// Sums run in index order: the rounding of every product in the model depends on it.
namespace Vexmath::Extensions {

template <typename T, typename Op>
T applyFunctionByComponentIndex(const T& left, const T& right, Op operation) {
    T result{};
    for (int i = 0; i < static_cast<int>(T::Dimension); ++i) result[i] = operation(left[i], right[i]);
    return result;
}

template <typename T>
T Add(const T& left, const T& right) {
    return applyFunctionByComponentIndex(left, right, [](double a, double b) { return a + b; });
}

template <typename T>
T Subtract(const T& left, const T& right) {
    return applyFunctionByComponentIndex(left, right, [](double a, double b) { return a - b; });
}

template <typename T>
T Multiply(const T& left, const T& right) {
    return applyFunctionByComponentIndex(left, right, [](double a, double b) { return a * b; });
}

template <typename T>
double Dot(const T& left, const T& right) {
    double sum = 0;
    for (int i = 0; i < static_cast<int>(T::Dimension); ++i) sum = sum + left[i] * right[i];
    return sum;
}

template <typename T>
double GetLengthSquared(const T& v) {
    double sum = 0;
    for (int i = 0; i < static_cast<int>(T::Dimension); ++i) sum = sum + std::pow(v[i], 2);
    return sum;
}

template <typename T>
double GetLength(const T& v) {
    return std::sqrt(GetLengthSquared(v));
}

// No zero test: a zero vector gives NaN components.
template <typename T>
T Normalize(const T& v) {
    const double length = GetLength(v);
    T result{};
    for (int i = 0; i < static_cast<int>(T::Dimension); ++i) result[i] = v[i] / length;
    return result;
}

// Copies the leading components; the others stay 0.
template <typename T, typename S>
T Convert(const S& source) {
    T result{};
    const unsigned n = std::min(S::Dimension, T::Dimension);
    for (unsigned i = 0; i < n; ++i) result[static_cast<int>(i)] = source[static_cast<int>(i)];
    return result;
}

template <typename T>
T Mid(const T& start, const T& end) {
    T result{};
    for (int i = 0; i < static_cast<int>(T::Dimension); ++i) result[i] = (end[i] + start[i]) * 0.5;
    return result;
}

template <typename T>
T RoundZero(const T& v, double threshold) {
    T result{};
    for (int i = 0; i < static_cast<int>(T::Dimension); ++i) {
        result[i] = (v[i] >= -threshold && v[i] <= threshold) ? 0.0 : v[i];
    }
    return result;
}

// The angle in [0, pi]; none when either vector is (near) zero. The cosine is clamped: rounding makes
// it stray just beyond +-1 for nearly collinear vectors, where acos would give NaN.
template <typename T>
std::optional<double> TryAngleBetweenVectors(const T& v, const T& u) {
    const double lengths = GetLength(u) * GetLength(v);
    if (MathHelper::IsNearZero(GetLength(v)) || MathHelper::IsNearZero(GetLength(u))) return std::nullopt;
    return std::acos(std::clamp(Dot(v, u) / lengths, -1.0, 1.0));
}

template <typename T>
double AngleBetweenVectors(const T& v, const T& u) {
    const std::optional<double> angle = TryAngleBetweenVectors(v, u);
    if (!angle) {
        throw Draftel::InvalidOperationException("Cannot calculate the angle between two vectors, if one is zero.");
    }
    return *angle;
}

// Equal component ratios. A zero component of left makes its ratio NaN or infinite, so vectors that
// share a zero component (e.g. (1,0,0) and (2,0,0)) are reported as not parallel; callers use this only
// to recognise degenerate dimension geometry, where that answer is the safe one.
template <typename T>
bool IsParallel(const T& left, const T& right) {
    if (MathHelper::IsNearZero(GetLength(left))) return false;
    if (MathHelper::IsNearZero(GetLength(right))) return false;
    const double r = right[0] / left[0];
    for (int i = 1; i < static_cast<int>(T::Dimension) && i <= 2; ++i) {
        const double q = right[i] / left[i];
        const bool same = (q == r) || (std::isnan(q) && std::isnan(r));
        if (!same) return false;
    }
    return true;
}

}  // namespace Vexmath::Extensions
