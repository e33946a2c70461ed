// HATCH: the boundary paths with their edges and source objects, the pattern lines, the seed points
// and, from AC1018 on, the gradient.
#include <cmath>
#include <numbers>
#include <string>

#include "Int16Counts.h"
#include "draftel/Entities/Hatch.h"
#include "draftel/Exceptions.h"
#include "draftel/dxf/DxfEntityRecords.h"
#include "draftel/dxf/DxfSectionWriterBase.h"
#include "draftel/math/MathHelper.h"

namespace Draftel::IO::DXF::Records {

namespace {
using Entities::Hatch;
using HatchPath = Hatch::BoundaryPath;
using Vexmath::MathHelper;

// Turns a hatch into its record, group by group, in a fixed order. WriteHatch leads: it writes the
// header groups, then hands each boundary path to writeBoundaryPath, which writes the edges
// through writeHatchBoundaryPathEdge and after them the source objects. Pattern lines, seed points
// and gradient follow. Lists are preceded by their counts, so a count and the loop after it must
// change together. The bool helper gives the 16-bit 0 or 1 that the flag groups take.
std::int16_t hatchFlag(bool value) { return static_cast<std::int16_t>(value ? 1 : 0); }

// Arc and ellipse edges keep the sign of their angles, and a full sweep stays a full turn.
void writeHatchBoundaryAngles(IDxfStreamWriter& writer, double start, double end) {
    double s = MathHelper::RadiansToDegrees(start, false);
    double e = MathHelper::RadiansToDegrees(end, false);
    // The sweep is tested in radians, before rounding in the conversion can blur it. A full turn
    // then gets an end exactly 360 degrees from its start, so it cannot collapse into an empty or
    // slightly short arc.
    if (std::fabs(std::fabs(end - start) - 2 * std::numbers::pi) <= MathHelper::Epsilon) {
        const double turn = end > start ? 360.0 : -360.0;
        // Moves the start back one turn when the end would pass 360 in size. A sweep from 90 to
        // 450 degrees has turn 360 and would end at 450, so it is written as -270 to 90; one from
        // 0 to 360 stays as it is.
        if (std::fabs(s + turn) > 360.0) s -= turn;
        e = s + turn;
    }
    writer.Write(50, s);
    writer.Write(51, e);
}

// Picks the layout by the edge's runtime type; each branch writes its groups and returns, so
// reaching the end means no known type matched. Group 72 names the edge type, except for a
// polyline, where it says whether bulges follow.
void writeHatchBoundaryPathEdge(IDxfStreamWriter& writer, const HatchPath::Edge& edge) {
    if (const auto* polyline = dynamic_cast<const HatchPath::Polyline*>(&edge)) {
        const bool hasBulge = polyline->HasBulge();
        writer.Write(72, hatchFlag(hasBulge));
        writer.Write(73, hatchFlag(polyline->IsClosed));
        writer.Write(93, static_cast<std::int32_t>(polyline->Vertices.size()));
        // A vertex keeps its bulge in Z. It goes out as group 42 for all vertices or for none, in
        // step with the flag in 72.
        for (const auto& vertex : polyline->Vertices) {
            writer.Write(10, Vexmath::XY(vertex.X, vertex.Y));
            if (hasBulge) writer.Write(42, vertex.Z);
        }
        return;
    }
    if (const auto* line = dynamic_cast<const HatchPath::Line*>(&edge)) {
        writer.Write(72, std::int16_t{1});
        writer.Write(10, line->Start);
        writer.Write(11, line->End);
        return;
    }
    if (const auto* arc = dynamic_cast<const HatchPath::Arc*>(&edge)) {
        writer.Write(72, std::int16_t{2});
        writer.Write(10, arc->Center);
        writer.Write(40, arc->Radius);
        writeHatchBoundaryAngles(writer, arc->StartAngle, arc->EndAngle);
        writer.Write(73, hatchFlag(arc->CounterClockWise));
        return;
    }
    if (const auto* ellipse = dynamic_cast<const HatchPath::Ellipse*>(&edge)) {
        writer.Write(72, std::int16_t{3});
        writer.Write(10, ellipse->Center);
        writer.Write(11, ellipse->MajorAxisEndPoint);
        writer.Write(40, ellipse->RadiusRatio);
        writeHatchBoundaryAngles(writer, ellipse->StartAngle, ellipse->EndAngle);
        writer.Write(73, hatchFlag(ellipse->CounterClockWise));
        return;
    }
    if (const auto* spline = dynamic_cast<const HatchPath::Spline*>(&edge)) {
        writer.Write(72, std::int16_t{4});
        writer.Write(94, spline->Degree);
        writer.Write(73, hatchFlag(spline->IsRational));
        writer.Write(74, hatchFlag(spline->IsPeriodic));
        // Both counts come before either list, so a reader knows where each ends: a cubic with 4
        // control points and 8 knots gives 95 = 8 and 96 = 4, then 8 knots and 4 points.
        writer.Write(95, static_cast<std::int32_t>(spline->Knots.size()));
        writer.Write(96, static_cast<std::int32_t>(spline->ControlPoints.size()));
        for (const double knot : spline->Knots) writer.Write(40, knot);
        for (const auto& point : spline->ControlPoints) {
            writer.Write(10, point.X);
            writer.Write(20, point.Y);
            // The weight is kept in Z and written only for a rational spline, right after the
            // point it belongs to.
            if (spline->IsRational) writer.Write(42, point.Z);
        }
        writer.Write(97, static_cast<std::int32_t>(spline->FitPoints.size()));
        for (const auto& point : spline->FitPoints) writer.Write(11, point);
        // The tangents belong to the fit data: with no fit points the count 0 above is the last
        // group of the edge.
        if (!spline->FitPoints.empty()) {
            writer.Write(12, spline->StartTangent);
            writer.Write(13, spline->EndTangent);
        }
        return;
    }
    throw ArgumentException("Unknown Hatch.BoundaryPath.Edge type " + std::to_string(static_cast<int>(edge.Type())),
                            "edge");
}

void writeBoundaryPath(IDxfStreamWriter& writer, const HatchPath& path) {
    const Entities::BoundaryPathFlags flags = path.Flags();
    writer.Write(92, static_cast<std::int32_t>(flags));
    // A polyline path gets no edge count, because its edge writes 93 itself as the vertex count; a
    // second 93 here would be misread.
    if (!Vexutil::Extensions::HasFlag(flags, Entities::BoundaryPathFlags::Polyline)) {
        writer.Write(93, static_cast<std::int32_t>(path.Edges().size()));
    }
    for (const auto& edge : path.Edges()) writeHatchBoundaryPathEdge(writer, *edge);
    // The count says how many 330 groups follow: an absent object is left out of both.
    std::int32_t present = 0;
    for (const auto& entity : path.Entities) present += entity ? 1 : 0;
    writer.Write(97, present);
    for (const auto& entity : path.Entities) {
        if (entity) writer.WriteHandle(330, entity.get());
    }
}

// Called only for a pattern that has lines and a hatch that is not solid. Angle, scale and the
// double flag come from the hatch, the line definitions from the pattern.
void writeHatchPattern(const DxfSectionWriterBase& section, const Hatch& hatch, const Entities::HatchPattern& pattern) {
    IDxfStreamWriter& writer = section.Stream();
    writer.Write(52, MathHelper::RadiansToDegrees(hatch.PatternAngle()));
    writer.Write(41, hatch.PatternScale());
    writer.Write(77, hatchFlag(hatch.IsDouble));
    // The clamped number serves as both the count and the loop limit: 40000 lines give a warning,
    // a count of 32767 and 32767 lines. The dashes below follow the same rule.
    const std::size_t lines = Int16ItemCount(section, pattern.Lines.size(), "The hatch pattern");
    writer.Write(78, static_cast<std::int16_t>(lines));
    for (std::size_t i = 0; i < lines; ++i) {
        const auto& line = pattern.Lines[i];
        writer.Write(53, MathHelper::RadiansToDegrees(line.Angle));
        writer.Write(43, line.BasePoint.X);
        writer.Write(44, line.BasePoint.Y);
        writer.Write(45, line.Offset.X);
        writer.Write(46, line.Offset.Y);
        const std::size_t dashes = Int16ItemCount(section, line.DashLengths.size(), "A hatch pattern line");
        writer.Write(79, static_cast<std::int16_t>(dashes));
        for (std::size_t d = 0; d < dashes; ++d) writer.Write(49, line.DashLengths[d]);
    }
}

void writeHatchGradient(IDxfStreamWriter& writer, const Entities::HatchGradientPattern& gradient) {
    writer.Write(450, static_cast<std::int32_t>(gradient.Enabled ? 1 : 0));
    writer.Write(451, gradient.Reserved);
    writer.Write(460, gradient.Angle);
    writer.Write(461, gradient.Shift);
    writer.Write(452, static_cast<std::int32_t>(gradient.IsSingleColorGradient ? 1 : 0));
    writer.Write(462, gradient.ColorTint);
    writer.Write(453, static_cast<std::int32_t>(gradient.Colors.size()));
    for (const auto& color : gradient.Colors) {
        writer.Write(463, color.Value);
        // The nearest palette index is written for each color; a true color adds its exact value
        // in 421.
        writer.Write(63, color.Color.NearestIndex());
        if (color.Color.IsTrueColor()) writer.WriteCmColor(421, color.Color);
    }
    // The name group is written even when there is no name, then with an empty string.
    writer.Write(470, gradient.Name.value_or(""));
}
}  // namespace

void WriteHatch(DxfSectionWriterBase& section, Entities::Hatch& hatch) {
    IDxfStreamWriter& writer = section.Stream();
    const DxfClassMap& map = DxfSectionWriterBase::ClassMap<Entities::Hatch>();
    const auto& pattern = hatch.Pattern;
    writer.Write(100, "AcDbHatch");
    // Groups 10, 20 and 30 make up the elevation point: X and Y are fixed at zero and only Z
    // carries a value.
    writer.Write(10, std::int32_t{0}, &map);
    writer.Write(20, std::int32_t{0}, &map);
    writer.Write(30, hatch.Elevation, &map);
    writer.Write(210, hatch.Normal, &map);
    if (pattern && pattern->Name) writer.Write(2, *pattern->Name, &map);
    writer.Write(70, hatchFlag(hatch.IsSolid), &map);
    writer.Write(71, hatchFlag(hatch.IsAssociative), &map);
    writer.Write(91, static_cast<std::int32_t>(hatch.Paths.size()), &map);
    // Gathered while the paths are written, since the pixel size further down depends on whether
    // any path is derived.
    bool anyDerived = false;
    for (const auto& path : hatch.Paths) {
        writeBoundaryPath(writer, path);
        anyDerived = anyDerived || Vexutil::Extensions::HasFlag(path.Flags(), Entities::BoundaryPathFlags::Derived);
    }
    writer.Write(75, static_cast<std::int16_t>(hatch.Style));
    writer.Write(76, static_cast<std::int16_t>(hatch.PatternType));
    const bool hasLines = pattern && !pattern->Lines.empty();
    if (hasLines && !hatch.IsSolid) writeHatchPattern(section, hatch, *pattern);
    // A derived path forces the pixel size out even when it is zero; otherwise zero means the
    // group is left out.
    if (hatch.PixelSize != 0.0 || anyDerived) writer.Write(47, hatch.PixelSize, &map);
    writer.Write(98, static_cast<std::int32_t>(hatch.SeedPoints.size()));
    for (const auto& seed : hatch.SeedPoints) writer.Write(10, seed);
    // The gradient needs a pattern that is absent or has no lines, so a record never holds both
    // pattern lines and a gradient.
    if (section.Version() >= ACadVersion::AC1018 && hatch.GradientColor && !hasLines) {
        writeHatchGradient(writer, *hatch.GradientColor);
    }
}

}  // namespace Draftel::IO::DXF::Records
