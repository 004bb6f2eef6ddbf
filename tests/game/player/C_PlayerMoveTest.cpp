/*
 * Drives the player one Update at a time with simulated keys and checks its movement state after
 * the frames. Walking cases compare the horizontal step and the yaw, while the fall, jump and
 * floor cases place slabs under the player and follow height and FallSpeed. Fixtures build on
 * PlayerTest, and C_PlayerJumpTest first lets the body settle so that its tests can measure from
 * restY. The Space latch in C_KeyLatch outlives a single frame, so the order of key changes and
 * updates decides whether a jump starts.
 */
#include "tests/game/player/PlayerTestSupport.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>

namespace {

using namespace playertest;

// Walking and turning, frame by frame: the step follows the keys turned by the
// camera, the facing follows the step by at most 30 degrees a frame.
struct WalkCase {
    const char* name;
    std::vector<int> keys;
    float cameraYaw;
    Vector3 step;                  // every frame, from the first on
    std::vector<float> yawsByFrame; // after frames 1, 2, ...
};

class C_PlayerWalkTest : public PlayerTest, public testing::WithParamInterface<WalkCase> {};

// Runs as many frames as the case lists yaws. A turn ends with whatever is left of it: for W and D
// together the target is 45, so the yaw goes 30 and then 45, not 60. Opposite keys do not cancel
// out, as one of the pair wins.
TEST_P(C_PlayerWalkTest, StepsHalfAUnitAFrameAndTurnsAtMostThirtyDegrees)
{
    const WalkCase& c = GetParam();
    DropAttack();
    scene->Camera->Yaw = c.cameraYaw;
    for (int key : c.keys)
        Hold(key);
    for (std::size_t frame = 0; frame < c.yawsByFrame.size(); ++frame) {
        // Only x and z are compared below, because the body has no floor here and falls during the
        // walk.
        const Vector3 before = player->Position;
        player->Update();
        const Vector3 step = player->Position - before;
        EXPECT_NEAR(step.x, c.step.x, 1e-5f) << "frame " << frame + 1;
        EXPECT_NEAR(step.z, c.step.z, 1e-5f) << "frame " << frame + 1;
        // Once aligned, the rounded cosine can leave a turn of about 0.02 degrees.
        EXPECT_NEAR(player->Yaw, c.yawsByFrame[frame], 0.05f) << "frame " << frame + 1;
        EXPECT_TRUE(player->Moving);
    }
}

// Two keys share the half unit between the axes, so walking diagonally is no faster than walking
// straight.
constexpr float Diagonal = 0.35355339f; // 0.5 / sqrt(2)

INSTANTIATE_TEST_SUITE_P(
    Keys, C_PlayerWalkTest,
    testing::Values(WalkCase{"W", {'W'}, 0.0f, {0, 0, 0.5f}, {0, 0, 0}},
                    WalkCase{"D", {'D'}, 0.0f, {0.5f, 0, 0}, {30, 60, 90, 90}},
                    WalkCase{"WD", {'W', 'D'}, 0.0f, {Diagonal, 0, Diagonal}, {30, 45, 45}},
                    WalkCase{"SA", {'S', 'A'}, 0.0f, {-Diagonal, 0, -Diagonal}, {-30, -60, -90, -120, -135, -135}},
                    WalkCase{"WWinsOverS", {'W', 'S'}, 0.0f, {0, 0, 0.5f}, {0, 0}},
                    WalkCase{"AWinsOverD", {'A', 'D'}, 0.0f, {-0.5f, 0, 0}, {-30, -60, -90, -90}},
                    // Straight behind, the turn goes left.
                    WalkCase{"S", {'S'}, 0.0f, {0, 0, -0.5f}, {-30, -60, -90, -120, -150, -180, -180}},
                    WalkCase{"WUnderCameraYaw90", {'W'}, 90.0f, {0.5f, 0, 0}, {30, 60, 90, 90}},
                    WalkCase{"DUnderCameraYaw90", {'D'}, 90.0f, {0, 0, -0.5f}, {-30, -60, -90, -120, -150, -180}}),
    [](const testing::TestParamInfo<WalkCase>& info) { return std::string(info.param.name); });

using C_PlayerTest = PlayerTest;

// The swing is not symmetrical, so both ends are recorded over 200 frames and checked separately.
// One standing update is enough to bring the limbs to 2.5 on either side of zero, and further
// standing frames must leave the angle as it is.
TEST_F(C_PlayerTest, LimbsSwingBetweenMinus47Point5And45WalkingAndRestAtPlusOrMinus2Point5)
{
    DropAttack();
    Hold('W');
    float lowest = 0.0f, highest = 0.0f;
    for (int frame = 0; frame < 200; ++frame) {
        player->Update();
        lowest = std::min(lowest, player->LimbAngle);
        highest = std::max(highest, player->LimbAngle);
    }
    EXPECT_FLOAT_EQ(lowest, -47.5f);
    EXPECT_FLOAT_EQ(highest, 45.0f);

    Hold('W', false);
    player->Update();
    EXPECT_FLOAT_EQ(std::fabs(player->LimbAngle), 2.5f);
    const float rest = player->LimbAngle;
    Frames(5);
    EXPECT_FLOAT_EQ(player->LimbAngle, rest);
    EXPECT_FALSE(player->Moving);
}

TEST_F(C_PlayerTest, FallSpeedIsCappedAtOneAndAHalfAFrame)
{
    DropAttack();
    // The speed grows by 0.1 a frame, so 14 frames give -1.4, one frame short of the cap. The loop
    // then runs well past it.
    Frames(14);
    EXPECT_NEAR(player->FallSpeed, -1.4f, 1e-5f);
    for (int frame = 0; frame < 30; ++frame) {
        const float y = player->Position.y;
        player->Update();
        EXPECT_GE(player->FallSpeed, -1.5f);
        EXPECT_GE(player->Position.y - y, -1.5f - 1e-5f);
    }
    EXPECT_FLOAT_EQ(player->FallSpeed, -1.5f);
}

// A level ground under the start: the body settles 1.5 above it.
class C_PlayerJumpTest : public PlayerTest {
protected:
    // The 30 frames let the body land and come to rest before restY is read; every height in the
    // jump tests is measured from that value.
    void SetUp() override
    {
        PlayerTest::SetUp();
        DropAttack();
        AddGround(SlabModel());
        Frames(30);
        restY = player->Position.y;
    }

