/*
 * Indexing, hashing, text and arithmetic for the two-component vector. Hashing and text go through
 * the shared detail helpers, and the operators forward to Extensions.
 */
#include "draftel/math/XY.h"

#include <cmath>

#include "draftel/math/VectorExtensions.h"
#include "draftel/math/VectorHash.h"

namespace Vexmath {

double& XY::operator[](int index) {
    switch (index) {
        case 0: return X;
        case 1: return Y;
        default: detail::ThrowIndexOutOfRange(Dimension);
    }
}

double XY::operator[](int index) const { return const_cast<XY&>(*this)[index]; }

// XOR ignores order, so (1,2) and (2,1) share a hash, and equal components give 0.
std::int32_t XY::GetHashCode() const { return detail::ComponentHash(X) ^ detail::ComponentHash(Y); }

std::string XY::ToString() const {
    const double components[] = {X, Y};
    return detail::JoinComponents(components, Dimension);
}

// The angle is in radians and turns X towards Y: (1,0) by pi/2 gives (0,1), up to rounding.
XY XY::Rotate(const XY& value, double angle) {
    return XY(value.X * std::cos(angle) - value.Y * std::sin(angle),
              std::cos(angle) * value.Y + std::sin(angle) * value.X);
}

XY operator+(const XY& left, const XY& right) { return Extensions::Add(left, right); }
XY operator-(const XY& left, const XY& right) { return Extensions::Subtract(left, right); }
XY operator*(const XY& left, const XY& right) { return Extensions::Multiply(left, right); }

}  // namespace Vexmath
