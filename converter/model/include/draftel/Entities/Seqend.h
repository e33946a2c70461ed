#pragma once

#include "draftel/Entities/Entity.h"

namespace Draftel::Entities {

// Closes the vertex list of a polyline or the attribute list of an insert.
class Seqend : public Entity {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(Seqend)

public:
    Seqend() = default;
    Seqend(const Seqend&) = default;
};

}  // namespace Draftel::Entities
