// Rebuilding a dimension's anonymous block from its points and its style: extension and dimension
// lines, arrowheads, centre marks, definition points and the text.
#include <cmath>
#include <numbers>

#include "draftel/Blocks/Block.h"
#include "draftel/CadDocument.h"
#include "draftel/Entities/DimensionKinds.h"
#include "draftel/Entities/Insert.h"
#include "draftel/Entities/Line.h"
#include "draftel/Entities/MText.h"
#include "draftel/Entities/Point.h"
#include "draftel/Entities/Solid.h"
#include "draftel/NumberFormat.h"
#include "draftel/Tables/Layer.h"
#include "draftel/math/Line3D.h"
#include "draftel/math/MathHelper.h"
#include "draftel/math/Matrix4.h"
#include "draftel/math/VectorExtensions.h"

namespace Draftel::Entities {

namespace {
using Vexmath::XY;
using Vexmath::XYZ;
using namespace Vexmath::Extensions;

constexpr double dimensionBlockEpsilon = Vexmath::MathHelper::Epsilon;

XYZ flatOf(const XY& point) { return XYZ(point.X, point.Y, 0.0); }
// Drops Z: the radial and ordinate builders compute in the XY plane, and flatOf brings the results
// back at height zero.
XY planOf(const XYZ& point) { return XY(point.X, point.Y); }

bool isNegligible(double value) { return value >= -dimensionBlockEpsilon && value <= dimensionBlockEpsilon; }

// True for angles in (pi/2, 3pi/2]: text there would read upside down.
bool readsUpsideDown(double angle) { return angle > std::numbers::pi / 2 && angle <= 3 * std::numbers::pi / 2; }

// A missing line type becomes a new one named "ByLayer", so the line takes its look from the
// layer.
std::shared_ptr<Tables::LineType> lineTypeOrByLayer(const std::shared_ptr<Tables::LineType>& lineType) {
    return lineType ? lineType : std::make_shared<Tables::LineType>("ByLayer");
}

// The length of the dimension line and the side of the text (1 inside, -1 outside the circle).
struct RadialPlacement {
    double Length;
    std::int16_t Side;
};

// Moves text that would crowd the arrowhead at the circle. With radius 10 and minimum offset 3, a
// distance of 11 becomes 13 outside and 8 becomes 7 inside, while 20 and 4 stay as they are. A
// distance of exactly 10 meets the first test and goes outside.
RadialPlacement placeRadialText(double distance, double radius, double minimumOffset) {
    if (radius <= distance && distance <= radius + minimumOffset) return {radius + minimumOffset, -1};
    if (radius - minimumOffset <= distance && distance <= radius) return {radius - minimumOffset, 1};
    return {distance, static_cast<std::int16_t>(distance <= radius ? 1 : -1)};
}

// "#.##" without culture: at most two decimals, no trailing zeros, no leading zero, empty for zero.
std::string diameterText(double value) {
    std::string text = FormatFixedNumber(value, 2);
    if (text == "0") return "";
    // The leading zero goes but the sign stays: "0.5" becomes ".5" and "-0.25" becomes "-.25".
    if (text.starts_with("0.")) return text.substr(1);
    if (text.starts_with("-0.")) return "-" + text.substr(2);
    return text;
}

XY scaledPlan(double factor, const XY& vector) { return XY(factor * vector.X, factor * vector.Y); }
}  // namespace

// Skips null because dimensionArrow returns null for an arrow block of size zero. A block must
// exist by now, so createBlock has to run first.
void Dimension::addToBlock(const std::shared_ptr<Entity>& entity) {
    if (entity) Block()->Entities().Add(entity);
}

std::string Dimension::generateBlockName() const { return "*D" + std::to_string(Handle()); }

// First step of each UpdateBlock. It makes sure there is a block and empties it, so a rebuild does
// not pile new lines on old ones; anything else placed in that block is lost too.
void Dimension::createBlock() {
    if (!Block()) {
        auto record = std::make_shared<Tables::BlockRecord>(generateBlockName());
        record->BlockEntity()->Flags = record->BlockEntity()->Flags | Tables::BlockTypeFlags::Anonymous;
        block_.Store(record);
    }
    // A dimension inside a document passes its block through SetBlock, while a detached one just
    // keeps the stored record.
    if (Document()) SetBlock(Block());
    Block()->Entities().Clear();
}

std::shared_ptr<Entity> Dimension::createDefinitionPoint(const XYZ& location) const {
    auto point = std::make_shared<Point>(location);
    point->SetLayer(Tables::Layer::Defpoints());
    return point;
}

// The radial and ordinate builders cast the result to MText without a check and then change its
// attachment, so this must go on returning an MText.
std::shared_ptr<Entity> Dimension::createTextEntity(const XYZ& insertPoint, const std::string& text) const {
    auto mtext = std::make_shared<MText>();
    mtext->Value = text;
    mtext->AttachmentPoint = AttachmentPointType::MiddleCenter;
    mtext->InsertPoint = insertPoint;
    mtext->Height = Style()->TextHeight();
    return mtext;
}

std::shared_ptr<Line> Dimension::dimensionLine(const XYZ& start, const XYZ& end,
                                               const Tables::DimensionStyle& style) const {
    auto line = std::make_shared<Line>(start, end);
    line->Color = style.DimensionLineColor;
    line->SetLineType(lineTypeOrByLayer(style.LineType()));
    line->LineWeight = style.DimensionLineWeight;
    return line;
}

std::shared_ptr<Line> Dimension::extensionLine(const XYZ& start, const XYZ& end, const Tables::DimensionStyle& style,
                                               const std::shared_ptr<Tables::LineType>& lineType) const {
    auto line = std::make_shared<Line>(start, end);
    line->Color = style.ExtensionLineColor;
    line->SetLineType(lineTypeOrByLayer(lineType));
    line->LineWeight = style.ExtensionLineWeight;
    return line;
}

// The direction points from the arrow's body to its tip, so callers pass vectors that lead
// outwards from the dimension line.
std::shared_ptr<Entity> Dimension::dimensionArrow(const XYZ& tip, const XYZ& direction,
                                                  const Tables::DimensionStyle& style,
                                                  const std::shared_ptr<Tables::BlockRecord>& arrowBlock) const {
    const double size = style.ArrowSize() * style.ScaleFactor();
    if (arrowBlock) {
        // An arrow block drawn at size zero shows nothing, and an insert cannot take a zero scale:
        // the arrowhead is left out and the rest of the block is still built.
        if (size == 0) return nullptr;
        auto insert = std::make_shared<Insert>(arrowBlock);
        insert->InsertPoint = tip;
        insert->Color = style.DimensionLineColor;
        insert->SetXScale(size);
        insert->SetYScale(size);
        insert->SetZScale(size);
        insert->Rotation = std::atan2(direction.Y, direction.X);
        insert->LineWeight = style.DimensionLineWeight;
        insert->Normal = Normal;
        return insert;
    }
    auto solid = std::make_shared<Solid>();
    const XYZ p = Normalize(XYZ::Cross(Normal, direction));
    solid->FirstCorner = tip;
    // The default arrow is a triangle three times as long as it is wide. With the tip at the
    // origin, direction +X, normal +Z and size 6, p is +Y and the back corners are (-6, -1) and
    // (-6, 1). The fourth corner repeats the third, which closes the four-cornered solid to a
    // triangle.
    solid->SecondCorner = tip - size * direction - (size / 6.0) * p;
    solid->ThirdCorner = tip - size * direction + (size / 6.0) * p;
    solid->FourthCorner = solid->ThirdCorner;
    return solid;
}

std::shared_ptr<Line> Dimension::dimensionRadialLine(const XY& start, const XY& end, double rotation,
                                                     std::int16_t sideFactor) const {
    const auto& style = *Style();
    // Moves the end by one arrow length, back towards the centre for side 1 and outwards for side
    // -1. An end at (10, 0) with rotation 0 and arrow size 2 becomes (8, 0) or (12, 0).
    const double k = sideFactor * (-style.ArrowSize() * style.ScaleFactor());
    const XY moved = end + scaledPlan(k, XY(std::cos(rotation), std::sin(rotation)));
    auto line = std::make_shared<Line>(flatOf(start), flatOf(moved));
    line->Color = style.DimensionLineColor;
    line->SetLineType(lineTypeOrByLayer(style.LineType()));
    line->LineWeight = style.DimensionLineWeight;
    return line;
}

// The sign of the centre mark size selects the drawing: zero gives no lines, a positive size a
// small cross, and a negative size the cross plus four centre lines that run past the circle.
std::vector<std::shared_ptr<Entity>> Dimension::centerCross(const XYZ& center, double radius,
                                                            const Tables::DimensionStyle& style) const {
    std::vector<std::shared_ptr<Entity>> lines;
    const double m = style.CenterMarkSize;
    if (isNegligible(m)) return lines;
    const double a = std::abs(m * style.ScaleFactor());
    const auto add = [&](const XYZ& from, const XYZ& to) {
        auto line = std::make_shared<Line>(center + from, center + to);
        line->Color = style.ExtensionLineColor;
        line->LineWeight = style.ExtensionLineWeight;
        lines.push_back(line);
    };
    add(XYZ(0, -a, 0), XYZ(0, a, 0));
    add(XYZ(-a, 0, 0), XYZ(a, 0, 0));
    if (m < 0) {
        // With a mark size of -1, scale 1 and radius 10, the cross reaches 1 from the centre, a
        // gap follows up to 2, and the centre line runs from 2 to 11, one past the circle.
        add(XYZ(2 * a, 0, 0), XYZ(a + radius, 0, 0));
        add(XYZ(-2 * a, 0, 0), XYZ(-radius - a, 0, 0));
        add(XYZ(0, 2 * a, 0), XYZ(0, a + radius, 0));
        add(XYZ(0, -2 * a, 0), XYZ(0, -radius - a, 0));
    }
    return lines;
}

// Draws the radial layout: a line along the ray from the centre to the arc point, the centre marks
// and the text. The current text position decides whether the text goes inside or outside the
// circle.
void Dimension::angularBlock(double radius, const XY& center, const XY& arcPoint, double minimumOffset,
                             bool drawSecondLine) {
    const auto& style = *Style();
    // Read before the text point is recomputed further down, since the old position is the input
    // for the placement.
    const double distance = GetLength(DefinitionPoint - TextMiddlePoint);
    double phi = std::atan2(arcPoint.Y - center.Y, arcPoint.X - center.X);
    const RadialPlacement placement = placeRadialText(distance, radius, minimumOffset);
    const double gap = style.DimensionLineGap * style.ScaleFactor();
    // The end of the line next to the text. With radius 10, arrow size 2, minimum offset 4, gap
    // 0.5, angle 0 and text at distance 5, m lies at 4.5. The line runs from there to 8, and the
    // text is anchored at 4 by its right edge.
    const XY m = center + scaledPlan(placement.Length - gap, XY(std::cos(phi), std::sin(phi)));

    addToBlock(createDefinitionPoint(flatOf(arcPoint)));
    if (!style.SuppressFirstDimensionLine && !style.SuppressSecondDimensionLine) {
        if (placement.Side == 1) {
            addToBlock(dimensionRadialLine(m, arcPoint, phi, placement.Side));
        } else {
            // With the text outside, the line crosses from the definition point to the arc, and a
            // second piece joins the text to a point one arrow length beyond the arc.
            addToBlock(dimensionLine(flatOf(planOf(DefinitionPoint)), flatOf(arcPoint), style));
            addToBlock(dimensionRadialLine(m, arcPoint, phi, placement.Side));
            if (drawSecondLine) {
                const double back = phi + std::numbers::pi;
                const XY start = center + scaledPlan(radius + minimumOffset - gap, XY(std::cos(back), std::sin(back)));
                addToBlock(dimensionRadialLine(start, planOf(DefinitionPoint), back, placement.Side));
            }
        }
    }
    if (!isNegligible(style.CenterMarkSize)) {
        for (const auto& line : centerCross(flatOf(center), radius, style)) addToBlock(line);
    }
    int upright = 1;
    if (readsUpsideDown(phi)) {
        upright = -1;
        // Half a turn of the angle and the changed sign of upright cancel out in the text
        // position, so the point stays where it was and the attachment side alone is swapped.
        phi += std::numbers::pi;
    }
    if (!IsTextUserDefinedLocation()) {
        const XY text = m + scaledPlan(-upright * placement.Side * gap, XY(std::cos(phi), std::sin(phi)));
        TextMiddlePoint = flatOf(text);
    }
    auto text = std::static_pointer_cast<MText>(createTextEntity(TextMiddlePoint, GetMeasurementText(*GetActiveDimensionStyle())));
    text->AttachmentPoint =
        placement.Side * upright < 0 ? AttachmentPointType::MiddleLeft : AttachmentPointType::MiddleRight;
    addToBlock(text);
}

void DimensionAligned::UpdateBlock() {
    createBlock();
    const auto& style = *Style();
    const XYZ dir = Normalize(SecondPoint - FirstPoint);
    // Perpendicular to the measured direction within the dimension's plane. For points (0, 0) and
    // (10, 0), normal +Z and an offset of 3, p is +Y and q is (0, 3). The definition point serves
    // as the other end of the dimension line.
    const XYZ p = Normalize(XYZ::Cross(Normal, dir));
    const double offset = Offset();
    const XYZ q = FirstPoint + offset * p;

    for (const XYZ& point : {FirstPoint, SecondPoint, q, DefinitionPoint}) addToBlock(createDefinitionPoint(point));
    if (!style.SuppressFirstDimensionLine && !style.SuppressSecondDimensionLine) {
        addToBlock(dimensionLine(q, DefinitionPoint, style));
        // The arrows point away from each other, so their tips touch the extension lines.
        addToBlock(dimensionArrow(q, -dir, style, style.DimArrow1()));
        addToBlock(dimensionArrow(DefinitionPoint, dir, style, style.DimArrow2()));
    }
    // p does not turn round when the offset is negative, so the sign does it, and both distances
    // keep leading away from the measured points. With offset 3, extension line offset 0.5 and
    // extension 1, the first extension line runs from 0.5 to 4 along p.
    const double sign = offset > 0 ? 1.0 : (offset < 0 ? -1.0 : 0.0);
    const double t = sign * style.ExtensionLineOffset * style.ScaleFactor();
    const double e = sign * style.ExtensionLineExtension * style.ScaleFactor();
    if (!style.SuppressFirstExtensionLine) {
        addToBlock(extensionLine(FirstPoint + t * p, q + e * p, style, style.LineTypeExt1()));
    }
    if (!style.SuppressSecondExtensionLine) {
        addToBlock(extensionLine(SecondPoint + t * p, DefinitionPoint + e * p, style, style.LineTypeExt2()));
    }
    double gap = style.DimensionLineGap * style.ScaleFactor();
    // Puts the text on the other side of the dimension line when the angle would turn it upside
    // down.
    if (readsUpsideDown(ExtLineRotation)) gap = -gap;
    if (!IsTextUserDefinedLocation()) TextMiddlePoint = Mid(q, DefinitionPoint) + gap * p;
    addToBlock(createTextEntity(TextMiddlePoint, GetMeasurementText(*GetActiveDimensionStyle())));
}

void DimensionLinear::UpdateBlock() {
    createBlock();
    const auto& style = *Style();
    const Vexmath::Matrix4 rotation = Vexmath::Matrix4::CreateFromAxisAngle(Normal, Rotation);
    // Rotation leaves tiny residues, such as a cosine near 6e-17 at a quarter turn; they are set
    // to zero before the axis is used to find the intersection.
    const XYZ x = Normalize(RoundZero(rotation * XYZ::AxisX, dimensionBlockEpsilon));
    const XYZ y = Normalize(RoundZero(rotation * XYZ::AxisY, dimensionBlockEpsilon));

    const Vexmath::Geometry::Line3D extension(FirstPoint, y);
    const Vexmath::Geometry::Line3D dimension(DefinitionPoint, x);
    // The first end of the dimension line, where the extension line through the first point meets
    // the dimension line. With a first point at (0, 0), a definition point at (10, 3) and no
    // rotation, q is (0, 3) and d is +X.
    const XYZ q = extension.FindIntersection(dimension);
    const XYZ d = Normalize(DefinitionPoint - q);

    for (const XYZ& point : {FirstPoint, SecondPoint, q, DefinitionPoint}) addToBlock(createDefinitionPoint(point));
    if (!style.SuppressFirstDimensionLine && !style.SuppressSecondDimensionLine) {
        addToBlock(dimensionLine(q, DefinitionPoint, style));
        addToBlock(dimensionArrow(q, -d, style, style.DimArrow1()));
        addToBlock(dimensionArrow(DefinitionPoint, d, style, style.DimArrow2()));
    }
    // Each direction is taken from its measured point to the dimension line, so no sign is needed
    // as in the aligned case, and the two may differ when the line passes between the points.
    const XYZ e1 = Normalize(q - FirstPoint);
    const XYZ e2 = Normalize(DefinitionPoint - SecondPoint);
    const double t = style.ExtensionLineOffset * style.ScaleFactor();
    const double e = style.ExtensionLineExtension * style.ScaleFactor();
    if (!style.SuppressFirstExtensionLine) {
        addToBlock(extensionLine(FirstPoint + t * e1, q + e * e1, style, style.LineTypeExt1()));
    }
    if (!style.SuppressSecondExtensionLine) {
        addToBlock(extensionLine(SecondPoint + t * e2, DefinitionPoint + e * e2, style, style.LineTypeExt2()));
    }
    double gap = style.DimensionLineGap * style.ScaleFactor();
    if (readsUpsideDown(Rotation)) gap = -gap;
    if (!IsTextUserDefinedLocation()) TextMiddlePoint = Mid(q, DefinitionPoint) + gap * y;
    addToBlock(createTextEntity(TextMiddlePoint, GetMeasurementText(*GetActiveDimensionStyle())));
}

void DimensionAngular3Pt::UpdateBlock() { createBlock(); }

void DimensionArc::UpdateBlock() { createBlock(); }

void DimensionRadius::UpdateBlock() {
    createBlock();
    const auto& style = *Style();
    // The definition point serves as the centre and the angle vertex as the point on the circle.
    // The minimum offset leaves room for two arrow lengths.
    angularBlock(Measurement(), planOf(DefinitionPoint), planOf(AngleVertex),
                 2 * style.ArrowSize() * style.ScaleFactor(), false);
}

void DimensionDiameter::UpdateBlock() {
    createBlock();
    const auto& style = *Style();
    const double distance = GetLength(DefinitionPoint - TextMiddlePoint);
    const double radius = Measurement() / 2;
    // The gap is part of this offset and is taken off the length again below. With arrow size 2,
    // gap 0.5, scale 1 and radius 10, text at distance 8 gives a length of 5.5 and puts m at 5.
    const double minimumOffset = (2 * style.ArrowSize() + style.DimensionLineGap) * style.ScaleFactor();
    double phi = std::atan2(AngleVertex.Y - DefinitionPoint.Y, AngleVertex.X - DefinitionPoint.X);
    RadialPlacement placement = placeRadialText(distance, radius, minimumOffset);
    const double gap = style.DimensionLineGap * style.ScaleFactor();
    placement.Length -= gap;
    const XY m = planOf(DefinitionPoint) + scaledPlan(placement.Length, XY(std::cos(phi), std::sin(phi)));

    addToBlock(createDefinitionPoint(XYZ(AngleVertex.X, AngleVertex.Y, 0.0)));
    if (!style.SuppressFirstDimensionLine && !style.SuppressSecondDimensionLine) {
        addToBlock(dimensionRadialLine(m, planOf(AngleVertex), phi, placement.Side));
    }
    if (!isNegligible(style.CenterMarkSize)) {
        for (const auto& line : centerCross(Center(), radius, style)) addToBlock(line);
    }
    const std::string text = diameterText(Measurement());
    int upright = 1;
    // As in the radial layout, the turned angle and the sign cancel in the text position, leaving
    // just the attachment side swapped.
    if (readsUpsideDown(phi)) {
        upright = -1;
        phi += std::numbers::pi;
    }
    if (!IsTextUserDefinedLocation()) {
        const XY at = planOf(AngleVertex) + scaledPlan(-upright * placement.Side * gap, XY(std::cos(phi), std::sin(phi)));
        TextMiddlePoint = flatOf(at);
    }
    auto entity = std::static_pointer_cast<MText>(createTextEntity(TextMiddlePoint, text));
    entity->AttachmentPoint =
        placement.Side * upright < 0 ? AttachmentPointType::MiddleLeft : AttachmentPointType::MiddleRight;
    addToBlock(entity);
}

// Draws a leader in three pieces from the feature to the leader end, with a bend in the middle,
// and sets the text beyond its end.
void DimensionOrdinate::UpdateBlock() {
    createBlock();
    const auto& style = *Style();
    const double w = 2 * style.ArrowSize();
    double h = HorizontalDirection;
    if (IsOrdinateTypeX()) h += std::numbers::pi / 2;
    // Turns the leader offset into a frame whose x axis runs along the leader, so bx is the
    // distance along it and by the sideways shift. The points are turned back by h below.
    const XY r = XY::Rotate(planOf(LeaderEndpoint - FeatureLocation), -h);
    const double bx = r.X;
    const double by = r.Y;

    int side;
    double n;
    double f;
    if (bx >= 0) {
        side = 1;
        n = bx - w;
        // With w = 1, bx = 5 and by = 2, both n and f are 4, so the leader goes straight to 4,
        // steps sideways by 2 and runs the last 1 to its end. With bx = 1.5 there is no room for
        // that: f stays at 1 while n is 0.5, and the middle piece slants back.
        f = bx >= 2 * w ? n : w;
    } else {
        side = -1;
        n = w + bx;
        f = bx <= -2 * w ? n : -w;
    }
    const XY feature = planOf(FeatureLocation);
    const XY pa = feature + XY::Rotate(XY(f, 0), h);
    const XY pb = feature + XY::Rotate(XY(n, by), h);

    addToBlock(createDefinitionPoint(DefinitionPoint));
    addToBlock(createDefinitionPoint(FeatureLocation));
    const XY along(std::cos(h), std::sin(h));
    const XY start = feature + scaledPlan(style.ExtensionLineOffset * style.ScaleFactor(), along);
    addToBlock(std::make_shared<Line>(flatOf(start), flatOf(pa)));
    addToBlock(std::make_shared<Line>(flatOf(pa), flatOf(pb)));
    addToBlock(std::make_shared<Line>(flatOf(pb), LeaderEndpoint));
    if (!IsTextUserDefinedLocation()) {
        // The text starts one gap beyond the leader end, on the side away from the feature.
        TextMiddlePoint = flatOf(planOf(LeaderEndpoint) + scaledPlan(side * style.DimensionLineGap * style.ScaleFactor(), along));
    }
    auto text = std::static_pointer_cast<MText>(
        createTextEntity(TextMiddlePoint, GetMeasurementText(*GetActiveDimensionStyle())));
    // Attached by the edge nearest the leader, so longer text grows away from it instead of across
    // it.
    text->AttachmentPoint = side == -1 ? AttachmentPointType::MiddleRight : AttachmentPointType::MiddleLeft;
    addToBlock(text);
}

}  // namespace Draftel::Entities
