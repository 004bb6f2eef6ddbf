#include "tests/game/player/PlayerTestSupport.h"

#include "game/C_Shadow.h"
#include "game/MovementHelpers.h"
#include "game/hud/C_ScreenOverlay.h"
#include "scene/C_TitleScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

using namespace playertest;

using C_PlayerClearTest = PlayerTest;

// The end trigger on the lowering bridge counts x alone.
struct TriggerCase {
    float x;
    bool lowering;
    bool triggers;
};

class C_PlayerTriggerTest : public PlayerTest, public testing::WithParamInterface<TriggerCase> {};

TEST_P(C_PlayerTriggerTest, StartsTheClearWalkWithinOneOfXSeventy)
{
    const TriggerCase& c = GetParam();
    DropAttack();
    C_Bridge& bridge = AddLoweredBridge(Keep(ModelOf({Slab(0.0f, 20.0f)})), Vector3(70.0f, 15.0f, 302.0f));
    bridge.Lowering = c.lowering;
    // Far above and behind the bridge: height and depth do not count.
    player->Position = Vector3(c.x, 400.0f, -1000.0f);
    player->Update();
    EXPECT_EQ(player->ClearWalk, c.triggers);
    EXPECT_EQ(player->EndOverlay != nullptr, c.triggers);
}

INSTANTIATE_TEST_SUITE_P(Positions, C_PlayerTriggerTest,
                         testing::Values(TriggerCase{69.01f, true, true}, TriggerCase{70.0f, true, true},
                                         TriggerCase{70.99f, true, true}, TriggerCase{69.0f, true, false},
                                         TriggerCase{71.0f, true, false}, TriggerCase{70.0f, false, false}),
                         [](const testing::TestParamInfo<TriggerCase>& info) {
                             // "X69_01Lowering", "X70Raised": the x with its point spelt "_".
                             char digits[16];
                             std::snprintf(digits, sizeof digits, "%g", info.param.x);
                             std::string x = digits;
                             std::replace(x.begin(), x.end(), '.', '_');
                             return "X" + x + (info.param.lowering ? "Lowering" : "Raised");
                         });

// Walking onto the lowered bridge toward the trigger.
class C_PlayerOnBridgeTest : public PlayerTest {
public:
    void SetUp() override
    {
        PlayerTest::SetUp();
        AddLoweredBridge(Keep(ModelOf({Slab(0.0f, 25.0f)})), Vector3(70.0f, 15.0f, 302.0f));
        player->Position = Vector3(66.0f, 16.6f, 302.0f);
        player->Yaw = 90.0f;
        scene->GameClear = new C_GameClear();
    }

    // Frames until the trigger fires; D held.
    int WalkToTrigger()
    {
        Hold('D');
        int frames = 0;
        while (!player->ClearWalk && frames < 100) {
            player->Update();
            ++frames;
        }
        Hold('D', false);
        return frames;
    }

    // One game frame as the scene runs it for the player and the clear screen.
    void Frame()
    {
        player->Update();
        if (player->ClearScreen)
            scene->GameClear->Update();
    }
};

TEST_F(C_PlayerOnBridgeTest, TheTriggerFrameEndsAsUsualAndTheWalkStartsTheNextAtHeightSixteenPointFive)
{
    WalkToTrigger();
    ASSERT_TRUE(player->ClearWalk);
    EXPECT_GT(player->Position.x, 69.0f);
    EXPECT_LT(player->Position.x, 69.5f + 1e-4f);
    EXPECT_FALSE(player->ReachedGate);
    const Vector3 atTrigger = player->Position;
    player->Update();
    EXPECT_FLOAT_EQ(player->Position.y, 16.5f);
    // Toward the gate point (130, 303), half a unit.
    Vector3 toward(130.0f - atTrigger.x, 0.0f, 303.0f - atTrigger.z);
    toward.Normalize();
    ExpectNear(player->Position - Vector3(atTrigger.x, 16.5f, atTrigger.z), toward * 0.5f);
}

