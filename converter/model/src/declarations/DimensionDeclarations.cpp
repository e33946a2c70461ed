// The constant declarations of the dimension entities.
#include "draftel/DxfDeclarations.h"
#include "draftel/Entities/DimensionKinds.h"

namespace Draftel::Entities {

namespace {
using Vexmath::XYZ;

using namespace DeclarationShorthands;
// Joins two marks in one value: the property is an angle, and it is also optional.
constexpr auto dimensionOptionalAngle = DxfReferenceType::IsAngle | DxfReferenceType::Optional;

// Unlike the value macros for the curves, this one takes the reference type as an argument, so the
// same macro serves plain, optional and angle properties.
#define DRAFTEL_DIM_VALUE(Type, name, codes, reference, ValueType)       \
    {#name, codes, reference, DRAFTEL_GETTER(Type, ValueType(self.name)), \
     DRAFTEL_SETTER(Type, ValueType, self.name = value)}
// Reads the enum as its underlying integer type, whatever that is, so a change of that type in the
// enum's declaration carries over here without an edit. The setter still takes the enum itself.
#define DRAFTEL_DIM_ENUM(Type, name, codes, reference, Enum)                                                  \
    {#name, codes, reference, DRAFTEL_GETTER(Type, static_cast<std::underlying_type_t<Enum>>(self.name)),     \
     DRAFTEL_SETTER(Type, Enum, self.name = value)}

// Shared by all the dimension kinds below through their base info. Block and Style are marked as
// references by name, unlike the handle references used for other objects. Measurement has no
// setter, as its value comes from a method of the dimension. Text may be unset: its getter then
// returns an empty DxfValue, which keeps "no text" apart from an empty string, while its setter
// stores a string.
const PropertyInfo dimensionProperties[] = {
    DRAFTEL_DIM_VALUE(Dimension, Version, DxfCodes<280>, none, std::uint8_t),
    {"Block", DxfCodes<2>, DxfReferenceType::Name, DRAFTEL_GETTER(Dimension, std::shared_ptr<CadObject>(self.Block())),
     DRAFTEL_SETTER(Dimension, std::shared_ptr<Tables::BlockRecord>, self.SetBlock(value))},
    DRAFTEL_DIM_VALUE(Dimension, DefinitionPoint, (DxfCodes<10, 20, 30>), none, XYZ),
    DRAFTEL_DIM_VALUE(Dimension, TextMiddlePoint, (DxfCodes<11, 21, 31>), none, XYZ),
    DRAFTEL_DIM_VALUE(Dimension, InsertionPoint, (DxfCodes<12, 22, 32>), none, XYZ),
    DRAFTEL_DIM_ENUM(Dimension, Flags, DxfCodes<70>, none, DimensionType),
    DRAFTEL_DIM_ENUM(Dimension, AttachmentPoint, DxfCodes<71>, none, AttachmentPointType),
    DRAFTEL_DIM_ENUM(Dimension, LineSpacingStyle, DxfCodes<72>, optional, LineSpacingStyleType),
    DRAFTEL_DIM_VALUE(Dimension, LineSpacingFactor, DxfCodes<41>, optional, double),
    {"Measurement", DxfCodes<42>, optional, DRAFTEL_GETTER(Dimension, self.Measurement()), nullptr},
    {"Text", DxfCodes<1>, optional, DRAFTEL_GETTER(Dimension, self.Text ? DxfValue(*self.Text) : DxfValue()),
     DRAFTEL_SETTER(Dimension, std::string, self.Text = value)},
    DRAFTEL_DIM_VALUE(Dimension, TextRotation, DxfCodes<53>, dimensionOptionalAngle, double),
    DRAFTEL_DIM_VALUE(Dimension, HorizontalDirection, DxfCodes<51>, dimensionOptionalAngle, double),
    DRAFTEL_DIM_VALUE(Dimension, FlipArrow1, DxfCodes<74>, none, bool),
    DRAFTEL_DIM_VALUE(Dimension, FlipArrow2, DxfCodes<75>, none, bool),
    DRAFTEL_DIM_VALUE(Dimension, Normal, (DxfCodes<210, 220, 230>), none, XYZ),
    {"Style", DxfCodes<3>, DxfReferenceType::Name, DRAFTEL_GETTER(Dimension, std::shared_ptr<CadObject>(self.Style())),
     DRAFTEL_SETTER(Dimension, std::shared_ptr<Tables::DimensionStyle>, self.SetStyle(value))},
};

// The definition point is not repeated here; it belongs to the common table above, under codes 10,
// 20 and 30. The two points follow the same x, y, z pattern: 13, 23, 33 and 14, 24, 34.
const PropertyInfo dimensionAlignedProperties[] = {
    DRAFTEL_DIM_VALUE(DimensionAligned, FirstPoint, (DxfCodes<13, 23, 33>), none, XYZ),
    DRAFTEL_DIM_VALUE(DimensionAligned, SecondPoint, (DxfCodes<14, 24, 34>), none, XYZ),
    DRAFTEL_DIM_VALUE(DimensionAligned, ExtLineRotation, DxfCodes<52>, optional, double),
};

// Rotation is the single addition to the aligned dimension; the two points come from the base,
// DimensionAligned.
const PropertyInfo dimensionLinearProperties[] = {
    DRAFTEL_DIM_VALUE(DimensionLinear, Rotation, DxfCodes<50>, angle, double),
};

// The codes run on from 13 to 16 in their first digit group, one step per point, so none of the
// four points collides with another or with the points 10 to 12 of the common table.
const PropertyInfo dimensionAngular2LineProperties[] = {
    DRAFTEL_DIM_VALUE(DimensionAngular2Line, FirstPoint, (DxfCodes<13, 23, 33>), none, XYZ),
    DRAFTEL_DIM_VALUE(DimensionAngular2Line, SecondPoint, (DxfCodes<14, 24, 34>), none, XYZ),
    DRAFTEL_DIM_VALUE(DimensionAngular2Line, AngleVertex, (DxfCodes<15, 25, 35>), none, XYZ),
    DRAFTEL_DIM_VALUE(DimensionAngular2Line, DimensionArc, (DxfCodes<16, 26, 36>), none, XYZ),
};

// The first three points use the same codes as in the two-line kind, but each class needs its own
// table because the getters and setters are bound to the class.
const PropertyInfo dimensionAngular3PtProperties[] = {
    DRAFTEL_DIM_VALUE(DimensionAngular3Pt, FirstPoint, (DxfCodes<13, 23, 33>), none, XYZ),
    DRAFTEL_DIM_VALUE(DimensionAngular3Pt, SecondPoint, (DxfCodes<14, 24, 34>), none, XYZ),
    DRAFTEL_DIM_VALUE(DimensionAngular3Pt, AngleVertex, (DxfCodes<15, 25, 35>), none, XYZ),
};

// Some codes here also occur in the common table: 70 is Flags there and IsPartial here, 71 is
// AttachmentPoint there and HasLeader here, and 41 is LineSpacingFactor there and EndAngle here. A
// code therefore identifies a property only together with the class, or subclass marker, that
// declares it.
const PropertyInfo dimensionArcProperties[] = {
    DRAFTEL_DIM_VALUE(DimensionArc, FirstPoint, (DxfCodes<13, 23, 33>), none, XYZ),
    DRAFTEL_DIM_VALUE(DimensionArc, SecondPoint, (DxfCodes<14, 24, 34>), none, XYZ),
    DRAFTEL_DIM_VALUE(DimensionArc, Center, (DxfCodes<15, 25, 35>), none, XYZ),
    DRAFTEL_DIM_VALUE(DimensionArc, LeaderPoint1, (DxfCodes<16, 26, 36>), none, XYZ),
    DRAFTEL_DIM_VALUE(DimensionArc, LeaderPoint2, (DxfCodes<17, 27, 37>), none, XYZ),
    DRAFTEL_DIM_VALUE(DimensionArc, StartAngle, DxfCodes<40>, none, double),
    DRAFTEL_DIM_VALUE(DimensionArc, EndAngle, DxfCodes<41>, none, double),
    DRAFTEL_DIM_VALUE(DimensionArc, IsPartial, DxfCodes<70>, none, bool),
    DRAFTEL_DIM_VALUE(DimensionArc, HasLeader, DxfCodes<71>, none, bool),
};

// Identical in names and codes to the radius table below; the kinds differ in their marker and
// ObjectKind, not in their data.
const PropertyInfo dimensionDiameterProperties[] = {
    DRAFTEL_DIM_VALUE(DimensionDiameter, AngleVertex, (DxfCodes<15, 25, 35>), none, XYZ),
    DRAFTEL_DIM_VALUE(DimensionDiameter, LeaderLength, DxfCodes<40>, none, double),
};

const PropertyInfo dimensionRadiusProperties[] = {
    DRAFTEL_DIM_VALUE(DimensionRadius, AngleVertex, (DxfCodes<15, 25, 35>), none, XYZ),
    DRAFTEL_DIM_VALUE(DimensionRadius, LeaderLength, DxfCodes<40>, none, double),
};

// Codes 13 and 14 carry other members here than in the aligned and angular tables, so a code's
// meaning cannot be taken over from one kind to another.
const PropertyInfo dimensionOrdinateProperties[] = {
    DRAFTEL_DIM_VALUE(DimensionOrdinate, FeatureLocation, (DxfCodes<13, 23, 33>), none, XYZ),
    DRAFTEL_DIM_VALUE(DimensionOrdinate, LeaderEndpoint, (DxfCodes<14, 24, 34>), none, XYZ),
};

#undef DRAFTEL_DIM_VALUE
#undef DRAFTEL_DIM_ENUM
}  // namespace

// Abstract and without a DXF name, yet it has both a marker and a property table, since the
// concrete kinds share this part.
const ClassInfo& Dimension::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Entities.Dimension", &Entity::StaticTypeInfo(), nullptr,
                                "AcDbDimension", ObjectKind::Abstract, false, dimensionProperties};
    return info;
}