    float restY = 0.0f;
};

TEST_F(C_PlayerJumpTest, RestsOneAndAHalfAboveALevelGround)
{
    EXPECT_NEAR(restY, 1.5f, 1e-3f);
    EXPECT_FLOAT_EQ(player->FallSpeed, 0.0f);
    // With restY at 1.5 the distance is about 1.5 / 1.3 = 1.154, which puts GroundY near 0.346.
    EXPECT_NEAR(player->GroundY, restY - player->HitDistance, 1e-6f);
    // The floor ray is 1.3 long: distances count in its lengths.
    EXPECT_NEAR(player->HitDistance, restY / 1.3f, 1e-3f);
}

TEST_F(C_PlayerJumpTest, JumpRisesAboutTwelveInFifteenFramesAndLandsWithItsSound)
{
    Hold(VK_SPACE);
    player->Update();
    Hold(VK_SPACE, false);
    EXPECT_NEAR(player->Position.y - restY, 1.5f, 1e-4f);
    EXPECT_TRUE(player->LandSoundArmed);
    EXPECT_TRUE(player->WalkSoundArmed);
    // The jump frame already rose 1.5, and each later frame rises 0.1 less. After 14 more the sum
    // is 1.5 + 1.4 + ... + 0.1 = 12, the top of the jump.
    Frames(14);
    const float apex = player->Position.y - restY;
    EXPECT_NEAR(apex, 12.0f, 1e-3f);
    float highest = apex;
    // Long enough to cover the whole way down and some standing frames, so a rise above the first
    // apex would show.
    for (int frame = 0; frame < 40; ++frame) {
        player->Update();
        highest = std::max(highest, player->Position.y - restY);
    }
    EXPECT_FLOAT_EQ(highest, apex);
    EXPECT_NEAR(player->Position.y, restY, 0.05f);
    EXPECT_FLOAT_EQ(player->FallSpeed, 0.0f);
    EXPECT_FALSE(player->LandSoundArmed);
}

TEST_F(C_PlayerJumpTest, SpaceHeldThroughALandingJumpsOnceUntilItIsSeenUpOnTheFloor)
{
    Hold(VK_SPACE);
    Frames(60);
    // A jump lasts about 32 frames. Had the held key started a second one at the landing, the body
    // would still be in the air at frame 60, so resting here proves that there was only one.
    EXPECT_NEAR(player->Position.y, restY, 0.05f);
    EXPECT_FLOAT_EQ(player->FallSpeed, 0.0f);
    EXPECT_TRUE(C_KeyLatch::GetInstance().Space);

    // The latch clears only in an update that finds the player on the floor with the key up; after
    // that a new press counts again.
    Hold(VK_SPACE, false);
    player->Update();
    EXPECT_FALSE(C_KeyLatch::GetInstance().Space);
    Hold(VK_SPACE);
    player->Update();
    EXPECT_FLOAT_EQ(player->FallSpeed, 1.5f);
}

TEST_F(C_PlayerJumpTest, SpaceInTheAirIsNotReadThereAndJumpsAtTheLanding)
{
    // From 10 above the rest height the fall takes about 14 frames, so the limit of 30 leaves room
    // for the landing.
    player->Position.y = restY + 10.0f;
    Hold(VK_SPACE);
    bool jumped = false;
    for (int frame = 0; frame < 30 && !jumped; ++frame) {
        player->Update();
        jumped = player->FallSpeed == 1.5f;
        // The frame that jumps also sets the latch, so the latch must be clear only in the frames
        // before it.
        if (!jumped) {
            EXPECT_FALSE(C_KeyLatch::GetInstance().Space) << "frame " << frame;
        }
    }
    EXPECT_TRUE(jumped);
    EXPECT_TRUE(C_KeyLatch::GetInstance().Space);
}

TEST_F(C_PlayerJumpTest, ASecondFloorHitInTheSameFrameSwallowsTheJump)
{
    // This slab lies exactly on the one from SetUp, so a single update hits two floors one after
    // the other.
    AddGround(SlabModel());
    Hold(VK_SPACE);
    player->Update();
    // The first floor started the jump; the second landed it at once.
    EXPECT_FLOAT_EQ(player->FallSpeed, 0.0f);
    EXPECT_NEAR(player->Position.y, restY, 1e-3f);
    EXPECT_TRUE(C_KeyLatch::GetInstance().Space);
    EXPECT_FALSE(player->LandSoundArmed); // the landing sound played too
    EXPECT_TRUE(player->WalkSoundArmed);
    // Space is still held and the latch is set, so the swallowed jump is not made up for in later
    // frames.
    Frames(20);
    EXPECT_NEAR(player->Position.y, restY, 1e-3f);
}

TEST_F(C_PlayerTest, WithoutAFloorBelowThePlayerFallsWithoutEnd)
{
    DropAttack();
    AddGround(SlabModel(0.0f, 10.0f, 100.0f, 0.0f)); // beside the player, not under it
    Frames(600);
    // 12 while speeding up over 15 frames, then 1.5 a frame.
    EXPECT_NEAR(player->Position.y, 1.5f - 12.0f - 1.5f * 585, 0.05f);
    EXPECT_FLOAT_EQ(player->FallSpeed, -1.5f);
}

enum class FloorKind { Ground, Slope, Step, SmallGround, Summit, HighGround, Box, LoweredBridge };

// Every kind of floor, with a level slab of the test's own under the player
// whose piece stands at an offset along x: inside the kind's range the player
// lands and rests at the height its distance gives; outside it falls through.
struct FloorCase {
    const char* name;
    FloorKind kind;
    float range;
    float restHeight; // above the slab, once settled
    int bossArea;     // +1 sets the boss-area flag, -1 clears it, 0 leaves it
};

class C_PlayerFloorTest : public PlayerTest, public testing::WithParamInterface<std::tuple<FloorCase, bool>> {
protected:
    // Replaces the piece's World with a plain translation, so that the test alone decides where
    // the slab ends up. Returns the same pointer, which lets a new piece be placed and stored in
    // one expression.
    template <class Piece>
    static Piece* At(Piece* piece, const Vector3& at)
    {
        piece->World = Matrix::CreateTranslation(at);
        return piece;
    }