TEST_F(C_PlayerClearTest, TheClearWalkKeepsTheFallSpeedOfItsFirstFrameOnTopOfSixteenPointFive)
{
    DropAttack();
    AddLoweredBridge(Keep(ModelOf({Slab(0.0f, 20.0f)})), Vector3(70.0f, 15.0f, 302.0f));
    player->Position = Vector3(70.0f, 300.0f, 302.0f); // falling, high above the bridge
    Frames(3);
    ASSERT_TRUE(player->ClearWalk);
    const float frozen = player->FallSpeed;
    EXPECT_FLOAT_EQ(frozen, -0.1f);
    for (int frame = 0; frame < 50; ++frame) {
        player->Update();
        EXPECT_FLOAT_EQ(player->Position.y, 16.5f + frozen);
        EXPECT_FLOAT_EQ(player->FallSpeed, frozen);
    }
}

TEST_F(C_PlayerClearTest, TheWalkToTheGateIsStillHeldByWalls)
{
    DropAttack();
    AddWall(Keep(ModelOf({WallFacingMinusX(0.0f)})), Vector3(90.0f, 0.0f, 302.0f));
    player->Position = Vector3(70.0f, 16.5f, 302.0f);
    player->Yaw = 90.0f;
    player->ClearWalk = true;
    Frames(200);
    EXPECT_FALSE(player->ReachedGate);
    EXPECT_NEAR(player->Position.x, 90.0f - 1.8f + 0.5f, 0.05f);
}

// The whole sequence from the trigger: the walk to the gate, the turn with the
// sword raised, the clear screen, the click, the walk through a wall into the
// castle and the fade to a new title.
TEST_F(C_PlayerOnBridgeTest, TheClearSequenceRunsItsPhasesToANewTitle)
{
    // Past the gate: only the walk away meets it.
    AddWall(Keep(ModelOf({WallFacingMinusX(0.0f)})), Vector3(120.0f, 0.0f, 302.0f));
    WalkToTrigger();
    ASSERT_TRUE(player->ClearWalk);
    C_ScreenOverlay* overlay = player->EndOverlay;
    ASSERT_NE(overlay, nullptr);

    // Clicks before the clear screen has finished zooming do nothing.
    int frames = 0;
    auto clickNow = [&] { return frames % 20 < 3; };
    while (!player->ReachedGate && frames < 200) {
        Hold(VK_LBUTTON, clickNow());
        Frame();
        ++frames;
    }
    EXPECT_NEAR(frames, 80, 2) << "frames walking to the gate";
    EXPECT_FLOAT_EQ(player->Position.x, 110.0f);
    EXPECT_NEAR(player->Yaw, 90.0f - 2.0f, 1.0f);
    EXPECT_EQ(overlay->BarWidth, C_ScreenOverlay::ScreenWidth);

    int turning = 0;
    while (!player->ClearScreen && turning < 200) {
        Hold(VK_LBUTTON, clickNow());
        Frame();
        ++frames;
        ++turning;
        EXPECT_FLOAT_EQ(player->Position.x, 110.0f);
        EXPECT_FLOAT_EQ(player->LimbAngle, 0.0f);
    }
    EXPECT_NEAR(turning, 90, 2) << "frames turning at the gate";
    EXPECT_FLOAT_EQ(player->Yaw, -90.0f);
    EXPECT_FLOAT_EQ(player->Attack->SwingAngle, 80.0f);

    while (!scene->GameClear->Finished && frames < 1000) {
        Hold(VK_LBUTTON, clickNow());
        Frame();
        ++frames;
    }
    EXPECT_EQ(player->EndPhase, C_Player::WaitForClick);
    EXPECT_FALSE(player->EndConfirmed);
    EXPECT_FALSE(C_KeyLatch::GetInstance().LeftButton); // nobody read the button

    Hold(VK_LBUTTON, false);
    Frames(3);
    EXPECT_FALSE(player->EndConfirmed);
    EXPECT_FLOAT_EQ(player->Attack->SwingAngle, 80.0f); // the sword stays raised
    Hold(VK_LBUTTON);
    Frame();
    EXPECT_TRUE(player->EndConfirmed);
    EXPECT_EQ(player->EndPhase, C_Player::WalkIntoCastle);
    EXPECT_TRUE(C_KeyLatch::GetInstance().LeftButton);

    int walkingIn = 0;
    while (player->EndPhase == C_Player::WalkIntoCastle && walkingIn < 300) {
        const float x = player->Position.x;
        Frame();
        ++walkingIn;
        EXPECT_NEAR(player->Position.x - x, 0.2f, 0.01f);
        EXPECT_FLOAT_EQ(player->Attack->SwingAngle, 0.0f);
    }
    EXPECT_NEAR(walkingIn, 100, 2) << "frames walking into the castle";
    EXPECT_GE(player->Position.x, 130.0f);
    EXPECT_EQ(overlay->BarWidth, 0); // the bars shrank away with the clear screen

    C_SceneManager& scenes = C_SceneManager::GetInstance();
    int fading = 0;
    while (!scenes.IsChangePending() && fading < 300) {
        Frame();
        ++fading;
    }
    EXPECT_NEAR(fading, 111, 1) << "frames fading to white";
    EXPECT_GT(overlay->Alpha, 1.1f);
    ASSERT_TRUE(scenes.IsChangePending());
    EXPECT_NE(dynamic_cast<C_TitleScene*>(scenes.Next), nullptr);
    // The fade stays complete; a change already pending makes no second title.
    C_Scene* title = scenes.Next;
    Frame();
    EXPECT_EQ(scenes.Next, title);
}