const ClassInfo& DimensionAligned::StaticTypeInfo() {
    // Most kinds below share the name "DIMENSION", so that name alone does not settle the class;
    // the subclass marker, here "AcDbAlignedDimension", does.
    static const ClassInfo info{"Draftel.Entities.DimensionAligned", &Dimension::StaticTypeInfo(), "DIMENSION",
                                "AcDbAlignedDimension", ObjectKind::DimensionAligned, false,
                                dimensionAlignedProperties};
    return info;
}

// Derives from DimensionAligned, not directly from Dimension, so its chain has three dimension
// levels: common, aligned and rotated. Pointing it at Dimension would drop both extension points
// from it.
const ClassInfo& DimensionLinear::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Entities.DimensionLinear", &DimensionAligned::StaticTypeInfo(), "DIMENSION",
                                "AcDbRotatedDimension", ObjectKind::DimensionLinear, false, dimensionLinearProperties};
    return info;
}

const ClassInfo& DimensionAngular2Line::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Entities.DimensionAngular2Line", &Dimension::StaticTypeInfo(), "DIMENSION",
                                "AcDb2LineAngularDimension", ObjectKind::DimensionAngular2Line, false,
                                dimensionAngular2LineProperties};
    return info;
}

const ClassInfo& DimensionAngular3Pt::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Entities.DimensionAngular3Pt", &Dimension::StaticTypeInfo(), "DIMENSION",
                                "AcDb3PointAngularDimension", ObjectKind::DimensionAngular3Pt, false,
                                dimensionAngular3PtProperties};
    return info;
}

