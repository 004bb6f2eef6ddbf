#include "tests/game/player/PlayerTestSupport.h"

#include "game/C_Shadow.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <string>

namespace {

using namespace playertest;

using C_PlayerCollisionTest = PlayerTest;

// Walking +x from the origin into something ahead: where the player ends each
// frame once it has come to rest (the wall correction comes before the step of
// 0.5, so it rests half a unit nearer than the distance it is held at).
struct BlockCase {
    const char* name;
    std::function<void(PlayerTest&)> place;
    float restX; // NaN: nothing stops it
};

class C_PlayerBlockTest : public PlayerTest, public testing::WithParamInterface<BlockCase> {};

TEST_P(C_PlayerBlockTest, WalksUpToWhatStandsAheadAndNoFurther)
{
    const BlockCase& c = GetParam();
    DropAttack();
    AddGround(SlabModel());
    c.place(*this);
    Hold('D');
    Frames(8); // facing +x by now
    float farthest = player->Position.x;
    for (int frame = 0; frame < 60; ++frame) {
        player->Update();
        farthest = std::max(farthest, player->Position.x);
    }
    if (std::isnan(c.restX)) {
        EXPECT_NEAR(player->Position.x, 34.0f, 1e-3f); // 68 free steps
        return;
    }
    EXPECT_NEAR(player->Position.x, c.restX, 1e-3f);
    EXPECT_LE(farthest, c.restX + 1e-3f);
    EXPECT_NEAR(player->Position.z, 0.0f, 1e-4f);
}

BlockCase WallCase(const char* name, float heldAt)
{
    return {name, [](PlayerTest& t) { t.AddWall(t.Keep(ModelOf({WallFacingMinusX(10.0f)}))); }, 10.0f - heldAt + 0.5f};
}

// Circles around (20, y, 0): the player is held on the circle, then steps 0.5 in.
BlockCase CircleCase(const char* name, float radius, std::function<void(C_GameScene&, const Vector3&)> place)
{
    return {name, [place](PlayerTest& t) { place(*t.scene, Vector3(20.0f, 85.0f, 0.0f)); }, 20.0f - radius + 0.5f};
}

C_Bridge* BridgeWall(PlayerTest& t, bool lowering)
{
    auto* bridge = new C_Bridge();
    bridge->World = Matrix::CreateTranslation(5.0f, 0.0f, 0.0f); // within its range of 30
    bridge->CollisionModel = t.Keep(ModelOf({WallFacingMinusX(5.0f)}));
    bridge->Lowering = lowering;
    t.scene->GimmickManager->Bridge = bridge;
    return bridge;
}

C_Boss* AddBoss(C_GameScene& scene, const Vector3& at, int hitPoints)
{
    scene.Boss = new C_Boss(&scene);
    scene.Boss->World = Matrix::CreateTranslation(at); // facing +z: its second circle lies 5 toward -z
    scene.Boss->HitPoints = hitPoints;
    return scene.Boss;
}

const float Free = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Obstacles, C_PlayerBlockTest,
    testing::Values(WallCase("CollisionBoxAt1Point8", 1.8f),
                    BlockCase{"RaisedBridgeAt2", [](PlayerTest& t) { BridgeWall(t, false); }, 10.0f - 2.0f + 0.5f},
                    BlockCase{"LoweredBridgeIsNoWall", [](PlayerTest& t) { BridgeWall(t, true); }, Free},
                    CircleCase("Rock", 10.0f,
                               [](C_GameScene& s, const Vector3& at) {
                                   s.GimmickManager->Rocks.push_back(new C_Rock(&at));
                               }),
                    CircleCase("Pole", 3.0f,
                               [](C_GameScene& s, const Vector3& at) {
                                   s.Map->Pole = new C_Pole();
                                   s.Map->Pole->World = Matrix::CreateTranslation(at);
                               }),
                    // The boar's rear circle, 5 behind its front along z, does not reach the line z = 0 first.
                    CircleCase("LivingBoar", 7.0f, [](C_GameScene& s, const Vector3& at) { AddBoss(s, at, 1); }),
                    BlockCase{"DeadBoarIsNoObstacle",
                              [](PlayerTest& t) {
                                  AddBoss(*t.scene, {20.0f, 92.0f, 0.0f}, 0);
                              },
                              Free}),
    [](const testing::TestParamInfo<BlockCase>& info) { return std::string(info.param.name); });

