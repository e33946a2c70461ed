#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "draftel/math/Quaternion.h"
#include "draftel/math/XYZ.h"
#include "draftel/math/XYZM.h"

namespace Vexmath {

// 4x4 transform. The first digit of an element is its column, the second its row:
// x' = M00*x + M10*y + M20*z + M30. Linear index k is column k/4, row k%4.
struct Matrix4 {
    double M00 = 0, M01 = 0, M02 = 0, M03 = 0;
    double M10 = 0, M11 = 0, M12 = 0, M13 = 0;
    double M20 = 0, M21 = 0, M22 = 0, M23 = 0;
    double M30 = 0, M31 = 0, M32 = 0, M33 = 0;

    constexpr Matrix4() = default;
    // Values row by row: m00, m10, m20, m30 is row 0.
    constexpr Matrix4(double m00, double m10, double m20, double m30, double m01, double m11, double m21, double m31,
                      double m02, double m12, double m22, double m32, double m03, double m13, double m23, double m33)
        : M00(m00), M01(m01), M02(m02), M03(m03), M10(m10), M11(m11), M12(m12), M13(m13),
          M20(m20), M21(m21), M22(m22), M23(m23), M30(m30), M31(m31), M32(m32), M33(m33) {}

    static const Matrix4 Identity;
    static const Matrix4 Zero;

    // By linear index 0-15; any other index is an index error.
    double& operator[](int index);
    double operator[](int index) const;

    std::vector<XYZM> GetRows() const;
    std::vector<XYZM> GetCols() const;

    // a*b: a point transformed by the result goes through b first, then a.
    static Matrix4 Multiply(const Matrix4& a, const Matrix4& b);
    double GetDeterminant() const;
    // False (and 16 NaNs) when the determinant is 0.
    static bool Inverse(const Matrix4& matrix, Matrix4& result);

    static Matrix4 CreateFromAxisAngle(const XYZ& axis, double angle);
    static Matrix4 CreateFromQuaternion(const Quaternion& q);
    static Matrix4 CreateRotationMatrix(double x, double y, double z);
    static Matrix4 CreateRotationMatrix(const XYZ& angles);
    static Matrix4 CreateScale(const XYZ& scale);
    static Matrix4 CreateScale(const XYZ& scale, const XYZ& centerPoint);
    static Matrix4 CreateTranslation(const XYZ& position);
    static Matrix4 CreateTranslation(double x, double y, double z);
    // The arbitrary axis frame: maps object coordinates to world coordinates.
    static Matrix4 GetArbitraryAxis(const XYZ& zaxis);
    static Matrix4 GetArbitraryAxis(const XYZ& xaxis, const XYZ& zaxis);

    std::int32_t GetHashCode() const;
    std::string ToString() const;

    friend bool operator==(const Matrix4& a, const Matrix4& b);
};

// The transformed point, translation applied, no homogeneous division.
XYZ operator*(const Matrix4& matrix, const XYZ& point);
Matrix4 operator*(const Matrix4& a, const Matrix4& b);

inline constexpr Matrix4 Matrix4::Identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
inline constexpr Matrix4 Matrix4::Zero{};

}  // namespace Vexmath
