#pragma once

#include <optional>
#include <vector>

#include "draftel/math/XYZ.h"

namespace Draftel::Entities {

class Spline;

// The B-spline through a spline's fit points, for readers that draw from control points only.
struct InterpolatedSpline {
    std::vector<double> Knots;
    std::vector<Vexmath::XYZ> ControlPoints;
};

// The interpolating B-spline of the given degree through the fit points: chord-length parameters
// (unnormalised) serve as the knots, each clamped end repeated degree + 1 times, so that there are
// degree - 1 more control points than fit points. The spare conditions go to the ends: a stored
// tangent (normalised) is the first derivative there, otherwise the end is natural (the derivatives
// just above half the degree are zero; for a cubic, the second derivative). Absent when the data
// cannot give a curve: a degree outside 1 to Spline::MaxDegree, fewer than two points, a repeated
// point (a chord of length 0), a value that is not finite, or a singular system.
std::optional<InterpolatedSpline> InterpolateFitPoints(const std::vector<Vexmath::XYZ>& fitPoints, int degree,
                                                       const Vexmath::XYZ& startTangent,
                                                       const Vexmath::XYZ& endTangent);

// The same for a spline's own fit data.
std::optional<InterpolatedSpline> InterpolateFitPoints(const Spline& spline);

// The point of the clamped B-spline at parameter u (no weights).
Vexmath::XYZ EvaluateBSpline(const std::vector<double>& knots, const std::vector<Vexmath::XYZ>& controlPoints,
                             int degree, double u);

}  // namespace Draftel::Entities
