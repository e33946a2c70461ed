#pragma once

#include <optional>
#include <vector>

#include "draftel/dxf/ProxyGraphics/Baking/ProxyStrokes.h"
#include "draftel/math/Matrix4.h"
#include "draftel/math/XYZ.h"

// The pure geometry that baking proxy graphics rests on. Degenerate results (radius or scale at
// most 1e-9, too few points) are dropped or given a fixed fallback, never reported.
namespace Draftel::ProxyBaking {

// The mean XY length of the transformed unit vectors along X and Y; 1.0 when that is 1e-9 or less.
double ScaleOf(const Vexmath::Matrix4& transform);

// Degrees into [0, 360): the C remainder by 360, plus 360 when negative.
double NormalizeAngle(double degrees);

struct Circle3Pt {
    Vexmath::XYZ Center;
    double Radius = 0;
};

// The circle through three points, by their X and Y; none for collinear or coinciding points.
std::optional<Circle3Pt> TryCircle3Pt(const Vexmath::XYZ& a, const Vexmath::XYZ& b, const Vexmath::XYZ& c);

// An arc from `startDegrees` sweeping `sweepDegrees` (negative: clockwise), stored counter-clockwise;
// nothing for a radius of 1e-9 or less or a sweep below 1e-6 degrees.
void AddArcDegrees(ProxyStrokeList& output, const Vexmath::XYZ& center, double radius, double startDegrees,
                   double sweepDegrees);

// An open or closed polyline through the transformed points; nothing for fewer than 2.
void AddPolyline(ProxyStrokeList& output, const std::vector<Vexmath::XYZ>& points, const Vexmath::Matrix4& transform,
                 bool closed);

// A point transformed and put on the XY plane.
Vexmath::XYZ Flatten(const Vexmath::Matrix4& transform, const Vexmath::XYZ& point);

}  // namespace Draftel::ProxyBaking
