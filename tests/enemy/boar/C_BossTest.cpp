#include "enemy/boar/C_Boss.h"

#include "enemy/boar/C_BossWalkAroundState.h"
#include "enemy/effect/C_BossEffect.h"
#include "game/C_Shadow.h"
#include "game/MovementHelpers.h"
#include "game/field/C_CollisionBox.h"
#include "game/field/C_CollisionPanel.h"
#include "game/hud/C_HitPointGauge.h"
#include "tests/enemy/boar/BossTestSupport.h"

#include <type_traits>

namespace {

using namespace bosstest;

static_assert(std::has_virtual_destructor_v<C_BossState>, "the boar deletes its states through the base");

void ExpectNear(const Matrix& actual, const Matrix& expected, float tolerance = 1e-4f)
{
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_NEAR(actual.m[row][column], expected.m[row][column], tolerance)
                << "row " << row << ", column " << column;
}

Matrix RotX(float degrees)
{
    return Matrix::CreateRotationX(degrees * DegreesToRadians);
}

class C_BossBodyTest : public BossTest {
protected:
    TestState& Scripted() { return SetState(new TestState()); }
};

} // namespace

TEST_F(C_BossBodyTest, StandsAtItsStartFacingPlusXWanderingWithFullHitPoints)
{
    for (const char* path : {C_Boss::AttackHitSoundPath, C_Boss::WalkSoundPath, C_Boss::HitSoundPath,
                             C_Boss::DeathSoundPath, C_Boss::RunSoundPath})
        fieldtest::WriteSound(path, 1.0);
    const C_Boss& b = Make();
    ExpectNear(b.World, Matrix::CreateRotationY(90.0f * DegreesToRadians) * Matrix::CreateTranslation(BoarStart));
    ExpectNear(Matrix::CreateTranslation(Facing(b.World)), Matrix::CreateTranslation(PlusX));
    EXPECT_EQ(b.HitPoints, 140);
    EXPECT_EQ(b.MaxHitPoints, 140);
    EXPECT_NE(StateIs<C_BossWalkAroundState>(), nullptr);
    for (std::size_t i = 0; i < 4; ++i)
        ExpectNear(b.LegWorlds[i], Matrix::CreateTranslation(C_Boss::LegPositions[i]) * b.World);
    ASSERT_TRUE(b.Effect && b.Gauge && b.Shadow);
    EXPECT_EQ(b.Shadow->Kind, ShadowKind::Boar);

    const std::pair<const ZuSoundInstanceHandle*, float> sounds[] = {
        {&b.AttackHitSound, 10.0f}, {&b.WalkSound, 5.0f}, {&b.HitSound, 12.0f}, {&b.DeathSound, 15.0f},
        {&b.RunSound, 500.0f}};
    for (const auto& [sound, scaler] : sounds) {
        ASSERT_TRUE(*sound);
        EXPECT_EQ((*sound)->Emitter.CurveDistanceScaler, scaler);
        EXPECT_TRUE(fieldtest::SoundIs(*sound, DirectX::STOPPED)) << "nothing plays before the first update";
    }

    Frames(1);
    EXPECT_TRUE(fieldtest::SoundIs(b.WalkSound, DirectX::PLAYING));
    EXPECT_TRUE(b.WalkSound->Instance->IsLooped());
    EXPECT_FALSE(b.WalkSoundPending);
    for (const auto& [sound, scaler] : sounds)
        EXPECT_EQ((*sound)->Emitter.Position, b.World.Translation());
}

// From rest the swing climbs by 2.5 to 42.5, shows 42.5 again on the frame it
// touches 45, runs down to -45 and climbs again; a boar that stops holds its
// legs one step off straight.
TEST_F(C_BossBodyTest, LegsSwingWhileTheBoarMovesAndHoldStillWhenItStops)
{
    Make();
    TestState& state = Scripted();
    state.Moving = true;
    const std::pair<int, float> samples[] = {{1, 2.5f},   {17, 42.5f}, {18, 42.5f}, {19, 40.0f},
                                             {53, -45.0f}, {54, -42.5f}, {88, 42.5f}};
    int frame = 0;
    for (const auto& [at, angle] : samples) {
        Frames(at - frame);
        frame = at;
        EXPECT_FLOAT_EQ(boss->LegSwingAngle, angle) << "frame " << at;
    }
    EXPECT_EQ(boss->LegDirection, 0) << "rising again";

    state.Moving = false;
    Frames(2); // the first frame still swings (Moving is set by the state after the legs)
    EXPECT_FLOAT_EQ(boss->LegSwingAngle, -2.5f);
    boss->LegDirection = 0;
    Frames(3);
    EXPECT_FLOAT_EQ(boss->LegSwingAngle, 2.5f);
}

