/*
 * Two minimal entities for tests: one carries a plain integer, the other exposes a normal through
 * IOrientable.
 */
#pragma once

#include "draftel/Entities/Entity.h"
#include "draftel/IOrientable.h"

// Small concrete entities for exercising the object model.
namespace TestObjects {

class Marker : public Draftel::Entities::Entity {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(Marker)

public:
    Marker() = default;
    // Declaring a copy constructor suppresses the implicit default one, hence both are defaulted.
    Marker(const Marker&) = default;
    int Value = 0;
};

class Oriented : public Draftel::Entities::Entity, public Draftel::IOrientable {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(Oriented)

public:
    Oriented() = default;
    Oriented(const Oriented&) = default;
    Vexmath::XYZ Normal = Vexmath::XYZ::AxisZ;
    // Reads the public field, so assigning Normal changes what the interface reports.
    Vexmath::XYZ GetNormal() const override { return Normal; }
};

}  // namespace TestObjects
