#pragma once

#include <numbers>

#include "draftel/Entities/Entity.h"
#include "draftel/IOrientable.h"
#include "draftel/math/XYZ.h"

namespace Draftel::Entities {

// An ellipse or elliptical arc between two parameters (radians).
class Ellipse : public Entity, public IOrientable {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(Ellipse)

public:
    Ellipse() = default;
    Ellipse(const Ellipse&) = default;

    Vexmath::XYZ Center = Vexmath::XYZ::Zero;
    // Relative to the centre.
    Vexmath::XYZ MajorAxisEndPoint = Vexmath::XYZ::AxisX;
    Vexmath::XYZ Normal = Vexmath::XYZ::AxisZ;
    double Thickness = 0.0;
    double StartParameter = 0.0;
    double EndParameter = 2 * std::numbers::pi;

    // Minor over major axis length: above 0 and at most 1.
    double RadiusRatio() const { return radiusRatio_; }
    void SetRadiusRatio(double value);

    Vexmath::XYZ GetNormal() const override { return Normal; }
    // Also refuses a major axis that is not perpendicular to the normal.
    bool IsValid(CadFileFormat format, ACadVersion version, std::vector<std::string>& errors) const override;

private:
    double radiusRatio_ = 1.0;
};

}  // namespace Draftel::Entities
