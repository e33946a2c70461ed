#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "draftel/dxf/ProxyGraphics/ProxyRecord.h"
#include "draftel/math/XY.h"
#include "draftel/math/XYZ.h"

namespace Draftel::Entities::ProxyGraphics {

// The lightweight polyline a proxy command carries: the members of a drawing's lightweight
// polyline that the command codes. Flags use the drawing's values: Closed 1, Plinegen 128.
struct LwPolylineData {
    static constexpr std::uint16_t ClosedFlag = 1;
    static constexpr std::uint16_t PlinegenFlag = 128;

    struct Vertex {
        Vexmath::XY Location;
        double Bulge = 0;
        double StartWidth = 0;
        double EndWidth = 0;
        std::int32_t Id = 0;
    };

    std::uint16_t Flags = 0;
    double ConstantWidth = 0;
    double Elevation = 0;
    double Thickness = 0;
    Vexmath::XYZ Normal{0, 0, 1};
    std::vector<Vertex> Vertices;

    bool IsClosed() const { return (Flags & ClosedFlag) != 0; }
};

// A lightweight polyline plus the three bytes that trail it in the stream, carried as read.
class ProxyLwPolyine : public ProxyRecord<ProxyLwPolyine, GraphicsType::LwPolyine> {
public:
    std::optional<LwPolylineData> Entity;
    std::uint8_t Unknown1 = 0;
    std::uint8_t Unknown2 = 0;
    std::uint8_t Unknown3 = 0;
};

}  // namespace Draftel::Entities::ProxyGraphics
