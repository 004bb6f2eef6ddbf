#include "enemy/boar/C_BossAttackHitState.h"
#include "enemy/boar/C_BossAttackState.h"
#include "enemy/boar/C_BossDeathState.h"
#include "enemy/boar/C_BossStunState.h"
#include "enemy/boar/C_BossWaitState.h"
#include "enemy/boar/C_BossWalkAroundState.h"
#include "enemy/effect/C_BossEffect.h"
#include "game/MovementHelpers.h"
#include "game/field/C_CollisionBox.h"
#include "game/field/C_CollisionPanel.h"
#include "tests/enemy/boar/BossTestSupport.h"

#include <cmath>
#include <limits>
#include <string>

namespace {

using namespace bosstest;

// The boar's yaw in degrees, from its facing.
float Yaw(const Matrix& world)
{
    return DirectionToYaw(Facing(world));
}

// How far the boar's up axis leans off the vertical, in degrees.
float Lean(const Matrix& world)
{
    return std::acos(std::clamp(world._22, -1.0f, 1.0f)) * RadiansToDegrees;
}

using C_BossStateTest = BossTest;

// Every boss sound the states play, one second each.
void WriteBoarSounds()
{
    for (const char* path : {C_Boss::AttackHitSoundPath, C_Boss::WalkSoundPath, C_Boss::HitSoundPath,
                             C_Boss::DeathSoundPath, C_Boss::RunSoundPath})
        fieldtest::WriteSound(path, 1.0);
}

} // namespace

// The wanderer turns at 1 degree a frame, its legs swinging, and walks on at
// 0.1 a frame only once it faces its heading; when its time is up it draws a
// new duration and heading.
TEST_F(C_BossStateTest, WanderingTurnsInPlaceThenWalksUntilItsTimeRunsOut)
{
    Make(93, 60);
    Frames(2);
    EXPECT_NEAR(Yaw(boss->World), 92.0f, 1e-3f);
    EXPECT_NEAR(boss->World._41, BoarStart.x, 1e-4f) << "turning in place";
    EXPECT_TRUE(boss->Moving);
    EXPECT_NE(boss->LegSwingAngle, 0.0f);
    Frames(1);
    EXPECT_NEAR(Yaw(boss->World), 93.0f, 1e-3f);
    const Vector3 facing = Facing(boss->World);
    EXPECT_NEAR(boss->World._41, BoarStart.x + 0.1f * facing.x, 1e-4f);

    C_BossState* first = boss->State;
    Frames(56);
    EXPECT_EQ(boss->State, first);
    FeedWalkAround(-90, 120);
    Frames(1);
    auto* next = StateIs<C_BossWalkAroundState>();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->FramesLeft, 120);
    EXPECT_EQ(next->Heading, -90.0f);
}

// Wandering, the boar keeps 10 off every rock's centre, on the ground plane.
TEST_F(C_BossStateTest, TheWandererIsPushedOutOfRocks)
{
    Make(90, 600);
    AddRock(BoarStart + Vector3(4.0f, -7.0f, 3.0f));
    AddRock(BoarStart + Vector3(-50.0f, -7.0f, 0.0f));
    Frames(1);
    const Vector3 toRock = Rocks()[0]->World.Translation() - boss->World.Translation();
    EXPECT_NEAR(std::hypot(toRock.x, toRock.z), 10.0f, 1e-4f);
    EXPECT_EQ(boss->World._42, 92.0f);
}