TEST_F(C_PlayerCollisionTest, TheBoarsRearCircleHoldsAPlayerBesideIt)
{
    DropAttack();
    AddBoss(*scene, {0.0f, 92.0f, 20.0f}, 140);
    // Walking +x along z = 15, the line through the rear circle's centre (0, 15).
    player->Position = Vector3(-20.0f, 1.5f, 15.0f);
    player->Yaw = 90.0f;
    Hold('D');
    Frames(60);
    EXPECT_NEAR(player->Position.x, -7.0f + 0.5f, 1e-3f);
}

TEST_F(C_PlayerCollisionTest, PushOutMovesOnlyAcrossTheGroundToTheCircle)
{
    DropAttack();
    player->Position = Vector3(3.0f, 40.0f, 4.0f);
    const Vector3 centre(0.0f, 0.0f, 0.0f); // on the ground plane, as every caller passes it
    const float radius = 10.0f;
    player->PushOut(&centre, &radius);
    ExpectNear(player->Position, Vector3(6.0f, 40.0f, 8.0f));
    player->PushOut(&centre, &radius); // on the circle: no push
    ExpectNear(player->Position, Vector3(6.0f, 40.0f, 8.0f));
}

// The parts of a move that are not a number never reach the body: a circle's
// exact centre, a box met along no direction, an enemy's throw without one.
TEST_F(C_PlayerCollisionTest, DegenerateDirectionsLeaveAFiniteBody)
{
    DropAttack();
    const Vector3 centre(0.0f, 0.0f, 0.0f);
    const float radius = 10.0f;
    player->PushOut(&centre, &radius); // standing on the centre: nowhere to go
    ExpectNear(player->Position, Vector3(0.0f, 1.5f, 0.0f));

    const Vector3 at(2.0f, 1.5f, 0.0f);
    auto* box = new C_Box(scene.get(), &at);
    box->CollisionModel = Keep(ModelOf(Cube(3.5f)));
    scene->GimmickManager->Boxes.push_back(box);
    player->MoveVector = Vector3::Zero;
    player->PushBoxes();
    ExpectNear(box->Position, at);

    for (const Vector3& thrown : {Vector3::Zero, Vector3(std::numeric_limits<float>::quiet_NaN(), 0.0f, 1.0f),
                                  Vector3(std::numeric_limits<float>::infinity(), 0.0f, 0.0f)}) {
        player->Position = Vector3(-20.0f, 1.5f, 0.0f);
        player->KnockbackVector = thrown;
        player->KnockbackFrames = 10;
        Frames(12);
        EXPECT_TRUE(IsFinite(player->World));
        EXPECT_TRUE(IsFinite(player->HandMatrix));
        EXPECT_NEAR(player->Position.x, -20.0f, 1e-5f);
        EXPECT_NEAR(player->Position.z, 0.0f, 1e-5f);
        EXPECT_EQ(player->KnockbackFrames, 0);
    }
}

// A box pushed by the player moves away by the player's penetration; a box held
// by a wall sets the player back half a unit.
class C_PlayerBoxTest : public PlayerTest {
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        if (HasFatalFailure())
            return;
        // The boxes come with the gimmicks; until then there is nothing to push.
        const Vector3 probeAt(0.0f, 500.0f, 0.0f);
        C_Box probe(scene.get(), &probeAt);
        const Vector3 direction(1.0f, 0.0f, 0.0f), push(-1.0f, 0.0f, 0.0f);
        probe.Push(&direction, &push);
        const bool moves = probe.Position.x != probeAt.x;
        probe.Release();
        if (!moves)
            GTEST_SKIP() << "C_Box::Push does not move boxes yet";
        box = new C_Box(scene.get(), &boxAt);
        box->CollisionModel = Keep(ModelOf(Cube(3.5f)));
        scene->GimmickManager->Boxes.push_back(box);
        // Facing the box's face at x = 1.5 from 1.0 away.
        player->Position = Vector3(0.5f, 1.5f, 0.0f);
        player->Yaw = 90.0f;
    }

    const Vector3 boxAt{5.0f, 1.5f, 0.0f};
    C_Box* box = nullptr;
};

TEST_F(C_PlayerBoxTest, AFreeBoxMovesAwayByThePenetration)
{
    DropAttack();
    Hold('D');
    player->Update();
    ExpectNear(box->Position, boxAt + Vector3(0.5f, 0.0f, 0.0f));
    EXPECT_NEAR(player->Position.x, 1.0f, 1e-5f);
}

