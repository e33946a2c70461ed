/*
 * Keeps a translation, Euler angles and a scale together with the matrix they form. Each setter
 * stores its part and rebuilds the whole matrix through updateMatrix. Construction from a matrix
 * goes the other way: TryDecompose splits it into parts, and the angles are then read from the
 * resulting quaternion.
 */
#include "draftel/math/Transform.h"

#include <cmath>

#include "draftel/Exceptions.h"
#include "draftel/math/VectorExtensions.h"

namespace Vexmath {

using namespace Extensions;

Transform::Transform() {
    SetTranslation(XYZ(0, 0, 0));
    SetEulerRotation(XYZ(0, 0, 0));
    SetScale(XYZ(1, 1, 1));
}

Transform::Transform(const Matrix4& matrix) {
    matrix_ = matrix;
    XYZ translation;
    XYZ scaling;
    Quaternion rotation;
    TryDecompose(translation, scaling, rotation);
    // Assigned directly, because the setters would rebuild matrix_ and overwrite the one just
    // given.
    translation_ = translation;
    scale_ = scaling;
    rotation_ = rotation.ToEulerAngles();
}

Transform Transform::CreateTranslation(const XYZ& translation) {
    Transform t;
    t.SetTranslation(translation);
    t.SetScale(XYZ(1, 1, 1));
    t.SetEulerRotation(XYZ(0, 0, 0));
    return t;
}

void Transform::SetTranslation(const XYZ& value) {
    translation_ = value;
    updateMatrix();
}

void Transform::SetEulerRotation(const XYZ& value) {
    rotation_ = value;
    updateMatrix();
}

void Transform::SetScale(const XYZ& value) {
    // Checked before the store, so a refused scale leaves scale_ and matrix_ unchanged. Negative
    // values are accepted.
    if (value.X == 0 || value.Y == 0 || value.Z == 0) throw Draftel::ArgumentException("Scale value cannot be 0");
    scale_ = value;
    updateMatrix();
}

void Transform::updateMatrix() {
    const Matrix4 t = Matrix4::CreateTranslation(translation_);
    const Matrix4 r = Matrix4::CreateFromQuaternion(Quaternion::CreateFromYawPitchRoll(rotation_.X, rotation_.Y, rotation_.Z));
    const Matrix4 s = Matrix4::CreateScale(scale_);
    matrix_ = Matrix4::Multiply(Matrix4::Multiply(t, r), s);
}

bool Transform::TryDecompose(XYZ& translation, XYZ& scaling, Quaternion& rotation) const {
    // Cleared first, so the outputs hold zeros whenever false is returned.
    translation = XYZ(0, 0, 0);
    scaling = XYZ(0, 0, 0);
    rotation = Quaternion(0, 0, 0, 0);
    const Matrix4& m = matrix_;
    if (m.M33 == 0) return false;

    // With these four cells set to 0, 0, 0, 1 the determinant is that of the 3x3 part alone. Zero
    // means an axis would vanish in the steps below.
    Matrix4 linear = m;
    linear.M03 = 0;
    linear.M13 = 0;
    linear.M23 = 0;
    linear.M33 = 1;
    if (linear.GetDeterminant() == 0) return false;

    if (m.M03 != 0 || m.M13 != 0 || m.M23 != 0) {
        Matrix4 inverse;
        if (!Matrix4::Inverse(m, inverse)) return false;
    }

    translation = XYZ(m.M30, m.M31, m.M32);
    XYZ b0(m.M00, m.M01, m.M02);
    XYZ b1(m.M10, m.M11, m.M12);
    XYZ b2(m.M20, m.M21, m.M22);

    scaling.X = GetLength(b0);
    b0 = Normalize(b0);

    double d = Dot(b0, b1);
    // Taking away the part along b0 drops any shear: b0 = (2,0,0) and b1 = (1,3,0) give scales 2
    // and 3.
    b1 = Add(Multiply(b1, XYZ(1)), Multiply(b0, XYZ(-d)));
    scaling.Y = GetLength(b1);
    b1 = Normalize(b1);

    d = Dot(b0, b2);
    b2 = Add(Multiply(b2, XYZ(1)), Multiply(b0, XYZ(-d)));
    d = Dot(b1, b2);
    b2 = Add(Multiply(b2, XYZ(1)), Multiply(b1, XYZ(-d)));
    scaling.Z = GetLength(b2);
    b2 = Normalize(b2);

    // A mirrored basis is not a rotation, so all axes and scales change sign together, which keeps
    // their products. A mirror in X alone comes out as scale (-1,-1,-1) with a half turn about X.
    if (Dot(b0, XYZ::Cross(b1, b2)) < 0) {
        scaling = -scaling;
        b0 = -b0;
        b1 = -b1;
        b2 = -b2;
    }

    const double r00 = b0.X, r01 = b0.Y, r02 = b0.Z;
    const double r10 = b1.X, r11 = b1.Y, r12 = b1.Z;
    const double r20 = b2.X, r21 = b2.Y, r22 = b2.Z;
    const double t = ((r00 + r11) + r22) + 1;
    double x, y, z, w;
    // The branches pick a component that is not near zero, since the others are divided by it.
    if (t > 0) {
        const double s = 0.5 / std::sqrt(t);
        w = 0.25 / s;
        x = (r21 - r12) * s;
        y = (r02 - r20) * s;
        z = (r10 - r01) * s;
    } else if (r00 > r11 && r00 > r22) {
        const double s = std::sqrt(((1 + r00) - r11) - r22) * 2;
        w = (r21 - r12) / s;
        x = 0.25 * s;
        y = (r01 + r10) / s;
        z = (r02 + r20) / s;
    } else if (r11 > r22) {
        const double s = std::sqrt(((1 + r11) - r00) - r22) * 2;
        w = (r02 - r20) / s;
        x = (r01 + r10) / s;
        y = 0.25 * s;
        z = (r12 + r21) / s;
    } else {
        const double s = std::sqrt(((1 + r22) - r00) - r11) * 2;
        w = (r10 - r01) / s;
        x = (r02 + r20) / s;
        y = (r12 + r21) / s;
        z = 0.25 * s;
    }
    // The rows of r are the axes, while the formulas expect them as columns and so yield the
    // inverse turn; negating x, y and z turns it back.
    rotation = Quaternion(-x, -y, -z, w);
    return true;
}

}  // namespace Vexmath
