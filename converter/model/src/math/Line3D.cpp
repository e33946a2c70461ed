/*
 * Holds a line as an origin and a unit direction, and intersects two lines by finding the closest
 * point on each and requiring the two to coincide.
 */
#include "draftel/math/Line3D.h"

#include "draftel/Exceptions.h"
#include "draftel/math/VectorExtensions.h"

namespace Vexmath::Geometry {

using namespace Extensions;

Line3D::Line3D(const XYZ& origin, const XYZ& direction) : Origin(origin) {
    if (direction.X == 0 && direction.Y == 0 && direction.Z == 0) {
        throw Draftel::ArgumentException("The direction vector of the line cannot be a zero vector.");
    }
    Direction = Normalize(direction);
}

// For the X axis and a line through (2,-1,0) along Y, s is 2 and t is 1, and both points are
// (2,0,0).
XYZ Line3D::FindIntersection(const Line3D& other) const {
    const XYZ w = Subtract(Origin, other.Origin);
    const double a = Dot(Direction, Direction);
    const double b = Dot(Direction, other.Direction);
    const double c = Dot(other.Direction, other.Direction);
    const double d = Dot(Direction, w);
    const double e = Dot(other.Direction, w);
    const double denominator = c * a - b * b;
    const double s = (b * e - c * d) / denominator;
    const double t = (e * a - b * d) / denominator;
    const XYZ p = Add(Origin, Multiply(XYZ(s), Direction));
    const XYZ q = Add(other.Origin, Multiply(XYZ(t), other.Direction));
    // The match is exact, without tolerance. Skew lines give differing points, and a NaN from a
    // zero denominator fails too.
    if (p.X == q.X && p.Y == q.Y && p.Z == q.Z) return p;
    return XYZ::NaN;
}

}  // namespace Vexmath::Geometry
