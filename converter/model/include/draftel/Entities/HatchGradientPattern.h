#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "draftel/Color.h"

namespace Draftel::Entities {

// One colour of a gradient and its position along it.
struct GradientColor {
    double Value = 0.0;
    Draftel::Color Color;
};

// The colour gradient a hatch shows instead of its pattern when enabled. A plain value owned by its
// hatch: copying it copies its colours.
class HatchGradientPattern {
public:
    bool Enabled = false;
    // Kept as read.
    std::int32_t Reserved = 0;
    double Angle = 0.0;
    double Shift = 0.0;
    bool IsSingleColorGradient = false;
    double ColorTint = 0.0;
    std::vector<Entities::GradientColor> Colors;
    std::optional<std::string> Name;
};

}  // namespace Draftel::Entities
