#pragma once

#include <variant>
#include <vector>

#include "draftel/math/XYZ.h"

// Plain geometry drawn from proxy graphics, in drawing coordinates on the XY plane (Z = 0): what the
// baker turns into lines, polylines, circles, arcs and filled triangles.
namespace Draftel::ProxyBaking {

struct StrokeLine {
    Vexmath::XYZ Start;
    Vexmath::XYZ End;
};

struct StrokePolyline {
    std::vector<Vexmath::XYZ> Points;
    bool Closed = false;
};

struct StrokeCircle {
    Vexmath::XYZ Center;
    double Radius = 0;
};

// Counter-clockwise from StartAngle to EndAngle (radians); EndAngle lies above StartAngle by more
// than 0 and at most 2 pi, and may exceed 2 pi.
struct StrokeArc {
    Vexmath::XYZ Center;
    double Radius = 0;
    double StartAngle = 0;
    double EndAngle = 0;
};

// A filled triangle.
struct StrokeTriangle {
    Vexmath::XYZ First;
    Vexmath::XYZ Second;
    Vexmath::XYZ Third;
};

using ProxyStroke = std::variant<StrokeLine, StrokePolyline, StrokeCircle, StrokeArc, StrokeTriangle>;
using ProxyStrokeList = std::vector<ProxyStroke>;

}  // namespace Draftel::ProxyBaking
