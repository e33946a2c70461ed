// The constant declarations of the curve and point entities.
#include "draftel/DxfDeclarations.h"
#include "draftel/Entities/Arc.h"
#include "draftel/Entities/Ellipse.h"
#include "draftel/Entities/Line.h"
#include "draftel/Entities/Point.h"
#include "draftel/Entities/Ray.h"
#include "draftel/Entities/Spline.h"
#include "draftel/Entities/XLine.h"

namespace Draftel::Entities {

namespace {
using Vexmath::XYZ;

// For public data members: the getter converts the member to ValueType and the setter assigns
// straight to it, with no check in between. Codes for a point must be parenthesised, because the
// commas would otherwise count as macro argument separators.
#define DRAFTEL_VALUE(Type, name, codes, ValueType)                                   \
    {#name, codes, DxfReferenceType::None, DRAFTEL_GETTER(Type, ValueType(self.name)), \
     DRAFTEL_SETTER(Type, ValueType, self.name = value)}
// Same direct access as DRAFTEL_VALUE, but fixed to double and marked IsAngle so that users of the
// table can tell an angle from a plain number.
#define DRAFTEL_ANGLE(Type, name, codes)                                       \
    {#name, codes, DxfReferenceType::IsAngle, DRAFTEL_GETTER(Type, self.name), \
     DRAFTEL_SETTER(Type, double, self.name = value)}
// Here name is called as a method, unlike in the two macros above, and only the size of the
// returned collection is exposed: a spline with 8 knots gives 8. The null setter marks the count
// as derived; it changes only when the collection does.
#define DRAFTEL_COUNT(Type, name, codes, reference)                                                             \
    {#name, codes, reference, DRAFTEL_GETTER(Type, static_cast<std::int32_t>(self.name().size())), nullptr}

// The three codes of a point stand for x, y and z in that order, each 10 above the one before: 10,
// 20, 30 for the start and 11, 21, 31 for the end.
const PropertyInfo lineProperties[] = {
    DRAFTEL_VALUE(Line, StartPoint, (DxfCodes<10, 20, 30>), XYZ),
    DRAFTEL_VALUE(Line, EndPoint, (DxfCodes<11, 21, 31>), XYZ),
    DRAFTEL_VALUE(Line, Thickness, DxfCodes<39>, double),
    DRAFTEL_VALUE(Line, Normal, (DxfCodes<210, 220, 230>), XYZ),
};

const PropertyInfo pointProperties[] = {
    DRAFTEL_VALUE(Point, Location, (DxfCodes<10, 20, 30>), XYZ),
    DRAFTEL_VALUE(Point, Thickness, DxfCodes<39>, double),
    DRAFTEL_VALUE(Point, Normal, (DxfCodes<210, 220, 230>), XYZ),
    DRAFTEL_ANGLE(Point, Rotation, DxfCodes<50>),
};

// Radius is written out by hand because it is reached through Radius() and SetRadius(), which the
// member macros cannot express. Keep it that way, so that a write through the table takes the same
// path as any other caller of SetRadius.
const PropertyInfo circleProperties[] = {
    DRAFTEL_VALUE(Circle, Center, (DxfCodes<10, 20, 30>), XYZ),
    {"Radius", DxfCodes<40>, DxfReferenceType::None, DRAFTEL_GETTER(Circle, self.Radius()),
     DRAFTEL_SETTER(Circle, double, self.SetRadius(value))},
    DRAFTEL_VALUE(Circle, Thickness, DxfCodes<39>, double),
    DRAFTEL_VALUE(Circle, Normal, (DxfCodes<210, 220, 230>), XYZ),
};

// Only what an arc adds to a circle: centre, radius, thickness and normal are declared in
// circleProperties and reached through the base class info.
const PropertyInfo arcProperties[] = {
    DRAFTEL_ANGLE(Arc, StartAngle, DxfCodes<50>),
    DRAFTEL_ANGLE(Arc, EndAngle, DxfCodes<51>),
};

// RadiusRatio goes through its accessor pair, as Radius does for the circle. The start and end
// parameters are plain doubles, not marked as angles as those of an arc are.
const PropertyInfo ellipseProperties[] = {
    DRAFTEL_VALUE(Ellipse, Center, (DxfCodes<10, 20, 30>), XYZ),
    DRAFTEL_VALUE(Ellipse, MajorAxisEndPoint, (DxfCodes<11, 21, 31>), XYZ),
    DRAFTEL_VALUE(Ellipse, Normal, (DxfCodes<210, 220, 230>), XYZ),
    DRAFTEL_VALUE(Ellipse, Thickness, DxfCodes<39>, double),
    {"RadiusRatio", DxfCodes<40>, DxfReferenceType::None, DRAFTEL_GETTER(Ellipse, self.RadiusRatio()),
     DRAFTEL_SETTER(Ellipse, double, self.SetRadiusRatio(value))},
    DRAFTEL_VALUE(Ellipse, StartParameter, DxfCodes<41>, double),
    DRAFTEL_VALUE(Ellipse, EndParameter, DxfCodes<42>, double),
};

const PropertyInfo rayProperties[] = {
    DRAFTEL_VALUE(Ray, StartPoint, (DxfCodes<10, 20, 30>), XYZ),
    DRAFTEL_VALUE(Ray, Direction, (DxfCodes<11, 21, 31>), XYZ),
};

const PropertyInfo xlineProperties[] = {
    DRAFTEL_VALUE(XLine, FirstPoint, (DxfCodes<10, 20, 30>), XYZ),
    DRAFTEL_VALUE(XLine, Direction, (DxfCodes<11, 21, 31>), XYZ),
};

// Flags are read as an unsigned 16-bit number but set as SplineFlags. The sizes of the four
// collections are read-only here, so setting properties through this table cannot fill them.
const PropertyInfo splineProperties[] = {
    {"Flags", DxfCodes<70>, DxfReferenceType::None, DRAFTEL_GETTER(Spline, static_cast<std::uint16_t>(self.Flags)),
     DRAFTEL_SETTER(Spline, SplineFlags, self.Flags = value)},
    DRAFTEL_VALUE(Spline, Degree, DxfCodes<71>, std::int32_t),
    DRAFTEL_COUNT(Spline, Knots, DxfCodes<72>, DxfReferenceType::Count),
    DRAFTEL_COUNT(Spline, Weights, DxfCodes<41>, DxfReferenceType::Count),
    DRAFTEL_COUNT(Spline, ControlPoints, DxfCodes<73>, DxfReferenceType::Count),
    DRAFTEL_COUNT(Spline, FitPoints, DxfCodes<74>, DxfReferenceType::Count),
    DRAFTEL_VALUE(Spline, KnotTolerance, DxfCodes<42>, double),
    DRAFTEL_VALUE(Spline, ControlPointTolerance, DxfCodes<43>, double),
    DRAFTEL_VALUE(Spline, FitTolerance, DxfCodes<44>, double),
    DRAFTEL_VALUE(Spline, StartTangent, (DxfCodes<12, 22, 32>), XYZ),
    DRAFTEL_VALUE(Spline, EndTangent, (DxfCodes<13, 23, 33>), XYZ),
    DRAFTEL_VALUE(Spline, Normal, (DxfCodes<210, 220, 230>), XYZ),
};

// Gives the macro below a short expression whose address it can take; this works because the
// result is a reference, not a temporary.
const ClassInfo& entityBase() { return Entity::StaticTypeInfo(); }
}  // namespace

// Type is used three ways: as the class, as text joined to the "Draftel.Entities." literal, and as
// the ObjectKind enumerator. For Line this gives "Draftel.Entities.Line" and ObjectKind::Line, so
// a new curve needs an enumerator spelled exactly like its class.
#define DRAFTEL_CURVE_INFO(Type, Base, dxfName, marker, properties)                                            \
    const ClassInfo& Type::StaticTypeInfo() {                                                                  \
        static const ClassInfo info{"Draftel.Entities." #Type, &Base, dxfName, marker, ObjectKind::Type, false, \
                                    properties};                                                               \
        return info;                                                                                           \
    }

// Arc is the one entry here whose base is not Entity: it names Circle, which is how it gets the
// circle's properties.
DRAFTEL_CURVE_INFO(Line, entityBase(), "LINE", "AcDbLine", lineProperties)
DRAFTEL_CURVE_INFO(Point, entityBase(), "POINT", "AcDbPoint", pointProperties)
DRAFTEL_CURVE_INFO(Circle, entityBase(), "CIRCLE", "AcDbCircle", circleProperties)
DRAFTEL_CURVE_INFO(Arc, Circle::StaticTypeInfo(), "ARC", "AcDbArc", arcProperties)
DRAFTEL_CURVE_INFO(Ellipse, entityBase(), "ELLIPSE", "AcDbEllipse", ellipseProperties)
DRAFTEL_CURVE_INFO(Ray, entityBase(), "RAY", "AcDbRay", rayProperties)
DRAFTEL_CURVE_INFO(XLine, entityBase(), "XLINE", "AcDbXline", xlineProperties)
DRAFTEL_CURVE_INFO(Spline, entityBase(), "SPLINE", "AcDbSpline", splineProperties)

#undef DRAFTEL_CURVE_INFO

}  // namespace Draftel::Entities

#undef DRAFTEL_ANGLE
#undef DRAFTEL_COUNT
#undef DRAFTEL_VALUE
