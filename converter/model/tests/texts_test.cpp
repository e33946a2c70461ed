/*
 * Exercises the single-line and the multi-line text entity: their defaults, their clones, and how
 * a transform rewrites a single-line text. The transform tests share one path: set a few fields on
 * a fresh TextEntity, call ApplyTransform, which changes the object in place, then read the fields
 * back. Scale, mirror and shear have no fields of their own to land in, so the tests pin down how
 * they show up in height, width factor, oblique angle, rotation, alignment and the mirror flag.
 * MText is covered here by the default and clone tests alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "draftel/CadObjectExtensions.h"
#include "draftel/Entities/MText.h"
#include "draftel/Entities/TextEntity.h"
#include "draftel/math/Transform.h"

using namespace Draftel;
using namespace Draftel::Entities;
using Vexmath::Transform;
using Vexmath::XYZ;

namespace {

constexpr double pi = std::numbers::pi;

// Rotation and translation stay at the Transform defaults, which IdentityKeepsTheText shows to
// leave a text unchanged, so a case built with this sees the effect of the scale alone.
Transform scaled(const XYZ& scale) {
    Transform transform;
    transform.SetScale(scale);
    return transform;
}

void expectNear(const XYZ& actual, const XYZ& expected) {
    EXPECT_NEAR(actual.X, expected.X, 1e-9);
    EXPECT_NEAR(actual.Y, expected.Y, 1e-9);
    EXPECT_NEAR(actual.Z, expected.Z, 1e-9);
}

}  // namespace

TEST(TextDefaults, NewTextsHaveTheirDocumentedValues) {
    TextEntity text;
    EXPECT_EQ(text.Value, "");
    EXPECT_EQ(text.Height, 1.0);
    EXPECT_EQ(text.WidthFactor, 1.0);
    EXPECT_EQ(text.HorizontalAlignment, TextHorizontalAlignment::Left);
    EXPECT_EQ(text.VerticalAlignment(), TextVerticalAlignmentType::Baseline);
    EXPECT_EQ(text.Mirror, Entities::TextMirrorFlag::None);
    EXPECT_EQ(text.Style()->Name(), "Standard");

    MText mtext;
    EXPECT_EQ(mtext.AttachmentPoint, AttachmentPointType::TopLeft);
    EXPECT_EQ(mtext.DrawingDirection, DrawingDirectionType::LeftToRight);
    EXPECT_EQ(mtext.LineSpacing, 1.0);
    EXPECT_EQ(mtext.BackgroundScale, 1.5);
    EXPECT_EQ(mtext.HorizontalWidth, 0.9);
    EXPECT_EQ(mtext.VerticalHeight, 0.2);
    EXPECT_EQ(mtext.AlignmentPoint, XYZ::AxisX);
    // Must stop the test on failure, since the next line reaches through the optional and that is
    // undefined when it is empty.
    ASSERT_TRUE(mtext.ColumnData.has_value());
    EXPECT_TRUE(mtext.ColumnData->Heights.empty());
}

TEST(TextClone, CopiesOwnTheirStyleAndColumns) {
    TextEntity text;
    text.Style()->Width = 0.8;
    auto copy = CloneTyped(text);
    // Compares the identity of the two styles, while the next line compares their content: the
    // clone needs its own style object that carries the edited width.
    EXPECT_NE(copy->Style(), text.Style());
    EXPECT_EQ(copy->Style()->Width, 0.8);

    MText mtext;
    mtext.ColumnData->Heights = {1, 2};
    auto mcopy = CloneTyped(mtext);
    mcopy->ColumnData->Heights.push_back(3);
    // The clone now holds three heights. A column list shared between the two would show 3 here as
    // well.
    EXPECT_EQ(mtext.ColumnData->Heights.size(), 2u);
    EXPECT_NE(mcopy->Style(), mtext.Style());
}

TEST(TextTransform, IdentityKeepsTheText) {
    TextEntity text;
    text.InsertPoint = XYZ(3, 4, 0);
    // Height and width factor differ from their default of 1.0, so a transform that reset them
    // instead of keeping them would be noticed.
    text.Height = 2.5;
    text.WidthFactor = 0.75;
    text.Rotation = 0.5;
    text.ObliqueAngle = 0.2;
    text.ApplyTransform(Transform());
    expectNear(text.InsertPoint, XYZ(3, 4, 0));
    expectNear(text.Normal, XYZ::AxisZ);
    EXPECT_NEAR(text.Height, 2.5, 1e-9);
    EXPECT_NEAR(text.WidthFactor, 0.75, 1e-9);
    EXPECT_NEAR(text.Rotation, 0.5, 1e-9);
    EXPECT_NEAR(text.ObliqueAngle, 0.2, 1e-9);
    EXPECT_EQ(text.HorizontalAlignment, TextHorizontalAlignment::Left);
    EXPECT_EQ(text.Mirror, Entities::TextMirrorFlag::None);
}

// The alignment point places aligned, fitted and centred texts; it travels with the insertion point.
TEST(TextTransform, TranslationMovesBothAlignmentPoints) {
    TextEntity text;
    text.HorizontalAlignment = TextHorizontalAlignment::Center;
    text.InsertPoint = XYZ(1, 1, 0);
    text.AlignmentPoint = XYZ(2, 1, 0);
    text.ApplyTransform(Transform::CreateTranslation(XYZ(10, 5, 0)));
    expectNear(text.InsertPoint, XYZ(11, 6, 0));
    expectNear(text.AlignmentPoint, XYZ(12, 6, 0));
    EXPECT_NEAR(text.Height, 1.0, 1e-12);
}

TEST(TextTransform, ScalesDeriveHeightAndWidthFactor) {
    struct Case {
        const char* what;
        XYZ scale;
        double height;
        double widthFactor;
    };
    // Height follows the y scale, and the width factor takes the ratio of x to y, held between
    // 0.01 and 100. Scaling by (3, 1) leaves height 1 and gives 3 / 1 = 3. With (1000, 1) the
    // ratio 1000 is cut to 100. With (1, 1000) the height becomes 1000 and the ratio 0.001 is
    // raised to 0.01.
    const Case cases[] = {
        {"uniform 2", XYZ(2, 2, 2), 2.0, 1.0},
        {"x by 3", XYZ(3, 1, 1), 1.0, 3.0},
        {"x by 1000 clamps", XYZ(1000, 1, 1), 1.0, 100.0},
        {"y by 1000 clamps", XYZ(1, 1000, 1), 1000.0, 0.01},
    };
    for (const auto& c : cases) {
        TextEntity text;
        // Only a uniform scale keeps a turned text unsheared.
        text.Rotation = c.scale.X == c.scale.Y ? 0.3 : 0.0;
        text.ApplyTransform(scaled(c.scale));
        EXPECT_NEAR(text.Height, c.height, 1e-9) << c.what;
        EXPECT_NEAR(text.WidthFactor, c.widthFactor, 1e-9) << c.what;
        if (c.scale.X == c.scale.Y) {
            EXPECT_NEAR(text.Rotation, 0.3, 1e-9) << c.what;
        }
    }
}

TEST(TextTransform, MirrorFlipsAlignmentOrClearsBackward) {
    struct Case {
        const char* what;
        TextHorizontalAlignment alignment;
        Entities::TextMirrorFlag mirror;
        TextHorizontalAlignment expectedAlignment;
        double expectedRotation;
    };
    // Without the flag, a mirror in x swaps left and right and leaves centre as it is. With
    // Backward set, the mirror cancels the flag and the alignment stays. The rotation is compared
    // as a plain number: an unturned text comes out at a full turn, 2 pi, not at 0, while Aligned
    // and Fit come out at pi.
    const Case cases[] = {
        {"left", TextHorizontalAlignment::Left, Entities::TextMirrorFlag::None, TextHorizontalAlignment::Right, 2 * pi},
        {"right", TextHorizontalAlignment::Right, Entities::TextMirrorFlag::None, TextHorizontalAlignment::Left, 2 * pi},
        {"center", TextHorizontalAlignment::Center, Entities::TextMirrorFlag::None, TextHorizontalAlignment::Center, 2 * pi},
        {"backward", TextHorizontalAlignment::Left, Entities::TextMirrorFlag::Backward, TextHorizontalAlignment::Left, 2 * pi},
        {"backward aligned", TextHorizontalAlignment::Aligned, Entities::TextMirrorFlag::Backward,
         TextHorizontalAlignment::Aligned, pi},
        {"backward fit", TextHorizontalAlignment::Fit, Entities::TextMirrorFlag::Backward, TextHorizontalAlignment::Fit, pi},
    };
    for (const auto& c : cases) {
        TextEntity text;
        text.HorizontalAlignment = c.alignment;
        text.Mirror = c.mirror;
        text.ApplyTransform(scaled(XYZ(-1, 1, 1)));
        EXPECT_EQ(text.HorizontalAlignment, c.expectedAlignment) << c.what;
        // Holds for both kinds of row: the flag is either cleared by the mirror or never set,
        // because the swapped alignment takes its place.
        EXPECT_EQ(text.Mirror, Entities::TextMirrorFlag::None) << c.what;
        EXPECT_NEAR(text.Rotation, c.expectedRotation, 1e-9) << c.what;
        EXPECT_NEAR(text.ObliqueAngle, 0.0, 1e-9) << c.what;
        EXPECT_NEAR(text.Height, 1.0, 1e-9) << c.what;
    }

    // Mirrored upside down: the vertical alignment flips instead.
    TextEntity text;
    text.SetVerticalAlignment(TextVerticalAlignmentType::Bottom);
    text.ApplyTransform(scaled(XYZ(1, -1, 1)));
    EXPECT_EQ(text.VerticalAlignment(), TextVerticalAlignmentType::Top);
    // Left is the default, so this shows that a flip in y leaves the horizontal side alone.
    EXPECT_EQ(text.HorizontalAlignment, TextHorizontalAlignment::Left);
}

TEST(TextTransform, ObliqueAngleIsClampedTo85Degrees) {
    TextEntity text;
    // Squashing y to a tenth makes the slant ten times steeper: tan 80° is about 5.67, which
    // becomes 56.7, or about 89°. That is past the limit, so the result is 85° in radians,
    // compared exactly because the clamp returns the limit itself.
    text.ObliqueAngle = 80 * pi / 180;
    text.ApplyTransform(scaled(XYZ(1, 0.1, 1)));
    EXPECT_EQ(text.ObliqueAngle, 1.4835298641951802);
}