const ClassInfo& DimensionArc::StaticTypeInfo() {
    // The exception among the concrete kinds: it has a DXF name of its own, "ARC_DIMENSION", and
    // can be told by it without the marker.
    static const ClassInfo info{"Draftel.Entities.DimensionArc", &Dimension::StaticTypeInfo(), "ARC_DIMENSION",
                                "AcDbArcDimension", ObjectKind::DimensionArc, false, dimensionArcProperties};
    return info;
}

// The reference returned stays valid until the program ends, so callers may keep it or compare its
// address.
const ClassInfo& DimensionDiameter::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Entities.DimensionDiameter", &Dimension::StaticTypeInfo(), "DIMENSION",
                                "AcDbDiametricDimension", ObjectKind::DimensionDiameter, false,
                                dimensionDiameterProperties};
    return info;
}

const ClassInfo& DimensionRadius::StaticTypeInfo() {
    // Shares its DXF name with the diameter kind and its property layout too, so a wrong marker or
    // ObjectKind here would confuse the two without any other sign.
    static const ClassInfo info{"Draftel.Entities.DimensionRadius", &Dimension::StaticTypeInfo(), "DIMENSION",
                                "AcDbRadialDimension", ObjectKind::DimensionRadius, false, dimensionRadiusProperties};
    return info;
}

const ClassInfo& DimensionOrdinate::StaticTypeInfo() {
    // The leader and feature points come from this class's own table; the block, style and text
    // settings come from Dimension.
    static const ClassInfo info{"Draftel.Entities.DimensionOrdinate", &Dimension::StaticTypeInfo(), "DIMENSION",
                                "AcDbOrdinateDimension", ObjectKind::DimensionOrdinate, false,
                                dimensionOrdinateProperties};
    return info;
}

}  // namespace Draftel::Entities
