// GEODATA: the version-1 layout of AC1021 and earlier drawings, the version-2/3 layout after them.
#include <cmath>

#include "draftel/Objects/GeoData.h"
#include "draftel/Tables/BlockRecord.h"
#include "draftel/dxf/DxfObjectRecords.h"
#include "draftel/dxf/DxfObjectsSectionWriter.h"
#include "draftel/math/MathHelper.h"

namespace Draftel::IO::DXF::Records {

namespace {

// Relies on the version enumerators being in ascending order. AC1021 and anything before it give
// 1, AC1024 gives 2, and every other later version gives 3. WriteGeoData writes this number and
// also picks the layout by it.
std::int32_t geoDataFormatVersion(ACadVersion version) {
    if (version <= ACadVersion::AC1021) return 1;
    if (version == ACadVersion::AC1024) return 2;
    return 3;
}

// Both layouts write the mesh in the same form and differ only in the point codes: 13 and 14 in
// the newer one, where 12 holds the north direction, and 12 and 13 in version 1. Each point is a
// source and destination pair, each face three indexes, and empty lists still write their count as
// 0.
void writeGeoMesh(IDxfStreamWriter& writer, const Objects::GeoData& geoData, int sourceCode, int destinationCode,
                  const DxfClassMap& map) {
    writer.Write(93, static_cast<std::int32_t>(geoData.Points.size()), &map);
    for (const auto& point : geoData.Points) {
        writer.Write(sourceCode, point.Source, &map);
        writer.Write(destinationCode, point.Destination, &map);
    }
    writer.Write(96, static_cast<std::int32_t>(geoData.Faces.size()), &map);
    for (const auto& face : geoData.Faces) {
        writer.Write(97, face.Index1, &map);
        writer.Write(98, face.Index2, &map);
        writer.Write(99, face.Index3, &map);
    }
}

}  // namespace

void WriteGeoData(DxfObjectsSectionWriter& section, Objects::GeoData& geoData) {
    IDxfStreamWriter& writer = section.Stream();
    const DxfClassMap& map = DxfSectionWriterBase::ClassMap<Objects::GeoData>();
    const std::int32_t format = geoDataFormatVersion(section.Version());
    writer.Write(100, "AcDbGeoData");
    writer.Write(90, format, &map);
    if (const auto host = geoData.HostBlock()) writer.WriteHandle(330, host.get(), &map);
    writer.Write(70, static_cast<std::int16_t>(geoData.CoordinatesType), &map);

    // Versions 2 and 3 share this layout and return at its end, so everything after the block
    // belongs to version 1 alone.
    if (format > 1) {
        writer.Write(10, geoData.DesignPoint, &map);
        writer.Write(11, geoData.ReferencePoint, &map);
        writer.Write(40, geoData.HorizontalUnitScale, &map);
        writer.Write(91, static_cast<std::int32_t>(geoData.HorizontalUnits), &map);
        writer.Write(41, geoData.VerticalUnitScale, &map);
        writer.Write(92, static_cast<std::int32_t>(geoData.VerticalUnits), &map);
        writer.Write(210, geoData.UpDirection, &map);
        writer.Write(12, geoData.NorthDirection, &map);
        writer.Write(95, static_cast<std::int32_t>(geoData.ScaleEstimationMethod), &map);
        writer.Write(141, geoData.UserSpecifiedScaleFactor, &map);
        writer.Write(294, geoData.EnableSeaLevelCorrection, &map);
        writer.Write(142, geoData.SeaLevelElevation, &map);
        writer.Write(143, geoData.CoordinateProjectionRadius, &map);
        // The definition takes two codes here, while version 1 writes it as a single string under
        // 301.
        section.writeLongTextValue(301, 303, geoData.CoordinateSystemDefinition);
        writer.Write(302, geoData.GeoRssTag, &map);
        writer.Write(305, geoData.ObservationFromTag, &map);
        writer.Write(306, geoData.ObservationToTag, &map);
        writer.Write(307, geoData.ObservationCoverageTag, &map);
        writeGeoMesh(writer, geoData, 13, 14, map);
        return;
    }

    // The north direction's angle clockwise from +Y.
    const double north = 1.5707963267948966 - std::atan2(geoData.NorthDirection.Y, geoData.NorthDirection.X);
    const double northDegrees = Vexmath::MathHelper::RadiansToDegrees(north);
    // Version 1 splits the reference point into single numbers, Y before X. Code 11, which holds
    // this point in the newer layout, gets zero below.
    writer.Write(40, geoData.ReferencePoint.Y, &map);
    writer.Write(41, geoData.ReferencePoint.X, &map);
    writer.Write(42, geoData.ReferencePoint.Z, &map);
    writer.Write(91, static_cast<std::int32_t>(geoData.HorizontalUnits), &map);
    writer.Write(10, geoData.DesignPoint, &map);
    writer.Write(11, Vexmath::XYZ::Zero, &map);
    writer.Write(210, geoData.UpDirection, &map);
    writer.Write(52, northDegrees, &map);
    // Constant factors: the style of unit scales that the newer layout writes from the object has
    // no counterpart in version 1, so those values do not reach the file.
    writer.Write(43, 1.0, &map);
    writer.Write(44, 1.0, &map);
    writer.Write(45, 1.0, &map);
    writer.Write(301, geoData.CoordinateSystemDefinition, &map);
    writer.Write(302, geoData.GeoRssTag, &map);
    writer.Write(46, geoData.UserSpecifiedScaleFactor, &map);
    writer.Write(303, std::string(), &map);
    writer.Write(304, std::string(), &map);
    writer.Write(305, geoData.ObservationFromTag, &map);
    writer.Write(306, geoData.ObservationToTag, &map);
    writer.Write(307, geoData.ObservationCoverageTag, &map);
    writeGeoMesh(writer, geoData, 12, 13, map);
    // Everything up to CIVIL3D_DATA_END forms one framed block. It uses codes such as 93 again,
    // which counted the mesh points just before and is 0 here, so the mesh must be complete before
    // the frame opens.
    writer.Write(3, "CIVIL3D_DATA_BEGIN", &map);
    writer.Write(292, false, &map);
    const Vexmath::XY reference{geoData.ReferencePoint.X, geoData.ReferencePoint.Y};
    writer.Write(14, reference, &map);
    writer.Write(15, reference, &map);
    writer.Write(93, std::int32_t{0}, &map);
    writer.Write(94, std::int32_t{0}, &map);
    writer.Write(293, false, &map);
    writer.Write(16, Vexmath::XY::Zero, &map);
    writer.Write(17, Vexmath::XY::Zero, &map);
    // The same angle goes out twice, in degrees here, as under 52 above, and in radians under 140.
    writer.Write(54, northDegrees, &map);
    writer.Write(140, north, &map);
    writer.Write(95, static_cast<std::int32_t>(geoData.ScaleEstimationMethod), &map);
    writer.Write(141, geoData.UserSpecifiedScaleFactor, &map);
    writer.Write(294, geoData.EnableSeaLevelCorrection, &map);
    writer.Write(142, geoData.SeaLevelElevation, &map);
    writer.Write(143, geoData.CoordinateProjectionRadius, &map);
    writer.Write(4, "CIVIL3D_DATA_END", &map);
}

}  // namespace Draftel::IO::DXF::Records
