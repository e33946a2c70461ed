#pragma once

#include "draftel/Entities/Entity.h"
#include "draftel/math/XYZ.h"

namespace Draftel::Entities {

// An infinite construction line through a point.
class XLine : public Entity {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(XLine)

public:
    XLine() = default;
    XLine(const XLine&) = default;

    Vexmath::XYZ FirstPoint = Vexmath::XYZ::Zero;
    Vexmath::XYZ Direction = Vexmath::XYZ::Zero;

};

}  // namespace Draftel::Entities
