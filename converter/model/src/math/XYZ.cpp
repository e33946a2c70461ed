/*
 * Indexing, hashing, text, cross product and arithmetic for the three-component vector. The
 * operators forward to Extensions, and a scalar factor is first widened to a vector so that both
 * kinds of product share one routine.
 */
#include "draftel/math/XYZ.h"

#include "draftel/math/VectorExtensions.h"
#include "draftel/math/VectorHash.h"

namespace Vexmath {

double& XYZ::operator[](int index) {
    switch (index) {
        case 0: return X;
        case 1: return Y;
        case 2: return Z;
        default: detail::ThrowIndexOutOfRange(Dimension);
    }
}

double XYZ::operator[](int index) const { return const_cast<XYZ&>(*this)[index]; }

// Component order does not affect the hash, and two equal components cancel: (5,5,2) hashes like 2
// alone.
std::int32_t XYZ::GetHashCode() const {
    return detail::ComponentHash(X) ^ detail::ComponentHash(Y) ^ detail::ComponentHash(Z);
}

std::string XYZ::ToString() const {
    const double components[] = {X, Y, Z};
    return detail::JoinComponents(components, Dimension);
}

// Swapping a and b flips the sign, and parallel inputs give zero. The X axis crossed with the Y
// axis gives (0,0,1), the Z axis.
XYZ XYZ::Cross(const XYZ& a, const XYZ& b) {
    return XYZ(a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X);
}

XYZ operator+(const XYZ& left, const XYZ& right) { return Extensions::Add(left, right); }
XYZ operator-(const XYZ& left, const XYZ& right) { return Extensions::Subtract(left, right); }
XYZ operator*(const XYZ& left, const XYZ& right) { return Extensions::Multiply(left, right); }
XYZ operator*(const XYZ& vector, double scalar) { return Extensions::Multiply(vector, XYZ(scalar)); }
XYZ operator*(double scalar, const XYZ& vector) { return Extensions::Multiply(vector, XYZ(scalar)); }
XYZ operator-(const XYZ& vector) { return Extensions::Subtract(XYZ::Zero, vector); }

}  // namespace Vexmath
