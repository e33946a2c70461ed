#pragma once

#include "draftel/Classes/DxfClass.h"
#include "draftel/Entities/Dimension.h"

namespace Draftel::Entities {

// The distance between two points, measured along the line through them.
class DimensionAligned : public Dimension {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(DimensionAligned)

public:
    DimensionAligned() : Dimension(DimensionType::Aligned) {}

    Vexmath::XYZ FirstPoint = Vexmath::XYZ::Zero;
    Vexmath::XYZ SecondPoint = Vexmath::XYZ::Zero;
    // Radians.
    double ExtLineRotation = 0.0;

    // The distance of the dimension line from the second point.
    virtual double Offset() const;
    double Measurement() const override;
    void UpdateBlock() override;

protected:
    explicit DimensionAligned(DimensionType kind) : Dimension(kind) {}
};

// The distance between two points projected on the direction of Rotation.
class DimensionLinear : public DimensionAligned {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(DimensionLinear)

public:
    DimensionLinear() : DimensionAligned(DimensionType::Linear) {}

    // Radians.
    double Rotation = 0.0;

    double Measurement() const override;
    void UpdateBlock() override;
};

// The angle between two lines: FirstPoint to SecondPoint, and AngleVertex to DefinitionPoint.
class DimensionAngular2Line : public Dimension {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(DimensionAngular2Line)

public:
    DimensionAngular2Line() : Dimension(DimensionType::Angular) {}

    Vexmath::XYZ FirstPoint = Vexmath::XYZ::Zero;
    Vexmath::XYZ SecondPoint = Vexmath::XYZ::Zero;
    Vexmath::XYZ AngleVertex = Vexmath::XYZ::Zero;
    // A point on the dimension arc.
    Vexmath::XYZ DimensionArc = Vexmath::XYZ::Zero;

    // Where the two lines meet; NaN when they do not.
    Vexmath::XYZ Center() const;
    double Measurement() const override;
    // The block is left as it is.
    void UpdateBlock() override {}
};

// The angle at AngleVertex between the legs to FirstPoint and SecondPoint.
class DimensionAngular3Pt : public Dimension {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(DimensionAngular3Pt)

public:
    DimensionAngular3Pt() : Dimension(DimensionType::Angular3Point) {}

    Vexmath::XYZ FirstPoint = Vexmath::XYZ::Zero;
    Vexmath::XYZ SecondPoint = Vexmath::XYZ::Zero;
    Vexmath::XYZ AngleVertex = Vexmath::XYZ::Zero;

    double Measurement() const override;
    // Leaves an empty block: its geometry is not drawn here.
    void UpdateBlock() override;
};

// The length of an arc about Center from FirstPoint to SecondPoint.
class DimensionArc : public Dimension, public Classes::IDxfClassDefined {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(DimensionArc)

public:
    DimensionArc() : Dimension(DimensionType::Angular3Point) {}

    Vexmath::XYZ FirstPoint = Vexmath::XYZ::Zero;
    Vexmath::XYZ SecondPoint = Vexmath::XYZ::Zero;
    Vexmath::XYZ Center = Vexmath::XYZ::Zero;
    Vexmath::XYZ LeaderPoint1 = Vexmath::XYZ::Zero;
    Vexmath::XYZ LeaderPoint2 = Vexmath::XYZ::Zero;
    double StartAngle = 0.0;
    double EndAngle = 0.0;
    bool IsPartial = false;
    bool HasLeader = false;

    double Measurement() const override;
    // Leaves an empty block: its geometry is not drawn here.
    void UpdateBlock() override;
    std::shared_ptr<Classes::DxfClass> GetDxfClass() const override;
};

// The diameter of a circle through AngleVertex and DefinitionPoint, opposite points of it.
class DimensionDiameter : public Dimension {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(DimensionDiameter)

public:
    DimensionDiameter() : Dimension(DimensionType::Diameter) {}

    Vexmath::XYZ AngleVertex = Vexmath::XYZ::Zero;
    double LeaderLength = 0.0;

    Vexmath::XYZ Center() const;
    double Measurement() const override;
    void UpdateBlock() override;
};

// The radius of a circle about DefinitionPoint through AngleVertex.
class DimensionRadius : public Dimension {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(DimensionRadius)

public:
    DimensionRadius() : Dimension(DimensionType::Radius) {}

    Vexmath::XYZ AngleVertex = Vexmath::XYZ::Zero;
    double LeaderLength = 0.0;

    double Measurement() const override;
    void UpdateBlock() override;
};

// The X or Y distance of FeatureLocation from the origin DefinitionPoint, along HorizontalDirection.
class DimensionOrdinate : public Dimension {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(DimensionOrdinate)

public:
    DimensionOrdinate() : Dimension(DimensionType::Ordinate) {}

    Vexmath::XYZ FeatureLocation = Vexmath::XYZ::Zero;
    Vexmath::XYZ LeaderEndpoint = Vexmath::XYZ::Zero;

    bool IsOrdinateTypeX() const;
    void SetIsOrdinateTypeX(bool value);

    double Measurement() const override;
    void UpdateBlock() override;
};

}  // namespace Draftel::Entities
