/*
 * Data records for the proxy-graphics commands that set state instead of drawing. Each one derives
 * from ProxyRecord with its own type as the first argument, which supplies GraphicsType() from the
 * kind tag and Clone() as a copy of the concrete type. Nothing here applies a setting: a record
 * takes effect through its place in the list, so moving or dropping one changes how the primitives
 * after it are read. Pushes and pops have to stay balanced for the same reason.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "draftel/Color.h"
#include "draftel/LineWeightType.h"
#include "draftel/dxf/ProxyGraphics/ProxyGraphicsEnums.h"
#include "draftel/dxf/ProxyGraphics/ProxyRecord.h"
#include "draftel/math/Matrix4.h"
#include "draftel/math/XY.h"
#include "draftel/math/XYZ.h"

// Settings that apply to the primitives after them in the list, and the clip and transform stack.
namespace Draftel::Entities::ProxyGraphics {

class ProxySubentColor : public ProxyRecord<ProxySubentColor, GraphicsType::SubentColor> {
public:
    std::int32_t ColorIndex = 0;
};

class ProxySubentLayer : public ProxyRecord<ProxySubentLayer, GraphicsType::SubentLayer> {
public:
    std::int32_t LayerIndex = 0;
};

class ProxySubentLineType : public ProxyRecord<ProxySubentLineType, GraphicsType::SubentLineType> {
public:
    std::uint32_t LineTypeIndex = 0;
};

class ProxySubentMarker : public ProxyRecord<ProxySubentMarker, GraphicsType::SubentMarker> {
public:
    std::int32_t MarkerIndex = 0;
};

// Fill on or off for the polygons that follow.
class ProxySubentFillon : public ProxyRecord<ProxySubentFillon, GraphicsType::SubentFillon> {
public:
    bool IsOn = false;
};

// The method enum is backed by a byte and unlisted byte values are kept as read, so a switch on
// ColorMethod needs a default branch.
class ProxySubentTrueColor : public ProxyRecord<ProxySubentTrueColor, GraphicsType::SubentTrueColor> {
public:
    ProxyColorMethod ColorMethod = ProxyColorMethod::None;
    Draftel::Color Color;
};

class ProxySubentLineWeight : public ProxyRecord<ProxySubentLineWeight, GraphicsType::SubentLineWeight> {
public:
    LineWeightType LineWeight = LineWeightType::W0;
};

class ProxySubentLineTypeScale : public ProxyRecord<ProxySubentLineTypeScale, GraphicsType::SubentLineTypeScale> {
public:
    // Starts at 0, not at the neutral 1, so a record built in code needs its scale set.
    double LineTypeScale = 0;
};

class ProxySubentThickness : public ProxyRecord<ProxySubentThickness, GraphicsType::SubentThickness> {
public:
    double Thickness = 0;
};

class ProxySubentPlotStyleName : public ProxyRecord<ProxySubentPlotStyleName, GraphicsType::SubentPlotStyleName> {
public:
    ProxyPlotStyleType Type = ProxyPlotStyleType::ByLayer;
    std::int32_t PlotStyleIndex = 0;
};

class ProxySubEntityMaterial : public ProxyRecord<ProxySubEntityMaterial, GraphicsType::SubEntityMaterial> {
public:
    // Held in 64 bits, but the writer stores only the low 32 bits of a handle: 0x100000001 would
    // be written as 1.
    std::uint64_t MaterialHandle = 0;
};

// Carried as stored.
class ProxySubEntityMapper : public ProxyRecord<ProxySubEntityMapper, GraphicsType::SubEntityMapper> {
public:
    std::int32_t AutoTransform = 0;
    std::int32_t DummyValue1 = 0;
    std::int32_t DummyValue2 = 0;
    std::int32_t DummyValue3 = 0;
    std::int32_t Projection = 0;
    std::int32_t UTiling = 0;
    std::int32_t VTiling = 0;
};

// The boundary points are two-dimensional, while the origin and extrusion are given in 3D. Whether
// a front or back clip applies is told by its flag; a FrontClip or BackClip of 0 does not by
// itself mean that it is off.
class ProxyPushClip : public ProxyRecord<ProxyPushClip, GraphicsType::PushClip> {
public:
    Vexmath::XYZ Extrusion;
    Vexmath::XYZ ClipBoundaryOrigin;
    std::vector<Vexmath::XY> ClipBoundary;
    Vexmath::Matrix4 ClipBoundaryTransformMatrix;
    Vexmath::Matrix4 InverseBlockTransformMatrix;
    bool FrontClipOn = false;
    bool BackClipOn = false;
    bool DrawBoundary = false;
    double FrontClip = 0;
    double BackClip = 0;
};

class ProxyPopClip : public ProxyRecord<ProxyPopClip, GraphicsType::PopClip> {};

// Applies to what follows until the matching pop.
class ProxyPushModelTransform : public ProxyRecord<ProxyPushModelTransform, GraphicsType::PushModelTransform> {
public:
    Vexmath::Matrix4 TransformationMatrix;
};

// Holds the same data as ProxyPushModelTransform but is a separate type with its own kind, so a
// cast or switch case for one misses the other. Code that tracks the transform stack has to handle
// both, or a later pop would remove the wrong entry.
class ProxyPushModelTransform2 : public ProxyRecord<ProxyPushModelTransform2, GraphicsType::PushModelTransform2> {
public:
    Vexmath::Matrix4 TransformationMatrix;
};

// Ends the transform of the matching push.
class ProxyPopModelTransform : public ProxyRecord<ProxyPopModelTransform, GraphicsType::PopModelTransform> {};

class ProxyUnknown37 : public ProxyRecord<ProxyUnknown37, GraphicsType::Unknown37> {};

}  // namespace Draftel::Entities::ProxyGraphics
