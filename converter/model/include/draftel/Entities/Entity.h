#pragma once

#include "draftel/CadObject.h"
#include "draftel/Color.h"
#include "draftel/LineWeightType.h"
#include "draftel/Transparency.h"

namespace Draftel::Entities {

// Base of every graphical object: the display properties every entity carries.
class Entity : public CadObject {
    DRAFTEL_DECLARE_CLASS()

public:
    Draftel::Color Color = Draftel::Color::ByLayer;
    LineWeightType LineWeight = LineWeightType::ByLayer;
    double LineTypeScale = 1.0;
    Draftel::Transparency Transparency = Draftel::Transparency::ByLayer;
    bool IsInvisible = false;

protected:
    Entity() = default;
    Entity(const Entity&) = default;
};

}  // namespace Draftel::Entities
