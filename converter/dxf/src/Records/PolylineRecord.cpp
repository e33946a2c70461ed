// POLYLINE: the head of a heavy polyline or mesh, followed by its vertices (and the face records of
// a polyface mesh) and their SEQEND.
#include "draftel/CadObjectExtensions.h"
#include "draftel/Entities/PolyfaceMesh.h"
#include "draftel/Entities/PolygonMesh.h"
#include "draftel/Entities/Polyline.h"
#include "draftel/Entities/Seqend.h"
#include "draftel/dxf/DxfEntityRecords.h"
#include "draftel/dxf/DxfSectionWriterBase.h"

namespace Draftel::IO::DXF::Records {

bool IsWritablePolyline(const DxfSectionWriterBase& section, const Entities::Entity& entity) {
    const auto* polyline = ObjectAs<Entities::PolylineBase>(&entity);
    if (!polyline || !polyline->VertexEntities().empty()) return true;
    section.notify(std::string("Polyline ") + entity.TypeInfo().FullName + " with handle " +
                       std::to_string(entity.Handle()) + " has no vertices and is not written",
                   NotificationType::Warning);
    return false;
}

void WritePolyline(DxfSectionWriterBase& section, Entities::PolylineBase& polyline) {
    IDxfStreamWriter& writer = section.Stream();
    // The polyline's own map, which takes in the groups of the common polyline base.
    const DxfClassMap& map = DxfSectionWriterBase::ClassMap(polyline.TypeInfo());

    writer.Write(100, polyline.SubclassMarker());
    // The dummy point: integer zeros, then the elevation.
    writer.Write(10, std::int32_t{0});
    writer.Write(20, std::int32_t{0});
    writer.Write(30, polyline.Elevation);
    writer.Write(70, static_cast<std::int16_t>(polyline.Flags()), &map);
    writer.Write(75, static_cast<std::int16_t>(polyline.SmoothSurface), &map);
    const auto vertices = polyline.VertexEntities();
    auto* polyface = dynamic_cast<Entities::PolyfaceMesh*>(&polyline);
    if (polyface) {
        writer.WriteIfNotDefault(71, static_cast<std::int32_t>(vertices.size()), 0, &map);
        writer.WriteIfNotDefault(72, static_cast<std::int32_t>(polyface->Faces().Count()), 0, &map);
    } else if (const auto* mesh = dynamic_cast<const Entities::PolygonMesh*>(&polyline)) {
        // The map marks the mesh sizes optional.
        writer.WriteIfNotDefault(71, static_cast<std::int32_t>(mesh->MVertexCount), 0, &map);
        writer.WriteIfNotDefault(72, static_cast<std::int32_t>(mesh->NVertexCount), 0, &map);
        writer.WriteIfNotDefault(73, static_cast<std::int32_t>(mesh->MSmoothSurfaceDensity), 0, &map);
        writer.WriteIfNotDefault(74, static_cast<std::int32_t>(mesh->NSmoothSurfaceDensity), 0, &map);
    }
    writer.Write(210, polyline.Normal, &map);

    // A head without children would leave readers waiting for its SEQEND: the entity filter keeps
    // such polylines out of the file (IsWritablePolyline), so this stays a guard.
    const auto seqend = polyline.VertexSeqend();
    if (vertices.empty() || !seqend) return;
    for (const auto& vertex : vertices) section.writeEntity(*vertex);
    if (polyface) {
        for (const auto& face : polyface->Faces().Items()) section.writeEntity(*face);
    }
    WriteSeqend(section, *seqend);
}

}  // namespace Draftel::IO::DXF::Records
