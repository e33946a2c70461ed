// LWPOLYLINE: the vertex count, the polyline's values and each vertex with its widths and bulge.
#include "draftel/Entities/LwPolyline.h"
#include "draftel/dxf/DxfEntityRecords.h"
#include "draftel/dxf/DxfSectionWriterBase.h"

namespace Draftel::IO::DXF::Records {

void WriteLwPolyline(DxfSectionWriterBase& section, Entities::LwPolyline& polyline) {
    IDxfStreamWriter& writer = section.Stream();
    writer.Write(100, "AcDbPolyline");
    writer.Write(90, static_cast<std::int32_t>(polyline.Vertices.size()));
    writer.Write(70, static_cast<std::int16_t>(polyline.Flags));
    if (polyline.ConstantWidth != 0.0) writer.Write(43, polyline.ConstantWidth);
    writer.Write(38, polyline.Elevation);
    writer.WriteIfNotDefault(39, polyline.Thickness, 0.0);
    for (const auto& vertex : polyline.Vertices) {
        writer.Write(10, vertex.Location);
        // Readers pair widths and bulge with the vertex before them, so all three are always written.
        writer.Write(40, vertex.StartWidth);
        writer.Write(41, vertex.EndWidth);
        writer.Write(42, vertex.Bulge);
    }
    writer.Write(210, polyline.Normal, &DxfSectionWriterBase::ClassMap<Entities::LwPolyline>());
}

}  // namespace Draftel::IO::DXF::Records