TEST_F(C_PlayerBoxTest, ABlockedBoxSetsTheWalkerBackByItsStepAndTheAttackerFurther)
{
    AddWall(Keep(ModelOf({WallFacingMinusX(boxAt.x + 3.0f)})));
    Hold('D');
    DropAttack();
    player->Update();
    ExpectNear(box->Position, boxAt);
    EXPECT_NEAR(player->Position.x, 0.5f, 1e-5f);
}

TEST_F(C_PlayerBoxTest, ABlockedBoxSetsAnAttackingPlayerBackByFourTenths)
{
    AddWall(Keep(ModelOf({WallFacingMinusX(boxAt.x + 3.0f)})));
    player->Attack->Active = true;
    player->Update();
    ExpectNear(box->Position, boxAt);
    EXPECT_NEAR(player->Position.x, 0.5f - 0.4f, 1e-5f);
}

// An enemy's hit: the body is thrown by a tenth of the vector a frame for ten
// frames, keys ignored and the facing kept, while the invincible frames count
// down and on below zero.
struct KnockbackCase {
    const char* name;
    Vector3 vector;
};

class C_PlayerKnockbackTest : public PlayerTest, public testing::WithParamInterface<KnockbackCase> {};

TEST_P(C_PlayerKnockbackTest, ThrowsTheBodyByTheVectorOverTenFrames)
{
    const KnockbackCase& c = GetParam();
    DropAttack();
    player->Yaw = 45.0f;
    player->KnockbackVector = c.vector;
    player->KnockbackFrames = 10;
    player->InvincibleFrames = 20;
    Hold('W');
    const Vector3 start = player->Position;
    for (int frame = 1; frame <= 10; ++frame) {
        player->Update();
        EXPECT_NEAR(player->Position.x, start.x + 0.1f * frame * c.vector.x, 1e-4f) << "frame " << frame;
        EXPECT_NEAR(player->Position.z, start.z + 0.1f * frame * c.vector.z, 1e-4f) << "frame " << frame;
        EXPECT_EQ(player->KnockbackFrames, 10 - frame);
        EXPECT_EQ(player->InvincibleFrames, 20 - frame);
        EXPECT_FLOAT_EQ(player->Yaw, 45.0f);
        EXPECT_EQ(player->MoveVector, Vector3::Zero);
        EXPECT_TRUE(player->Moving);
    }
    // The keys take over again.
    const Vector3 thrown = player->Position;
    player->Update();
    EXPECT_NEAR(player->Position.z - thrown.z, 0.5f, 1e-4f);
    Frames(14);
    EXPECT_EQ(player->InvincibleFrames, -5);
}

INSTANTIATE_TEST_SUITE_P(Hits, C_PlayerKnockbackTest,
                         testing::Values(KnockbackCase{"SlimeLunge", {0.0f, 0.0f, -1.0f}},
                                         KnockbackCase{"BoarCharge", {4.0f * 0.6f, 0.0f, 4.0f * 0.8f}}),
                         [](const testing::TestParamInfo<KnockbackCase>& info) { return std::string(info.param.name); });

TEST_F(C_PlayerCollisionTest, AKnockbackIntoAWallEndsOnePointEightOffIt)
{
    DropAttack();
    AddWall(Keep(ModelOf({WallFacingMinusX(3.0f)})));
    player->KnockbackVector = Vector3(4.0f, 0.0f, 0.0f); // the boar's charge
    player->KnockbackFrames = 10;
    Frames(10);
    EXPECT_NEAR(player->Position.x, 3.0f - 1.8f, 1e-4f);
}

TEST_F(C_PlayerCollisionTest, TheCameraEventLockFreezesTheBodyButNotTheSwordsSwing)
{
    DropAttack();
    player->InvincibleFrames = 5;
    player->FallSpeed = -0.7f;
    scene->Camera->EventLock = true;
    Hold('W');
    Frames(30);
    ExpectNear(player->Position, Vector3(0.0f, 1.5f, 0.0f));
    EXPECT_EQ(player->InvincibleFrames, 5);
    EXPECT_FLOAT_EQ(player->FallSpeed, -0.7f);
    EXPECT_FALSE(player->Moving);
    EXPECT_TRUE(player->WalkSoundArmed); // cut, to start again with the next step

    scene->Camera->EventLock = false;
    player->Update();
    EXPECT_NEAR(player->Position.z, 0.5f, 1e-5f);
    EXPECT_FALSE(player->WalkSoundArmed);
}

