#pragma once

#include <cstdint>
#include <memory>

namespace Draftel::Entities::ProxyGraphics {

// The kind of a proxy-graphics primitive; the numbers are the command codes of the byte stream.
// 15, 17 and 21 name no command. LwPolyine is spelled as the format names it.
enum class GraphicsType : std::int32_t {
    Unknown = 0,
    Extents = 1,
    Circle = 2,
    CirclePt3 = 3,
    CircularArc = 4,
    CircularArc3Pt = 5,
    Polyline = 6,
    Polygon = 7,
    Mesh = 8,
    Shell = 9,
    Text = 10,
    Text2 = 11,
    XLine = 12,
    Ray = 13,
    SubentColor = 14,
    SubentLayer = 16,
    SubentLineType = 18,
    SubentMarker = 19,
    SubentFillon = 20,
    SubentTrueColor = 22,
    SubentLineWeight = 23,
    SubentLineTypeScale = 24,
    SubentThickness = 25,
    SubentPlotStyleName = 26,
    PushClip = 27,
    PopClip = 28,
    PushModelTransform = 29,
    PushModelTransform2 = 30,
    PopModelTransform = 31,
    PolylineWithNormal = 32,
    LwPolyine = 33,
    SubEntityMaterial = 34,
    SubEntityMapper = 35,
    UnicodeText = 36,
    Unknown37 = 37,
    UnicodeText2 = 38,
};

// One decoded proxy-graphics primitive; the reader fills an entity's list, the baker reads it.
class IProxyGeometry {
public:
    virtual ~IProxyGeometry() = default;
    // The record's kind, a constant of its type.
    virtual ProxyGraphics::GraphicsType GraphicsType() const = 0;
    // An independent copy of the same kind with equal values.
    virtual std::unique_ptr<IProxyGeometry> Clone() const = 0;
};

}  // namespace Draftel::Entities::ProxyGraphics
