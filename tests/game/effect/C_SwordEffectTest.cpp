#include "game/effect/C_SwordEffect.h"

#include "game/MovementHelpers.h"
#include "game/player/C_PlayerAttack.h"
#include "platform/os/CRuntime.h"
#include "tests/enemy/effect/EffectTestSupport.h"

#include <vector>

namespace {

using effecttest::ExpectNear;
using effecttest::Matrix;
using effecttest::Vector3;

const Vector3 BladeTip(0.0f, 0.0f, 11.0f);
const Vector3 BladeBase(0.0f, 0.0f, 5.0f);

Vector3 PositionOf(const ZuEffectVertex& v)
{
    return {v.Pos[0], v.Pos[1], v.Pos[2]};
}

class C_SwordEffectTest : public effecttest::EffectTest {
protected:
    C_SwordEffect& Make()
    {
        effect.reset(new C_SwordEffect);
        return *effect;
    }

    void Frame(const Matrix& sword, int mode = AttackMode::Swing, float yaw = 0.0f)
    {
        effect->Update(&sword, &mode, &yaw);
    }

    void Hit(const Matrix& sword, float yaw = 0.0f)
    {
        effect->HitTrigger = true;
        Frame(sword, AttackMode::Swing, yaw);
    }

    effecttest::Owned<C_SwordEffect> effect;
};

// The newest pair sits 3 below the blade for a swing, 3 back along it for a
// thrust, on it for any other mode; entries 0 and 1 are the same matrix, so the
// first segment has no width.
TEST_F(C_SwordEffectTest, TrailsNewestPairFollowsTheStroke)
{
    const Matrix sword = Matrix::CreateRotationX(-30.0f * DegreesToRadians) * Matrix::CreateTranslation(4.0f, 10.0f, 2.0f);
    const Matrix back = Matrix::CreateTranslation(0.0f, 0.0f, -3.0f) * sword;
    const Vector3 down(0.0f, -3.0f, 0.0f);
    struct Case {
        int mode;
        Vector3 tip, base;
    };
    for (const Case& c : {Case{AttackMode::Swing, Vector3::Transform(BladeTip, sword) + down,
                               Vector3::Transform(BladeBase, sword) + down},
                          Case{AttackMode::Thrust, Vector3::Transform(BladeTip, back), Vector3::Transform(BladeBase, back)},
                          Case{0, Vector3::Transform(BladeTip, sword), Vector3::Transform(BladeBase, sword)}}) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        Make();
        Frame(sword, c.mode);
        const C_SwordTrail& trail = *effect->Trail;
        for (int vertex : {0, 2}) {
            ExpectNear(PositionOf(trail.Vertices[vertex]), c.tip);
            ExpectNear(PositionOf(trail.Vertices[vertex + 1]), c.base);
        }
        EXPECT_EQ(trail.History[0], trail.History[1]);
        // The rest of the history is still the identity it started from.
        ExpectNear(PositionOf(trail.Vertices[4]), BladeTip);
        ExpectNear(PositionOf(trail.Vertices[19]), BladeBase);
    }
}

// Pair i holds the sword of i - 1 frames ago (pairs 0 and 1 this frame's),
// fades from alpha 1.0 to 0.1 and runs down the texture from v 0 to 1.
TEST_F(C_SwordEffectTest, TrailFadesAlongTheLastNineFrames)
{
    Make();
    const int other = 0;
    for (int frame = 1; frame <= 12; ++frame)
        Frame(Matrix::CreateTranslation(static_cast<float>(frame), 0.0f, 0.0f), other);
    const C_SwordTrail& trail = *effect->Trail;
    for (int pair = 0; pair < C_SwordTrail::HistoryLength; ++pair) {
        SCOPED_TRACE(testing::Message() << "pair " << pair);
        const float x = static_cast<float>(12 - std::max(0, pair - 1));
        const ZuEffectVertex& tip = trail.Vertices[2 * pair];
        const ZuEffectVertex& base = trail.Vertices[2 * pair + 1];
        ExpectNear(PositionOf(tip), {x, 0.0f, 11.0f});
        ExpectNear(PositionOf(base), {x, 0.0f, 5.0f});
        const float alpha = 1.0f - 0.1f * static_cast<float>(pair);
        EXPECT_NEAR(tip.Color[3], alpha, 1e-5f);
        EXPECT_NEAR(base.Color[3], alpha, 1e-5f);
        for (const ZuEffectVertex* v : {&tip, &base}) {
            EXPECT_EQ(v->Color[0], 1.0f);
            EXPECT_EQ(v->Color[1], 1.0f);
            EXPECT_EQ(v->Color[2], 1.0f);
            EXPECT_NEAR(v->UV[1], static_cast<float>(pair) / 9.0f, 1e-6f);
        }
        EXPECT_EQ(tip.UV[0], 0.0f);
        EXPECT_EQ(base.UV[0], 1.0f);
    }
}

