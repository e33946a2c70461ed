#pragma once

#include "draftel/math/XYZ.h"

namespace Draftel {

// An entity with an extrusion direction.
class IOrientable {
public:
    virtual ~IOrientable() = default;
    virtual Vexmath::XYZ GetNormal() const = 0;
};

}  // namespace Draftel
