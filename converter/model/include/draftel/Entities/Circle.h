/*
 * Holds a circle's geometry with the radius private, so outside changes to it pass through a
 * checking setter, while centre, thickness and normal are assigned freely.
 */
#pragma once

#include "draftel/Entities/Entity.h"
#include "draftel/IOrientable.h"
#include "draftel/math/XYZ.h"

namespace Draftel::Entities {

// A full circle.
class Circle : public Entity, public IOrientable {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(Circle)

public:
    Circle() = default;
    Circle(const Circle&) = default;

    Vexmath::XYZ Center = Vexmath::XYZ::Zero;
    double Thickness = 0.0;
    Vexmath::XYZ Normal = Vexmath::XYZ::AxisZ;

    double Radius() const { return radius_; }
    // Refuses zero and below; the radius stays.
    void SetRadius(double value);

    Vexmath::XYZ GetNormal() const override { return Normal; }

private:
    // Starts at 1 because zero would already break the setter's rule.
    double radius_ = 1.0;
};

}  // namespace Draftel::Entities
