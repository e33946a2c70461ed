#pragma once

#include "draftel/Entities/Entity.h"
#include "draftel/IOrientable.h"
#include "draftel/math/XYZ.h"

namespace Draftel::Entities {

// A single location.
class Point : public Entity, public IOrientable {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(Point)

public:
    Point() = default;
    Point(const Point&) = default;
    explicit Point(const Vexmath::XYZ& location) : Location(location) {}

    Vexmath::XYZ Location = Vexmath::XYZ::Zero;
    double Thickness = 0.0;
    Vexmath::XYZ Normal = Vexmath::XYZ::AxisZ;
    // Radians: the angle of the point's x axis.
    double Rotation = 0.0;

    Vexmath::XYZ GetNormal() const override { return Normal; }
};

}  // namespace Draftel::Entities