// The legs are built from the angles and the pose of the previous frame,
// before the state moves the body: only the front right leg paws, the right
// legs swing with the angle, the left ones against it.
TEST_F(C_BossBodyTest, LegsFollowTheBodyOneFrameBehind)
{
    Make();
    TestState& state = Scripted();
    state.Moving = true;
    state.PawAngle = -20.0f;
    state.Step = Vector3(0.5f, 0.0f, 0.0f);
    Frames(5);
    const Matrix before = boss->World;
    const float swing = boss->LegSwingAngle;
    Frames(1);
    std::array<Matrix, 4> offsets;
    for (std::size_t i = 0; i < 4; ++i)
        offsets[i] = Matrix::CreateTranslation(C_Boss::LegPositions[i]);
    ExpectNear(boss->LegWorlds[0], RotX(swing) * RotX(-20.0f) * offsets[0] * before);
    ExpectNear(boss->LegWorlds[1], RotX(-swing) * offsets[1] * before);
    ExpectNear(boss->LegWorlds[2], RotX(swing) * offsets[2] * before);
    ExpectNear(boss->LegWorlds[3], RotX(-swing) * offsets[3] * before);
    EXPECT_NEAR(boss->World._41, before._41 + 0.5f, 1e-4f);
}

// Gravity grows by 0.1 a frame up to 1.5 and stops exactly on the plateau's
// floor height; a boar below it is put back.
TEST_F(C_BossBodyTest, FallsOntoTheFixedFloorHeight)
{
    Make();
    Scripted();
    boss->World._42 = 110.0f;
    Frames(3);
    EXPECT_NEAR(boss->FallSpeed, -0.3f, 1e-5f);
    EXPECT_NEAR(boss->World._42, 110.0f - 0.6f, 1e-4f);
    Frames(14);
    EXPECT_FLOAT_EQ(boss->FallSpeed, -1.5f);
    Frames(20);
    EXPECT_EQ(boss->World._42, 92.0f);
    EXPECT_FALSE(boss->Airborne);

    boss->World._42 = 80.0f;
    boss->Airborne = true;
    Frames(1);
    EXPECT_EQ(boss->World._42, 92.0f);
    EXPECT_FALSE(boss->Airborne);
}

