#pragma once

#include <optional>
#include <string>
#include <vector>

#include "draftel/math/XY.h"

namespace Draftel::Entities {

// The named set of parallel dash-line families that fills a hatch. A plain value owned by its hatch:
// copying a pattern copies its lines and their dashes.
class HatchPattern {
public:
    // One family of parallel lines.
    struct Line {
        double Angle = 0.0;  // radians
        Vexmath::XY BasePoint = Vexmath::XY::Zero;
        // From one line of the family to the next.
        Vexmath::XY Offset = Vexmath::XY::Zero;
        // Dashes positive, gaps negative, dots zero, in order.
        std::vector<double> DashLengths;
    };

    explicit HatchPattern(std::optional<std::string> name) : Name(std::move(name)) {}

    std::optional<std::string> Name;
    std::optional<std::string> Description;
    std::vector<Line> Lines;

    std::string ToString() const { return Name.value_or(""); }

    // Turns every line by `rotation` about the origin, then scales it by `scale` and moves it by
    // `translation`; the dashes are scaled too.
    void Update(const Vexmath::XY& translation, double rotation, double scale);
};

}  // namespace Draftel::Entities
