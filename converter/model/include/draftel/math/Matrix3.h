#pragma once

#include "draftel/math/Matrix4.h"
#include "draftel/math/XYZ.h"

namespace Vexmath {

// 3x3 matrix whose first digit is the output row (the opposite reading of Matrix4):
// x' = M00*x + M01*y + M02*z.
struct Matrix3 {
    double M00 = 0, M01 = 0, M02 = 0;
    double M10 = 0, M11 = 0, M12 = 0;
    double M20 = 0, M21 = 0, M22 = 0;

    constexpr Matrix3() = default;
    constexpr Matrix3(double m00, double m10, double m20, double m01, double m11, double m21, double m02, double m12,
                      double m22)
        : M00(m00), M01(m01), M02(m02), M10(m10), M11(m11), M12(m12), M20(m20), M21(m21), M22(m22) {}
    // Takes the elements of the same names, so it applies the transpose of the 4x4 linear part.
    explicit constexpr Matrix3(const Matrix4& m)
        : M00(m.M00), M01(m.M01), M02(m.M02), M10(m.M10), M11(m.M11), M12(m.M12), M20(m.M20), M21(m.M21),
          M22(m.M22) {}

    static const Matrix3 Identity;
    static const Matrix3 Zero;

    // The arbitrary axis frame in rows: maps world coordinates to object coordinates.
    static Matrix3 ArbitraryAxis(const XYZ& zAxis);
    Matrix3 Transpose() const;

    friend constexpr bool operator==(const Matrix3& a, const Matrix3& b) {
        return a.M00 == b.M00 && a.M01 == b.M01 && a.M02 == b.M02 && a.M10 == b.M10 && a.M11 == b.M11 &&
               a.M12 == b.M12 && a.M20 == b.M20 && a.M21 == b.M21 && a.M22 == b.M22;
    }
};

XYZ operator*(const Matrix3& matrix, const XYZ& v);

inline constexpr Matrix3 Matrix3::Identity{1, 0, 0, 0, 1, 0, 0, 0, 1};
inline constexpr Matrix3 Matrix3::Zero{};

}  // namespace Vexmath