TEST_F(C_PlayerOnBridgeTest, AButtonHeldWithItsLatchSetConfirmsOnlyAfterItIsSeenUp)
{
    WalkToTrigger();
    scene->GameClear->Finished = true; // the screen is done, whatever it shows
    C_KeyLatch::GetInstance().LeftButton = true; // a press another reader used
    Hold(VK_LBUTTON);
    for (int frame = 0; frame < 200 && !player->ClearScreen; ++frame)
        Frame();
    Frames(5);
    EXPECT_FALSE(player->EndConfirmed);
    Hold(VK_LBUTTON, false);
    Frame();
    Hold(VK_LBUTTON);
    Frame();
    EXPECT_TRUE(player->EndConfirmed);
}

TEST_F(C_PlayerClearTest, ArrivingFacingBeyondMinusNinetySnapsToItInTheFirstTurningFrame)
{
    DropAttack();
    player->ClearWalk = true;
    player->ReachedGate = true;
    player->Position = Vector3(110.0f, 16.5f, 303.0f);
    player->Yaw = -120.0f;
    player->Update();
    EXPECT_FLOAT_EQ(player->Yaw, -90.0f);
    EXPECT_TRUE(player->ClearScreen);
}

// A dead body keeps its place and facing, takes no input, and tips over about
// the world axes through its origin, coming to lie along -x.
TEST_F(C_PlayerClearTest, ADeadPlayerTipsOverInFiftyFramesAndLiesStill)
{
    AddGround(SlabModel());
    Frames(30);
    player->Yaw = 30.0f;
    player->Update();
    const Matrix shadowBefore = player->Shadow->World;
    const Vector3 at = player->Position;
    player->HitPoints = 0;
    Hold('W');
    Hold(VK_SPACE);
    float tilt = 0.0f;
    for (int update = 1; update <= 60; ++update) {
        player->Update();
        ExpectNear(player->Position, at, 0.0f);
        EXPECT_FLOAT_EQ(player->Yaw, 30.0f);
        if (update == 50) {
            EXPECT_LT(player->DeathBlend, 1.0f);
        }
        if (update == 51) {
            EXPECT_FLOAT_EQ(player->DeathBlend, 1.0f);
        }
        // The body's up axis leans over a little more each frame until it lies.
        const float lean = std::acos(std::clamp(player->World.Up().y, -1.0f, 1.0f));
        EXPECT_GE(lean, tilt - 1e-5f) << "update " << update;
        tilt = lean;
    }
    const Matrix lying = Matrix::CreateRotationZ(90.0f * DegreesToRadians) * Matrix::CreateRotationX(90.0f * DegreesToRadians);
    ExpectNear(player->World, RotY(30.0f) * lying * Matrix::CreateTranslation(at));
    ExpectNear(player->World.Up(), Vector3(-1.0f, 0.0f, 0.0f));
    EXPECT_FALSE(C_KeyLatch::GetInstance().Space); // Space is never read
    ExpectNear(player->Shadow->World, shadowBefore, 0.0f);
}

} // namespace
