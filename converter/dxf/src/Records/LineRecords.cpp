// LINE, POINT, RAY and XLINE.
#include "draftel/Entities/Line.h"
#include "draftel/Entities/Point.h"
#include "draftel/Entities/Ray.h"
#include "draftel/Entities/XLine.h"
#include "draftel/dxf/DxfEntityRecords.h"
#include "draftel/dxf/DxfSectionWriterBase.h"

namespace Draftel::IO::DXF::Records {

// The 100 marker goes out before the values because DXF readers assign the groups that follow it
// to the subclass it names; the other entity writers here keep the same order.
void WriteLine(DxfSectionWriterBase& section, Entities::Line& line) {
    IDxfStreamWriter& writer = section.Stream();
    const DxfClassMap& map = DxfSectionWriterBase::ClassMap<Entities::Line>();
    writer.Write(100, "AcDbLine");
    writer.Write(10, line.StartPoint, &map);
    writer.Write(11, line.EndPoint, &map);
    // A flat line has no 39 group, since readers take a missing thickness as 0; a thickness of 2.5
    // is written.
    writer.WriteIfNotDefault(39, line.Thickness, 0.0, &map);
    writer.Write(210, line.Normal, &map);
}

void WritePoint(DxfSectionWriterBase& section, Entities::Point& point) {
    IDxfStreamWriter& writer = section.Stream();
    const DxfClassMap& map = DxfSectionWriterBase::ClassMap<Entities::Point>();
    writer.Write(100, "AcDbPoint");
    writer.Write(10, point.Location, &map);
    writer.WriteIfNotDefault(39, point.Thickness, 0.0, &map);
    writer.Write(210, point.Normal, &map);
    writer.Write(50, point.Rotation, &map);
}

void WriteRay(DxfSectionWriterBase& section, Entities::Ray& ray) {
    IDxfStreamWriter& writer = section.Stream();
    const DxfClassMap& map = DxfSectionWriterBase::ClassMap<Entities::Ray>();
    writer.Write(100, "AcDbRay");
    writer.Write(10, ray.StartPoint, &map);
    // Code 11 carries a direction here, while in WriteLine it carries the end point, so a second
    // point must not be passed in its place.
    writer.Write(11, ray.Direction, &map);
}

void WriteXLine(DxfSectionWriterBase& section, Entities::XLine& xline) {
    IDxfStreamWriter& writer = section.Stream();
    const DxfClassMap& map = DxfSectionWriterBase::ClassMap<Entities::XLine>();
    // Readers match this text exactly; its lower-case "l" differs from the class name XLine.
    writer.Write(100, "AcDbXline");
    writer.Write(10, xline.FirstPoint, &map);
    writer.Write(11, xline.Direction, &map);
}

}  // namespace Draftel::IO::DXF::Records