// The rays keep the boar 1.2 off the collision boxes and panels ahead and to
// its sides, and tell the states which it touched. While it raises dust only
// the forward rays run: a charging boar is not pushed off a wall beside it.
TEST_F(C_BossBodyTest, IsKeptOffWallsAheadAndBesideUnlessRaisingDust)
{
    // Both boxes and panels of the large kind; the wall model faces local -z.
    fieldtest::PutWall(CollisionModelPaths[CollisionKind::Large]);
    struct Case {
        const char* name;
        bool panel;
        Vector3 wall; // where the wall stands, 1 from the boar
        float yaw;    // turns the wall to face the boar
        bool dust;
        Vector3 pushed; // the boar's move
    };
    const Case cases[] = {
        {"box ahead", false, BoarStart + Vector3(1, 0, 0), 90.0f, false, {-0.2f, 0, 0}},
        {"box ahead, dust", false, BoarStart + Vector3(1, 0, 0), 90.0f, true, {-0.2f, 0, 0}},
        {"panel ahead", true, BoarStart + Vector3(1, 0, 0), 90.0f, false, {-0.2f, 0, 0}},
        // The boar faces +x: its right is world -z.
        {"box on the right", false, BoarStart + Vector3(0, 0, -1), 180.0f, false, {0, 0, 0.2f}},
        {"box on the right, dust", false, BoarStart + Vector3(0, 0, -1), 180.0f, true, {0, 0, 0}},
        {"panel on the left, dust", true, BoarStart + Vector3(0, 0, 1), 0.0f, true, {0, 0, 0}},
        {"panel on the left", true, BoarStart + Vector3(0, 0, 1), 0.0f, false, {0, 0, -0.2f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto* box : Map().CollisionBoxes)
            delete box;
        for (auto* panel : Map().CollisionPanels)
            delete panel;
        Map().CollisionBoxes.clear();
        Map().CollisionPanels.clear();
        if (c.panel)
            Map().CollisionPanels.push_back(new C_CollisionPanel(c.wall, c.yaw, 0));
        else
            Map().CollisionBoxes.push_back(new C_CollisionBox(c.wall, c.yaw, CollisionKind::Large));

        Make();
        TestState& state = Scripted();
        state.Dust = c.dust;
        boss->Dust = c.dust;
        Frames(1);
        const Vector3 moved = boss->World.Translation() - BoarStart;
        EXPECT_NEAR(moved.x, c.pushed.x, 1e-4f);
        EXPECT_NEAR(moved.z, c.pushed.z, 1e-4f);
        const bool touched = c.pushed != Vector3();
        EXPECT_EQ(boss->HitCollisionBox, touched && !c.panel);
        EXPECT_EQ(boss->HitCollisionPanel, touched && c.panel);
    }
}

namespace {

// Every model the boar draws gets its own number of one-triangle subsets, a
// power of two, so the number of draws tells which were drawn.
constexpr int Body = 1, StunBody = 2, DeathBody = 4, Leg = 8, ShadowDraws = 16, Aura = 32, Ring = 64;
// Effect objects are one draw each.
constexpr int Smokes = 2, Stars = 2, AngryMark = 1;

class C_BossDrawTest : public C_BossBodyTest {
protected:
    void SetUp() override
    {
        C_BossBodyTest::SetUp();
        if (HasFatalFailure())
            return;
        fieldtest::PutCountedModel(C_Boss::BoarModelPath, Body);
        fieldtest::PutCountedModel(C_Boss::StunBoarModelPath, StunBody);
        fieldtest::PutCountedModel(C_Boss::DeathBoarModelPath, DeathBody);
        fieldtest::PutCountedModel(C_Boss::BoarLegModelPath, Leg);
        fieldtest::PutCountedModel(ShadowModelPaths[ShadowKind::Boar], ShadowDraws);
        fieldtest::PutCountedModel("Data/EffectModel/aura.gltf", Aura);
        fieldtest::PutCountedModel("Data/EffectModel/confusion.gltf", Ring);
        // Seen from 20 in front, so the gauge projects onto the screen.
        LookFrom(BoarStart + Vector3(0.0f, 7.0f, -20.0f), BoarStart + Vector3(0.0f, 7.0f, 0.0f));
    }
};

} // namespace

// The body shows the boar's state; the auras come at half its hit points (70),
// the ring while it is stunned, and a dead boar has neither, nor a shadow.
// The effect pass adds the dust, the stars and, at half its hit points unless
// it is stunned, the angry mark; a dead boar shows none.
TEST_F(C_BossDrawTest, DrawsBodyAndEffectsByStateAndHitPoints)
{
    struct Case {
        const char* name;
        int hitPoints;
        bool stunned;
        bool dust;
        int modelDraws;
        int effectDraws;
    };
    const Case cases[] = {
        {"full", 140, false, false, Body + ShadowDraws + 4 * Leg, 0},
        {"71", 71, false, false, Body + ShadowDraws + 4 * Leg, 0},
        {"70", 70, false, false, Body + Aura + ShadowDraws + 4 * Leg, AngryMark},
        {"pawing", 140, false, true, Body + ShadowDraws + 4 * Leg, Smokes},
        {"stunned", 140, true, false, StunBody + Ring + ShadowDraws + 4 * Leg, Stars},
        {"stunned at 70", 70, true, false, StunBody + Ring + Aura + ShadowDraws + 4 * Leg, Stars},
        {"dead", 0, false, false, DeathBody + 4 * Leg, 0},
        {"dead while stunned", -1, true, false, DeathBody + 4 * Leg, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make();
        TestState& state = Scripted();
        state.Stunned = c.stunned;
        state.Dust = c.dust;
        boss->HitPoints = c.hitPoints;
        Frames(1);
        Shaders().ModelShader.SetToDevice();
        EXPECT_EQ(fieldtest::CountDraws([&] { boss->Draw(); }), c.modelDraws);
        Shaders().EffectShader.SetToDevice();
        EXPECT_EQ(fieldtest::CountDraws([&] { boss->DrawEffect(); }), c.effectDraws);
    }
}

TEST_F(C_BossDrawTest, TheHitFlashShowsForOneDraw)
{
    Make();
    boss->HitFlash = true;
    boss->Draw();
    EXPECT_FALSE(boss->HitFlash);
}

// The gauge (frame and bar) shows only while the boar lives and the player is
// in the boss area.
TEST_F(C_BossDrawTest, TheGaugeShowsForALivingBoarWhileThePlayerIsInTheBossArea)
{
    struct Case {
        int hitPoints;
        bool inBossArea;
        int draws;
    };
    const Case cases[] = {{140, true, 2}, {1, true, 2}, {140, false, 0}, {0, true, 0}, {-5, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hitPoints << " hit points, in the area: " << c.inBossArea);
        Make();
        Scripted();
        Frames(1);
        boss->HitPoints = c.hitPoints;
        Player().InBossArea = c.inBossArea;
        EXPECT_EQ(fieldtest::CountDraws([&] { boss->DrawGauge(); }), c.draws);
    }
}

// Dead, the boar keeps running its state, effects, shadow and sound positions
// but not its hurt timer, legs' swing, walls or gravity; its walk sound is
// stopped every frame.
TEST_F(C_BossBodyTest, ADeadBoarStopsWalkingCountingAndFalling)
{
    fieldtest::WriteSound(C_Boss::WalkSoundPath, 5.0);
    Make();
    TestState& state = Scripted();
    state.Moving = true;
    Frames(3);
    ASSERT_TRUE(fieldtest::SoundIs(boss->WalkSound, DirectX::PLAYING));
    boss->HitPoints = 0;
    boss->World._42 = 100.0f;
    const float hurtTimer = boss->HurtTimer;
    const float swing = boss->LegSwingAngle;
    Frames(1);
    EXPECT_TRUE(fieldtest::SoundIs(boss->WalkSound, DirectX::STOPPED));
    boss->WalkSound->Play3D(boss->World.Translation(), true, true);
    Frames(1);
    EXPECT_TRUE(fieldtest::SoundIs(boss->WalkSound, DirectX::STOPPED));
    EXPECT_EQ(boss->HurtTimer, hurtTimer);
    EXPECT_EQ(boss->LegSwingAngle, swing);
    EXPECT_EQ(boss->World._42, 100.0f);
}

// The states are deleted through their base: a replaced state and the last one
// at release are both destroyed as what they are.
TEST_F(C_BossBodyTest, ReleaseDeletesTheStateAndStopsEverySound)
{
    for (const char* path : {C_Boss::AttackHitSoundPath, C_Boss::WalkSoundPath, C_Boss::RunSoundPath})
        fieldtest::WriteSound(path, 5.0);
    Make();
    Scripted();
    EXPECT_EQ(TestState::Alive, 1);
    Scripted();
    EXPECT_EQ(TestState::Alive, 1) << "the replaced state is gone";
    Frames(1);
    boss->RunSound->Play3D(BoarStart, false, true);
    boss->AttackHitSound->Play3D(BoarStart, false, true);
    const std::array<ZuSoundInstanceHandle, 3> sounds = {boss->WalkSound, boss->RunSound, boss->AttackHitSound};
    boss->Release();
    EXPECT_EQ(TestState::Alive, 0);
    EXPECT_EQ(boss->State, nullptr);
    EXPECT_TRUE(boss->Effect == nullptr && boss->Gauge == nullptr && boss->Shadow == nullptr);
    for (const ZuSoundInstanceHandle& sound : sounds)
        EXPECT_TRUE(fieldtest::SoundIs(sound, DirectX::STOPPED));
    EXPECT_FALSE(boss->WalkSound || boss->WalkSoundEffect || boss->RunSound || boss->DeathSoundEffect);
}
