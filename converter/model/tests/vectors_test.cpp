/*
 * Pins down the exact arithmetic of the vector types and angle helpers, mostly at the edges: zero
 * vectors, signed zeros, NaN, tolerances and bounds. Most results are compared with plain
 * equality, so a change in the order of the floating-point steps can break a test. Where equality
 * cannot see a difference, the tests ask for the sign bit or for NaN directly. The vector tests
 * come first, followed by those of MathHelper.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "TestSupport.h"
#include "draftel/Exceptions.h"
#include "draftel/math/MathHelper.h"
#include "draftel/math/VectorExtensions.h"
#include "draftel/math/XY.h"
#include "draftel/math/XYZ.h"
#include "draftel/math/XYZM.h"

using namespace Vexmath;
using namespace Vexmath::Extensions;

namespace {

// Stricter than == for zeros, since 0.0 and -0.0 differ here, and looser for NaN, where two of the
// same sign count as equal whatever their payload.
bool sameBits(double a, double b) { return std::signbit(a) == std::signbit(b) && (a == b || (std::isnan(a) && std::isnan(b))); }

TEST(Vectors, NormalizeHasNoZeroTest) {
    // The division by a length of 0 goes ahead and makes each component 0 / 0. A caller that may
    // hold a zero vector has to test for it first.
    const XYZ zero = Normalize(XYZ::Zero);
    EXPECT_TRUE(std::isnan(zero.X) && std::isnan(zero.Y) && std::isnan(zero.Z));
    EXPECT_EQ(Normalize(XYZ(3, 0, 4)), XYZ(0.6, 0, 0.8));
}

TEST(Vectors, ConvertCopiesLeadingComponents) {
    // Components the target lacks are dropped, and those the source lacks become 0.
    EXPECT_EQ(Convert<XYZ>(XY(1, 2)), XYZ(1, 2, 0));
    EXPECT_EQ(Convert<XY>(XYZ(1, 2, 3)), XY(1, 2));
    EXPECT_EQ(Convert<XYZ>(XYZM(1, 2, 3, 4)), XYZ(1, 2, 3));
}

TEST(Vectors, RoundZeroIncludesBothBounds) {
    const XYZ r = RoundZero(XYZ(1e-13, -1e-12, 0.5), 1e-12);
    EXPECT_EQ(r, XYZ(0, 0, 0.5));
    // Equality treats -0.0 as 0, so the line above would pass either way. The value on the lower
    // bound has to come out as a positive zero.
    EXPECT_FALSE(std::signbit(r.Y));
    EXPECT_TRUE(std::isnan(RoundZero(XYZ(NAN, 0, 0), 1e-12).X));
}

TEST(Vectors, ProductsAndMidpoint) {
    EXPECT_EQ(Dot(XYZ(1, 2, 3), XYZ(4, 5, 6)), 32);
    EXPECT_EQ(XYZ::Cross(XYZ::AxisX, XYZ::AxisY), XYZ::AxisZ);
    EXPECT_EQ(Mid(XYZ(0, 0, 0), XYZ(2, 4, 6)), XYZ(1, 2, 3));
    EXPECT_EQ(XYZ(1, 2, 3) * 2.0, XYZ(2, 4, 6));
    EXPECT_EQ(2.0 * XYZ(1, 2, 3), XYZ(2, 4, 6));
    EXPECT_EQ(XYZ(1, 2, 3) * XYZ(2, 3, 4), XYZ(2, 6, 12));
    EXPECT_EQ(XY(1, 2) + XY(3, 4), XY(4, 6));
    EXPECT_EQ(XY(1, 2) - XY(3, 4), XY(-2, -2));
    EXPECT_EQ(GetLengthSquared(XY(3, 4)), 25);
}

TEST(Vectors, AngleBetweenVectors) {
    EXPECT_EQ(AngleBetweenVectors(XYZ::AxisX, XYZ::AxisY), 1.5707963267948966);
    const std::string message = "Cannot calculate the angle between two vectors, if one is zero.";
    EXPECT_RAISES(Draftel::InvalidOperationException, AngleBetweenVectors(XYZ::Zero, XYZ::AxisX), message);
    EXPECT_RAISES(Draftel::InvalidOperationException, AngleBetweenVectors(XYZ::AxisX, XYZ::Zero), message);
}

// Rounding makes the cosine of parallel vectors stray past 1, where acos gives NaN: it is clamped.
TEST(Vectors, TryAngleBetweenVectorsClampsAndGivesNoAngleForZero) {
    const XYZ a(0.1, 0.2, 0.5);
    const XYZ b(0.7000000000000001, 1.4000000000000001, 3.5);
    // Confirms the premise: for this pair, b being about 7 times a, the unclamped cosine really
    // exceeds 1. If it did not, the angles of 0 below would prove nothing about the clamp.
    ASSERT_GT(Dot(a, b) / (GetLength(b) * GetLength(a)), 1.0);
    EXPECT_EQ(TryAngleBetweenVectors(a, b), 0.0);
    EXPECT_EQ(AngleBetweenVectors(a, b), 0.0);
    EXPECT_EQ(TryAngleBetweenVectors(a, -b), std::acos(-1.0));
    EXPECT_FALSE(TryAngleBetweenVectors(XYZ::Zero, a).has_value());
    // A length of 1e-13 already counts as zero. This variant answers with an empty optional where
    // AngleBetweenVectors throws.
    EXPECT_FALSE(TryAngleBetweenVectors(a, XYZ(1e-13, 0, 0)).has_value());
}

TEST(Vectors, IsParallelComparesRatios) {
    // The component ratios are 2, 2 and 2. In the next line the last one is 4 / 3 against 1 and 1,
    // so the vectors are not parallel.
    EXPECT_TRUE(IsParallel(XYZ(1, 2, 3), XYZ(2, 4, 6)));
    EXPECT_FALSE(IsParallel(XYZ(1, 2, 3), XYZ(1, 2, 4)));
    EXPECT_FALSE(IsParallel(XYZ(1e-13, 0, 0), XYZ(1, 2, 3)));
    EXPECT_FALSE(IsParallel(XYZ(1, 2, 3), XYZ::Zero));
    // A shared zero component gives NaN ratios: reported as not parallel.
    EXPECT_FALSE(IsParallel(XYZ(1, 0, 0), XYZ(2, 0, 0)));
}

TEST(Vectors, NegationKeepsPositiveZeros) {
    const XYZ n = -XYZ(0, 1, 0);
    EXPECT_EQ(n, XYZ(0, -1, 0));
    // Plain negation would turn 0 into -0.0, which the comparison above cannot tell apart.
    EXPECT_FALSE(std::signbit(n.X));
    EXPECT_FALSE(std::signbit(n.Z));
}

TEST(Vectors, EqualityIsExactIeee) {
    const XYZ withNaN(NAN, 0, 0);
    EXPECT_FALSE(withNaN == withNaN);
    EXPECT_TRUE(withNaN != withNaN);
    EXPECT_TRUE(XY(0, 0) == XY(-0.0, 0));
    // Vectors that compare equal must share a hash, and 0 equals -0.0, so both have to give 0. NaN
    // hashes alike for either sign, although it does not equal itself.
    EXPECT_EQ(XY(0, 0).GetHashCode(), 0);
    EXPECT_EQ(XY(-0.0, 0).GetHashCode(), 0);
    EXPECT_EQ(XYZ(NAN, 1, 2).GetHashCode(), XYZ(-NAN, 1, 2).GetHashCode());
    EXPECT_EQ(XYZM(1, 2, 3, 4), XYZM(1, 2, 3, 4));
    EXPECT_NE(XYZM(1, 2, 3, 4), XYZM(1, 2, 3, 5));
}

TEST(Vectors, HashFoldsHalves) {
    // 1.0 is 0x3FF0000000000000: the halves fold to 0x3FF00000.
    EXPECT_EQ(XY(1, 0).GetHashCode(), 0x3FF00000);
    // Both components fold to 0x3FF00000 and cancel each other, so a hash of 0 does not mean a
    // zero vector.
    EXPECT_EQ(XY(1, 1).GetHashCode(), 0);
}

TEST(Vectors, IndexerChecksRange) {
    XYZ v(1, 2, 3);
    v[2] = 7;
    EXPECT_EQ(v.Z, 7);
    // The upper number in the message is the count of components and is itself refused: a valid
    // index for XYZ runs from 0 to 2.
    EXPECT_RAISES(Draftel::IndexOutOfRangeException, v[3], "The index must be between 0 and 3.");
    EXPECT_RAISES(Draftel::IndexOutOfRangeException, v[-1], "The index must be between 0 and 3.");
    XY p;
    EXPECT_RAISES(Draftel::IndexOutOfRangeException, p[2], "The index must be between 0 and 2.");
    const XYZM m(1, 2, 3, 4);
    EXPECT_EQ(m[3], 4);
    EXPECT_RAISES(Draftel::IndexOutOfRangeException, m[4], "The index must be between 0 and 4.");
    EXPECT_EQ(v, XYZ(1, 2, 7));
}

TEST(Vectors, TextForm) {
    EXPECT_EQ(XYZ::AxisZ.ToString(), "0,0,1");
    EXPECT_EQ(XY(0.5, -2).ToString(), "0.5,-2");
    EXPECT_EQ(XY(1.5, -2).ToString(), "1.5,-2");
    EXPECT_EQ(XYZM(1, 2, 3, 0.1).ToString(), "1,2,3,0.1");
}

TEST(Vectors, RotateTurnsCounterClockwise) {
    const XY r = XY::Rotate(XY(1, 0), std::numbers::pi / 2);
    // The cosine of the double nearest to pi / 2 is about 6e-17, not 0, so X needs a tolerance.
    // The sine rounds to exactly 1.
    EXPECT_NEAR(r.X, 0, 1e-15);
    EXPECT_EQ(r.Y, 1);
}

TEST(MathHelperTest, NormalizeAngleTable) {
    struct Case {
        double angle;
        bool positive;
        double expected;
    };
    // One full turn is kept while more is reduced: 360 stays 360, but 720 becomes 0 and 725
    // becomes 5. The flag moves negative results up by a turn, so -90 becomes 270 and -360 becomes
    // 360; without it the sign stays, as in -725 to -5. Values within the tolerance snap to 0 or
    // 360.
    const Case cases[] = {
        {360, true, 360},   {720, true, 0},     {-90, true, 270},  {-90, false, -90}, {-360, false, -360},
        {-360, true, 360},  {1e-13, true, 0},   {725, true, 5},    {-725, false, -5}, {360 + 1e-13, true, 360},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(sameBits(MathHelper::normalizeAngle(c.angle, 360, c.positive), c.expected))
            << c.angle << " positive=" << c.positive;
    }
    EXPECT_TRUE(std::isnan(MathHelper::normalizeAngle(NAN, 360, true)));
}

TEST(MathHelperTest, RadiansToDegrees) {
    EXPECT_EQ(MathHelper::RadiansToDegrees(std::numbers::pi), 180);
    EXPECT_EQ(MathHelper::RadiansToDegrees(2 * std::numbers::pi), 360);
    EXPECT_EQ(MathHelper::RadiansToDegrees(-std::numbers::pi / 2, true), 270);
    EXPECT_EQ(MathHelper::RadiansToDegrees(-std::numbers::pi / 2, false), -90);
}

TEST(MathHelperTest, IsNearZeroIncludesBounds) {
    EXPECT_TRUE(MathHelper::IsNearZero(1e-12));
    EXPECT_TRUE(MathHelper::IsNearZero(-1e-12));
    // Just outside the bound, which together with the lines above shows that the limit itself
    // still counts as zero.
    EXPECT_FALSE(MathHelper::IsNearZero(1.0000001e-12));
    EXPECT_FALSE(MathHelper::IsNearZero(NAN));
}

}  // namespace
