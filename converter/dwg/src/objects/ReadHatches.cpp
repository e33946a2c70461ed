/*
 * Turns a hatch record into a Hatch and its template, taking the fields in stored order. readHatch
 * leads: it calls readHatchBoundaryPath for each path, which in turn calls readHatchBoundaryEdge
 * for each edge of a path that is not a polyline, and readHatchPatternLine for each line of a
 * hatch that is not solid. They all move the same readers forward, so each must use up exactly its
 * own bits or what follows is misread. Counts are checked against the smallest size of an item
 * before their loops run. Boundary objects are collected as handles in the path templates.
 */
#include "draftel/Entities/Hatch.h"
#include "draftel/dwg/readers/DwgObjectReader.h"
#include "draftel/dwg/templates/CadHatchTemplate.h"
#include "draftel/dwg/templates/TemplatePool.h"

namespace Draftel::IO::DWG {

using Entities::Hatch;
using Templates::CadHatchTemplate;

namespace {
// The fewest bits one item of each list can take, for refusing counts the record cannot hold.
constexpr std::int64_t HatchGradientColorBits = 14;  // BD, then BS, BL and RC of the colour
// The shorter of the two layouts counts: 2 bits of flags, 2 of edge count and 2 of handle count
// make 6. A polyline path takes at least 8, with its two single bits and its vertex count.
constexpr std::int64_t HatchPathBits = 6;            // BL flags, BL edge count or two bits and a BL, BL handles
// Type byte alone, since an edge of an undefined kind stores nothing after it.
constexpr std::int64_t HatchEdgeBits = 8;            // the type byte
constexpr std::int64_t HatchRawPointBits = 128;      // 2RD
constexpr std::int64_t HatchBitDoubleBits = 2;       // BD
constexpr std::int64_t HatchHandleBits = 8;          // code and size byte
// 2 bits for the angle, 4 for the base point, 4 for the offset and 2 for the dash count make 12; a
// line without dashes can be that short.
constexpr std::int64_t HatchPatternLineBits = 12;    // BD, 2BD, 2BD, BS
}  // namespace

DwgObjectReader::TemplatePtr DwgObjectReader::readHatch() {
    auto hatch = std::make_shared<Hatch>();
    auto cadTemplate = NewTemplate<CadHatchTemplate>(hatch);
    readCommonEntityData(*cadTemplate);

    // Older records have no gradient part and go straight on to the elevation, so the gradient of
    // the new hatch then keeps its initial state.
    if (R2004Plus) {
        // Relies on a new Hatch already owning a gradient object.
        auto& gradient = *hatch->GradientColor;
        // Stored as a bit-long, where any value but 0 means enabled. The other gradient fields
        // follow even when it is 0, so they are read in both cases.
        gradient.Enabled = _objectReader->ReadBitLong() != 0;
        gradient.Reserved = _objectReader->ReadBitLong();
        gradient.Angle = _objectReader->ReadBitDouble();
        gradient.Shift = _objectReader->ReadBitDouble();
        gradient.IsSingleColorGradient = _objectReader->ReadBitLong() != 0;
        gradient.ColorTint = _objectReader->ReadBitDouble();
        const std::int32_t colors = _objectReader->ReadBitLong();
        // A colour entry takes at least 2 + 2 + 2 + 8 = 14 bits, so two colours need 28.
        checkCount(colors, HatchGradientColorBits, *_objectReader, "gradient colours");
        for (std::int32_t i = 0; i < colors; ++i) {
            Entities::GradientColor color;
            color.Value = _objectReader->ReadBitDouble();
            color.Color = _mergedReaders->ReadCmColor(false);
            gradient.Colors.push_back(color);
        }
        gradient.Name = _textReader->ReadVariableText();
    }

    hatch->Elevation = _objectReader->ReadBitDouble();
    hatch->Normal = _objectReader->Read3BitDouble();
    // The pattern gets only its name here. It must exist before the pattern lines are read further
    // down, and for a solid hatch it stays without lines from the record.
    hatch->Pattern = std::make_shared<Entities::HatchPattern>(_textReader->ReadVariableText());
    hatch->IsSolid = _objectReader->ReadBit();
    hatch->IsAssociative = _objectReader->ReadBit();

    const std::int32_t paths = _objectReader->ReadBitLong();
    checkCount(paths, HatchPathBits, *_objectReader, "boundary paths");
    // Gathered over all paths because the pixel size is stored once for the whole hatch, after the
    // pattern: one derived path among three is enough for it to be present.
    bool anyDerived = false;
    for (std::int32_t i = 0; i < paths; ++i) {
        cadTemplate->PathTemplates.push_back(readHatchBoundaryPath());
        const auto flags = cadTemplate->PathTemplates.back().Path.Flags();
        anyDerived = anyDerived || Vexutil::Extensions::HasFlag(flags, Entities::BoundaryPathFlags::Derived);
    }

    hatch->Style = static_cast<Entities::HatchStyleType>(_objectReader->ReadBitShort());
    hatch->PatternType = static_cast<Entities::HatchPatternType>(_objectReader->ReadBitShort());

    // A solid hatch stores no angle, scale, double flag or lines, so none of them may be read for
    // it.
    if (!hatch->IsSolid) {
        // Set before the lines are added, so that the lines stay as stored.
        hatch->SetPatternAngle(_objectReader->ReadBitDouble());
        hatch->SetPatternScale(_objectReader->ReadBitDouble());
        hatch->IsDouble = _objectReader->ReadBit();
        const std::int16_t lines = _objectReader->ReadBitShort();
        checkCount(lines, HatchPatternLineBits, *_objectReader, "pattern lines");
        for (std::int16_t i = 0; i < lines; ++i) hatch->Pattern->Lines.push_back(readHatchPatternLine());
    }

    // Present only when some path has the Derived flag. Reading it without one would take the seed
    // count from the wrong bits.
    if (anyDerived) hatch->PixelSize = _objectReader->ReadBitDouble();

    const std::int32_t seeds = _objectReader->ReadBitLong();
    // A seed is two raw doubles of 64 bits, so 3 seeds need 384 bits.
    checkCount(seeds, HatchRawPointBits, *_objectReader, "seed points");
    for (std::int32_t i = 0; i < seeds; ++i) hatch->SeedPoints.push_back(_objectReader->Read2RawDouble());

    return cadTemplate;
}

// Reads the flags, then one of two layouts that the Polyline flag chooses, then the handles that
// both layouts end with. The flags are also set on the path, from where readHatch takes them to
// look for Derived.
CadHatchTemplate::CadBoundaryPathTemplate DwgObjectReader::readHatchBoundaryPath() {
    using Path = Hatch::BoundaryPath;
    CadHatchTemplate::CadBoundaryPathTemplate pathTemplate;
    Path& path = pathTemplate.Path;
    const std::int32_t flags = _objectReader->ReadBitLong();
    path.SetFlags(static_cast<Entities::BoundaryPathFlags>(flags));

    // A polyline path has neither an edge count nor type bytes: all its vertices go into a single
    // edge object.
    if ((flags & static_cast<std::int32_t>(Entities::BoundaryPathFlags::Polyline)) != 0) {
        auto polyline = std::make_unique<Path::Polyline>();
        const bool hasBulge = _objectReader->ReadBit();
        polyline->IsClosed = _objectReader->ReadBit();
        const std::int32_t vertices = _objectReader->ReadBitLong();
        // Checked before the reserve, which would otherwise ask for memory on the word of an
        // unchecked count. The optional bulge is left out of the 128 bits, as they are the least a
        // vertex can take.
        checkCount(vertices, HatchRawPointBits, *_objectReader, "polyline vertices");
        polyline->Vertices.reserve(static_cast<std::size_t>(vertices));
        for (std::int32_t i = 0; i < vertices; ++i) {
            const Vexmath::XY location = _objectReader->Read2RawDouble();
            // The bulge is stored only if the path says so, and becomes the third coordinate of
            // the vertex. Without it 0 is used, which stands for a straight segment.
            const double bulge = hasBulge ? _objectReader->ReadBitDouble() : 0.0;
            polyline->Vertices.emplace_back(location.X, location.Y, bulge);
        }
        path.AddEdge(std::move(polyline));
    } else {
        const std::int32_t edges = _objectReader->ReadBitLong();
        checkCount(edges, HatchEdgeBits, *_objectReader, "boundary edges");
        for (std::int32_t i = 0; i < edges; ++i) {
            // The type byte is used up here, so readHatchBoundaryEdge starts at the data of the
            // edge.
            std::unique_ptr<Path::Edge> edge = readHatchBoundaryEdge(_objectReader->ReadByte());
            // An undefined kind gives null and is left out, so the path can end up with fewer
            // edges than the count: 4 stored with one undefined gives 3.
            if (edge) path.AddEdge(std::move(edge));
        }
    }

    const std::int32_t handles = _objectReader->ReadBitLong();
    // The count is in the main stream and the handles are not, hence the check against the handle
    // stream.
    checkCount(handles, HatchHandleBits, *_handlesReader, "boundary objects");
    for (std::int32_t i = 0; i < handles; ++i) pathTemplate.Handles.Add(handleReference());
    return pathTemplate;
}

// Returns a new edge that the caller owns, or null for an undefined kind. The order and the
// encoding of the reads differ by kind: points are raw doubles, while radii and angles are
// bit-doubles.
std::unique_ptr<Hatch::BoundaryPath::Edge> DwgObjectReader::readHatchBoundaryEdge(std::uint8_t type) {
    using Path = Hatch::BoundaryPath;
    switch (static_cast<Path::EdgeType>(type)) {
        case Path::EdgeType::Line: {
            auto line = std::make_unique<Path::Line>();
            line->Start = _objectReader->Read2RawDouble();
            line->End = _objectReader->Read2RawDouble();
            return line;
        }
        // Angles and direction are kept as stored; a clockwise arc gets no converted angles here.
        case Path::EdgeType::CircularArc: {
            auto arc = std::make_unique<Path::Arc>();
            arc->Center = _objectReader->Read2RawDouble();
            arc->Radius = _objectReader->ReadBitDouble();
            arc->StartAngle = _objectReader->ReadBitDouble();
            arc->EndAngle = _objectReader->ReadBitDouble();
            arc->CounterClockWise = _objectReader->ReadBit();
            return arc;
        }
        case Path::EdgeType::EllipticArc: {
            auto ellipse = std::make_unique<Path::Ellipse>();
            ellipse->Center = _objectReader->Read2RawDouble();
            ellipse->MajorAxisEndPoint = _objectReader->Read2RawDouble();
            ellipse->RadiusRatio = _objectReader->ReadBitDouble();
            ellipse->StartAngle = _objectReader->ReadBitDouble();
            ellipse->EndAngle = _objectReader->ReadBitDouble();
            ellipse->CounterClockWise = _objectReader->ReadBit();
            return ellipse;
        }
        case Path::EdgeType::Spline: {
            auto spline = std::make_unique<Path::Spline>();
            spline->Degree = _objectReader->ReadBitLong();
            spline->IsRational = _objectReader->ReadBit();
            spline->IsPeriodic = _objectReader->ReadBit();
            const std::int32_t knots = _objectReader->ReadBitLong();
            // Both counts are stored ahead of both lists, so this one must be read before the
            // first knot.
            const std::int32_t controlPoints = _objectReader->ReadBitLong();
            checkCount(knots, HatchBitDoubleBits, *_objectReader, "spline knots");
            for (std::int32_t i = 0; i < knots; ++i) spline->Knots.push_back(_objectReader->ReadBitDouble());
            checkCount(controlPoints, HatchRawPointBits, *_objectReader, "spline control points");
            for (std::int32_t i = 0; i < controlPoints; ++i) {
                const Vexmath::XY location = _objectReader->Read2RawDouble();
                // Weights are stored only for a rational spline. Otherwise the third coordinate is
                // 0, and 4 control points take just 4 * 128 = 512 bits.
                const double weight = spline->IsRational ? _objectReader->ReadBitDouble() : 0.0;
                spline->ControlPoints.emplace_back(location.X, location.Y, weight);
            }
            // Before R2010 the spline ends with its control points, and the next bits belong to
            // the next edge or to the handle count.
            if (R2010Plus) {
                const std::int32_t fitPoints = _objectReader->ReadBitLong();
                checkCount(fitPoints, HatchRawPointBits, *_objectReader, "spline fit points");
                // The tangents are stored only along with fit points; after a count of 0 nothing
                // more is read for the spline.
                if (fitPoints > 0) {
                    for (std::int32_t i = 0; i < fitPoints; ++i) spline->FitPoints.push_back(_objectReader->Read2RawDouble());
                    spline->StartTangent = _objectReader->Read2RawDouble();
                    spline->EndTangent = _objectReader->Read2RawDouble();
                }
            }
            return spline;
        }
        default:
            // Nothing more is stored for a kind the format does not define.
            return nullptr;
    }
}

// Reads one line as stored, without applying the angle or scale of the hatch to it. A dash count
// of 0 leaves DashLengths empty.
Entities::HatchPattern::Line DwgObjectReader::readHatchPatternLine() {
    Entities::HatchPattern::Line line;
    line.Angle = _objectReader->ReadBitDouble();
    line.BasePoint = _objectReader->Read2BitDouble();
    line.Offset = _objectReader->Read2BitDouble();
    const std::int16_t dashes = _objectReader->ReadBitShort();
    checkCount(dashes, HatchBitDoubleBits, *_objectReader, "pattern dashes");
    for (std::int16_t i = 0; i < dashes; ++i) line.DashLengths.push_back(_objectReader->ReadBitDouble());
    return line;
}

}  // namespace Draftel::IO::DWG
