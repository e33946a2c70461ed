/*
 * Ties a text to its text style and applies transforms to it. A transform cannot be stored on a
 * text as such, so ApplyTransform maps the baseline and the slanted upright as two vectors and
 * reads rotation, height, width factor and oblique angle back from the results. Reflections are
 * absorbed by changing alignments or the mirror flag, since those values alone cannot express
 * them.
 */
#include "draftel/Entities/TextEntity.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "draftel/CadDocument.h"
#include "draftel/Exceptions.h"
#include "draftel/Tables/Collections/TextStylesTable.h"
#include "draftel/math/MathHelper.h"
#include "draftel/math/VectorExtensions.h"
#include "draftel/DocumentContainers.h"

namespace Draftel::Entities {

namespace {
constexpr NamedReference<Tables::TextStyle>::Kind standardTextStyle{&DocumentContainers::textStylesOf,
                                                                  Tables::TextStyle::DefaultName,
                                                                  &Tables::TextStyle::Default};
}  // namespace

namespace {

Vexmath::XYZ zeroNearZero(Vexmath::XYZ v) {
    for (int i = 0; i < 3; ++i) {
        if (Vexmath::MathHelper::IsNearZero(v[i])) v[i] = 0;
    }
    return v;
}

// ±85 degrees: a steeper slant is no longer readable text.
constexpr double maxOblique = 1.4835298641951802;
}  // namespace

TextEntity::TextEntity() : style_(standardTextStyle) {}

TextEntity::TextEntity(const TextEntity& other)
    : Entity(other), Value(other.Value), InsertPoint(other.InsertPoint), AlignmentPoint(other.AlignmentPoint),
      Height(other.Height), WidthFactor(other.WidthFactor), Rotation(other.Rotation),
      ObliqueAngle(other.ObliqueAngle), Thickness(other.Thickness), Mirror(other.Mirror),
      HorizontalAlignment(other.HorizontalAlignment), Normal(other.Normal),
      verticalAlignment_(other.verticalAlignment_), style_(other.style_) {}

void TextEntity::SetStyle(std::shared_ptr<Tables::TextStyle> value) {
    if (!value) throw ArgumentNullException("value");
    style_.Set(*this, std::move(value));
}

void TextEntity::afterClone(const CadObject& source) {
    Entity::afterClone(source);
    // Dereferenced without a check, because a text has a style from construction on and SetStyle
    // refuses null.
    style_.Store(CloneTyped(*static_cast<const TextEntity&>(source).Style()));
}

void TextEntity::AssignDocument(CadDocument& document) {
    Entity::AssignDocument(document);
    style_.Assign(*this, document);
}

void TextEntity::UnassignDocument() {
    style_.Release(*this);
    Entity::UnassignDocument();
    style_.ReplaceByClone();
}

void TextEntity::ApplyTransform(const Vexmath::Transform& transform) {
    using Vexmath::XY;
    using Vexmath::XYZ;
    namespace Ext = Vexmath::Extensions;
    const bool backward = Vexutil::Extensions::HasFlag(Mirror, TextMirrorFlag::Backward);

    const XYZ insert = zeroNearZero(transform.Matrix() * InsertPoint);
    const XYZ alignment = zeroNearZero(transform.Matrix() * AlignmentPoint);
    const Vexmath::Transform rotation(Vexmath::Matrix4::CreateRotationMatrix(transform.EulerRotation()));
    const XYZ normal = Ext::Normalize(zeroNearZero(rotation.Matrix() * Normal));

    Vexmath::Matrix3 transOW;
    Vexmath::Matrix3 transWO;
    const Vexmath::Matrix3 world = getWorldMatrix(transform, Normal, normal, transOW, transWO);

    // The first vector is the baseline and carries the width, the second the upright with its
    // slant. A height of 2, a width factor of 0.5 and no slant give (1, 0) and (0, 2) before the
    // rotation.
    const auto turned = applyRotation({XY(WidthFactor * Height, 0), XY(Height * std::tan(ObliqueAngle), Height)},
                                      Rotation);
    const auto map = [&](const XY& v) {
        const XYZ mapped = transWO * (world * (transOW * XYZ(v.X, v.Y, 0)));
        return XY(mapped.X, mapped.Y);
    };
    const XY u = map(turned[0]);
    const XY v = map(turned[1]);

    double r = std::atan2(u.Y, u.X);
    const double a = std::atan2(v.Y, v.X);
    // A negative cross product means that the transform has reversed the order of baseline and
    // upright, so the text is mirrored.
    const double cross = u.X * v.Y - u.Y * v.X;
    double o;
    if (cross >= 0) {
        // The slant is what the angle between the two vectors lacks to 90 degrees: a baseline at 0
        // and an upright at 75 degrees give 15.
        o = (r - a) + std::numbers::pi / 2;
    } else if (!backward) {
        o = std::numbers::pi / 2 - (r - a);
        // A baseline that now points backwards is turned by half a circle and left and right
        // alignment change places; otherwise the text was flipped upside down, and top and bottom
        // do.
        if (u.X * turned[0].X + u.Y * turned[0].Y < 0) {
            r += std::numbers::pi;
            if (HorizontalAlignment == TextHorizontalAlignment::Left) {
                HorizontalAlignment = TextHorizontalAlignment::Right;
            } else if (HorizontalAlignment == TextHorizontalAlignment::Right) {
                HorizontalAlignment = TextHorizontalAlignment::Left;
            }
        } else {
            const auto vertical = VerticalAlignment();
            if (vertical == TextVerticalAlignmentType::Bottom) {
                SetVerticalAlignment(TextVerticalAlignmentType::Top);
            } else if (vertical == TextVerticalAlignmentType::Top) {
                SetVerticalAlignment(TextVerticalAlignmentType::Bottom);
            }
        }
    } else {
        // The text was already backward, so a second reflection cancels the first and the flag is
        // dropped.
        o = std::numbers::pi / 2 - (r - a);
        if (HorizontalAlignment != TextHorizontalAlignment::Aligned &&
            HorizontalAlignment != TextHorizontalAlignment::Fit) {
            r += std::numbers::pi;
        }
        Vexutil::Extensions::RemoveFlag(Mirror, TextMirrorFlag::Backward);
    }
    if (o > std::numbers::pi) o = std::numbers::pi - o;
    o = std::clamp(o, -maxOblique, maxOblique);

    // The slanted upright is longer than the text is high: height 2 at 60 degrees has length 4,
    // and 4 * cos(60) gives 2 again.
    double h = std::hypot(v.X, v.Y) * std::cos(o);
    // Keeps the division for the width factor below away from zero.
    if (Vexmath::MathHelper::IsNearZero(h)) h = 1e-12;
    const double w = std::clamp(std::hypot(u.X, u.Y) / h, 0.01, 100.0);

    // Stored only at the end, because the steps above still read the old normal, rotation, height
    // and slant.
    InsertPoint = insert;
    AlignmentPoint = alignment;
    Normal = normal;
    Rotation = r;
    Height = h;
    WidthFactor = w;
    ObliqueAngle = o;
}

}  // namespace Draftel::Entities
