/*
 * Turns the shapes of proxy graphics into strokes in drawing coordinates and passes those on to
 * AppendStrokeEntities. Each operation applies the current model transform itself, so callers hand
 * over untransformed points. Circles and arcs given by center and radius scale the radius
 * separately, while those given by three points are transformed first and measured afterwards.
 * Both kinds of arc end in AddArcDegrees, with a signed sweep that is positive counter-clockwise.
 */
#include <cmath>
#include <numbers>

#include "BakedEntities.h"
#include "plintor/Baking/DrawingProxyBaker.h"

// The geometric operations of the baker: each draws strokes with the shared proxy geometry and hands
// them out as entities.
namespace Draftel::ProxyBaking {

namespace {

constexpr double degeneracy = 1e-9;

double toDegrees(double radians) { return radians * 180.0 / std::numbers::pi; }

// The sign of the transform's XY part: negative when it mirrors the plane.
double xyDeterminant(const Vexmath::Matrix4& transform) {
    // Subtracting the mapped origin takes the translation out and leaves the images of the two
    // axes. A mirror in X maps them to (-1, 0) and (0, 1), which gives -1.
    const Vexmath::XYZ origin = transform * Vexmath::XYZ(0, 0, 0);
    const Vexmath::XYZ unitX = transform * Vexmath::XYZ(1, 0, 0);
    const Vexmath::XYZ unitY = transform * Vexmath::XYZ(0, 1, 0);
    return (unitX.X - origin.X) * (unitY.Y - origin.Y) - (unitX.Y - origin.Y) * (unitY.X - origin.X);
}

// The counter-clockwise turn from angle `from` to angle `to`, in [0, 2 pi).
double turnBetween(double from, double to) {
    // fmod keeps the sign of its first argument, so a negative difference needs one full turn
    // added: from 3 to -3 the difference is -6 and the turn about 0.283.
    const double turn = std::fmod(to - from, 2 * std::numbers::pi);
    return turn < 0 ? turn + 2 * std::numbers::pi : turn;
}

}  // namespace

void DrawingProxyBaker::AddPolyline(EntityList& output, const std::vector<Vexmath::XYZ>& points,
                                    const Vexmath::Matrix4& transform, bool closed) {
    ProxyStrokeList strokes;
    // The qualified name selects the free function that draws strokes; unqualified, the member of
    // the same name would be found first.
    ProxyBaking::AddPolyline(strokes, points, transform, closed);
    AppendStrokeEntities(output, strokes);
}

void DrawingProxyBaker::AddFilledPolygon(EntityList& output, const std::vector<Vexmath::XYZ>& points,
                                         const Vexmath::Matrix4& transform) {
    // Fewer than three points enclose no area, and the check also keeps the subtraction below from
    // wrapping around. The triangles fan out from the first point: five points give three,
    // (0,1,2), (0,2,3) and (0,3,4).
    if (points.size() < 3) return;
    ProxyStrokeList strokes;
    strokes.reserve(points.size() - 2);
    const Vexmath::XYZ first = Flatten(transform, points[0]);
    for (std::size_t i = 1; i + 1 < points.size(); ++i)
        strokes.push_back(StrokeTriangle{first, Flatten(transform, points[i]), Flatten(transform, points[i + 1])});
    AppendStrokeEntities(output, strokes);
}

void DrawingProxyBaker::AddCircle(EntityList& output, const Vexmath::XYZ& center, double radius,
                                  const Vexmath::Matrix4& transform) {
    const double scaled = std::abs(radius) * ScaleOf(transform);
    // A radius that has shrunk to nothing draws no circle; a negative one counts by its size.
    if (scaled <= degeneracy) return;
    AppendStrokeEntities(output, {StrokeCircle{Flatten(transform, center), scaled}});
}

void DrawingProxyBaker::AddCircle3Pt(EntityList& output, const Vexmath::XYZ& p1, const Vexmath::XYZ& p2,
                                     const Vexmath::XYZ& p3, const Vexmath::Matrix4& transform) {
    // The points are transformed before the circle is sought, so its radius is already in drawing
    // units and must not be scaled again. Points that determine no circle draw nothing.
    const auto circle = TryCircle3Pt(transform * p1, transform * p2, transform * p3);
    if (!circle) return;
    AppendStrokeEntities(output, {StrokeCircle{circle->Center, circle->Radius}});
}

void DrawingProxyBaker::AddArc(EntityList& output, const Vexmath::XYZ& center, double radius,
                               const Vexmath::XYZ& startVector, double sweep, const Vexmath::Matrix4& transform) {
    const Vexmath::XYZ c = transform * center;
    // The start vector gives only the direction; the length of the arc's radius comes from the
    // radius argument. With a mirror in X, a quarter arc starting along (1, 0) starts at 180
    // degrees and sweeps -90, ending at 90 where the original ended too.
    const Vexmath::XYZ s = transform * (center + startVector);
    const double start = toDegrees(std::atan2(s.Y - c.Y, s.X - c.X));
    // A mirror maps the start direction to its mirror image; the arc runs the other way round from it.
    const double sweepDegrees = xyDeterminant(transform) < 0 ? -toDegrees(sweep) : toDegrees(sweep);
    AddArcDegrees(output, {c.X, c.Y, 0}, std::abs(radius) * ScaleOf(transform), start, sweepDegrees);
}

void DrawingProxyBaker::AddArcDegrees(EntityList& output, const Vexmath::XYZ& center, double radius,
                                      double startDegrees, double sweepDegrees) {
    ProxyStrokeList strokes;
    ProxyBaking::AddArcDegrees(strokes, center, radius, startDegrees, sweepDegrees);
    AppendStrokeEntities(output, strokes);
}

void DrawingProxyBaker::AddArc3Pt(EntityList& output, const Vexmath::XYZ& p1, const Vexmath::XYZ& p2,
                                  const Vexmath::XYZ& p3, const Vexmath::Matrix4& transform) {
    const Vexmath::XYZ a = transform * p1;
    const Vexmath::XYZ b = transform * p2;
    const Vexmath::XYZ c = transform * p3;
    const auto circle = TryCircle3Pt(a, b, c);
    if (!circle) {
        // Without a circle through the points the arc becomes two straight segments. The original
        // points are passed on, because AddPolyline applies the transform; a, b and c would be
        // transformed twice.
        AddPolyline(output, {p1, p2, p3}, transform, false);
        return;
    }
    constexpr double fullTurn = 2 * std::numbers::pi;
    const Vexmath::XYZ& o = circle->Center;
    const double t1 = std::atan2(a.Y - o.Y, a.X - o.X);
    const double t2 = std::atan2(b.Y - o.Y, b.X - o.X);
    const double t3 = std::atan2(c.Y - o.Y, c.X - o.X);

    // The arc runs counter-clockwise when the middle point lies on the counter-clockwise way from a
    // to c, clockwise otherwise.
    const double counterClockwise = turnBetween(t1, t3);
    // From (1,0) through (0,1) to (-1,0) the middle turn is 90 degrees, within the 180 to the end,
    // so the sweep is 180. Through (0,-1) the middle turn is 270, and the sweep becomes 180 - 360
    // = -180. The small tolerance absorbs rounding when the middle point nearly coincides with the
    // end. A mirror needs no extra care, as the points are already transformed.
    const double sweep = turnBetween(t1, t2) <= counterClockwise + 1e-6 ? counterClockwise : counterClockwise - fullTurn;
    AddArcDegrees(output, {o.X, o.Y, 0}, circle->Radius, toDegrees(t1), toDegrees(sweep));
}

}  // namespace Draftel::ProxyBaking
