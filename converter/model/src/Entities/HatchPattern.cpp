/*
 * Turns and scales the lines of a hatch pattern in place, so each call adds to the effect of
 * earlier ones.
 */
#include "draftel/Entities/HatchPattern.h"

#include <cmath>

#include "draftel/math/Matrix4.h"
#include "draftel/math/XYZ.h"

namespace Draftel::Entities {

namespace {
// Rounding leaves tiny residues where a turn by a right angle should give exact zeros.
double hatchPatternSnapToZero(double value) { return std::fabs(value) <= 1e-12 ? 0.0 : value; }
}  // namespace

void HatchPattern::Update(const Vexmath::XY& translation, double rotation, double scale) {
    using Vexmath::Matrix4;
    using Vexmath::XYZ;
    const Matrix4 translate = Matrix4::CreateTranslation(translation.X, translation.Y, 0.0);
    const Matrix4 scaling = Matrix4::CreateScale(XYZ(scale, scale, scale));
    const Matrix4 rotate = Matrix4::CreateFromAxisAngle(XYZ::AxisZ, rotation);
    // The rightmost matrix acts first: with rotation pi/2 and scale 2, the point (1, 0) turns to
    // (0, 1) and then grows to (0, 2). The cosine of pi/2 is about 6e-17 in doubles, which is the
    // kind of residue the snap removes.
    const Matrix4 combined = (translate * scaling) * rotate;
    const auto apply = [&combined](const Vexmath::XY& point) {
        const XYZ moved = combined * XYZ(point.X, point.Y, 0.0);
        return Vexmath::XY(hatchPatternSnapToZero(moved.X), hatchPatternSnapToZero(moved.Y));
    };
    for (Line& line : Lines) {
        line.Angle += rotation;
        line.BasePoint = apply(line.BasePoint);
        line.Offset = apply(line.Offset);
        for (double& dash : line.DashLengths) dash *= scale;
    }
}

}  // namespace Draftel::Entities
