#pragma once

#include "draftel/math/XYZ.h"

namespace Vexmath::Geometry {

// An infinite line; the direction is unit length after construction.
struct Line3D {
    XYZ Origin;
    XYZ Direction;

    // A zero direction is an argument error.
    Line3D(const XYZ& origin, const XYZ& direction);

    // The common point when the closest points coincide exactly, else the NaN of XYZ.
    XYZ FindIntersection(const Line3D& other) const;
};

namespace LineExtensions {
// The line through pt1 towards pt2.
template <typename TLine>
TLine CreateFromPoints(const XYZ& pt1, const XYZ& pt2) {
    return TLine(pt1, pt2 - pt1);
}
}  // namespace LineExtensions

}  // namespace Vexmath::Geometry
