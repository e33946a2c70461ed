#pragma once

#include <numbers>

#include "draftel/Entities/Circle.h"

namespace Draftel::Entities {

// A circular arc, counter-clockwise from its start angle to its end angle (radians).
class Arc : public Circle {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(Arc)

public:
    Arc() = default;
    Arc(const Arc&) = default;

    double StartAngle = 0.0;
    double EndAngle = std::numbers::pi;
};

}  // namespace Draftel::Entities
