// The constant declarations of the heavy polylines and their vertices.
#include "draftel/DxfDeclarations.h"
#include "draftel/Entities/Polyline.h"
#include "draftel/Entities/Vertex.h"

namespace Draftel::Entities {

namespace {
using Vexmath::XYZ;

using namespace DeclarationShorthands;

// Takes the reference type as an argument of its own, so one macro covers plain, optional, angle
// and ignored values. Arguments are matched by position: the reference type goes between codes and
// value type.
#define DRAFTEL_VALUE(Type, name, codes, reference, ValueType)           \
    {#name, codes, reference, DRAFTEL_GETTER(Type, ValueType(self.name)), \
     DRAFTEL_SETTER(Type, ValueType, self.name = value)}

// Flags is reached by method in both directions, read as a 32-bit integer and set through
// SetFlags. Elevation is one double under code 30 alone, so no x or y is declared with it.
const PropertyInfo polylineProperties[] = {
    {"Flags", DxfCodes<70>, none, DRAFTEL_GETTER(PolylineBase, static_cast<std::int32_t>(self.Flags())),
     DRAFTEL_SETTER(PolylineBase, PolylineFlags, self.SetFlags(value))},
    DRAFTEL_VALUE(PolylineBase, Elevation, DxfCodes<30>, none, double),
    DRAFTEL_VALUE(PolylineBase, StartWidth, DxfCodes<40>, none, double),
    DRAFTEL_VALUE(PolylineBase, EndWidth, DxfCodes<41>, none, double),
    DRAFTEL_VALUE(PolylineBase, Thickness, DxfCodes<39>, none, double),
    {"SmoothSurface", DxfCodes<75>, none,
     DRAFTEL_GETTER(PolylineBase, static_cast<std::int16_t>(self.SmoothSurface)),
     DRAFTEL_SETTER(PolylineBase, SmoothSurfaceType, self.SmoothSurface = value)},
    DRAFTEL_VALUE(PolylineBase, Normal, (DxfCodes<210, 220, 230>), none, XYZ),
};

// The reference type differs by entry: widths and bulge are optional, CurveTangent is marked as an
// angle, and Id is marked as ignored though it has both getter and setter.
const PropertyInfo vertexProperties[] = {
    DRAFTEL_VALUE(Vertex, Location, (DxfCodes<10, 20, 30>), none, XYZ),
    DRAFTEL_VALUE(Vertex, StartWidth, DxfCodes<40>, optional, double),
    DRAFTEL_VALUE(Vertex, EndWidth, DxfCodes<41>, optional, double),
    DRAFTEL_VALUE(Vertex, Bulge, DxfCodes<42>, optional, double),
    DRAFTEL_VALUE(Vertex, CurveTangent, DxfCodes<50>, DxfReferenceType::IsAngle, double),
    {"Flags", DxfCodes<70>, none, DRAFTEL_GETTER(Vertex, static_cast<std::int32_t>(self.Flags())),
     DRAFTEL_SETTER(Vertex, VertexFlags, self.SetFlags(value))},
    DRAFTEL_VALUE(Vertex, Id, DxfCodes<91>, DxfReferenceType::Ignored, std::int32_t),
};

// The four indices belong to face records only; the other vertex kinds pass an empty table.
const PropertyInfo faceRecordProperties[] = {
    DRAFTEL_VALUE(VertexFaceRecord, Index1, DxfCodes<71>, none, std::int16_t),
    DRAFTEL_VALUE(VertexFaceRecord, Index2, DxfCodes<72>, none, std::int16_t),
    DRAFTEL_VALUE(VertexFaceRecord, Index3, DxfCodes<73>, none, std::int16_t),
    DRAFTEL_VALUE(VertexFaceRecord, Index4, DxfCodes<74>, none, std::int16_t),
};
}  // namespace

// The class is PolylineBase, but its declared name is "Draftel.Entities.Polyline". It is abstract
// and still has the DXF name, because the kinds derived from it below leave theirs null; the
// marker is null here and set by those kinds.
const ClassInfo& PolylineBase::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Entities.Polyline", &Entity::StaticTypeInfo(), "POLYLINE", nullptr,
                                ObjectKind::Abstract, true, polylineProperties};
    return info;
}

// Unlike PolylineBase, this base has a marker as well as the shared DXF name, so a vertex kind's
// chain holds two: AcDbVertex and its own.
const ClassInfo& Vertex::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Entities.Vertex", &Entity::StaticTypeInfo(), "VERTEX", "AcDbVertex",
                                ObjectKind::Abstract, true, vertexProperties};
    return info;
}

// Type supplies the function's class, the end of the declared name and the ObjectKind value, so
// all three must be spelled alike: Vertex2D gives "Draftel.Entities.Vertex2D" and
// ObjectKind::Vertex2D. It must be an unqualified name for that reason. The DXF name is fixed to
// null and has to be found on the base.
#define DRAFTEL_KIND_INFO(Type, Base, marker, properties)                                                      \
    const ClassInfo& Type::StaticTypeInfo() {                                                                  \
        static const ClassInfo info{"Draftel.Entities." #Type, &Base::StaticTypeInfo(), nullptr, marker,       \
                                    ObjectKind::Type, false, properties};                                      \
        return info;                                                                                           \
    }

// Since these kinds share POLYLINE or VERTEX, the marker is what sets them apart.
DRAFTEL_KIND_INFO(Polyline2D, PolylineBase, "AcDb2dPolyline", {})
DRAFTEL_KIND_INFO(Polyline3D, PolylineBase, "AcDb3dPolyline", {})
DRAFTEL_KIND_INFO(Vertex2D, Vertex, "AcDb2dVertex", {})
DRAFTEL_KIND_INFO(Vertex3D, Vertex, "AcDb3dPolylineVertex", {})
DRAFTEL_KIND_INFO(PolygonMeshVertex, Vertex, "AcDbPolygonMeshVertex", {})
DRAFTEL_KIND_INFO(VertexFaceMesh, Vertex, "AcDbPolyFaceMeshVertex", {})
DRAFTEL_KIND_INFO(VertexFaceRecord, Vertex, "AcDbFaceRecord", faceRecordProperties)

#undef DRAFTEL_KIND_INFO

}  // namespace Draftel::Entities

#undef DRAFTEL_VALUE
