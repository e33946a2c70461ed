// CIRCLE, ARC and ELLIPSE: fixed lists of groups; the thickness only when it is not 0, every reader's default.
#include "draftel/Entities/Arc.h"
#include "draftel/Entities/Ellipse.h"
#include "draftel/dxf/DxfEntityRecords.h"
#include "draftel/dxf/DxfSectionWriterBase.h"

namespace Draftel::IO::DXF::Records {

void WriteCircle(DxfSectionWriterBase& section, Entities::Circle& circle) {
    IDxfStreamWriter& writer = section.Stream();
    const DxfClassMap& map = DxfSectionWriterBase::ClassMap<Entities::Circle>();
    writer.Write(100, "AcDbCircle");
    writer.Write(10, circle.Center, &map);
    writer.WriteIfNotDefault(39, circle.Thickness, 0.0, &map);
    writer.Write(40, circle.Radius(), &map);
    writer.Write(210, circle.Normal, &map);
}

void WriteArc(DxfSectionWriterBase& section, Entities::Arc& arc) {
    WriteCircle(section, arc);
    IDxfStreamWriter& writer = section.Stream();
    // The arc's map turns both angles from radians into degrees.
    const DxfClassMap& map = DxfSectionWriterBase::ClassMap<Entities::Arc>();
    writer.Write(100, "AcDbArc");
    writer.Write(50, arc.StartAngle, &map);
    writer.Write(51, arc.EndAngle, &map);
}

void WriteEllipse(DxfSectionWriterBase& section, Entities::Ellipse& ellipse) {
    IDxfStreamWriter& writer = section.Stream();
    const DxfClassMap& map = DxfSectionWriterBase::ClassMap<Entities::Ellipse>();
    writer.Write(100, "AcDbEllipse");
    writer.Write(10, ellipse.Center, &map);
    writer.Write(11, ellipse.MajorAxisEndPoint, &map);
    writer.Write(210, ellipse.Normal, &map);
    writer.WriteIfNotDefault(39, ellipse.Thickness, 0.0, &map);
    writer.Write(40, ellipse.RadiusRatio(), &map);
    // Parameters stay in radians: the format keeps them so.
    writer.Write(41, ellipse.StartParameter, &map);
    writer.Write(42, ellipse.EndParameter, &map);
}

}  // namespace Draftel::IO::DXF::Records
