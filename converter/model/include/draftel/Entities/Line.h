/*
 * Models a line as two end points plus thickness and normal, all freely writable, with the normal
 * also readable through IOrientable.
 */
#pragma once

#include "draftel/Entities/Entity.h"
#include "draftel/IOrientable.h"
#include "draftel/math/XYZ.h"
#include "draftel/math/VectorExtensions.h"

namespace Draftel::Entities {

// A straight segment between two points.
class Line : public Entity, public IOrientable {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(Line)

public:
    Line() = default;
    Line(const Line&) = default;
    // Two XYZ arguments choose this overload over the equally matching template, so they are
    // copied without conversion.
    Line(const Vexmath::XYZ& start, const Vexmath::XYZ& end) : StartPoint(start), EndPoint(end) {}
    // Any two vectors; missing components are 0.
    template <typename Start, typename End>
    Line(const Start& start, const End& end)
        : StartPoint(Vexmath::Extensions::Convert<Vexmath::XYZ>(start)),
          EndPoint(Vexmath::Extensions::Convert<Vexmath::XYZ>(end)) {}

    Vexmath::XYZ StartPoint = Vexmath::XYZ::Zero;
    Vexmath::XYZ EndPoint = Vexmath::XYZ::Zero;
    double Thickness = 0.0;
    // The point constructors leave this at the Z axis whatever the segment's direction, even for a
    // vertical line.
    Vexmath::XYZ Normal = Vexmath::XYZ::AxisZ;

    Vexmath::XYZ GetNormal() const override { return Normal; }
};

}  // namespace Draftel::Entities
