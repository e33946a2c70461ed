// What each kind of dimension measures, computed from its definition points.
#include <cmath>
#include <numbers>

#include "draftel/Entities/DimensionKinds.h"
#include "draftel/math/Line3D.h"
#include "draftel/math/MathHelper.h"
#include "draftel/math/VectorExtensions.h"

namespace Draftel::Entities {

namespace {
using Vexmath::XYZ;
using namespace Vexmath::Extensions;

// The angle between two legs from one point: 0 when they point the same way, pi when they point in
// opposite directions. A zero leg has no angle and measures 0.
double angleOfLegs(const XYZ& a, const XYZ& b) {
    if (Vexmath::MathHelper::IsNearZero(GetLength(a)) || Vexmath::MathHelper::IsNearZero(GetLength(b))) return 0.0;
    const XYZ unitA = Normalize(a);
    const XYZ unitB = Normalize(b);
    if (Vexmath::MathHelper::IsNearZero(GetLength(XYZ::Cross(unitA, unitB)))) {
        return Dot(unitA, unitB) > 0 ? 0.0 : std::numbers::pi;
    }
    return TryAngleBetweenVectors(a, b).value_or(0.0);
}

double distanceOf(const XYZ& a, const XYZ& b) { return GetLength(a - b); }
}  // namespace

double DimensionAligned::Offset() const { return distanceOf(SecondPoint, DefinitionPoint); }

// The distance in the dimension's plane: drawings hold points at different elevations (a point
// snapped to a raised object), and what the dimension shows is their distance along its line.
double DimensionAligned::Measurement() const {
    const XYZ along = SecondPoint - FirstPoint;
    if (Vexmath::MathHelper::IsNearZero(GetLength(Normal))) return GetLength(along);
    const XYZ unitNormal = Normalize(Normal);
    return GetLength(along - Dot(along, unitNormal) * unitNormal);
}

// The distance projected on the direction of the rotation.
double DimensionLinear::Measurement() const {
    const XYZ direction(std::cos(Rotation), std::sin(Rotation), 0.0);
    return std::abs(Dot(direction, SecondPoint - FirstPoint));
}

XYZ DimensionAngular2Line::Center() const {
    const XYZ first = AngleVertex - DefinitionPoint;
    const XYZ second = SecondPoint - FirstPoint;
    // A line of two equal points has no direction: the lines meet nowhere.
    if (Vexmath::MathHelper::IsNearZero(GetLength(first)) || Vexmath::MathHelper::IsNearZero(GetLength(second))) {
        return XYZ::NaN;
    }
    const Vexmath::Geometry::Line3D line1(DefinitionPoint, first);
    const Vexmath::Geometry::Line3D line2(FirstPoint, second);
    return line1.FindIntersection(line2);
}

double DimensionAngular2Line::Measurement() const {
    const XYZ a = SecondPoint - FirstPoint;
    const XYZ b = DefinitionPoint - AngleVertex;
    const std::optional<double> angle = TryAngleBetweenVectors(a, b);
    if (!angle) return 0.0;
    const double theta = *angle;
    const XYZ center = Center();
    const XYZ c = DimensionArc - center;
    if (GetLength(c) <= Vexmath::MathHelper::Epsilon) return theta;
    const double s = Dot(XYZ::Cross(a, c), Normal);
    const double t = Dot(XYZ::Cross(c, b), Normal);
    if ((s < 0 && t > 0) || (s > 0 && t < 0)) return std::numbers::pi - theta;
    return theta;
}

double DimensionAngular3Pt::Measurement() const {
    return angleOfLegs(FirstPoint - AngleVertex, SecondPoint - AngleVertex);
}

// The arc runs counter-clockwise from StartAngle to EndAngle and may be longer than a half circle,
// which the angle between the two legs cannot tell; without angles (both 0) the legs decide.
double DimensionArc::Measurement() const {
    const XYZ a = FirstPoint - Center;
    const double radius = GetLength(a);
    if (StartAngle == 0.0 && EndAngle == 0.0) return angleOfLegs(a, SecondPoint - Center) * radius;
    double sweep = std::fmod(EndAngle - StartAngle, 2 * std::numbers::pi);
    if (sweep < 0) sweep += 2 * std::numbers::pi;
    return sweep * radius;
}

XYZ DimensionDiameter::Center() const { return Mid(AngleVertex, DefinitionPoint); }

double DimensionDiameter::Measurement() const { return distanceOf(DefinitionPoint, AngleVertex); }

double DimensionRadius::Measurement() const { return distanceOf(DefinitionPoint, AngleVertex); }

double DimensionOrdinate::Measurement() const {
    const double h = HorizontalDirection;
    const double vx = DefinitionPoint.X - FeatureLocation.X;
    const double vy = DefinitionPoint.Y - FeatureLocation.Y;
    if (IsOrdinateTypeX()) return std::abs(vx * std::cos(h) + vy * std::sin(h));
    return std::abs(-vx * std::sin(h) + vy * std::cos(h));
}

bool DimensionOrdinate::IsOrdinateTypeX() const {
    return Vexutil::Extensions::HasFlag(Flags, DimensionType::OrdinateTypeX);
}

void DimensionOrdinate::SetIsOrdinateTypeX(bool value) {
    if (value) {
        Vexutil::Extensions::AddFlag(Flags, DimensionType::OrdinateTypeX);
    } else {
        Vexutil::Extensions::RemoveFlag(Flags, DimensionType::OrdinateTypeX);
    }
}

std::shared_ptr<Classes::DxfClass> DimensionArc::GetDxfClass() const {
    return Classes::MakeDxfClass("ARC_DIMENSION", "AcDbArcDimension", nullptr, 1025, true,
                                 static_cast<std::int16_t>(ACadVersion::AC1018), 0);
}

}  // namespace Draftel::Entities
