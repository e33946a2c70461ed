/*
 * Checks matrix, quaternion, transform and line arithmetic against hand-worked values. Matrices
 * are mostly tested by applying them to a point, which shows operand order and sign, while element
 * checks fix where each number is stored. Degenerate input follows two paths: a zero axis, a
 * singular matrix, or parallel or skew lines give NaN results, while a bad index, a zero scale or
 * a zero line direction throws. Results that pass through trigonometry are mostly compared with a
 * tolerance, and cases with exact arithmetic use plain equality.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "TestSupport.h"
#include "draftel/Exceptions.h"
#include "draftel/math/Line3D.h"
#include "draftel/math/Matrix3.h"
#include "draftel/math/Matrix4.h"
#include "draftel/math/Transform.h"
#include "draftel/math/VectorExtensions.h"

using namespace Vexmath;
using Vexmath::Geometry::Line3D;

namespace {

constexpr double halfPi = std::numbers::pi / 2;

// The default tolerance is tight but not zero because the cosine of the double nearest pi/2 is
// about 6e-17, so a quarter turn leaves a tiny residue where the ideal answer is 0. Tests that
// chain more operations pass a wider value.
void expectNear(const XYZ& actual, const XYZ& expected, double tolerance = 1e-15) {
    EXPECT_NEAR(actual.X, expected.X, tolerance);
    EXPECT_NEAR(actual.Y, expected.Y, tolerance);
    EXPECT_NEAR(actual.Z, expected.Z, tolerance);
}

// NaN compares unequal to everything, itself included, so a NaN-filled matrix cannot be checked
// with EXPECT_EQ and each of the 16 elements is tested on its own.
bool allNaN(const Matrix4& m) {
    for (int i = 0; i < 16; ++i) {
        if (!std::isnan(m[i])) return false;
    }
    return true;
}

TEST(Matrix4Test, MultiplyAppliesRightOperandFirst) {
    const Matrix4 t = Matrix4::CreateTranslation(1, 2, 3);
    const Matrix4 s = Matrix4::CreateScale(XYZ(2, 2, 2));
    // Scale runs first: (1,1,1) becomes (2,2,2), then the translation gives (3,4,5). With the
    // operands swapped, (1,1,1) moves to (2,3,4) and doubles to (4,6,8).
    EXPECT_EQ(Matrix4::Multiply(t, s) * XYZ(1, 1, 1), XYZ(3, 4, 5));
    EXPECT_EQ(Matrix4::Multiply(s, t) * XYZ(1, 1, 1), XYZ(4, 6, 8));
}

TEST(Matrix4Test, RotationFactories) {
    // The axis has length 5, yet the point lands on a unit-length result, so the factory must
    // normalise the axis before using it.
    expectNear(Matrix4::CreateFromAxisAngle(XYZ(0, 0, 5), halfPi) * XYZ(1, 0, 0), XYZ(0, 1, 0));
    expectNear(Matrix4::CreateRotationMatrix(0, 0, halfPi) * XYZ(1, 0, 0), XYZ(0, 1, 0));
    // A positive first angle carries +Y to -Z, whereas a positive third angle carries +X to +Y.
    // Callers depend on these signs.
    expectNear(Matrix4::CreateRotationMatrix(halfPi, 0, 0) * XYZ(0, 1, 0), XYZ(0, 0, -1));
    // A zero axis gives NaN elements, not an error.
    EXPECT_TRUE(std::isnan(Matrix4::CreateFromAxisAngle(XYZ::Zero, 1).M00));
}

TEST(Matrix4Test, ScaleAboutCentre) {
    const Matrix4 m = Matrix4::CreateScale(XYZ(2, 2, 2), XYZ(1, 1, 1));
    EXPECT_EQ(m * XYZ(1, 1, 1), XYZ(1, 1, 1));
    // Scaling about a centre c by s adds the offset c - s*c, here 1 - 2*1 = -1 on each axis, which
    // is what keeps the centre fixed. The offset sits in M30, M31 and M32.
    EXPECT_EQ(XYZ(m.M30, m.M31, m.M32), XYZ(-1, -1, -1));
    EXPECT_EQ(Matrix4::CreateScale(XYZ(2, 3, 4)).GetDeterminant(), 24);
}

TEST(Matrix4Test, ArbitraryAxis) {
    EXPECT_EQ(Matrix4::GetArbitraryAxis(XYZ(0, 0, 1)), Matrix4::Identity);
    // The length of the normal must not matter, so 7 along Z gives the same frame as the unit
    // vector.
    EXPECT_EQ(Matrix4::GetArbitraryAxis(XYZ(0, 0, 7)), Matrix4::Identity);
    const auto down = Matrix4::GetArbitraryAxis(XYZ(0, 0, -1)).GetCols();
    // The normal (0,0,-1) has no X or Y part, so the x axis is AxisY x z = (-1,0,0), and z x x
    // then gives (0,1,0) for the second column.
    EXPECT_EQ(down[0], XYZM(-1, 0, 0, 0));
    EXPECT_EQ(down[1], XYZM(0, 1, 0, 0));
    EXPECT_EQ(down[2], XYZM(0, 0, -1, 0));
    const auto side = Matrix4::GetArbitraryAxis(XYZ(1, 0, 0)).GetCols();
    // This normal is far from the Z axis, so the other branch applies: AxisZ x (1,0,0) = (0,1,0).
    EXPECT_EQ(side[0], XYZM(0, 1, 0, 0));
    EXPECT_EQ(side[1], XYZM(0, 0, 1, 0));
    EXPECT_EQ(side[2], XYZM(1, 0, 0, 0));
    // Below 1/64 the x axis comes from AxisY x z, otherwise from AxisZ x z.
    const XYZ nearPole = Extensions::Normalize(XYZ(0.01, 0, 1));
    const auto a = Matrix4::GetArbitraryAxis(nearPole).GetCols();
    const XYZ expectedA = Extensions::Normalize(XYZ::Cross(XYZ::AxisY, nearPole));
    EXPECT_EQ(XYZ(a[0].X, a[0].Y, a[0].Z), expectedA);
    // The limit 1/64 is 0.015625. The earlier 0.01 lies below it and 0.02 above it, and
    // normalising barely changes either, so the two vectors take different branches.
    const XYZ farther = Extensions::Normalize(XYZ(0.02, 0, 1));
    const auto b = Matrix4::GetArbitraryAxis(farther).GetCols();
    const XYZ expectedB = Extensions::Normalize(XYZ::Cross(XYZ::AxisZ, farther));
    EXPECT_EQ(XYZ(b[0].X, b[0].Y, b[0].Z), expectedB);
}

TEST(Matrix4Test, Inverse) {
    Matrix4 result;
    EXPECT_TRUE(Matrix4::Inverse(Matrix4::Identity, result));
    EXPECT_EQ(result, Matrix4::Identity);
    // Failure is reported twice: the return value is false and the output is overwritten with NaN,
    // so a caller who ignores the result does not go on with the previous inverse.
    EXPECT_FALSE(Matrix4::Inverse(Matrix4::Zero, result));
    EXPECT_TRUE(allNaN(result));
    EXPECT_TRUE(Matrix4::Inverse(Matrix4::CreateTranslation(1, 2, 3), result));
    EXPECT_EQ(XYZ(result.M30, result.M31, result.M32), XYZ(-1, -2, -3));
}

TEST(Matrix4Test, IndexerAndConstructorOrder) {
    Matrix4 m = Matrix4::Identity;
    // An element's index is four times its first digit plus its second, so 12 is M30 and 1 is M01.
    m[12] = 5;
    EXPECT_EQ(m.M30, 5);
    EXPECT_THROW(m[16] = 1, Draftel::IndexOutOfRangeException);
    EXPECT_THROW(m[-1] = 1, Draftel::IndexOutOfRangeException);
    // The constructor takes its values row by row, while the first digit of a name is the column.
    // The second argument therefore lands in M10 and the fifth in M01, which is index 1.
    const Matrix4 rows(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    EXPECT_EQ(rows.M10, 2);
    EXPECT_EQ(rows.M01, 5);
    EXPECT_EQ(rows.GetRows()[0], XYZM(1, 2, 3, 4));
    EXPECT_EQ(rows[1], 5);
}

TEST(Matrix4Test, TextAndHash) {
    EXPECT_EQ(Matrix4::Identity.ToString(), "|1, 0, 0, 0|\n|0, 1, 0, 0|\n|0, 0, 1, 0|\n|0, 0, 0, 1|");
    // The upper 32 bits of the double 1.0 are 0x3FF00000, and the four diagonal ones add up to
    // 0xFFC00000. Multiplying as unsigned avoids signed overflow before the cast yields a negative
    // hash.
    EXPECT_EQ(Matrix4::Identity.GetHashCode(), static_cast<std::int32_t>(4u * 0x3FF00000u));
    Matrix4 withNaN = Matrix4::Identity;
    withNaN.M21 = NAN;
    // Equality goes element by element under floating-point rules, so a single NaN makes a matrix
    // unequal even to itself.
    EXPECT_FALSE(withNaN == withNaN);
}

TEST(Matrix3Test, ArbitraryAxisAndProducts) {
    const Matrix3 m = Matrix3::ArbitraryAxis(XYZ(1, 0, 0));
    // The product with the X unit vector reads M00, M10 and M20, not the M00, M01, M02 triple that
    // holds the frame's x axis, so the result is (0,0,1) rather than (0,1,0).
    EXPECT_EQ(m * XYZ(1, 0, 0), XYZ(0, 0, 1));
    EXPECT_EQ(XYZ(m.M00, m.M01, m.M02), XYZ(0, 1, 0));
    EXPECT_EQ(XYZ(m.M10, m.M11, m.M12), XYZ(0, 0, 1));
    EXPECT_EQ(XYZ(m.M20, m.M21, m.M22), XYZ(1, 0, 0));
    EXPECT_EQ(Matrix3::ArbitraryAxis(XYZ(0, 0, 2)), Matrix3::Identity);
    const Matrix3 fromFour(Matrix4::CreateRotationMatrix(0, 0, halfPi));
    EXPECT_EQ(fromFour.Transpose().M01, fromFour.M10);
    const Matrix3 ordered(1, 2, 3, 4, 5, 6, 7, 8, 9);
    EXPECT_EQ(ordered.M10, 2);
    // The first three constructor arguments go to M00, M10 and M20, the same elements this product
    // picks out.
    EXPECT_EQ(ordered * XYZ(1, 0, 0), XYZ(1, 2, 3));
}

TEST(QuaternionTest, EulerRoundTripAndIndexer) {
    EXPECT_EQ(Quaternion::CreateFromYawPitchRoll(0, 0, 0), Quaternion(0, 0, 0, 1));
    EXPECT_EQ(Quaternion(0, 0, 0, 1).ToEulerAngles(), XYZ(0, 0, 0));
    Quaternion q;
    EXPECT_RAISES(Draftel::IndexOutOfRangeException, q[4], "The index must be between 0 and 4.");
    // A zero quaternion has no direction to normalise, and the angles come out as NaN instead of
    // an exception.
    EXPECT_TRUE(std::isnan(Quaternion(0, 0, 0, 0).ToEulerAngles().X));
}

TEST(TransformTest, FromIdentity) {
    const Transform t(Matrix4::Identity);
    EXPECT_EQ(t.Translation(), XYZ(0, 0, 0));
    EXPECT_EQ(t.Scale(), XYZ(1, 1, 1));
    EXPECT_EQ(t.EulerRotation(), XYZ(0, 0, 0));
    EXPECT_EQ(t.Matrix(), Matrix4::Identity);
    EXPECT_EQ(Transform().Matrix(), Matrix4::Identity);
}

TEST(TransformTest, MirroredFrame) {
    const Matrix4 mirror = Matrix4::CreateScale(XYZ(-1, 1, 1));
    const Transform t(mirror);
    EXPECT_EQ(t.Matrix(), mirror);
    XYZ translation, scaling;
    Quaternion rotation;
    ASSERT_TRUE(t.TryDecompose(translation, scaling, rotation));
    // A mirror cannot be expressed as a rotation, so the sign goes into the scale, on all three
    // axes. What remains is diag(1,-1,-1), a half turn about X, hence the quaternion (-1,0,0,0).
    EXPECT_EQ(scaling, XYZ(-1, -1, -1));
    EXPECT_EQ(rotation, Quaternion(-1, 0, 0, 0));
    // Recomposing needs the scale on the right so that it acts first: (1,2,3) becomes (-1,-2,-3),
    // and the half turn about X makes it (-1,2,3), just as the mirror does.
    const Matrix4 back = Matrix4::Multiply(Matrix4::CreateFromQuaternion(rotation), Matrix4::CreateScale(scaling));
    EXPECT_EQ(back * XYZ(1, 2, 3), mirror * XYZ(1, 2, 3));
}

TEST(TransformTest, DecomposeRecoversParts) {
    Transform source;
    source.SetTranslation(XYZ(1, 2, 3));
    source.SetScale(XYZ(2, 3, 4));
    source.SetEulerRotation(XYZ(0, 0, 1));
    // Building a second transform from the matrix alone forces the parts to be recovered by
    // decomposition instead of being read back from the setters.
    const Transform t(source.Matrix());
    expectNear(t.Translation(), XYZ(1, 2, 3), 1e-12);
    expectNear(t.Scale(), XYZ(2, 3, 4), 1e-12);
    expectNear(t.EulerRotation(), XYZ(0, 0, 1), 1e-12);
}

TEST(TransformTest, ZeroScaleRefusedAndSingularMatrix) {
    Transform t;
    t.SetScale(XYZ(2, 2, 2));
    const Matrix4 before = t.Matrix();
    // One zero component is enough for refusal, and it must happen before any state changes:
    // matrix and scale are both compared with their earlier values.
    EXPECT_RAISES(Draftel::ArgumentException, t.SetScale(XYZ(1, 0, 1)), "Scale value cannot be 0");
    EXPECT_EQ(t.Matrix(), before);
    EXPECT_EQ(t.Scale(), XYZ(2, 2, 2));

    // Unlike SetScale, the constructor accepts a matrix with zero scale. Translation and scale
    // read as zero, and only the rotation is undefined.
    const Transform singular(Matrix4::Zero);
    EXPECT_EQ(singular.Translation(), XYZ(0, 0, 0));
    EXPECT_EQ(singular.Scale(), XYZ(0, 0, 0));
    EXPECT_TRUE(std::isnan(singular.EulerRotation().X));
    EXPECT_EQ(Transform::CreateTranslation(XYZ(4, 5, 6)).Matrix() * XYZ::Zero, XYZ(4, 5, 6));
}

TEST(Line3DTest, IntersectionAndConstruction) {
    const Line3D x(XYZ(0, 0, 0), XYZ(1, 0, 0));
    const Line3D y(XYZ(2, -1, 0), XYZ(0, 1, 0));
    // The second line reaches y = 0 one step from its origin, at (2,0,0), which is two steps along
    // the first.
    EXPECT_EQ(x.FindIntersection(y), XYZ(2, 0, 0));
    const XYZ parallel = x.FindIntersection(Line3D(XYZ(0, 1, 0), XYZ(3, 0, 0)));
    EXPECT_TRUE(std::isnan(parallel.X));
    // These lines are not parallel but stay one unit apart in Z, so there is no common point.
    const XYZ skew = x.FindIntersection(Line3D(XYZ(0, 0, 1), XYZ(0, 1, 0)));
    EXPECT_TRUE(std::isnan(skew.X));
    const Line3D fromPoints = Geometry::LineExtensions::CreateFromPoints<Line3D>(XYZ(1, 1, 1), XYZ(1, 1, 4));
    EXPECT_EQ(fromPoints.Origin, XYZ(1, 1, 1));
    // The difference of the points is (0,0,3), so the stored direction has been normalised.
    EXPECT_EQ(fromPoints.Direction, XYZ(0, 0, 1));
    const std::string message = "The direction vector of the line cannot be a zero vector.";
    EXPECT_RAISES(Draftel::ArgumentException, Line3D(XYZ(1, 1, 1), XYZ::Zero), message);
    // Equal points give a zero direction, which ends in the same error as passing one directly.
    EXPECT_RAISES(Draftel::ArgumentException,
                  (Geometry::LineExtensions::CreateFromPoints<Line3D>(XYZ(1, 1, 1), XYZ(1, 1, 1))), message);
}

}  // namespace
