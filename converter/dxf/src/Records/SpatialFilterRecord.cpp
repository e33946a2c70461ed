// SPATIAL_FILTER: the clip boundary of a block reference with its planes and transforms.
#include "Int16Counts.h"
#include "draftel/Objects/SpatialFilter.h"
#include "draftel/dxf/DxfObjectRecords.h"
#include "draftel/dxf/DxfObjectsSectionWriter.h"

namespace Draftel::IO::DXF::Records {

namespace {

// The first three rows of the matrix, in storage order; the last row is implied.
void writeTransform(IDxfStreamWriter& writer, const Vexmath::Matrix4& m) {
    // All twelve values use code 40, so a reader knows them by position alone; changing the order
    // changes the matrix.
    for (double value : {m.M00, m.M01, m.M02, m.M03, m.M10, m.M11, m.M12, m.M13, m.M20, m.M21, m.M22, m.M23}) {
        writer.Write(40, value);
    }
}

}  // namespace

void WriteSpatialFilter(DxfObjectsSectionWriter& section, Objects::SpatialFilter& filter) {
    IDxfStreamWriter& writer = section.Stream();
    const DxfClassMap& map = DxfSectionWriterBase::ClassMap<Objects::SpatialFilter>();
    writer.Write(100, "AcDbFilter");
    writer.Write(100, "AcDbSpatialFilter");
    // This number serves as both the written count and the loop limit, so the count agrees with
    // the points that follow.
    const std::size_t points = Int16ItemCount(section, filter.BoundaryPoints.size(), "The spatial filter's boundary");
    writer.Write(70, static_cast<std::int16_t>(points), &map);
    for (std::size_t i = 0; i < points; ++i) writer.Write(10, filter.BoundaryPoints[i], &map);
    writer.Write(210, filter.Normal, &map);
    writer.Write(11, filter.Origin, &map);
    writer.Write(71, static_cast<std::int16_t>(filter.DisplayBoundary ? 1 : 0), &map);
    writer.Write(72, std::int32_t{filter.ClipFrontPlane ? 1 : 0}, &map);
    // The front distance shares code 40 with the matrices. Flag 72 tells a reader whether the next
    // 40 is a distance or the first matrix value: 25 such groups follow with a front plane, 24
    // without.
    if (filter.ClipFrontPlane) writer.Write(40, filter.FrontDistance, &map);
    writer.Write(73, std::int32_t{filter.ClipBackPlane ? 1 : 0}, &map);
    if (filter.ClipBackPlane) writer.Write(41, filter.BackDistance, &map);
    // The inverse transform comes first; nothing but this order tells the two matrices apart.
    writeTransform(writer, filter.InverseInsertTransform);
    writeTransform(writer, filter.InsertTransform);
}

}  // namespace Draftel::IO::DXF::Records
