// SPLINE, MESH and MLINE: a fixed head and counted lists, each count written before its list.
#include <algorithm>
#include <cmath>
#include <optional>

#include "Int16Counts.h"
#include "draftel/Entities/MLine.h"
#include "draftel/Entities/Mesh.h"
#include "draftel/Entities/Spline.h"
#include "draftel/Entities/SplineInterpolation.h"
#include "draftel/dxf/DxfEntityRecords.h"
#include "draftel/dxf/DxfSectionWriterBase.h"

namespace Draftel::IO::DXF::Records {

namespace {

// A tangent of (almost) zero length means "no tangent" and is not written.
bool isWrittenTangent(const Vexmath::XYZ& tangent) {
    const double length = std::sqrt(tangent.X * tangent.X + tangent.Y * tangent.Y + tangent.Z * tangent.Z);
    // A length of 1e-13 counts as no tangent, 0.001 as a tangent. The test is a negated range, so
    // a NaN length also returns true.
    return !(length >= -1e-12 && length <= 1e-12);
}

// The flags the CAD program writes beside the knots and control points it computed from fit points.
constexpr std::int16_t FitPointSplineFlags = 32 | 1024;

// The fit points lie in the plane through the first one across the spline's normal.
bool fitPointsLieInPlane(const Entities::Spline& spline) {
    const auto& points = spline.FitPoints();
    const Vexmath::XYZ& normal = spline.Normal;
    // The tolerance grows with the largest coordinate, because rounding errors do too: coordinates
    // up to 5000 allow a height of 5e-6. The start value of 1 keeps it from shrinking below 1e-9
    // near the origin.
    double extent = 1.0;
    for (const auto& point : points) extent = std::max({extent, std::fabs(point.X), std::fabs(point.Y), std::fabs(point.Z)});
    for (const auto& point : points) {
        const Vexmath::XYZ offset = point - points.front();
        // The dot product is the signed height above the plane, a true distance when the normal
        // has unit length.
        const double height = offset.X * normal.X + offset.Y * normal.Y + offset.Z * normal.Z;
        // Written as a negated comparison so that a NaN height counts as out of plane.
        if (!(std::fabs(height) <= 1e-9 * extent)) return false;
    }
    return true;
}

// A spline stored with fit points only gets the interpolating B-spline's knots and control points, since
// many readers draw from those alone; its fit data are written too. Data that give no curve (or more
// knots than a count can say) are written as stored.
std::optional<Entities::InterpolatedSpline> interpolatedSpline(const Entities::Spline& spline) {
    // Stored control points take precedence and are never recomputed; without fit points there is
    // nothing to interpolate.
    if (!spline.ControlPoints().empty() || spline.FitPoints().empty()) return std::nullopt;
    auto interpolated = Entities::InterpolateFitPoints(spline);
    // The result is dropped whole instead of being cut to size, because a shortened knot list
    // would no longer fit its control points.
    if (interpolated && interpolated->Knots.size() > MaxInt16Count) return std::nullopt;
    return interpolated;
}

}  // namespace

// Works in three steps: choose the stored or the computed curve, settle the counts and flags, then
// write the head and the lists. The computed curve lives only in this call, and the spline's own
// lists are not replaced by it.
void WriteSpline(DxfSectionWriterBase& section, Entities::Spline& spline) {
    IDxfStreamWriter& writer = section.Stream();
    const DxfClassMap& map = DxfSectionWriterBase::ClassMap<Entities::Spline>();
    const std::string what = "Spline " + std::to_string(spline.Handle());
    const std::optional<Entities::InterpolatedSpline> interpolated = interpolatedSpline(spline);
    // Knots and control points must come from the same source, since a B-spline needs as many
    // knots as control points plus degree plus 1: a cubic with 5 control points has 9 knots.
    const std::vector<double>& knotList = interpolated ? interpolated->Knots : spline.Knots();
    const std::vector<Vexmath::XYZ>& controlPointList = interpolated ? interpolated->ControlPoints : spline.ControlPoints();
    const std::size_t knots = Int16ItemCount(section, knotList.size(), what + " knots");
    const std::size_t controlPoints = Int16ItemCount(section, controlPointList.size(), what + " control points");
    const std::size_t fitPoints = Int16ItemCount(section, spline.FitPoints().size(), what + " fit points");

    auto flags = static_cast<std::int16_t>(spline.Flags);
    if (interpolated) {
        // The bits are added to the stored ones, so a stored value of 0 becomes 1056. The planar
        // bit is set if the points prove flat, but never cleared.
        flags = static_cast<std::int16_t>(flags | FitPointSplineFlags);
        if (fitPointsLieInPlane(spline)) flags = static_cast<std::int16_t>(flags | static_cast<std::int16_t>(Entities::SplineFlags::Planar));
    }
    writer.Write(100, "AcDbSpline");
    // Tests the local flags instead of spline.Flags, so that a planar bit added above also brings
    // the normal into the record.
    if ((flags & static_cast<std::int16_t>(Entities::SplineFlags::Planar)) != 0) writer.Write(210, spline.Normal, &map);
    writer.Write(70, flags, &map);
    writer.Write(71, static_cast<std::int16_t>(spline.Degree), &map);
    writer.Write(72, static_cast<std::int16_t>(knots), &map);
    writer.Write(73, static_cast<std::int16_t>(controlPoints), &map);
    // The fit point count is left out when it is 0, whereas the knot and control point counts are
    // written even then.
    if (fitPoints > 0) writer.Write(74, static_cast<std::int16_t>(fitPoints), &map);
    writer.Write(42, spline.KnotTolerance, &map);
    writer.Write(43, spline.ControlPointTolerance, &map);
    writer.Write(44, spline.FitTolerance, &map);
    if (isWrittenTangent(spline.StartTangent)) writer.Write(12, spline.StartTangent, &map);
    if (isWrittenTangent(spline.EndTangent)) writer.Write(13, spline.EndTangent, &map);
    for (std::size_t i = 0; i < knots; ++i) writer.Write(40, knotList[i], &map);
    // Weights have no count of their own: readers pair them with the control points.
    const std::size_t weights = std::min(spline.Weights().size(), MaxInt16Count);
    // A spline without weights writes no 41 group, which readers take as a weight of 1 for each
    // control point.
    for (std::size_t i = 0; i < weights; ++i) writer.Write(41, spline.Weights()[i], &map);
    for (std::size_t i = 0; i < controlPoints; ++i) writer.Write(10, controlPointList[i], &map);
    for (std::size_t i = 0; i < fitPoints; ++i) writer.Write(11, spline.FitPoints()[i], &map);
}

void WriteMesh(DxfSectionWriterBase& section, Entities::Mesh& mesh) {
    IDxfStreamWriter& writer = section.Stream();
    const DxfClassMap& map = DxfSectionWriterBase::ClassMap<Entities::Mesh>();
    writer.Write(100, "AcDbSubDMesh");
    writer.Write(71, mesh.Version, &map);
    writer.Write(72, static_cast<std::int16_t>(mesh.BlendCrease ? 1 : 0), &map);
    writer.Write(91, mesh.SubdivisionLevel, &map);
    writer.Write(92, static_cast<std::int32_t>(mesh.Vertices.size()), &map);
    for (const auto& vertex : mesh.Vertices) writer.Write(10, vertex, &map);

    std::int64_t faceListSize = 0;
    // The size counts list entries, not faces: each face adds its indices and one entry for its
    // own length. A quad and a triangle give (1 + 4) + (1 + 3) = 9.
    for (const auto& face : mesh.Faces) faceListSize += 1 + static_cast<std::int64_t>(face.size());
    writer.Write(93, static_cast<std::int32_t>(faceListSize));
    for (const auto& face : mesh.Faces) {
        // Length and indices share code 90, so a reader finds the next face only by counting off
        // the indices of this one.
        writer.Write(90, static_cast<std::int32_t>(face.size()));
        for (const std::int32_t index : face) writer.Write(90, index);
    }

    // This is the number of edges, not of indices: 3 edges give 94 = 3, followed by six 90 groups.
    writer.Write(94, static_cast<std::int32_t>(mesh.Edges.size()), &map);
    for (const auto& edge : mesh.Edges) {
        writer.Write(90, edge.Start);
        writer.Write(90, edge.End);
    }
    writer.Write(95, static_cast<std::int32_t>(mesh.Edges.size()), &map);
    // Creases are matched to edges by position. An edge without one writes 0, because skipping it
    // would shift the later creases onto the wrong edges.
    for (const auto& edge : mesh.Edges) writer.Write(140, edge.Crease.value_or(0.0));
    // No sub-entity carries overridden properties.
    writer.Write(90, std::int32_t{0});
}

void WriteMLine(DxfSectionWriterBase& section, Entities::MLine& mline) {
    IDxfStreamWriter& writer = section.Stream();
    const DxfClassMap& map = DxfSectionWriterBase::ClassMap<Entities::MLine>();
    const auto& style = mline.Style();
    const std::size_t vertices = Int16ItemCount(section, mline.Vertices.size(), "Multiline " + std::to_string(mline.Handle()) + " vertices");

    writer.Write(100, "AcDbMline");
    // Without a style its name, its handle and the element count in 73 are all left out.
    if (style) {
        writer.Write(2, style->Name(), &map);
        writer.WriteHandle(340, style.get(), &map);
    }
    writer.Write(40, mline.ScaleFactor);
    writer.Write(70, static_cast<std::int16_t>(mline.Justification));
    writer.Write(71, static_cast<std::int16_t>(mline.Flags));
    writer.Write(72, static_cast<std::int16_t>(vertices));
    // Readers use this count to tell how many segments each vertex has. The loop below writes
    // vertex.Segments as it stands, so its size has to match the style's elements.
    if (style) writer.Write(73, ClampedInt16(static_cast<std::int64_t>(style->Elements().size())));
    writer.Write(10, mline.StartPoint, &map);
    writer.Write(210, mline.Normal);
    for (std::size_t v = 0; v < vertices; ++v) {
        const auto& vertex = mline.Vertices[v];
        writer.Write(11, vertex.Position, &map);
        writer.Write(12, vertex.Direction, &map);
        writer.Write(13, vertex.Miter, &map);
        for (const auto& segment : vertex.Segments) {
            // The count is clamped and the loop is capped at MaxInt16Count, so a long list cannot
            // overflow the 16-bit group.
            writer.Write(74, ClampedInt16(static_cast<std::int64_t>(segment.Parameters.size())));
            const std::size_t parameters = std::min(segment.Parameters.size(), MaxInt16Count);
            for (std::size_t p = 0; p < parameters; ++p) writer.Write(41, segment.Parameters[p]);
            // Written even when it is 0, so that a reader knows the segment has ended and the next
            // 74 or 11 starts something new.
            writer.Write(75, ClampedInt16(static_cast<std::int64_t>(segment.AreaFillParameters.size())));
            const std::size_t fills = std::min(segment.AreaFillParameters.size(), MaxInt16Count);
            for (std::size_t p = 0; p < fills; ++p) writer.Write(42, segment.AreaFillParameters[p]);
        }
    }
}

}  // namespace Draftel::IO::DXF::Records
