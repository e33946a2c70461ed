#pragma once

#include <cstdint>
#include <memory>

#include "draftel/Entities/Entity.h"
#include "draftel/IOrientable.h"
#include "draftel/NamedReference.h"
#include "draftel/Tables/TextStyle.h"
#include "draftel/math/XYZ.h"

namespace Draftel::Entities {

// One shape of a shape file, placed like a character.
class Shape : public Entity, public IOrientable {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(Shape)

public:
    Shape();
    Shape(const Shape& other);

    Vexmath::XYZ InsertionPoint = Vexmath::XYZ::Zero;
    double Size = 1.0;
    double RelativeXScale = 1.0;
    // Radians.
    double Rotation = 0.0;
    double ObliqueAngle = 0.0;
    double Thickness = 0.0;
    // The number of the shape in its shape file.
    std::uint16_t ShapeIndex = 0;
    Vexmath::XYZ Normal = Vexmath::XYZ::AxisZ;

    // The shape file: a text style flagged as one. Null until the reader sets it.
    const std::shared_ptr<Tables::TextStyle>& ShapeStyle() const { return style_.Get(); }
    // Refuses null and a text style that is not a shape file; inside a document the text styles table
    // keeps the record of the value's name.
    void SetShapeStyle(std::shared_ptr<Tables::TextStyle> value);

    Vexmath::XYZ GetNormal() const override { return Normal; }
    void AssignDocument(CadDocument& document) override;
    void UnassignDocument() override;

protected:
    // A shape without a style stays without one in its copy.
    void afterClone(const CadObject& source) override;

private:
    NamedReference<Tables::TextStyle> style_;
};

}  // namespace Draftel::Entities