    // Puts one piece of the given kind into the scene with the test's slab as the model the player
    // collides with. That is CollisionModel for the small ground and the box, and Model for the
    // slope, step, summit and high ground. A new kind needs its own case here, or no floor is
    // placed.
    void PlaceFloor(FloorKind kind, ZuModel* model, const Vector3& at)
    {
        C_Map& map = *scene->Map;
        switch (kind) {
        case FloorKind::Ground:
            AddGround(model, at);
            break;
        case FloorKind::Slope:
            map.Slopes.push_back(At(new C_Slope(at, 0.0f), at));
            map.Slopes.back()->Model = model;
            break;
        case FloorKind::Step:
            map.Steps.push_back(At(new C_Step(at, 0.0f), at));
            map.Steps.back()->Model = model;
            break;
        case FloorKind::SmallGround:
            map.SmallGround = At(new C_SmallGround(), at);
            map.SmallGround->CollisionModel = model;
            break;
        case FloorKind::Summit:
            map.Summit = At(new C_Summit(), at);
            map.Summit->Model = model;
            break;
        case FloorKind::HighGround:
            map.HighGround = At(new C_HighGround(), at);
            map.HighGround->Model = model;
            break;
        case FloorKind::Box:
            scene->GimmickManager->Boxes.push_back(new C_Box(scene.get(), &at));
            scene->GimmickManager->Boxes.back()->World = Matrix::CreateTranslation(at);
            scene->GimmickManager->Boxes.back()->CollisionModel = model;
            break;
        case FloorKind::LoweredBridge:
            AddLoweredBridge(model, at);
            break;
        }
    }
};

TEST_P(C_PlayerFloorTest, LandsWithinRangeAtItsDistanceAndFallsThroughBeyond)
{
    const auto& [c, withinRange] = GetParam();
    DropAttack();
    const float floorY = 20.0f;
    // The piece stands at +offset while its slab is modelled at -offset, so the slab always lies
    // under the player at x = 0 and only the distance to the piece changes. For the box, with
    // range 6.5, the piece stands at 4 or at 7.
    const float offset = withinRange ? c.range - 2.5f : c.range + 0.5f;
    PlaceFloor(c.kind, Keep(ModelOf({Slab(0.0f, 4.0f, -offset, 0.0f)})), Vector3(offset, floorY, 0.0f));
    // Starting with the flag both clear and set tells a floor that leaves it alone from one that
    // writes it. The same player is used twice, so position and speed are reset each time.
    for (bool startFlag : {false, true}) {
        player->Position = Vector3(0.0f, floorY + 3.0f, 0.0f);
        player->FallSpeed = 0.0f;
        player->InBossArea = startFlag;
        Frames(60);
        if (withinRange) {
            EXPECT_NEAR(player->Position.y - floorY, c.restHeight, 2e-3f) << "flag " << startFlag;
            EXPECT_FLOAT_EQ(player->FallSpeed, 0.0f);
            const bool expected = c.bossArea > 0 ? true : c.bossArea < 0 ? false : startFlag;
            EXPECT_EQ(player->InBossArea, expected);
        } else {
            // Sixty frames of free fall cover 12 + 45 * 1.5 = 79.5, which takes the body from 3
            // above the slab to about 76 below it.
            EXPECT_LT(player->Position.y, floorY - 50.0f) << "flag " << startFlag;
            EXPECT_EQ(player->InBossArea, startFlag);
        }
    }
}

// Level floors rest the body 1.5 above them; slopes and the high ground, whose
// landing pulls a body above 1.95 down onto them, at 1.95.
INSTANTIATE_TEST_SUITE_P(
    Kinds, C_PlayerFloorTest,
    testing::Combine(testing::Values(FloorCase{"Ground", FloorKind::Ground, 100.0f, 1.5f, 0},
                                     FloorCase{"Slope", FloorKind::Slope, 80.0f, 1.95f, -1},
                                     FloorCase{"Step", FloorKind::Step, 40.0f, 1.5f, 0},
                                     FloorCase{"SmallGround", FloorKind::SmallGround, 40.0f, 1.5f, 0},
                                     FloorCase{"Summit", FloorKind::Summit, 85.0f, 1.5f, +1},
                                     FloorCase{"HighGround", FloorKind::HighGround, 30.0f, 1.95f, -1},
                                     FloorCase{"Box", FloorKind::Box, 6.5f, 1.5f, 0},
                                     FloorCase{"LoweredBridge", FloorKind::LoweredBridge, 30.0f, 1.5f, 0}),
                     testing::Bool()),
    [](const testing::TestParamInfo<std::tuple<FloorCase, bool>>& info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "WithinRange" : "OutOfRange");
    });

} // namespace
