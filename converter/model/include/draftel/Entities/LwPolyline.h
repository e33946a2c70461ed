#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "draftel/Entities/Entity.h"
#include "draftel/Entities/Vertex.h"
#include "draftel/IOrientable.h"
#include "draftel/math/XY.h"
#include "draftel/math/XYZ.h"
#include "draftel/util/Flags.h"

namespace Draftel::Entities {

enum class LwPolylineFlags : std::int32_t { Default = 0, Closed = 1, Plinegen = 128 };

}  // namespace Draftel::Entities

template <>
struct Vexutil::EnableFlags<Draftel::Entities::LwPolylineFlags> : std::true_type {};

namespace Draftel::Entities {

// A lightweight polyline: its 2D vertices are plain values in the polyline's own plane.
class LwPolyline : public Entity, public IOrientable {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(LwPolyline)

public:
    // One vertex; the width and bulge describe the segment that begins here.
    struct Vertex {
        Vertex() = default;
        explicit Vertex(const Vexmath::XY& location) : Location(location) {}

        Vexmath::XY Location = Vexmath::XY::Zero;
        double StartWidth = 0.0;
        double EndWidth = 0.0;
        double Bulge = 0.0;
        double CurveTangent = 0.0;
        VertexFlags Flags = VertexFlags::Default;
        std::int32_t Id = 0;

        std::string ToString() const { return Location.ToString(); }
    };

    LwPolyline() = default;
    // The vertex list is a value: a copy holds copies of the vertices.
    LwPolyline(const LwPolyline&) = default;

    LwPolylineFlags Flags = LwPolylineFlags::Default;
    double ConstantWidth = 0.0;
    double Elevation = 0.0;
    double Thickness = 0.0;
    Vexmath::XYZ Normal = Vexmath::XYZ::AxisZ;
    std::vector<Vertex> Vertices;

    bool IsClosed() const { return Vexutil::Extensions::HasFlag(Flags, LwPolylineFlags::Closed); }

    Vexmath::XYZ GetNormal() const override { return Normal; }
};

}  // namespace Draftel::Entities
