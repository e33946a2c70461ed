#pragma once

#include <cstdint>

#include "draftel/Entities/Entity.h"
#include "draftel/math/XYZ.h"
#include "draftel/util/Flags.h"

namespace Draftel::Entities {

// The edges of a 3D face that are not drawn.
enum class InvisibleEdgeFlags : std::int32_t { None = 0, First = 1, Second = 2, Third = 4, Fourth = 8 };

// A three- or four-sided face in space.
class Face3D : public Entity {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(Face3D)

public:
    Face3D() = default;
    Face3D(const Face3D&) = default;

    Vexmath::XYZ FirstCorner = Vexmath::XYZ::Zero;
    Vexmath::XYZ SecondCorner = Vexmath::XYZ::Zero;
    Vexmath::XYZ ThirdCorner = Vexmath::XYZ::Zero;
    Vexmath::XYZ FourthCorner = Vexmath::XYZ::Zero;
    InvisibleEdgeFlags Flags = InvisibleEdgeFlags::None;
};

}  // namespace Draftel::Entities

template <>
struct Vexutil::EnableFlags<Draftel::Entities::InvisibleEdgeFlags> : std::true_type {};
