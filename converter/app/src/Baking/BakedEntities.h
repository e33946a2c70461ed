#pragma once

#include <string>

#include "plintor/Baking/DrawingProxyBaker.h"
#include "draftel/dxf/ProxyGraphics/Baking/ProxyStrokes.h"

// Turns drawn strokes into the plain entities the baker hands out, each with the defaults of a new
// entity and only its geometry set.
namespace Draftel::ProxyBaking {

// Appends one entity per stroke, in order. A stroke with a coordinate that is not finite (proxy
// graphics are the drawing's bytes) is left out: it could not be written as a number.
void AppendStrokeEntities(DrawingProxyBaker::EntityList& output, const ProxyStrokeList& strokes);

// A single-line text at `insertPoint` (Z = 0) with `rotation` in radians; left out when not finite.
void AppendTextEntity(DrawingProxyBaker::EntityList& output, const Vexmath::XYZ& insertPoint, const std::string& value,
                      double height, double rotation);

}  // namespace Draftel::ProxyBaking
