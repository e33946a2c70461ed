/*
 * Builds, combines, inverts and prints 4x4 transforms for column vectors. The first digit of a
 * field name is the column and the second the row, the reverse of Matrix3, so a translation sits
 * in M30, M31 and M32. In a product the right-hand matrix acts first. Much of the code goes
 * through elements(), which views the fields as one flat array, column after column.
 */
#include "draftel/math/Matrix4.h"

#include <cmath>

#include "draftel/Exceptions.h"
#include "draftel/NumberFormat.h"
#include "draftel/math/VectorExtensions.h"
#include "draftel/math/VectorHash.h"

namespace Vexmath {

using Extensions::Dot;

namespace {
// Relies on the sixteen doubles being declared without gaps in the order M00, M01, M02, M03, M10
// and so on to M33. Reordering them would break indexing, Multiply, Inverse, comparison and
// printing.
double* elements(Matrix4& m) { return &m.M00; }
const double* elements(const Matrix4& m) { return &m.M00; }
}  // namespace

double& Matrix4::operator[](int index) {
    // Index 12 is M30, the X translation.
    if (index < 0 || index > 15) throw Draftel::IndexOutOfRangeException();
    return elements(*this)[index];
}

double Matrix4::operator[](int index) const {
    if (index < 0 || index > 15) throw Draftel::IndexOutOfRangeException();
    return elements(*this)[index];
}

std::vector<XYZM> Matrix4::GetRows() const {
    return {XYZM(M00, M10, M20, M30), XYZM(M01, M11, M21, M31), XYZM(M02, M12, M22, M32), XYZM(M03, M13, M23, M33)};
}

std::vector<XYZM> Matrix4::GetCols() const {
    return {XYZM(M00, M01, M02, M03), XYZM(M10, M11, M12, M13), XYZM(M20, M21, M22, M23), XYZM(M30, M31, M32, M33)};
}

Matrix4 Matrix4::Multiply(const Matrix4& a, const Matrix4& b) {
    const std::vector<XYZM> rows = a.GetRows();
    const std::vector<XYZM> cols = b.GetCols();
    Matrix4 result;
    double* out = elements(result);
    for (int c = 0; c < 4; ++c) {
        // The entry in column c and row r is row r of a times column c of b, stored at c * 4 + r.
        for (int r = 0; r < 4; ++r) out[c * 4 + r] = Dot(rows[r], cols[c]);
    }
    return result;
}

Matrix4 operator*(const Matrix4& a, const Matrix4& b) { return Matrix4::Multiply(a, b); }

XYZ operator*(const Matrix4& matrix, const XYZ& point) {
    const std::vector<XYZM> rows = matrix.GetRows();
    // The fourth coordinate of 1 makes the translation count. The resulting fourth coordinate is
    // dropped without dividing by it, so this suits affine matrices, not projections.
    const XYZM p(point.X, point.Y, point.Z, 1);
    return XYZ(Dot(rows[0], p), Dot(rows[1], p), Dot(rows[2], p));
}

// Expands along M00, M10, M20 and M30, sharing the six 2x2 products among the four cofactors.
double Matrix4::GetDeterminant() const {
    const double a = M00, b = M01, c = M02, d = M03, e = M10, f = M11, g = M12, h = M13;
    const double i = M20, j = M21, k = M22, l = M23, m = M30, n = M31, o = M32, p = M33;
    const double kp = k * p - l * o;
    const double gp = g * p - h * o;
    const double gl = g * l - h * k;
    const double cl = c * l - d * k;
    const double cp = c * p - d * o;
    const double ch = c * h - d * g;
    return a * ((f * kp - j * gp) + n * gl) - e * ((b * kp - j * cp) + n * cl) + i * ((b * gp - f * cp) + n * ch) -
           m * ((b * gl - f * cl) + j * ch);
}

// Divides the matrix of cofactors, transposed, by the determinant. The input is copied into locals
// before anything is written, so result may be the same object as matrix. On failure result is
// filled with NaN and false is returned.
bool Matrix4::Inverse(const Matrix4& matrix, Matrix4& result) {
    const double a = matrix.M00, b = matrix.M01, c = matrix.M02, d = matrix.M03;
    const double e = matrix.M10, f = matrix.M11, g = matrix.M12, h = matrix.M13;
    const double i = matrix.M20, j = matrix.M21, k = matrix.M22, l = matrix.M23;
    const double m = matrix.M30, n = matrix.M31, o = matrix.M32, p = matrix.M33;

    const double kp = k * p - l * o;
    const double jp = j * p - l * n;
    const double jo = j * o - k * n;
    const double ip = i * p - l * m;
    const double io = i * o - k * m;
    const double in = i * n - j * m;
    const double A = (f * kp - g * jp) + h * jo;
    const double B = -((e * kp - g * ip) + h * io);
    const double C = (e * jp - f * ip) + h * in;
    const double D = -((e * jo - f * io) + g * in);
    // A to D are the cofactors of M00 to M03; they serve here for the determinant and again below
    // as the first row of the inverse.
    const double det = a * A + b * B + c * C + d * D;

    double* out = elements(result);
    // The limit is the smallest positive double, so only a determinant of exactly zero counts as
    // singular; a tiny one is still inverted.
    if (std::fabs(det) < 4.94065645841247e-324) {
        for (int x = 0; x < 16; ++x) out[x] = std::nan("");
        return false;
    }
    const double s = 1.0 / det;
    out[0] = A * s;
    out[4] = B * s;
    out[8] = C * s;
    out[12] = D * s;
    out[1] = -((b * kp - c * jp) + d * jo) * s;
    out[5] = ((a * kp - c * ip) + d * io) * s;
    out[9] = -((a * jp - b * ip) + d * in) * s;
    out[13] = ((a * jo - b * io) + c * in) * s;

    const double gp = g * p - h * o;
    const double fp = f * p - h * n;
    const double fo = f * o - g * n;
    const double ep = e * p - h * m;
    const double eo = e * o - g * m;
    const double en = e * n - f * m;
    out[2] = ((b * gp - c * fp) + d * fo) * s;
    out[6] = -((a * gp - c * ep) + d * eo) * s;
    out[10] = ((a * fp - b * ep) + d * en) * s;
    out[14] = -((a * fo - b * eo) + c * en) * s;

    const double gl = g * l - h * k;
    const double fl = f * l - h * j;
    const double fk = f * k - g * j;
    const double el = e * l - h * i;
    const double ek = e * k - g * i;
    const double ej = e * j - f * i;
    out[3] = -((b * gl - c * fl) + d * fk) * s;
    out[7] = ((a * gl - c * el) + d * ek) * s;
    out[11] = -((a * fl - b * el) + d * ej) * s;
    out[15] = ((a * fk - b * ek) + c * ej) * s;
    return true;
}

// The angle is in radians and the axis may have any length but zero. A quarter turn about Z sets
// M01 to 1 and M10 to -1, so (1,0,0) goes to (0,1,0), up to rounding.
Matrix4 Matrix4::CreateFromAxisAngle(const XYZ& axis, double angle) {
    const XYZ unit = Extensions::Normalize(axis);
    const double x = unit.X, y = unit.Y, z = unit.Z;
    const double s = std::sin(angle);
    const double c = std::cos(angle);
    Matrix4 r;
    // Fields left unset, here M30 to M32, must be zero from default construction; the other
    // builders that start from a plain Matrix4 need this too.
    r.M00 = x * x + (1 - x * x) * c;
    r.M01 = (x * y - c * x * y) + z * s;
    r.M02 = (x * z - c * x * z) - y * s;
    r.M03 = 0;
    r.M10 = (x * y - c * x * y) - z * s;
    r.M11 = (1 - y * y) * c + y * y;
    r.M12 = (y * z - c * y * z) + x * s;
    r.M13 = 0;
    r.M20 = (x * z - c * x * z) + y * s;
    r.M21 = (y * z - c * y * z) - x * s;
    r.M22 = c * (1 - z * z) + z * z;
    r.M23 = 0;
    r.M33 = 1;
    return r;
}

// The quaternion is not normalized here, so it must have unit length for the result to be a pure
// rotation.
Matrix4 Matrix4::CreateFromQuaternion(const Quaternion& q) {
    const double x = q.X, y = q.Y, z = q.Z, w = q.W;
    Matrix4 r;
    r.M00 = 1 - 2 * (y * y + z * z);
    r.M01 = 2 * (x * y + z * w);
    r.M02 = 2 * (z * x - y * w);
    r.M10 = 2 * (x * y - z * w);
    r.M11 = 1 - 2 * (z * z + x * x);
    r.M12 = 2 * (y * z + w * x);
    r.M20 = 2 * (z * x + y * w);
    r.M21 = 2 * (y * z - w * x);
    r.M22 = 1 - 2 * (x * x + y * y);
    r.M33 = 1;
    return r;
}

Matrix4 Matrix4::CreateRotationMatrix(double x, double y, double z) {
    Matrix4 rx = Identity;
    rx.M11 = std::cos(x);
    rx.M21 = std::sin(x);
    rx.M12 = -std::sin(x);
    rx.M22 = std::cos(x);
    Matrix4 ry = Identity;
    ry.M00 = std::cos(y);
    ry.M20 = -std::sin(y);
    ry.M02 = std::sin(y);
    ry.M22 = std::cos(y);
    Matrix4 rz = Identity;
    rz.M00 = std::cos(z);
    rz.M10 = -std::sin(z);
    rz.M01 = std::sin(z);
    rz.M11 = std::cos(z);
    // Applied to a point, the Z rotation acts first, then Y, then X; changing the order changes
    // the result.
    return Multiply(Multiply(rx, ry), rz);
}

Matrix4 Matrix4::CreateRotationMatrix(const XYZ& angles) { return CreateRotationMatrix(angles.X, angles.Y, angles.Z); }

Matrix4 Matrix4::CreateScale(const XYZ& scale) { return CreateScale(scale, XYZ::Zero); }

Matrix4 Matrix4::CreateScale(const XYZ& scale, const XYZ& centerPoint) {
    Matrix4 r;
    r.M00 = scale.X;
    r.M11 = scale.Y;
    r.M22 = scale.Z;
    // Keeps centerPoint fixed: scaling X by 2 about 3 gives an offset of -3, so 3 stays at 3 and 5
    // goes to 7.
    r.M30 = (1 - scale.X) * centerPoint.X;
    r.M31 = (1 - scale.Y) * centerPoint.Y;
    r.M32 = (1 - scale.Z) * centerPoint.Z;
    r.M33 = 1;
    return r;
}

Matrix4 Matrix4::CreateTranslation(const XYZ& position) { return CreateTranslation(position.X, position.Y, position.Z); }

Matrix4 Matrix4::CreateTranslation(double x, double y, double z) {
    Matrix4 r = Identity;
    r.M30 = x;
    r.M31 = y;
    r.M32 = z;
    return r;
}

// Same choice of X axis as Matrix3::ArbitraryAxis, but here the axes fill the columns, so the
// matrix takes frame coordinates to world coordinates, the opposite direction.
Matrix4 Matrix4::GetArbitraryAxis(const XYZ& zaxis) {
    const XYZ z = Extensions::Normalize(zaxis);
    if (z == XYZ(0, 0, 1)) return Identity;
    // The general branch would also arrive at -X for this normal; passing it directly skips the
    // cross product.
    if (z == XYZ(0, 0, -1)) return GetArbitraryAxis(-XYZ::AxisX, z);
    const XYZ xaxis = (std::fabs(z.X) < 0.015625 && std::fabs(z.Y) < 0.015625) ? XYZ::Cross(XYZ::AxisY, z)
                                                                               : XYZ::Cross(XYZ::AxisZ, z);
    return GetArbitraryAxis(Extensions::Normalize(xaxis), z);
}

// Both axes must be unit length and perpendicular, because nothing is normalized here and the Y
// axis comes straight from their cross product.
Matrix4 Matrix4::GetArbitraryAxis(const XYZ& xaxis, const XYZ& zaxis) {
    const XYZ yaxis = XYZ::Cross(zaxis, xaxis);
    Matrix4 r;
    r.M00 = xaxis.X;
    r.M01 = xaxis.Y;
    r.M02 = xaxis.Z;
    r.M10 = yaxis.X;
    r.M11 = yaxis.Y;
    r.M12 = yaxis.Z;
    r.M20 = zaxis.X;
    r.M21 = zaxis.Y;
    r.M22 = zaxis.Z;
    r.M33 = 1;
    return r;
}

bool operator==(const Matrix4& a, const Matrix4& b) {
    for (int i = 0; i < 16; ++i) {
        // Written as a negated equality so that a NaN makes the matrices unequal, even when a
        // matrix is compared with itself.
        if (!(elements(a)[i] == elements(b)[i])) return false;
    }
    return true;
}

std::int32_t Matrix4::GetHashCode() const {
    std::uint32_t sum = 0;
    // The sum is unsigned so that overflow wraps instead of being undefined. It ignores position,
    // so a matrix and its transpose share a hash.
    for (int i = 0; i < 16; ++i) sum += static_cast<std::uint32_t>(detail::ComponentHash(elements(*this)[i]));
    return static_cast<std::int32_t>(sum);
}

std::string Matrix4::ToString() const {
    std::string text;
    for (int g = 0; g < 4; ++g) {
        // Each printed line is one column of the matrix, so a translation shows up on the last
        // line.
        const double* column = elements(*this) + g * 4;
        text += "|";
        for (int i = 0; i < 4; ++i) {
            if (i > 0) text += ", ";
            text += Draftel::FormatNumber(column[i]);
        }
        text += "|";
        if (g < 3) text += "\n";
    }
    return text;
}

}  // namespace Vexmath