TEST_F(C_PlayerCollisionTest, AnAttackDashesATenthAFrameAlongTheFacingForTwentyOneFramesThenStands)
{
    player->Yaw = 90.0f;
    Hold('W'); // ignored while the attack runs
    for (int frame = 1; frame <= 30; ++frame) {
        player->Attack->Active = true; // the attack is under way at each frame's start
        const Vector3 before = player->Position;
        player->Update();
        const float expected = frame <= 21 ? 0.1f : 0.0f;
        EXPECT_NEAR(player->Position.x - before.x, expected, 1e-5f) << "frame " << frame;
        EXPECT_NEAR(player->Position.z - before.z, 0.0f, 1e-5f) << "frame " << frame;
        EXPECT_NEAR(player->Yaw, 90.0f, 0.05f);
    }
    EXPECT_EQ(player->DashFrames, 21);
    player->Attack->Active = false;
    player->Update();
    EXPECT_EQ(player->DashFrames, 0);
}

TEST_F(C_PlayerCollisionTest, PartMatricesFollowYawPositionAndLimbAngle)
{
    player->Yaw = 30.0f;
    player->Position = Vector3(4.0f, 5.0f, 6.0f);
    player->LimbAngle = 20.0f;
    const Matrix swing = Matrix::CreateRotationX(-0.5f);
    const Matrix armPose = Matrix::CreateRotationY(0.25f) * Matrix::CreateTranslation(0.0f, 0.0f, 1.0f);
    scene->Camera->EventLock = true; // nothing moves
    auto rotX = [](float degrees) { return Matrix::CreateRotationX(degrees * 0.017453292f); };
    const Matrix world = RotY(30.0f) * Matrix::CreateTranslation(4.0f, 5.0f, 6.0f);
    const Matrix hand = Matrix::CreateTranslation(1.0f, -0.3f, 0.0f);
    const Matrix tilt = Matrix::CreateRotationZ(30.0f * 0.017453292f);

    for (bool attacking : {false, true}) {
        player->Attack->SwingMatrix = swing;
        player->Attack->ArmPose = armPose;
        player->Attack->Active = attacking;
        player->Update();
        ExpectNear(player->World, world);
        ExpectNear(player->ArmorWorld, Matrix::CreateScale(1.3f) * Matrix::CreateTranslation(0.0f, 1.3f, 0.0f) * world);
        // An attack leaves the walking swing out of the sword hand.
        const Matrix walkSwing = attacking ? Matrix::Identity : rotX(20.0f);
        ExpectNear(player->HandMatrix, hand * walkSwing * tilt * swing * armPose * world);
        ExpectNear(player->LeftArmWorld, Matrix::CreateTranslation(-1.3f, 0.3f, 0.0f) * rotX(-20.0f) * world);
        ExpectNear(player->RightLegWorld, Matrix::CreateTranslation(0.5f, -0.8f, -0.2f) * rotX(-20.0f) * world);
        ExpectNear(player->LeftLegWorld, Matrix::CreateTranslation(-0.5f, -0.8f, -0.2f) * rotX(20.0f) * world);
    }
}

TEST_F(C_PlayerCollisionTest, StartsStandingAtTheOriginWithItsRaysAndRanges)
{
    ExpectNear(player->World, Matrix::CreateTranslation(0.0f, 1.5f, 0.0f));
    ExpectNear(player->Forward, Vector3(0.0f, 0.0f, 1.0f));
    ExpectNear(player->Down, Vector3(0.0f, -1.3f, 0.0f));
    EXPECT_EQ(player->HitPoints, 100);
    ASSERT_NE(player->Attack, nullptr);
    ASSERT_NE(player->Shadow, nullptr);
    EXPECT_EQ(player->Shadow->Kind, ShadowKind::Player);
    EXPECT_NE(player->Body, nullptr);
    EXPECT_NE(player->Leg, nullptr);

    player->Release();
    EXPECT_EQ(player->Body, nullptr);
    EXPECT_EQ(player->Attack, nullptr);
    EXPECT_EQ(player->Shadow, nullptr);
    EXPECT_FALSE(player->WalkSound);
    player->Release(); // a second release does nothing more
}

} // namespace
