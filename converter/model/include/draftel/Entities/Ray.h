#pragma once

#include "draftel/Entities/Entity.h"
#include "draftel/math/XYZ.h"

namespace Draftel::Entities {

// A half-infinite line from a point along a direction.
class Ray : public Entity {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(Ray)

public:
    Ray() = default;
    Ray(const Ray&) = default;

    Vexmath::XYZ StartPoint = Vexmath::XYZ::Zero;
    Vexmath::XYZ Direction = Vexmath::XYZ::Zero;

};

}  // namespace Draftel::Entities