// Each trigger, even in consecutive frames, makes one ring and twenty sparks
// at the sword, updated in the frame that makes them; a ring lives 20 frames
// and a spark 10. The trigger is consumed.
TEST_F(C_SwordEffectTest, EveryHitMakesOneRingAndTwentySparksForTheirFrames)
{
    Make();
    const Matrix sword = Matrix::CreateTranslation(1.0f, 2.0f, 3.0f);
    Hit(sword);
    EXPECT_FALSE(effect->HitTrigger);
    ASSERT_EQ(effect->Circles.size(), 1u);
    ASSERT_EQ(effect->Sparks.size(), 20u);
    EXPECT_EQ(effect->Circles[0]->Count, 1);
    EXPECT_EQ(effect->Sparks[19]->Count, 1);
    ExpectNear(effect->Circles[0]->Translation.Translation(), {1.0f, 5.0f, 3.0f});

    Hit(sword); // frame 2
    EXPECT_EQ(effect->Circles.size(), 2u);
    EXPECT_EQ(effect->Sparks.size(), 40u);

    struct Expected {
        int frame;
        std::size_t circles, sparks;
    };
    int frame = 2;
    for (const Expected& e : {Expected{10, 2, 40}, Expected{11, 2, 20}, Expected{12, 2, 0}, Expected{20, 2, 0},
                              Expected{21, 1, 0}, Expected{22, 0, 0}}) {
        while (frame < e.frame) {
            Frame(sword);
            ++frame;
        }
        EXPECT_EQ(effect->Circles.size(), e.circles) << "after frame " << e.frame;
        EXPECT_EQ(effect->Sparks.size(), e.sparks) << "after frame " << e.frame;
    }
}

// Size, then angle, spark after spark. A spark of size 5 at 360 degrees moves
// 0.5 straight up in each of its ten frames, the first in the frame of the hit;
// one at 90 degrees flies toward -x for yaw 0.
TEST_F(C_SwordEffectTest, SparksDrawSizeThenAngleAndFlyAlongThemselves)
{
    Make();
    crt::FeedRandForTest({4, 359, 0, 89});
    const Matrix sword = Matrix::CreateTranslation(1.0f, 2.0f, 3.0f);
    Hit(sword);
    const C_Hit& up = *effect->Sparks[0];
    const C_Hit& side = *effect->Sparks[1];
    EXPECT_EQ(up.Size, 5.0f);
    EXPECT_EQ(up.Angle, 360.0f);
    EXPECT_EQ(side.Size, 1.0f);
    EXPECT_EQ(side.Angle, 90.0f);
    for (int k = 1; k <= 10; ++k) {
        SCOPED_TRACE(testing::Message() << "frame " << k);
        ExpectNear(up.World.Translation(), {1.0f, 5.0f + 0.5f * static_cast<float>(k), 3.0f});
        ExpectNear(side.World.Translation(), {1.0f - 0.1f * static_cast<float>(k), 5.0f, 3.0f});
        if (k < 10)
            Frame(sword);
    }
}

// Whatever was bound before, the draw leaves alpha blending and depth writes
// on, and no state object it made is left alive.
TEST_F(C_SwordEffectTest, DrawLeavesAlphaBlendingAndDepthWritesOnAndLeaksNoState)
{
    Make();
    Hit(Matrix::CreateTranslation(0.0f, 0.0f, 5.0f));
    Shaders().EffectShader.SetToDevice();
    UnbindEverything();
    const int before = d3d11_test::LiveObjectCount();
    for (bool trailOn : {true, false}) {
        SCOPED_TRACE(trailOn ? "trail on" : "trail off");
        BindOtherStates();
        effect->Draw(&trailOn);
        ExpectAlphaAndDepthWritesBound(effect->AlphaBlend);
        EXPECT_EQ(BoundDepth().DepthFunc, D3D11_COMPARISON_LESS_EQUAL);
    }
    UnbindEverything();
    EXPECT_EQ(d3d11_test::LiveObjectCount(), before);
}

