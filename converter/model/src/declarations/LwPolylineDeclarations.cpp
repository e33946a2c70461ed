// The constant declarations of the lightweight polyline and the polygon and polyface meshes.
#include "draftel/DxfDeclarations.h"
#include "draftel/Entities/LwPolyline.h"
#include "draftel/Entities/PolyfaceMesh.h"
#include "draftel/Entities/PolygonMesh.h"

namespace Draftel::Entities {

namespace {
using Vexmath::XYZ;

using namespace DeclarationShorthands;

// Same definition as in InsertDeclarations.cpp. It is undefined again after the last table, which
// keeps the name from leaking should the sources be compiled together.
#define DRAFTEL_VALUE(Type, name, codes, reference, ValueType)           \
    {#name, codes, reference, DRAFTEL_GETTER(Type, ValueType(self.name)), \
     DRAFTEL_SETTER(Type, ValueType, self.name = value)}

// Vertices gives only the number of points, so a polyline with four corners reads as 4 under code
// 90; with a null setter, the points themselves cannot be filled through this row.
const PropertyInfo lwPolylineProperties[] = {
    {"Flags", DxfCodes<70>, none, DRAFTEL_GETTER(LwPolyline, static_cast<std::int32_t>(self.Flags)),
     DRAFTEL_SETTER(LwPolyline, LwPolylineFlags, self.Flags = value)},
    DRAFTEL_VALUE(LwPolyline, ConstantWidth, DxfCodes<43>, none, double),
    DRAFTEL_VALUE(LwPolyline, Elevation, DxfCodes<38>, none, double),
    DRAFTEL_VALUE(LwPolyline, Thickness, DxfCodes<39>, none, double),
    DRAFTEL_VALUE(LwPolyline, Normal, (DxfCodes<210, 220, 230>), none, XYZ),
    {"Vertices", DxfCodes<90>, DxfReferenceType::Count,
     DRAFTEL_GETTER(LwPolyline, static_cast<std::int32_t>(self.Vertices.size())), nullptr},
};

// M and N are the two directions of the mesh grid, with counts in 71 and 72 and smooth densities
// in 73 and 74; all four are marked optional.
const PropertyInfo polygonMeshProperties[] = {
    DRAFTEL_VALUE(PolygonMesh, MVertexCount, DxfCodes<71>, optional, std::int16_t),
    DRAFTEL_VALUE(PolygonMesh, NVertexCount, DxfCodes<72>, optional, std::int16_t),
    DRAFTEL_VALUE(PolygonMesh, MSmoothSurfaceDensity, DxfCodes<73>, optional, std::int16_t),
    DRAFTEL_VALUE(PolygonMesh, NSmoothSurfaceDensity, DxfCodes<74>, optional, std::int16_t),
};

// Code 72 holds the face count here but NVertexCount in the polygon mesh table, so the mesh kind
// must be known before the code is interpreted.
const PropertyInfo polyfaceMeshProperties[] = {
    {"Faces", DxfCodes<72>, DxfReferenceType::Count,
     DRAFTEL_GETTER(PolyfaceMesh, static_cast<std::int32_t>(self.Faces().Count())), nullptr},
};

#undef DRAFTEL_VALUE
}  // namespace

const ClassInfo& LwPolyline::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Entities.LwPolyline", &Entity::StaticTypeInfo(), "LWPOLYLINE",
                                "AcDbPolyline", ObjectKind::LwPolyline, false, lwPolylineProperties};
    return info;
}

// The record name is null although the kind is concrete: DXF stores both mesh kinds as POLYLINE
// records, and the subclass marker tells them apart.
const ClassInfo& PolygonMesh::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Entities.PolygonMesh", &PolylineBase::StaticTypeInfo(), nullptr,
                                "AcDbPolygonMesh", ObjectKind::PolygonMesh, false, polygonMeshProperties};
    return info;
}

// The marker is spelled with a capital F, AcDbPolyFaceMesh, unlike the class name.
const ClassInfo& PolyfaceMesh::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Entities.PolyfaceMesh", &PolylineBase::StaticTypeInfo(), nullptr,
                                "AcDbPolyFaceMesh", ObjectKind::PolyfaceMesh, false, polyfaceMeshProperties};
    return info;
}

}  // namespace Draftel::Entities
