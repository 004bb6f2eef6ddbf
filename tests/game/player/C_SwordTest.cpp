#include "game/player/C_Sword.h"

#include "game/MovementHelpers.h"
#include "game/player/C_Rope.h"
#include "game/player/C_Scrap.h"
#include "platform/os/CRuntime.h"
#include "tests/enemy/effect/EffectTestSupport.h"

namespace {

using effecttest::ExpectNear;
using effecttest::Matrix;
using effecttest::Vector3;

using C_SwordTest = effecttest::EffectTest;

// The sword hangs in the hand: scaled, tilted about x then z, moved to the grip,
// then carried by the hand.
TEST_F(C_SwordTest, FollowsTheHandFromItsGrip)
{
    C_Sword sword;
    EXPECT_EQ(sword.World, Matrix::Identity);
    const Matrix grip = Matrix::CreateScale(0.7f) * Matrix::CreateRotationX(-45.0f * DegreesToRadians) *
                        Matrix::CreateRotationZ(-30.0f * DegreesToRadians) * Matrix::CreateTranslation(-0.1f, -1.3f, 0.0f);
    const Matrix identity;
    sword.Update(&identity);
    ExpectNear(sword.World, grip);
    const Matrix hand = Matrix::CreateRotationY(1.0f) * Matrix::CreateTranslation(5.0f, 6.0f, 7.0f);
    sword.Update(&hand);
    ExpectNear(sword.World, grip * hand);
    sword.Release();
    EXPECT_EQ(sword.Model, nullptr);
}

TEST_F(C_SwordTest, RopeHangsAtItsPlace)
{
    C_Rope rope;
    EXPECT_EQ(rope.World, Matrix::CreateTranslation(3.8f, 82.5f, 300.0f));
    EXPECT_EQ(rope.Model, ZuModelCache::GetInstance().Get(C_Rope::ModelPath));
}

// Velocity x, y, z from three draws in tenths; the scrap rises while its y
// velocity lasts, falls through everything and is gone once below -5: after
// 71 updates from the rope's height at 0.5 up, after 84 at 1.0.
TEST_F(C_SwordTest, ScrapRisesFallsAndIsGoneBelowMinusFive)
{
    struct Case {
        int ySpeedDraw;
        float ySpeed;
        int rising, lifetime;
        float rise;
    };
    for (const Case& c : {Case{0, 0.5f, 10, 71, 2.75f}, Case{5, 1.0f, 20, 84, 10.5f}}) {
        SCOPED_TRACE(testing::Message() << "y velocity " << c.ySpeed);
        crt::FeedRandForTest({0, c.ySpeedDraw, 6});
        const Vector3 start(3.8f, 82.5f, 300.0f);
        C_Scrap scrap(&start);
        EXPECT_EQ(scrap.World, Matrix::CreateTranslation(start));
        ExpectNear(scrap.Velocity, {-0.3f, c.ySpeed, 0.3f});
        for (int update = 1; update <= c.lifetime; ++update) {
            SCOPED_TRACE(testing::Message() << "update " << update);
            const float before = scrap.Position.y;
            const bool alive = scrap.Update();
            ASSERT_EQ(alive, update < c.lifetime);
            EXPECT_EQ(scrap.World, Matrix::CreateTranslation(scrap.Position));
            // The update after the last rising one barely moves it.
            if (update <= c.rising) {
                EXPECT_GT(scrap.Position.y, before);
            } else if (update > c.rising + 1) {
                EXPECT_LT(scrap.Position.y, before);
            }
            if (update == c.rising) {
                EXPECT_NEAR(scrap.Position.y, start.y + c.rise, 1e-4f);
            }
        }
        EXPECT_NEAR(scrap.Position.x, start.x - 0.3f * static_cast<float>(c.lifetime), 1e-3f);
        scrap.Release();
    }
}

} // namespace
