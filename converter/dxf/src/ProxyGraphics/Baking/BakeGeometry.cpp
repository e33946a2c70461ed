/*
 * Flat geometry helpers for turning proxy graphics into strokes. Points go through a 4x4 transform
 * and lose their Z, and arcs are taken in degrees but stored in radians. Input too small or too
 * degenerate to draw yields no stroke or an empty optional instead of an error.
 */
#include "draftel/dxf/ProxyGraphics/Baking/BakeGeometry.h"

#include <cmath>
#include <numbers>

namespace Draftel::ProxyBaking {

namespace {

constexpr double degeneracy = 1e-9;
constexpr double minimumSweep = 1e-6;

double xyLength(const Vexmath::XYZ& from, const Vexmath::XYZ& to) { return std::hypot(to.X - from.X, to.Y - from.Y); }

double toRadians(double degrees) { return degrees * std::numbers::pi / 180.0; }

}  // namespace

Vexmath::XYZ Flatten(const Vexmath::Matrix4& transform, const Vexmath::XYZ& point) {
    const Vexmath::XYZ moved = transform * point;
    return {moved.X, moved.Y, 0};
}

// Averages the XY lengths of the transformed unit X and Y axes, so a scale of 2 by 4 gives 3.
// Subtracting the moved origin cancels translation. Axes that collapse in plan give 1.0, so sizes
// multiplied by it do not vanish.
double ScaleOf(const Vexmath::Matrix4& transform) {
    const Vexmath::XYZ origin = transform * Vexmath::XYZ(0, 0, 0);
    const Vexmath::XYZ unitX = transform * Vexmath::XYZ(1, 0, 0);
    const Vexmath::XYZ unitY = transform * Vexmath::XYZ(0, 1, 0);
    const double mean = (xyLength(origin, unitX) + xyLength(origin, unitY)) / 2;
    return mean <= degeneracy ? 1.0 : mean;
}

double NormalizeAngle(double degrees) {
    // fmod keeps the sign of its input: -90 stays -90 and becomes 270 below, while 370 gives 10.
    const double remainder = std::fmod(degrees, 360.0);
    return remainder < 0 ? remainder + 360.0 : remainder;
}

std::optional<Circle3Pt> TryCircle3Pt(const Vexmath::XYZ& a, const Vexmath::XYZ& b, const Vexmath::XYZ& c) {
    // Four times the signed area of the triangle, so it nears zero for collinear or coincident
    // points, and it is the divisor below.
    const double d = 2 * (a.X * (b.Y - c.Y) + b.X * (c.Y - a.Y) + c.X * (a.Y - b.Y));
    if (std::abs(d) < degeneracy) return std::nullopt;
    const double squareA = a.X * a.X + a.Y * a.Y;
    const double squareB = b.X * b.X + b.Y * b.Y;
    const double squareC = c.X * c.X + c.Y * c.Y;
    Circle3Pt circle;
    circle.Center.X = (squareA * (b.Y - c.Y) + squareB * (c.Y - a.Y) + squareC * (a.Y - b.Y)) / d;
    circle.Center.Y = (squareA * (c.X - b.X) + squareB * (a.X - c.X) + squareC * (b.X - a.X)) / d;
    circle.Radius = xyLength(a, circle.Center);
    // Written as a negated comparison so that a NaN radius is rejected too.
    if (!(circle.Radius > degeneracy)) return std::nullopt;
    return circle;
}

void AddArcDegrees(ProxyStrokeList& output, const Vexmath::XYZ& center, double radius, double startDegrees,
                   double sweepDegrees) {
    if (radius <= degeneracy || std::abs(sweepDegrees) < minimumSweep) return;
    // Stored arcs run counterclockwise from start to end, so a negative sweep swaps its ends:
    // start 30 with sweep -60 becomes -30 to 30.
    const double from = sweepDegrees >= 0 ? startDegrees : startDegrees + sweepDegrees;
    const double to = sweepDegrees >= 0 ? startDegrees + sweepDegrees : startDegrees;
    const double start = NormalizeAngle(from);
    double end = NormalizeAngle(to);
    // Keeps the end above the start: 330 to 30 becomes 330 to 390, and a full turn, whose ends
    // normalize to the same angle, becomes 360 degrees long instead of empty.
    if (start >= end) end += 360.0;
    output.push_back(StrokeArc{center, radius, toRadians(start), toRadians(end)});
}

void AddPolyline(ProxyStrokeList& output, const std::vector<Vexmath::XYZ>& points, const Vexmath::Matrix4& transform,
                 bool closed) {
    if (points.size() < 2) return;
    StrokePolyline polyline;
    polyline.Closed = closed;
    polyline.Points.reserve(points.size());
    for (const Vexmath::XYZ& point : points) polyline.Points.push_back(Flatten(transform, point));
    output.push_back(std::move(polyline));
}

}  // namespace Draftel::ProxyBaking
