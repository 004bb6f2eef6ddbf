#include "game/MovementHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

using DirectX::SimpleMath::Matrix;
using DirectX::SimpleMath::Vector3;

namespace {

Matrix RotY(float degrees) { return Matrix::CreateRotationY(degrees * DegreesToRadians); }

Vector3 Row(const Matrix& m, int row)
{
    switch (row) {
    case 1: return {m._11, m._12, m._13};
    case 2: return {m._21, m._22, m._23};
    case 3: return {m._31, m._32, m._33};
    default: return {m._41, m._42, m._43};
    }
}

void ExpectMatrixNear(const Matrix& actual, const Matrix& expected, float tolerance)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(actual.m[r][c], expected.m[r][c], tolerance) << "row " << r + 1 << " column " << c + 1;
}

} // namespace

// Identity at the origin to a quarter turn about y at (10, 0, 0): halfway is an
// eighth turn at (5, 0, 0), and t = 1.5 runs on past the target pose.
TEST(LerpMatrix, BlendsAndExtrapolatesRotationAndTranslation)
{
    const Matrix from = Matrix::Identity;
    const Matrix to = RotY(90.0f) * Matrix::CreateTranslation(10.0f, 0.0f, 0.0f);
    struct Case { float t; float yaw; float x; };
    const Case cases[] = {{0.0f, 0.0f, 0.0f}, {0.5f, 45.0f, 5.0f}, {1.0f, 90.0f, 10.0f}, {1.5f, 135.0f, 15.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        Matrix out;
        LerpMatrix(&out, &from, &to, &c.t);
        ExpectMatrixNear(out, RotY(c.yaw) * Matrix::CreateTranslation(c.x, 0.0f, 0.0f), 1e-5f);
    }
}

// Yaw 170 and yaw -170 are 20 degrees apart across 180, while their quaternions
// have a negative dot product: the blend must pass through 180, not through 0.
TEST(LerpMatrix, TakesTheShorterArcAcrossANegativeQuaternionDot)
{
    const Matrix from = RotY(170.0f) * Matrix::CreateTranslation(0.0f, 4.0f, 0.0f);
    const Matrix to = RotY(-170.0f) * Matrix::CreateTranslation(0.0f, 8.0f, 0.0f);
    const float half = 0.5f;
    Matrix out;
    LerpMatrix(&out, &from, &to, &half);
    ExpectMatrixNear(out, RotY(180.0f) * Matrix::CreateTranslation(0.0f, 6.0f, 0.0f), 1e-5f);
}

// The blend is a pure rotation and translation: scale in the poses is not carried
// over (the rotation rows stay unit length).
TEST(LerpMatrix, ResultCarriesNoScale)
{
    const Matrix pose = Matrix::CreateScale(3.0f) * RotY(30.0f) * Matrix::CreateTranslation(1.0f, 2.0f, 3.0f);
    const float t = 0.25f;
    Matrix out;
    LerpMatrix(&out, &pose, &pose, &t);
    for (int row = 1; row <= 3; ++row)
        EXPECT_NEAR(Row(out, row).Length(), 1.0f, 1e-6f) << "row " << row;
    EXPECT_EQ(Row(out, 4), Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(out._44, 1.0f);
}

TEST(IsInViewCone, ReachAndAngleAreBothStrict)
{
    struct Case { float yaw; Vector3 target; bool inside; const char* why; };
    const Case cases[] = {
        {0.0f, {0.0f, 0.0f, 5.0f}, true, "ahead, in reach"},
        {0.0f, {0.0f, 0.0f, 8.0f}, false, "ahead, out of reach"},
        {0.0f, {5.0f, 0.0f, 5.0f}, false, "45 degrees to the side"},
        {0.0f, {3.0f, 0.0f, 5.0f}, true, "about 31 degrees to the side"},
        {0.0f, {0.0f, 5.0f, 5.0f}, false, "45 degrees upward"},
        {0.0f, {0.0f, 3.5f, 7.0f}, false, "27 degrees upward, 7 ahead but 7.83 away counting the height"},
        {0.0f, {0.0f, -3.0f, 7.0f}, true, "23 degrees downward, 7.62 away counting the height"},
        {0.0f, {0.0f, 0.0f, 0.0f}, false, "on the viewer"},
        {0.0f, {0.0f, 0.0f, -5.0f}, false, "behind"},
        {90.0f, {5.0f, 0.0f, 0.0f}, true, "yaw 90 looks along +x"},
        {90.0f, {0.0f, 0.0f, 5.0f}, false, "yaw 90, target at 90 degrees"},
    };
    const Vector3 from(0.0f, 0.0f, 0.0f);
    const float range = 7.7f;
    for (const Case& c : cases)
        EXPECT_EQ(IsInViewCone(&c.yaw, &c.target, &from, &range), c.inside) << c.why;

    const Vector3 atReach(0.0f, 0.0f, 7.7f);
    const float yaw = 0.0f;
    EXPECT_FALSE(IsInViewCone(&yaw, &atReach, &from, &range)) << "exactly at the reach";
}

// A target dead ahead: at yaw 4 the rounded cosine between the facing and the
// normalised direction comes out above 1, where the arc cosine has no value.
TEST(IsInViewCone, TargetDeadAheadIsInside)
{
    const float yaw = 4.0f, range = 7.7f;
    const Vector3 forward = Row(RotY(yaw), 3);
    const Vector3 from(0.0f, 0.0f, 0.0f);
    const Vector3 target = forward * 2.0f;
    Vector3 direction;
    target.Normalize(direction);
    ASSERT_GT(direction.Dot(forward), 1.0f) << "the fixture must round the cosine above 1";
    EXPECT_TRUE(IsInViewCone(&yaw, &target, &from, &range));
}

TEST(DirectionToYaw, MatchesTheCompassOfTheGame)
{
    struct Case { Vector3 direction; float yaw; };
    const Case cases[] = {
        {{0.0f, 0.0f, 1.0f}, 0.0f},     {{1.0f, 0.0f, 0.0f}, 90.0f},     {{-1.0f, 0.0f, 0.0f}, -90.0f},
        {{0.0f, 0.0f, -1.0f}, 180.0f},  {{1.0f, 0.0f, 1.0f}, 45.0f},     {{-1.0f, 0.0f, -1.0f}, -135.0f},
        {{0.0f, 0.0f, 7.0f}, 0.0f},     {{2.0f, 9.0f, 2.0f}, 45.0f},     {{0.0f, 3.0f, 0.0f}, 90.0f},
        {{0.0f, 0.0f, 0.0f}, 90.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(DirectionToYaw(c.direction), c.yaw, 1e-4f)
            << "(" << c.direction.x << ", " << c.direction.y << ", " << c.direction.z << ")";
}

// Each case starts from a pose facing `from` at a position off the origin.
TEST(TurnTowardYaw, TurnsTheShortWayByAtMostTheStep)
{
    struct Case { float from, target, step, remaining, facing; const char* why; };
    const Case cases[] = {
        {170.0f, -170.0f, 2.0f, 18.0f, 172.0f, "short way across 180"},
        {-170.0f, 170.0f, 2.0f, -18.0f, -172.0f, "short way across -180"},
        {0.0f, -30.0f, 2.0f, -28.0f, -2.0f, "negative turn"},
        {10.0f, 11.0f, 2.0f, 0.0f, 11.0f, "rest fits in the step"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Matrix m = RotY(c.from) * Matrix::CreateTranslation(3.0f, -4.0f, 5.0f);
        const Vector3 position = Row(m, 4);
        EXPECT_NEAR(TurnTowardYaw(&m, c.target, c.step), c.remaining, 1e-3f);
        EXPECT_NEAR(DirectionToYaw(Row(m, 3)), c.facing, 1e-3f);
        EXPECT_EQ(Row(m, 4), position);
        EXPECT_EQ(m._44, 1.0f);
    }
}

// Callers treat 0 as "facing the target", so a diff equal to the step must give
// exactly 0, not a rounding remainder.
TEST(TurnTowardYaw, DiffEqualToStepLeavesExactlyZero)
{
    Matrix m = Matrix::CreateTranslation(7.0f, 8.0f, 9.0f);
    EXPECT_EQ(TurnTowardYaw(&m, 2.0f, 2.0f), 0.0f);
    EXPECT_NEAR(DirectionToYaw(Row(m, 3)), 2.0f, 1e-4f);
    EXPECT_EQ(Row(m, 4), Vector3(7.0f, 8.0f, 9.0f));
}

// The turn comes first in row-vector order: the body turns about its own y axis
// and keeps its scale and position.
TEST(TurnTowardYaw, RotatesAboutTheObjectsOwnAxis)
{
    const Matrix start = Matrix::CreateScale(2.0f) * RotY(20.0f) * Matrix::CreateTranslation(1.0f, 2.0f, 3.0f);
    Matrix m = start;
    EXPECT_NEAR(TurnTowardYaw(&m, 50.0f, 5.0f), 25.0f, 1e-3f);
    ExpectMatrixNear(m, RotY(5.0f) * start, 0.0f);
}
