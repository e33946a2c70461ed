#pragma once

#include "draftel/Entities/Entity.h"
#include "draftel/IOrientable.h"
#include "draftel/math/XYZ.h"

namespace Draftel::Entities {

// A filled quadrilateral (a triangle repeats its third corner as the fourth).
class Solid : public Entity, public IOrientable {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(Solid)

public:
    Solid() = default;
    Solid(const Solid&) = default;

    Vexmath::XYZ FirstCorner = Vexmath::XYZ::Zero;
    Vexmath::XYZ SecondCorner = Vexmath::XYZ::Zero;
    Vexmath::XYZ ThirdCorner = Vexmath::XYZ::Zero;
    Vexmath::XYZ FourthCorner = Vexmath::XYZ::Zero;
    double Thickness = 0.0;
    Vexmath::XYZ Normal = Vexmath::XYZ::AxisZ;

    Vexmath::XYZ GetNormal() const override { return Normal; }
};

}  // namespace Draftel::Entities
