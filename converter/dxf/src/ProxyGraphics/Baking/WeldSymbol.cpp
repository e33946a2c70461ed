/*
 * Redraws the arc of a weld symbol with a fixed opening. FindBaseline looks for the symbol's
 * horizontal line, and its result goes to AddWeldArc, which fits a circle through three points and
 * sweeps from the highest one.
 */
#include "draftel/dxf/ProxyGraphics/Baking/WeldSymbol.h"

#include <cmath>
#include <numbers>

#include "draftel/dxf/ProxyGraphics/Baking/BakeGeometry.h"
#include "draftel/dxf/ProxyGraphics/ProxyPrimitives.h"

namespace Draftel::ProxyBaking {

using namespace Draftel::Entities::ProxyGraphics;

namespace {

constexpr double weldOpeningDegrees = 56.25;

}  // namespace

// The first two-point polyline with equal end Ys wins, so list order matters. Transforms in the
// list are not applied, which leaves the result in the primitives' own coordinates.
std::optional<double> FindBaseline(const Entities::Entity::ProxyGeometryList& primitives) {
    for (const auto& primitive : primitives) {
        const auto* polyline = dynamic_cast<const ProxyPolyline*>(primitive.get());
        if (!polyline || polyline->Points.size() != 2) continue;
        const double y0 = polyline->Points[0].Y;
        const double y1 = polyline->Points[1].Y;
        if (std::abs(y0 - y1) < 1e-6) return (y0 + y1) / 2;
    }
    return std::nullopt;
}

void AddWeldArc(ProxyStrokeList& output, const Vexmath::XYZ& p1, const Vexmath::XYZ& p2, const Vexmath::XYZ& p3,
                const Vexmath::Matrix4& transform, std::optional<double> baseline) {
    const Vexmath::XYZ a = transform * p1;
    const Vexmath::XYZ b = transform * p2;
    const Vexmath::XYZ c = transform * p3;
    const auto circle = TryCircle3Pt(a, b, c);
    if (!circle) {
        // AddPolyline applies the transform itself, so it gets the original points and not a, b
        // and c.
        AddPolyline(output, {p1, p2, p3}, transform, false);
        return;
    }
    // On equal heights the earlier point wins.
    const Vexmath::XYZ& top = (a.Y >= b.Y && a.Y >= c.Y) ? a : (b.Y >= c.Y ? b : c);
    const double start = std::atan2(top.Y - circle->Center.Y, top.X - circle->Center.X) * 180.0 / std::numbers::pi;
    // The sign of the turn from a to b to c; negative means clockwise with Y up.
    const double cross = (b.X - a.X) * (c.Y - b.Y) - (b.Y - a.Y) * (c.X - b.X);
    const bool clockwise = cross < 0;
    // The baseline is a y of the primitives' own coordinates, so the points are compared there too.
    const bool above = !baseline || (p1.Y + p2.Y + p3.Y) / 3 > *baseline;
    // Above the baseline, or without one, the sweep follows the points' own direction; otherwise
    // it is reversed. Clockwise points give a negative sweep above and a positive one below.
    const double sweep = (clockwise == above) ? -weldOpeningDegrees : weldOpeningDegrees;
    AddArcDegrees(output, {circle->Center.X, circle->Center.Y, 0}, circle->Radius, start, sweep);
}

}  // namespace Draftel::ProxyBaking
