// The constant declarations of shapes and feature control frames.
#include "draftel/DxfDeclarations.h"
#include "draftel/Entities/Shape.h"
#include "draftel/Entities/Tolerance.h"

namespace Draftel::Entities {

namespace {
using Vexmath::XYZ;

using namespace DeclarationShorthands;

// Builds one row for a data member that can be read and assigned directly. #name turns the
// member's spelling into the property name, so renaming the member also renames the property. A
// code list containing commas must be wrapped in parentheses, as in (DxfCodes<10, 20, 30>), or the
// preprocessor would split it into several macro arguments.
#define DRAFTEL_VALUE(Type, name, codes, reference, ValueType)           \
    {#name, codes, reference, DRAFTEL_GETTER(Type, ValueType(self.name)), \
     DRAFTEL_SETTER(Type, ValueType, self.name = value)}

// ShapeStyle is written out by hand because it goes through accessors. Its getter widens the style
// to a CadObject pointer, while its setter takes a TextStyle pointer.
const PropertyInfo shapeProperties[] = {
    DRAFTEL_VALUE(Shape, InsertionPoint, (DxfCodes<10, 20, 30>), none, XYZ),
    DRAFTEL_VALUE(Shape, Size, DxfCodes<40>, none, double),
    DRAFTEL_VALUE(Shape, RelativeXScale, DxfCodes<41>, none, double),
    DRAFTEL_VALUE(Shape, Rotation, DxfCodes<50>, angle, double),
    DRAFTEL_VALUE(Shape, ObliqueAngle, DxfCodes<51>, angle, double),
    DRAFTEL_VALUE(Shape, Thickness, DxfCodes<39>, none, double),
    {"ShapeStyle", DxfCodes<2>, DxfReferenceType::Name,
     DRAFTEL_GETTER(Shape, std::shared_ptr<CadObject>(self.ShapeStyle())),
     DRAFTEL_SETTER(Shape, std::shared_ptr<Tables::TextStyle>, self.SetShapeStyle(value))},
    DRAFTEL_VALUE(Shape, Normal, (DxfCodes<210, 220, 230>), none, XYZ),
};

// Text is optional: when it is unset the getter returns a default-constructed DxfValue, which
// keeps an absent text distinct from an empty one.
const PropertyInfo toleranceProperties[] = {
    {"Text", DxfCodes<1>, none, DRAFTEL_GETTER(Tolerance, self.Text ? DxfValue(*self.Text) : DxfValue()),
     DRAFTEL_SETTER(Tolerance, std::string, self.Text = value)},
    DRAFTEL_VALUE(Tolerance, InsertionPoint, (DxfCodes<10, 20, 30>), none, XYZ),
    DRAFTEL_VALUE(Tolerance, Direction, (DxfCodes<11, 21, 31>), none, XYZ),
    {"Style", DxfCodes<3>, DxfReferenceType::Name, DRAFTEL_GETTER(Tolerance, std::shared_ptr<CadObject>(self.Style())),
     DRAFTEL_SETTER(Tolerance, std::shared_ptr<Tables::DimensionStyle>, self.SetStyle(value))},
    DRAFTEL_VALUE(Tolerance, Normal, (DxfCodes<210, 220, 230>), none, XYZ),
};

#undef DRAFTEL_VALUE
}  // namespace

const ClassInfo& Shape::StaticTypeInfo() {
    // Built once, on the first call, and C++ makes that initialisation thread-safe. Evaluating the
    // base pointer runs Entity::StaticTypeInfo() first, so the parent declaration exists before
    // this one refers to it.
    static const ClassInfo info{"Draftel.Entities.Shape", &Entity::StaticTypeInfo(), "SHAPE", "AcDbShape",
                                ObjectKind::Shape, false, shapeProperties};
    return info;
}

const ClassInfo& Tolerance::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Entities.Tolerance", &Entity::StaticTypeInfo(), "TOLERANCE", "AcDbFcf",
                                ObjectKind::Tolerance, false, toleranceProperties};
    return info;
}

}  // namespace Draftel::Entities
