// TOLERANCE: a feature control frame, its content string with the frame's control codes.
#include "draftel/Entities/Tolerance.h"
#include "draftel/Tables/DimensionStyle.h"
#include "draftel/dxf/DxfEntityRecords.h"
#include "draftel/dxf/DxfSectionWriterBase.h"

namespace Draftel::IO::DXF::Records {

void WriteTolerance(DxfSectionWriterBase& section, Entities::Tolerance& tolerance) {
    IDxfStreamWriter& writer = section.Stream();
    const DxfClassMap& map = DxfSectionWriterBase::ClassMap<Entities::Tolerance>();
    writer.Write(100, "AcDbFcf", &map);
    writer.WriteName(3, tolerance.Style().get(), &map);
    writer.Write(10, tolerance.InsertionPoint, &map);
    writer.Write(11, tolerance.Direction, &map);
    writer.Write(210, tolerance.Normal, &map);
    writer.Write(1, tolerance.Text, &map);
}

}  // namespace Draftel::IO::DXF::Records
