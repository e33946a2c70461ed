/*
 * Builds and applies 3x3 matrices whose first field digit is the row. ArbitraryAxis derives a full
 * frame from a normal alone.
 */
#include "draftel/math/Matrix3.h"

#include <cmath>

#include "draftel/math/VectorExtensions.h"

namespace Vexmath {

Matrix3 Matrix3::ArbitraryAxis(const XYZ& zAxis) {
    const XYZ z = Extensions::Normalize(zAxis);
    if (z == XYZ(0, 0, 1)) return Identity;
    // Near the Z axis a cross product with Z would be almost zero, so Y is used instead.
    const XYZ cross = (std::fabs(z.X) < 0.015625 && std::fabs(z.Y) < 0.015625) ? XYZ::Cross(XYZ(0, 1, 0), z)
                                                                               : XYZ::Cross(XYZ(0, 0, 1), z);
    const XYZ xaxis = Extensions::Normalize(cross);
    const XYZ yaxis = Extensions::Normalize(XYZ::Cross(z, xaxis));
    Matrix3 r;
    // The axes fill the rows, so multiplying by a point gives its coordinates in this frame;
    // Transpose gives the way back.
    r.M00 = xaxis.X;
    r.M01 = xaxis.Y;
    r.M02 = xaxis.Z;
    r.M10 = yaxis.X;
    r.M11 = yaxis.Y;
    r.M12 = yaxis.Z;
    r.M20 = z.X;
    r.M21 = z.Y;
    r.M22 = z.Z;
    return r;
}

Matrix3 Matrix3::Transpose() const {
    Matrix3 r;
    r.M00 = M00;
    r.M01 = M10;
    r.M02 = M20;
    r.M10 = M01;
    r.M11 = M11;
    r.M12 = M21;
    r.M20 = M02;
    r.M21 = M12;
    r.M22 = M22;
    return r;
}

XYZ operator*(const Matrix3& m, const XYZ& v) {
    return XYZ((m.M00 * v.X + m.M01 * v.Y) + m.M02 * v.Z, (m.M10 * v.X + m.M11 * v.Y) + m.M12 * v.Z,
               (m.M20 * v.X + m.M21 * v.Y) + m.M22 * v.Z);
}

}  // namespace Vexmath