// The watching and attacking ranges count only for a living player in the boss
// area; a player beyond 80, outside the area or dead sends the boar back to
// wandering.
TEST_F(C_BossStateTest, ThePlayersDistanceAndAreaPickWanderingWaitingOrAttacking)
{
    enum Next { Walk, Wait, Attack, Same };
    struct Case {
        const char* name;
        int from; // 0 walk around, 1 wait
        float distance;
        bool inBossArea;
        int playerHitPoints;
        Next next;
    };
    const Case cases[] = {
        {"wandering, 59.5 away", 0, 59.5f, true, 100, Wait},
        {"wandering, 60.5 away", 0, 60.5f, true, 100, Same},
        {"wandering, outside the area", 0, 30.0f, false, 100, Same},
        {"wandering, the player dead", 0, 30.0f, true, 0, Same},
        {"waiting, 40 away", 1, 40.0f, true, 100, Attack},
        {"waiting, 41 away", 1, 41.0f, true, 100, Same},
        {"waiting, 79 away", 1, 79.0f, true, 100, Same},
        {"waiting, 80 away", 1, 80.0f, true, 100, Walk},
        {"waiting, outside the area", 1, 30.0f, false, 100, Walk},
        {"waiting, the player dead", 1, 30.0f, true, 0, Walk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make(90, 600);
        if (c.from == 1)
            SetState(new C_BossWaitState());
        // Ahead of the boar as it stands after its frame's step of 0.1.
        PlacePlayerAhead(c.distance + (c.from == 0 ? 0.1f : 0.0f), c.inBossArea);
        Player().HitPoints = c.playerHitPoints;
        C_BossState* before = boss->State;
        FeedWalkAround(90, 600);
        Frames(1);
        switch (c.next) {
        case Walk: EXPECT_NE(StateIs<C_BossWalkAroundState>(), nullptr); break;
        case Wait: EXPECT_NE(StateIs<C_BossWaitState>(), nullptr); break;
        case Attack: EXPECT_NE(StateIs<C_BossAttackState>(), nullptr); break;
        case Same: EXPECT_EQ(boss->State, before); break;
        }
    }
}

// Waiting, the boar stands still and turns toward a player within 60 at 2
// degrees a frame; beyond 60 it holds its heading.
TEST_F(C_BossStateTest, TheWaitingBoarTurnsTowardANearPlayer)
{
    for (const float distance : {50.0f, 70.0f}) {
        SCOPED_TRACE(testing::Message() << distance << " away");
        Make();
        SetState(new C_BossWaitState());
        PlacePlayer(BoarStart + Vector3(0.0f, 0.0f, distance)); // at yaw 0, 90 degrees to the boar's left
        Frames(5);
        EXPECT_NEAR(Yaw(boss->World), distance < 60.0f ? 80.0f : 90.0f, 1e-3f);
        EXPECT_FALSE(boss->Moving);
        EXPECT_NEAR(boss->World._41, BoarStart.x, 1e-4f);
    }
}

// The attack: facing the player from the first frame, two paw strokes of 19
// frames down and 20 up, dust from the first upward frame, a hop on the first
// paw frame and every 21 after; the run sound from the second frame; then the
// charge at 1 a frame, hopping every 11, until it meets the player 30 away.
TEST_F(C_BossStateTest, TheAttackPawsTwiceThenChargesIntoThePlayer)
{
    WriteBoarSounds();
    Make();
    C_BossAttackState& attack = SetState(new C_BossAttackState());
    PlacePlayerAhead(30.0f);
    std::vector<int> hops;
    int dustFrom = 0;
    int chargeFrom = 0;
    int frame = 0;
    while (StateIs<C_BossAttackState>() && frame < 200) {
        const float x = boss->World._41;
        const float fallSpeed = boss->FallSpeed;
        Frames(1);
        ++frame;
        if (boss->FallSpeed > fallSpeed)
            hops.push_back(frame);
        if (boss->Dust && dustFrom == 0)
            dustFrom = frame;
        if (boss->World._41 > x + 0.5f && chargeFrom == 0)
            chargeFrom = frame;
        switch (frame) {
        case 1:
            EXPECT_TRUE(attack.Faced);
            EXPECT_FALSE(fieldtest::SoundIs(boss->RunSound, DirectX::PLAYING));
            break;
        case 2: EXPECT_TRUE(fieldtest::SoundIs(boss->RunSound, DirectX::PLAYING)); break;
        case 19: EXPECT_FLOAT_EQ(boss->PawAngle, -47.5f); break;
        case 39:
        case 78: EXPECT_EQ(boss->PawAngle, 0.0f); break;
        default: break;
        }
    }
    EXPECT_EQ(dustFrom, 20);
    EXPECT_EQ(chargeFrom, 79);
    // The charge meets the player (radius 8) after 23 steps.
    EXPECT_EQ(frame, 79 + 22);
    EXPECT_NE(StateIs<C_BossAttackHitState>(), nullptr);
    EXPECT_EQ(hops, (std::vector<int>{1, 22, 43, 64, 85, 96}));
    EXPECT_EQ(Player().HitPoints, 95);
    EXPECT_FALSE(fieldtest::SoundIs(boss->RunSound, DirectX::PLAYING)) << "stopped by the contact";
}

// The charge takes 5 hit points from the player, 10 once the boar is down to
// 60, knocks it back at 4 a frame along the boar's facing for 10 frames and
// makes it invincible for 20; an invincible player is spared, but the boar
// recoils all the same.
TEST_F(C_BossStateTest, TheChargeHurtsThePlayerByTheBoarsHitPoints)
{
    struct Case {
        int bossHitPoints;
        int invincibleFrames;
        int playerHitPoints; // after the hit
    };
    const Case cases[] = {{140, 0, 95}, {61, 0, 95}, {60, 0, 90}, {1, 0, 90}, {140, 3, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "boar at " << c.bossHitPoints << ", player invincible for "
                                        << c.invincibleFrames);
        Make();
        SetState(new C_BossAttackState()).Charging = true;
        boss->HitPoints = c.bossHitPoints;
        PlacePlayerAhead(8.5f);
        Player().HitPoints = 100;
        Player().InvincibleFrames = c.invincibleFrames;
        Player().KnockbackFrames = 0;
        Player().HitFlash = false;
        Frames(1);
        EXPECT_NE(StateIs<C_BossAttackHitState>(), nullptr);
        EXPECT_EQ(Player().HitPoints, c.playerHitPoints);
        const bool hurt = c.invincibleFrames == 0;
        EXPECT_EQ(Player().HitFlash, hurt);
        EXPECT_EQ(Player().InvincibleFrames, hurt ? 20 : c.invincibleFrames);
        EXPECT_EQ(Player().KnockbackFrames, hurt ? 10 : 0);
        if (hurt) {
            EXPECT_NEAR(Player().KnockbackVector.x, 4.0f, 1e-4f);
            EXPECT_NEAR(Player().KnockbackVector.z, 0.0f, 1e-4f);
        }
    }
}

// A charge into a rock stuns the boar and spares a player it meets in the
// same frame; the rock loses its hit point only once the boar is at 70 or
// fewer, and breaks in the gimmicks' next update.
TEST_F(C_BossStateTest, AChargeIntoARockStunsAndBreaksItOnlyAtSeventyOrFewer)
{
    struct Case {
        int bossHitPoints;
        bool breaks;
    };
    for (const Case& c : {Case{140, false}, Case{71, false}, Case{70, true}, Case{20, true}}) {
        SCOPED_TRACE(testing::Message() << "boar at " << c.bossHitPoints);
        Make();
        SetState(new C_BossAttackState()).Charging = true;
        boss->HitPoints = c.bossHitPoints;
        ReleaseAll(Rocks());
        C_Rock& rock = AddRock(BoarStart + Vector3(10.5f, -7.0f, 0.0f));
        PlacePlayerAhead(8.5f);
        Player().HitPoints = 100;
        Player().InvincibleFrames = 0;
        Frames(1);
        EXPECT_NE(StateIs<C_BossStunState>(), nullptr);
        EXPECT_EQ(Player().HitPoints, 100) << "the rock comes first";
        EXPECT_EQ(rock.HitPoints, c.breaks ? 0 : 1);
        // Pushed back to 10 from the rock, then 2 more.
        EXPECT_NEAR(boss->World._41, BoarStart.x + 0.5f - 2.0f, 1e-4f);
        scene.GimmickManager->Update();
        EXPECT_EQ(Rocks().size(), c.breaks ? 0u : 1u);
    }
}

// The charge ends in a recoil at a collision box or panel ahead.
TEST_F(C_BossStateTest, AChargeIntoAWallEndsInARecoil)
{
    fieldtest::PutWall(CollisionModelPaths[CollisionKind::Large]);
    for (const bool panel : {false, true}) {
        SCOPED_TRACE(panel ? "panel" : "box");
        const Vector3 wall = BoarStart + Vector3(1.0f, 0.0f, 0.0f);
        if (panel)
            Map().CollisionPanels.push_back(new C_CollisionPanel(wall, 90.0f, 0));
        else
            Map().CollisionBoxes.push_back(new C_CollisionBox(wall, 90.0f, CollisionKind::Large));
        Make();
        SetState(new C_BossAttackState()).Charging = true;
        boss->Dust = true;
        PlacePlayerAhead(50.0f);
        Frames(1);
        EXPECT_NE(StateIs<C_BossAttackHitState>(), nullptr);
        Map().Release();
    }
}

// Attacking, a player who leaves the area makes the boar wait (the run sound
// stopped); a dead one makes it wander.
TEST_F(C_BossStateTest, TheAttackEndsWhenThePlayerLeavesOrDies)
{
    WriteBoarSounds();
    Make();
    SetState(new C_BossAttackState());
    PlacePlayerAhead(30.0f);
    Frames(3);
    ASSERT_TRUE(fieldtest::SoundIs(boss->RunSound, DirectX::PLAYING));
    Player().InBossArea = false;
    Frames(1);
    EXPECT_NE(StateIs<C_BossWaitState>(), nullptr);
    EXPECT_FALSE(fieldtest::SoundIs(boss->RunSound, DirectX::PLAYING));

    SetState(new C_BossAttackState());
    Player().InBossArea = true;
    Player().HitPoints = 0;
    FeedWalkAround(90, 600);
    Frames(1);
    EXPECT_NE(StateIs<C_BossWalkAroundState>(), nullptr);
}

// The recoil: a hop and the thud in its first frame, 11 frames of 0.5 back,
// and after 100 frames the attack again; the boar's hit points stay.
TEST_F(C_BossStateTest, TheRecoilStaggersBackAndAttacksAgainAfter100Frames)
{
    WriteBoarSounds();
    Make();
    SetState(new C_BossAttackHitState());
    PlacePlayerAhead(30.0f);
    Frames(1);
    EXPECT_EQ(boss->FallSpeed, 0.5f);
    EXPECT_TRUE(fieldtest::SoundIs(boss->AttackHitSound, DirectX::PLAYING));
    Frames(10);
    EXPECT_NEAR(boss->World._41, BoarStart.x - 5.5f, 1e-4f);
    Frames(88);
    EXPECT_NEAR(boss->World._41, BoarStart.x - 5.5f, 1e-4f);
    EXPECT_NE(StateIs<C_BossAttackHitState>(), nullptr);
    Frames(1);
    EXPECT_NE(StateIs<C_BossAttackState>(), nullptr);
    EXPECT_EQ(boss->HitPoints, 140);
}

// The stun: 10 of the boar's hit points, the thud and its cry, a hop and 11
// frames back in its first frames, then it rocks further and further over
// (its shadow staying put) until, after 200 frames, it stands straight where
// the stagger ended and attacks again. Stunned is set to the last frame, so
// the ring goes only with the first attacking frame.
TEST_F(C_BossStateTest, TheStunTakesTenHitPointsRocksTheBoarAndEndsAfter200Frames)
{
    WriteBoarSounds();
    Make();
    C_BossStunState& stun = SetState(new C_BossStunState());
    PlacePlayerAhead(30.0f);
    Frames(1);
    EXPECT_EQ(boss->HitPoints, 130);
    EXPECT_TRUE(boss->Stunned);
    EXPECT_NE(boss->Effect->Confusion, nullptr);
    EXPECT_EQ(boss->FallSpeed, 0.5f);
    EXPECT_TRUE(fieldtest::SoundIs(boss->AttackHitSound, DirectX::PLAYING));
    EXPECT_TRUE(fieldtest::SoundIs(boss->HitSound, DirectX::PLAYING));

    Frames(10);
    const Matrix saved = stun.SavedWorld;
    EXPECT_NEAR(saved._41, BoarStart.x - 5.5f, 1e-4f);
    EXPECT_EQ(saved._42, 92.0f) << "landed from the hop";
    const Matrix shadow = boss->ShadowBase;

    float mostLean = 0.0f;
    for (int frame = 12; frame <= 199; ++frame) {
        Frames(1);
        mostLean = std::max(mostLean, Lean(boss->World));
        ASSERT_TRUE(boss->Stunned);
        ASSERT_EQ(boss->ShadowBase, shadow) << "frame " << frame;
    }
    EXPECT_NEAR(Lean(boss->World), 15.0f, 2.0f) << "about 15 degrees over at the end";
    EXPECT_GT(mostLean, 6.0f);
    EXPECT_EQ(boss->HitPoints, 130);

    Frames(1);
    EXPECT_NE(StateIs<C_BossAttackState>(), nullptr);
    EXPECT_EQ(boss->World, saved);
    EXPECT_TRUE(boss->Stunned);
    EXPECT_NE(boss->Effect->Confusion, nullptr);
    Frames(1);
    EXPECT_FALSE(boss->Stunned);
    EXPECT_EQ(boss->Effect->Confusion, nullptr);
}

// Each stun takes 10: the fourteenth leaves the boar at 0, and it dies in the
// next frame, still stunned, its hurt timer stopped.
TEST_F(C_BossStateTest, FourteenStunsKillTheBoar)
{
    Make();
    PlacePlayerAhead(30.0f);
    for (int stun = 1; stun <= 14; ++stun) {
        SCOPED_TRACE(testing::Message() << "stun " << stun);
        SetState(new C_BossStunState());
        Frames(stun < 14 ? 200 : 1);
        EXPECT_EQ(boss->HitPoints, 140 - 10 * stun);
    }
    boss->HurtTimer = -3.0f;
    Frames(1);
    EXPECT_NE(StateIs<C_BossDeathState>(), nullptr);
    EXPECT_TRUE(boss->Stunned);
    Frames(5);
    EXPECT_TRUE(boss->Stunned) << "the death state changes no flag";
    EXPECT_EQ(boss->HurtTimer, -3.0f) << "a sword can still land its one hit";
}

// A boar whose hit points are gone dies from whatever it was doing, also when
// the sword took the last of them in the frame after a stun.
TEST_F(C_BossStateTest, ABoarWithoutHitPointsDiesInAnyState)
{
    struct Case {
        const char* name;
        C_BossState* (*make)();
    };
    const Case cases[] = {
        {"wandering", [] { return static_cast<C_BossState*>(new C_BossWalkAroundState()); }},
        {"waiting", [] { return static_cast<C_BossState*>(new C_BossWaitState()); }},
        {"attacking", [] { return static_cast<C_BossState*>(new C_BossAttackState()); }},
        {"recoiling", [] { return static_cast<C_BossState*>(new C_BossAttackHitState()); }},
        {"stunned", [] { return static_cast<C_BossState*>(new C_BossStunState()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make();
        PlacePlayerAhead(30.0f);
        SetState(c.make());
        boss->HitPoints = 0;
        Frames(1);
        EXPECT_NE(StateIs<C_BossDeathState>(), nullptr);
    }

    // The sword's hit in the first frame after a stun, before the attack state clears Stunned.
    Make();
    PlacePlayerAhead(30.0f);
    boss->HitPoints = 11;
    SetState(new C_BossStunState());
    Frames(200);
    ASSERT_NE(StateIs<C_BossAttackState>(), nullptr);
    ASSERT_TRUE(boss->Stunned);
    boss->HitPoints -= 1;
    Frames(1);
    EXPECT_NE(StateIs<C_BossDeathState>(), nullptr);
}

// Dying, the boar cries once, topples over onto its side for 130 frames (about
// 85 degrees in all), then fades by 0.005 a frame: gone after 200 more frames,
// and on below 0.
TEST_F(C_BossStateTest, TheDeadBoarTopplesOverThenFadesOut)
{
    WriteBoarSounds();
    Make();
    PlacePlayerAhead(30.0f);
    SetState(new C_BossDeathState());
    boss->HitPoints = 0;
    Frames(1);
    EXPECT_TRUE(fieldtest::SoundIs(boss->DeathSound, DirectX::PLAYING));
    boss->DeathSound->Stop();

    int rolling = 1;
    Matrix last = boss->World;
    while (rolling < 300) {
        Frames(1);
        if (boss->World == last)
            break;
        last = boss->World;
        ++rolling;
    }
    EXPECT_EQ(rolling, 130);
    EXPECT_NEAR(Lean(boss->World), 85.0f, 1.5f);
    EXPECT_EQ(boss->World.Translation(), BoarStart);
    EXPECT_NEAR(boss->Alpha, 1.0f - 0.005f, 1e-5f);
    EXPECT_FALSE(fieldtest::SoundIs(boss->DeathSound, DirectX::PLAYING)) << "cried once";

    Frames(199);
    EXPECT_NEAR(boss->Alpha, 0.0f, 1e-4f);
    Frames(10);
    EXPECT_NEAR(boss->Alpha, -0.05f, 1e-4f);
    EXPECT_NE(StateIs<C_BossDeathState>(), nullptr);
}

// A state that moves the boar back or out of a rock stops it short of a wall
// it would cross: here a wall 1 behind a boar that faces away from it (its
// wall rays look ahead and to the sides only), a box or a panel. The charge's
// bounce off a rock ahead and the stun that follows, a wanderer pushed out of
// a rock ahead, the stun's and the recoil's stagger: each would end up to 7.5
// beyond the wall; the boar stays before it in every frame. A stagger that
// ends short of a wall farther behind moves as it always did.
TEST_F(C_BossStateTest, NoMoveOfTheBoarCarriesItThroughAWallBehindIt)
{
    fieldtest::PutWall(CollisionModelPaths[CollisionKind::Large]);
    constexpr int StaggerFrames = 11;
    struct Case {
        const char* move;
        float wallBehind;  // world units behind the boar
        float rockAhead;   // 0: no rock
        float endBehind;   // where the stagger ends, behind the start; NaN: anywhere before the wall
    };
    const float anywhere = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"bounce", 1.0f, 10.5f, anywhere},
        {"push-out", 1.0f, 8.0f, anywhere},
        {"stun", 1.0f, 0.0f, anywhere},
        {"recoil", 1.0f, 0.0f, anywhere},
        {"recoil", 6.5f, 0.0f, 5.5f},
    };
    for (const bool panel : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.move << " with a " << (panel ? "panel " : "box ") << c.wallBehind
                                            << " behind");
            const float wallX = BoarStart.x + c.wallBehind;
            const Vector3 wall(wallX, BoarStart.y, BoarStart.z);
            if (panel)
                Map().CollisionPanels.push_back(new C_CollisionPanel(wall, 90.0f, 0));
            else
                Map().CollisionBoxes.push_back(new C_CollisionBox(wall, 90.0f, CollisionKind::Large));
            ReleaseAll(Rocks());
            if (c.rockAhead > 0.0f)
                AddRock(BoarStart + Vector3(-c.rockAhead, -7.0f, 0.0f));
            Make();
            boss->World = Matrix::CreateRotationY(-90.0f * DegreesToRadians) * Matrix::CreateTranslation(BoarStart);
            PlacePlayerAhead(50.0f);
            const std::string move = c.move;
            if (move == "bounce") {
                SetState(new C_BossAttackState()).Charging = true;
                boss->Dust = true;
            } else if (move == "push-out") {
                C_BossWalkAroundState& wander = SetState(new C_BossWalkAroundState());
                wander.Heading = -90.0f;
                wander.FramesLeft = 600;
                PlacePlayerAhead(100.0f, false);
            } else if (move == "stun") {
                SetState(new C_BossStunState());
            } else {
                SetState(new C_BossAttackHitState());
            }
            for (int frame = 1; frame <= 300; ++frame) {
                Frames(1);
                if (!(boss->World._41 < wallX)) {
                    ADD_FAILURE() << "beyond the wall at x " << boss->World._41 << " in frame " << frame;
                    break;
                }
                if (frame == StaggerFrames + 1 && !std::isnan(c.endBehind)) {
                    EXPECT_NEAR(boss->World._41, BoarStart.x + c.endBehind, 1e-4f);
                }
            }
            if (move == "bounce") {
                EXPECT_LT(boss->HitPoints, 140) << "stunned by the rock all the same";
            }
            Map().Release();
        }
    }
}

