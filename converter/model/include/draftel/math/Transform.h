#pragma once

#include "draftel/math/Matrix4.h"
#include "draftel/math/Quaternion.h"
#include "draftel/math/XYZ.h"

namespace Vexmath {

// Translation, scale and rotation (radians about x, y, z) kept in step with their composed matrix.
class Transform {
public:
    Transform();
    // Keeps the matrix as given; the parts are what decomposing it delivers.
    explicit Transform(const Matrix4& matrix);

    static Transform CreateTranslation(const XYZ& translation);

    const XYZ& Translation() const { return translation_; }
    void SetTranslation(const XYZ& value);
    const XYZ& EulerRotation() const { return rotation_; }
    void SetEulerRotation(const XYZ& value);
    const XYZ& Scale() const { return scale_; }
    // Refuses a component equal to 0 ("Scale value cannot be 0"); NaN is accepted.
    void SetScale(const XYZ& value);
    const Matrix4& Matrix() const { return matrix_; }

    bool TryDecompose(XYZ& translation, XYZ& scaling, Quaternion& rotation) const;

private:
    void updateMatrix();

    XYZ translation_{0, 0, 0};
    XYZ scale_{1, 1, 1};
    XYZ rotation_{0, 0, 0};
    Matrix4 matrix_ = Matrix4::Identity;
};

}  // namespace Vexmath
