// DIMENSION and ARC_DIMENSION: the definition of a dimension; its graphics live in the anonymous block
// that group 2 names.
#include <typeinfo>

#include "draftel/Entities/DimensionKinds.h"
#include "draftel/Exceptions.h"
#include "draftel/Tables/BlockRecord.h"
#include "draftel/Tables/DimensionStyle.h"
#include "draftel/dxf/DxfEntityRecords.h"
#include "draftel/dxf/DxfSectionWriterBase.h"

namespace Draftel::IO::DXF::Records {

namespace {
using namespace Entities;

// Groups 70 to 79 hold 16-bit integers in DXF, so a switch is written as 1 or 0 of that width.
std::int16_t dimensionSwitch(bool value) { return value ? std::int16_t{1} : std::int16_t{0}; }

// Runs for linear dimensions too, which take their two points from here and add only their
// rotation and marker.
void writeDimensionAligned(IDxfStreamWriter& writer, const DimensionAligned& dimension) {
    const DxfClassMap& map = DxfSectionWriterBase::ClassMap<DimensionAligned>();
    writer.Write(100, "AcDbAlignedDimension");
    writer.Write(13, dimension.FirstPoint, &map);
    writer.Write(14, dimension.SecondPoint, &map);
}

// The rotation comes before its subclass marker.
void writeDimensionLinear(IDxfStreamWriter& writer, const DimensionLinear& dimension) {
    const DxfClassMap& map = DxfSectionWriterBase::ClassMap<DimensionLinear>();
    writer.Write(50, dimension.Rotation, &map);
    writer.Write(100, "AcDbRotatedDimension");
}

// Radius and diameter dimensions have the same groups and differ only in the marker. The class map
// is looked up by TRadial, so the caller has to pass the concrete type.
template <typename TRadial>
void writeDimensionRadial(IDxfStreamWriter& writer, const TRadial& dimension, const char* marker) {
    const DxfClassMap& map = DxfSectionWriterBase::ClassMap<TRadial>();
    writer.Write(100, marker);
    writer.Write(15, dimension.AngleVertex, &map);
    writer.Write(40, dimension.LeaderLength, &map);
}

void writeDimensionAngular2Line(IDxfStreamWriter& writer, const DimensionAngular2Line& dimension) {
    const DxfClassMap& map = DxfSectionWriterBase::ClassMap<DimensionAngular2Line>();
    writer.Write(100, "AcDb2LineAngularDimension");
    writer.Write(13, dimension.FirstPoint, &map);
    writer.Write(14, dimension.SecondPoint, &map);
    writer.Write(15, dimension.AngleVertex, &map);
    // DimensionArc is here a point of the two-line dimension, not the arc dimension type written
    // further down.
    writer.Write(16, dimension.DimensionArc, &map);
}

// Uses the groups of the two-line form except 16, so the marker is what tells a reader how to take
// the points.
void writeDimensionAngular3Pt(IDxfStreamWriter& writer, const DimensionAngular3Pt& dimension) {
    const DxfClassMap& map = DxfSectionWriterBase::ClassMap<DimensionAngular3Pt>();
    writer.Write(100, "AcDb3PointAngularDimension");
    writer.Write(13, dimension.FirstPoint, &map);
    writer.Write(14, dimension.SecondPoint, &map);
    writer.Write(15, dimension.AngleVertex, &map);
}

// The start and end angles stay in radians.
void writeDimensionArc(IDxfStreamWriter& writer, const DimensionArc& dimension) {
    const DxfClassMap& map = DxfSectionWriterBase::ClassMap<DimensionArc>();
    writer.Write(100, "AcDbArcDimension");
    writer.Write(13, dimension.FirstPoint, &map);
    writer.Write(14, dimension.SecondPoint, &map);
    writer.Write(15, dimension.Center, &map);
    writer.Write(70, dimensionSwitch(dimension.IsPartial));
    // Neither angle is given the map, because a class map may turn angles into degrees, as the one
    // for arcs does.
    writer.Write(40, dimension.StartAngle);
    writer.Write(41, dimension.EndAngle);
    // Group 71 tells a reader whether the leader points 16 and 17 follow; without a leader the
    // record ends here.
    writer.Write(71, dimensionSwitch(dimension.HasLeader));
    if (!dimension.HasLeader) return;
    writer.Write(16, dimension.LeaderPoint1, &map);
    writer.Write(17, dimension.LeaderPoint2, &map);
}

void writeDimensionOrdinate(IDxfStreamWriter& writer, const DimensionOrdinate& dimension) {
    const DxfClassMap& map = DxfSectionWriterBase::ClassMap<DimensionOrdinate>();
    writer.Write(100, "AcDbOrdinateDimension");
    writer.Write(13, dimension.FeatureLocation, &map);
    writer.Write(14, dimension.LeaderEndpoint, &map);
}
}  // namespace

// Writes the groups common to all dimensions first, then those of the concrete type under a
// subclass marker of its own.
void WriteDimension(DxfSectionWriterBase& section, Entities::Dimension& dimension) {
    // Has to come first: when it returns true the arc dimension is already written as an insert,
    // and going on would add dimension groups to that insert.
    if (WriteArcDimensionAsInsert(section, dimension)) return;
    IDxfStreamWriter& writer = section.Stream();
    const DxfClassMap& map = DxfSectionWriterBase::ClassMap<Entities::Dimension>();
    writer.Write(100, "AcDbDimension");
    // A dimension without a block leaves group 2 out instead of naming nothing.
    if (dimension.Block()) writer.WriteName(2, dimension.Block().get(), &map);
    writer.Write(10, dimension.DefinitionPoint, &map);
    writer.Write(11, dimension.TextMiddlePoint, &map);
    writer.Write(12, dimension.InsertionPoint, &map);
    writer.Write(53, dimension.TextRotation, &map);
    writer.Write(70, static_cast<std::int16_t>(dimension.Flags), &map);
    writer.Write(71, static_cast<std::int16_t>(dimension.AttachmentPoint), &map);
    writer.Write(72, static_cast<std::int16_t>(dimension.LineSpacingStyle), &map);
    writer.Write(41, dimension.LineSpacingFactor, &map);
    // The arrow flips go out from the 2007 format on; an older file gets neither group, and the
    // flips are lost there.
    if (section.Version() >= ACadVersion::AC1021) {
        writer.Write(74, dimensionSwitch(dimension.FlipArrow1), &map);
        writer.Write(75, dimensionSwitch(dimension.FlipArrow2), &map);
    }
    // Absent and empty text both leave group 1 out, so a reader cannot tell them apart.
    if (dimension.Text && !dimension.Text->empty()) writer.Write(1, *dimension.Text, &map);
    writer.Write(210, dimension.Normal, &map);
    writer.WriteName(3, dimension.Style().get(), &map);

    const std::type_info& type = typeid(dimension);
    // A cast rather than an exact type test, because a linear dimension is an aligned one too and
    // needs both parts, aligned first. A separate branch for linear after this one would never be
    // reached.
    if (const auto* aligned = dynamic_cast<const DimensionAligned*>(&dimension)) {
        writeDimensionAligned(writer, *aligned);
        if (const auto* linear = dynamic_cast<const DimensionLinear*>(&dimension)) writeDimensionLinear(writer, *linear);
    } else if (type == typeid(DimensionRadius)) {
        // This branch and those after it match the exact type, which is what makes the static_cast
        // valid. A type derived from one of these does not match and ends in the throw below.
        writeDimensionRadial(writer, static_cast<const DimensionRadius&>(dimension), "AcDbRadialDimension");
    } else if (type == typeid(DimensionDiameter)) {
        writeDimensionRadial(writer, static_cast<const DimensionDiameter&>(dimension), "AcDbDiametricDimension");
    } else if (type == typeid(DimensionAngular2Line)) {
        writeDimensionAngular2Line(writer, static_cast<const DimensionAngular2Line&>(dimension));
    } else if (type == typeid(DimensionAngular3Pt)) {
        writeDimensionAngular3Pt(writer, static_cast<const DimensionAngular3Pt&>(dimension));
    } else if (type == typeid(DimensionArc)) {
        // Reached only from R2000 on, since older versions have returned at the top with an
        // insert.
        writeDimensionArc(writer, static_cast<const DimensionArc&>(dimension));
    } else if (type == typeid(DimensionOrdinate)) {
        writeDimensionOrdinate(writer, static_cast<const DimensionOrdinate&>(dimension));
    } else {
        // By now the common groups are in the stream, so the exception leaves a partly written
        // record behind. A new kind of dimension needs a branch above.
        throw NotImplementedException(std::string("Dimension type not implemented ") + dimension.TypeInfo().FullName);
    }
}

}  // namespace Draftel::IO::DXF::Records
