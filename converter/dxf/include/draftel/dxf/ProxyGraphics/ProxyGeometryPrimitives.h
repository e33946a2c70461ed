#pragma once

#include <cstdint>
#include <vector>

#include "draftel/IOrientable.h"
#include "draftel/dxf/ProxyGraphics/ProxyRecord.h"
#include "draftel/math/XYZ.h"

namespace Draftel::Entities::ProxyGraphics {

class ProxyExtents : public ProxyRecord<ProxyExtents, GraphicsType::Extents> {
public:
    Vexmath::XYZ Min;
    Vexmath::XYZ Max;
};

// A full circle in the plane through Center perpendicular to Normal.
class ProxyCircle : public ProxyRecord<ProxyCircle, GraphicsType::Circle>, public IOrientable {
public:
    Vexmath::XYZ Center;
    double Radius = 0;
    Vexmath::XYZ Normal{0, 0, 1};
    Vexmath::XYZ GetNormal() const override { return Normal; }
};

class ProxyCirclePt3 : public ProxyRecord<ProxyCirclePt3, GraphicsType::CirclePt3> {
public:
    Vexmath::XYZ Point1;
    Vexmath::XYZ Point2;
    Vexmath::XYZ Point3;
};

// An arc that starts in the direction StartVectorDirection from the centre and sweeps SweepAngle
// radians; ArcType is kept as stored.
class ProxyCircularArc : public ProxyRecord<ProxyCircularArc, GraphicsType::CircularArc>, public IOrientable {
public:
    Vexmath::XYZ Center;
    double Radius = 0;
    Vexmath::XYZ Normal{0, 0, 1};
    Vexmath::XYZ StartVectorDirection;
    double SweepAngle = 0;
    std::int32_t ArcType = 0;
    Vexmath::XYZ GetNormal() const override { return Normal; }
};

// An arc from Point1 through Point2 to Point3.
class ProxyCircularArc3Pt : public ProxyRecord<ProxyCircularArc3Pt, GraphicsType::CircularArc3Pt> {
public:
    Vexmath::XYZ Point1;
    Vexmath::XYZ Point2;
    Vexmath::XYZ Point3;
    std::int32_t ArcType = 0;
};

// An open polyline through its points.
class ProxyPolyline : public ProxyRecord<ProxyPolyline, GraphicsType::Polyline> {
public:
    std::vector<Vexmath::XYZ> Points;
};

// A polyline with the normal of its plane; it is also a ProxyPolyline.
class ProxyPolylineWithNormal : public ProxyRecord<ProxyPolylineWithNormal, GraphicsType::PolylineWithNormal, ProxyPolyline>,
                                public IOrientable {
public:
    Vexmath::XYZ Normal{0, 0, 1};
    Vexmath::XYZ GetNormal() const override { return Normal; }
};

// A closed polygon through its points.
class ProxyPolygon : public ProxyRecord<ProxyPolygon, GraphicsType::Polygon> {
public:
    std::vector<Vexmath::XYZ> Points;
};

// An infinite construction line through two points.
class ProxyXLine : public ProxyRecord<ProxyXLine, GraphicsType::XLine> {
public:
    Vexmath::XYZ Point1;
    Vexmath::XYZ Point2;
};

class ProxyRay : public ProxyRecord<ProxyRay, GraphicsType::Ray> {
public:
    Vexmath::XYZ ConstructionLinePoint;
    Vexmath::XYZ Point2;
};

}  // namespace Draftel::Entities::ProxyGraphics