// On the generated field the summit's west wall stops a charge: the boar,
// turned to face it, is kept 1.2 off it and recoils.
TEST_F(C_BossStateTest, OnTheFieldAChargeIntoTheWestWallEndsInARecoil)
{
    ASSERT_TRUE(fieldtest::LoadGeneratedField(field)) << "the asset tree is generated by the build";
    Make();
    boss->World = Matrix::CreateRotationY(-90.0f * DegreesToRadians) * Matrix::CreateTranslation(BoarStart);
    SetState(new C_BossAttackState()).Charging = true;
    PlacePlayer(BoarStart + Vector3(60.0f, 0.0f, 0.0f)); // behind it, in the boss area
    int frames = 0;
    while (StateIs<C_BossAttackState>() && frames < 100) {
        Frames(1);
        ++frames;
    }
    EXPECT_NE(StateIs<C_BossAttackHitState>(), nullptr);
    EXPECT_TRUE(boss->HitCollisionBox);
    // The plateau ends at x -168; the wall stands just beyond it.
    EXPECT_LT(boss->World._41, -160.0f);
    EXPECT_GT(boss->World._41, -170.0f);
    EXPECT_LT(frames, 25);
}

// On the generated field the wandering boar stays on its plateau at the
// north-west corner too, where the west wall and the north panel meet.
TEST_F(C_BossStateTest, OnTheFieldAWandererHeadingNorthWestStaysOnTheSummit)
{
    ASSERT_TRUE(fieldtest::LoadGeneratedField(field)) << "the asset tree is generated by the build";
    for (const float heading : {-20.0f, -30.0f, -40.0f, -50.0f, -60.0f}) {
        SCOPED_TRACE(heading);
        Make();
        const Vector3 nearCorner(-160.0f, 92.0f, 368.0f);
        boss->World = Matrix::CreateRotationY(heading * DegreesToRadians) * Matrix::CreateTranslation(nearCorner);
        C_BossWalkAroundState& wander = SetState(new C_BossWalkAroundState());
        wander.FramesLeft = 600;
        wander.Heading = heading;
        for (int frame = 0; frame < 500 && StateIs<C_BossWalkAroundState>(); ++frame) {
            Frames(1);
            ASSERT_GT(boss->World._41, -176.0f) << "frame " << frame;
            ASSERT_LT(boss->World._43, 386.0f) << "frame " << frame;
        }
    }
}
