// VERTEX: the vertices of heavy polylines and meshes and the face records of polyface meshes.
#include "draftel/Entities/Vertex.h"
#include "draftel/dxf/DxfEntityRecords.h"
#include "draftel/dxf/DxfSectionWriterBase.h"

namespace Draftel::IO::DXF::Records {

void WriteVertex(DxfSectionWriterBase& section, Entities::Vertex& vertex) {
    IDxfStreamWriter& writer = section.Stream();
    // Every vertex kind goes through the common vertex map: widths and bulge are optional, the
    // tangent is an angle.
    const DxfClassMap& map = DxfSectionWriterBase::ClassMap<Entities::Vertex>();
    const auto* face = dynamic_cast<const Entities::VertexFaceRecord*>(&vertex);

    if (!face) writer.Write(100, "AcDbVertex");
    writer.Write(100, vertex.SubclassMarker());
    writer.Write(10, vertex.Location, &map);
    // Exact comparisons: a NaN width or bulge is written.
    if (vertex.StartWidth != 0.0) writer.Write(40, vertex.StartWidth, &map);
    if (vertex.EndWidth != 0.0) writer.Write(41, vertex.EndWidth, &map);
    if (vertex.Bulge != 0.0) writer.Write(42, vertex.Bulge, &map);
    // The flags include the kind bits of the vertex class (32, 192, 128).
    writer.Write(70, static_cast<std::int16_t>(vertex.Flags()), &map);
    writer.Write(50, vertex.CurveTangent, &map);
    if (face) {
        writer.Write(71, face->Index1, &map);
        writer.Write(72, face->Index2, &map);
        writer.Write(73, face->Index3, &map);
        writer.Write(74, face->Index4, &map);
    }
}

}  // namespace Draftel::IO::DXF::Records
