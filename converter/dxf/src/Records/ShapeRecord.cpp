// SHAPE: one shape of a shape file, placed like a character; the shape's number is not written.
#include "draftel/Entities/Shape.h"
#include "draftel/Tables/TextStyle.h"
#include "draftel/dxf/DxfEntityRecords.h"
#include "draftel/dxf/DxfSectionWriterBase.h"

namespace Draftel::IO::DXF::Records {

void WriteShape(DxfSectionWriterBase& section, Entities::Shape& shape) {
    IDxfStreamWriter& writer = section.Stream();
    const DxfClassMap& map = DxfSectionWriterBase::ClassMap<Entities::Shape>();
    writer.Write(100, "AcDbShape");
    writer.WriteIfNotDefault(39, shape.Thickness, 0.0, &map);
    writer.Write(10, shape.InsertionPoint, &map);
    writer.Write(40, shape.Size, &map);
    writer.WriteName(2, shape.ShapeStyle().get(), &map);
    writer.Write(50, shape.Rotation, &map);
    writer.Write(41, shape.RelativeXScale, &map);
    writer.Write(51, shape.ObliqueAngle, &map);
    writer.Write(210, shape.Normal, &map);
}

}  // namespace Draftel::IO::DXF::Records