// One frame drawn for real over dark green, looking at the ring: the ring's red
// is added on top without writing depth; above it the ribbon's blue is added,
// fading with its alpha, and writes depth; the sparks' texture is missing, so
// they show nothing.
TEST_F(C_SwordEffectTest, RingAndRibbonGlowAdditively)
{
    effecttest::WriteSolidPng(C_HitCircle::TexturePath, 64, 0, 0);
    effecttest::WriteSolidPng(C_SwordTrail::TexturePath, 0, 0, 64);
    Make();
    // The blade points up (its local z along world y) and moves 1 along x a frame.
    const Vector3 hit(10.0f, 20.0f, 30.0f);
    const int other = 0;
    for (int frame = 9; frame >= 1; --frame)
        Frame(Matrix::CreateRotationX(-90.0f * DegreesToRadians) *
                  Matrix::CreateTranslation(hit - Vector3(static_cast<float>(frame), 0.0f, 0.0f)),
              other);
    effect->HitTrigger = true;
    Frame(Matrix::CreateRotationX(-90.0f * DegreesToRadians) * Matrix::CreateTranslation(hit), other);

    // The ring: 4 by 4 around (10, 23, 31), filling the middle half of the screen;
    // the ribbon from 5 above the hit to the top of the screen, left of x 10.
    ExpectNear(effect->Circles[0]->World.Translation(), hit + Vector3(0.0f, 3.0f, 0.0f));
    const Vector3 ring = hit + Vector3(0.0f, 3.0f, 1.0f);
    LookFrom(ring - Vector3(0.0f, 0.0f, 20.0f), ring);
    Shaders().EffectShader.SetToDevice();
    ClearTo(0.0f, 0.25f, 0.0f);
    const bool trailOn = true;
    effect->Draw(&trailOn);

    const Image image = ReadBack();
    shadertest::ExpectPixels(image, {{32, 32, {64, 64, 0, 255}},
                                     {20, 44, {64, 64, 0, 255}},
                                     {10, 32, {0, 64, 0, 255}},
                                     {56, 8, {0, 64, 0, 255}}});
    EXPECT_EQ(DepthAt(32, 32), 1.0f);

    // Three units left of the hit the ribbon's alpha is about 0.6, which
    // weighs the texture's quarter blue as it is added.
    const shadertest::Pixel ribbon = shadertest::ShaderTest::At(image, 8, 8);
    EXPECT_TRUE(shadertest::Near(ribbon, {0, 64, shadertest::Byte(0.25f * 0.6f), 255}, 3));
    EXPECT_LT(DepthAt(8, 8), 1.0f);
}

// Release frees the ribbon, every ring and spark and both blend states, and
// leaves nothing on the GPU; a second Release finds nothing left.
TEST_F(C_SwordEffectTest, ReleaseFreesEverything)
{
    UnbindEverything();
    const int before = d3d11_test::LiveObjectCount();
    auto* sword = new C_SwordEffect;
    const Matrix at = Matrix::CreateTranslation(0.0f, 0.0f, 5.0f);
    const int mode = AttackMode::Swing;
    const float yaw = 0.0f;
    sword->HitTrigger = true;
    sword->Update(&at, &mode, &yaw);
    const bool trailOn = true;
    Shaders().EffectShader.SetToDevice();
    sword->Draw(&trailOn);
    sword->Release();
    EXPECT_EQ(sword->Trail, nullptr);
    EXPECT_TRUE(sword->Circles.empty());
    EXPECT_EQ(sword->Circles.capacity(), 0u);
    EXPECT_TRUE(sword->Sparks.empty());
    EXPECT_EQ(sword->Sparks.capacity(), 0u);
    EXPECT_EQ(sword->AddBlend, nullptr);
    EXPECT_EQ(sword->AlphaBlend, nullptr);
    UnbindEverything();
    EXPECT_EQ(d3d11_test::LiveObjectCount(), before);
    sword->Release();
    delete sword;
}

} // namespace
