// 3DFACE and SOLID: four corners, the fourth written as stored also for a triangle.
#include "draftel/Entities/Face3D.h"
#include "draftel/Entities/Solid.h"
#include "draftel/dxf/DxfEntityRecords.h"
#include "draftel/dxf/DxfSectionWriterBase.h"

namespace Draftel::IO::DXF::Records {

void WriteFace3D(DxfSectionWriterBase& section, Entities::Face3D& face) {
    IDxfStreamWriter& writer = section.Stream();
    const DxfClassMap& map = DxfSectionWriterBase::ClassMap<Entities::Face3D>();
    writer.Write(100, "AcDbFace");
    writer.Write(10, face.FirstCorner, &map);
    writer.Write(11, face.SecondCorner, &map);
    writer.Write(12, face.ThirdCorner, &map);
    writer.Write(13, face.FourthCorner, &map);
    writer.Write(70, static_cast<std::int16_t>(face.Flags), &map);
}

void WriteSolid(DxfSectionWriterBase& section, Entities::Solid& solid) {
    IDxfStreamWriter& writer = section.Stream();
    const DxfClassMap& map = DxfSectionWriterBase::ClassMap<Entities::Solid>();
    // A solid is written under the marker of the trace it shares its form with.
    writer.Write(100, "AcDbTrace");
    writer.Write(10, solid.FirstCorner, &map);
    writer.Write(11, solid.SecondCorner, &map);
    writer.Write(12, solid.ThirdCorner, &map);
    writer.Write(13, solid.FourthCorner, &map);
    writer.WriteIfNotDefault(39, solid.Thickness, 0.0, &map);
    writer.Write(210, solid.Normal, &map);
}

}  // namespace Draftel::IO::DXF::Records
