#pragma once

#include <optional>

#include "draftel/Entities/Entity.h"
#include "draftel/dxf/ProxyGraphics/Baking/ProxyStrokes.h"
#include "draftel/math/Matrix4.h"
#include "draftel/math/XYZ.h"

// Weld symbols draw their three-point arcs as arcs of a fixed 56.25-degree opening, turned by the
// order of the points and by the side of the symbol's baseline they lie on.
namespace Draftel::ProxyBaking {

// The mean y of the first polyline with exactly two points at the same height (within 1e-6), in the
// primitives' own coordinates; none when there is no such polyline.
std::optional<double> FindBaseline(const Entities::Entity::ProxyGeometryList& primitives);

// One weld arc through p1, p2, p3 (untransformed), starting at its highest point; collinear or
// coinciding points give an open two-segment polyline. Whether the arc lies above the baseline is
// decided in the primitives' own coordinates, where the baseline was found.
void AddWeldArc(ProxyStrokeList& output, const Vexmath::XYZ& p1, const Vexmath::XYZ& p2, const Vexmath::XYZ& p3,
                const Vexmath::Matrix4& transform, std::optional<double> baseline);

}  // namespace Draftel::ProxyBaking
