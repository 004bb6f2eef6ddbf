// The game camera: following, turning, the scripted views and their timeline,
// with input through the platform's seam and the framework started as the
// program starts it.
#include "game/camera/C_Camera.h"

#include "framework/ZuShaderManager.h"
#include "game/field/C_Map.h"
#include "game/field/C_Pole.h"
#include "game/gimmick/C_Bridge.h"
#include "game/gimmick/C_GimmickManager.h"
#include "game/hud/C_ScreenOverlay.h"
#include "game/player/C_Player.h"
#include "scene/C_GameScene.h"
#include "scene/C_SceneManager.h"
#include "tests/support/ScriptedPlay.h"
#include "tests/support/WithoutAssets.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using DirectX::SimpleMath::Matrix;
using DirectX::SimpleMath::Vector3;

bool AllFinite(const float* values, int count)
{
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(values[i]))
            return false;
    return true;
}
bool AllFinite(const Matrix& m) { return AllFinite(&m._11, 16); }
bool AllFinite(const Vector3& v) { return AllFinite(&v.x, 3); }

// A game scene with only the player and the camera (and what a test adds), the
// scene current as in a game. The camera steps on its own: an update, then the
// camera write that counts the frame.
class CameraTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(play.Started());
        scene.Player = new C_Player(&scene);
        scene.Player->World = Matrix::CreateTranslation(PlayerStart);
        scene.Camera = new C_Camera(&scene);
        C_SceneManager::GetInstance().Current = C_SceneManager::GetInstance().Next = &scene;
    }

    void TearDown() override
    {
        C_SceneManager::GetInstance().Current = C_SceneManager::GetInstance().Next = nullptr;
        if (scene.Camera)
            scene.Camera->ReleaseBars();
        delete scene.Camera;
        scene.Camera = nullptr;
        scene.Player->Release();
        delete scene.Player;
        scene.Player = nullptr;
    }

    C_Camera& Camera() { return *scene.Camera; }

    void Step()
    {
        Camera().Update();
        Camera().SetCamera();
    }

    // Steps until the update of camera frame `frame` has run.
    void StepThrough(int frame)
    {
        while (Camera().FrameCounter <= frame)
            Step();
    }

    // The opening's lock and view are not under test.
    void SkipOpening()
    {
        Camera().EventLock = false;
        Camera().OpeningLockArmed = false;
        Camera().OpeningViewArmed = false;
    }

    int BarWidth() { return Camera().Letterbox ? Camera().Letterbox->BarWidth : 0; }

    POINT ScreenCentre() { return Camera().ScreenCentre; }

    static inline const Vector3 PlayerStart{0.0f, 1.5f, 0.0f};

    WithoutAssets noAssets; // the player and the field draw nothing
    ScriptedPlay play{ScriptedPlay::Start::Nothing};
    C_GameScene scene;
};

TEST_F(CameraTest, OpeningLocksPlaysTheCastleViewUnderTheBarsAndUnlocksAtFrame359)
{
    struct Moment {
        int frame; // after this camera frame's update
        bool lock, castle, returning;
        int barWidth;
    };
    const Moment timeline[] = {
        {0, false, false, false, 30},   {1, true, false, false, 60},     {41, true, false, false, 1260},
        {42, true, false, false, 1280}, {99, true, false, false, 1280},  {100, true, true, false, 1280},
        {279, true, true, false, 1280}, {280, true, false, true, 1250},  {321, true, false, true, 20},
        {322, true, false, true, 0},    {358, true, false, true, 0},     {359, false, false, false, 0},
        {400, false, false, false, 0},
    };
    for (const Moment& m : timeline) {
        SCOPED_TRACE(testing::Message() << "frame " << m.frame);
        StepThrough(m.frame);
        EXPECT_EQ(Camera().EventLock, m.lock);
        EXPECT_EQ(Camera().CastleView, m.castle);
        EXPECT_EQ(Camera().Returning, m.returning);
        EXPECT_EQ(BarWidth(), m.barWidth);
        if (m.frame == 322) {
            EXPECT_EQ(Camera().Letterbox, nullptr) << "deleted once the bars are gone";
        }
    }
}

TEST_F(CameraTest, TheCastleViewDriftsTheTargetTowardTheCastleAndSinksTheEye)
{
    StepThrough(99);
    const Vector3 before = Camera().Target;
    const float followEyeY = Camera().Eye.y;
    EXPECT_NEAR(followEyeY, 10.0f, 1e-4f) << "10 above the ground";
    StepThrough(100);
    const Vector3 expected = before + 0.01f * (C_Camera::CastleTarget - before);
    EXPECT_NEAR(Camera().Target.x, expected.x, 1e-4f);
    EXPECT_NEAR(Camera().Target.z, expected.z, 1e-4f);
    StepThrough(279);
    EXPECT_NEAR(Camera().Eye.y, followEyeY - 3.0f, 1e-3f);
    EXPECT_GT(Camera().Target.z, 100.0f) << "well on its way to the castle";
}

// The opening's steps fire on exact frames while the update that takes them is
// skipped in an inactive window; a missed step is taken at the next active
// update, so the lock always ends.
TEST_F(CameraTest, AnInactiveWindowOnAnOpeningFrameOnlyDelaysTheOpening)
{
    struct Case {
        int inactiveFrom, inactiveTo;
        int castleFrom, unlockedAt;
    };
    for (const Case& c : {Case{100, 100, 101, 360}, Case{1, 1, 100, 359}, Case{50, 149, 150, 409}}) {
        SCOPED_TRACE(testing::Message() << "inactive " << c.inactiveFrom << " to " << c.inactiveTo);
        TearDown();
        SetUp();
        int castleFrom = -1;
        int unlockedAt = -1;
        bool wasLocked = false;
        while (Camera().FrameCounter < 1000 && unlockedAt < 0) {
            const int frame = Camera().FrameCounter;
            play.SetActive(frame < c.inactiveFrom || frame > c.inactiveTo);
            Step();
            if (Camera().CastleView && castleFrom < 0)
                castleFrom = frame;
            wasLocked = wasLocked || Camera().EventLock;
            if (wasLocked && !Camera().EventLock)
                unlockedAt = frame;
        }
        EXPECT_EQ(castleFrom, c.castleFrom);
        EXPECT_EQ(unlockedAt, c.unlockedAt);
        play.SetActive(true);
    }
}

TEST_F(CameraTest, AnInactiveWindowFreezesTheCameraButNotItsFrameCount)
{
    StepThrough(50);
    const Vector3 eye = Camera().Eye;
    const int timer = Camera().EventTimer;
    const int bars = BarWidth();
    play.SetActive(false);
    play.MoveMouse(300);
    POINT moved;
    GetCursorPos(&moved);
    scene.Player->World = Matrix::CreateTranslation(20.0f, 1.5f, 20.0f);
    Step();
    EXPECT_EQ(Camera().Eye, eye);
    EXPECT_EQ(Camera().EventTimer, timer);
    EXPECT_EQ(BarWidth(), bars);
    EXPECT_EQ(Camera().FrameCounter, 52);
    POINT cursor;
    GetCursorPos(&cursor);
    EXPECT_EQ(cursor.x, moved.x) << "the cursor is left where the player put it";
}

TEST_F(CameraTest, MouseTurnsADegreePerFifteenPixelsAndTheArrowsTwoDegreesAFrame)
{
    // The first update ignores the mouse: the constructor has just centred it.
    play.MoveMouse(150);
    Step();
    EXPECT_EQ(Camera().Yaw, 0.0f);
    POINT cursor;
    GetCursorPos(&cursor);
    EXPECT_EQ(cursor.x, ScreenCentre().x) << "put back every frame";
    EXPECT_EQ(cursor.y, ScreenCentre().y);
    SkipOpening();

    struct Case {
        const char* what;
        int mouseDx;
        bool right, left;
        float turn; // degrees in one frame
    };
    const Case cases[] = {
        {"150 px right", 150, false, false, 10.0f}, {"30 px left", -30, false, false, -2.0f},
        {"Right arrow", 0, true, false, 2.0f},      {"Left arrow", 0, false, true, -2.0f},
        {"both arrows", 0, true, true, 0.0f},       {"mouse and arrow", 15, true, false, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const float before = Camera().Yaw;
        play.MoveMouse(c.mouseDx);
        play.Hold(VK_RIGHT, c.right);
        play.Hold(VK_LEFT, c.left);
        Step();
        EXPECT_NEAR(Camera().Yaw - before, c.turn, 1e-5f);
    }
    play.Let(VK_RIGHT);
    play.Let(VK_LEFT);

    // The follow eye stands 12 behind the player, turned by the yaw (of the
    // frame before: the goals are set before this frame's turn).
    Step();
    const float yaw = Camera().Yaw * 0.017453292f;
    EXPECT_NEAR(Camera().EyeGoal.x, PlayerStart.x - 12.0f * std::sin(yaw), 1e-3f);
    EXPECT_NEAR(Camera().EyeGoal.z, PlayerStart.z - 12.0f * std::cos(yaw), 1e-3f);

    // Locked: neither the mouse nor the arrows turn.
    Camera().EventLock = true;
    const float locked = Camera().Yaw;
    play.MoveMouse(150);
    play.Press(VK_RIGHT);
    Step();
    EXPECT_EQ(Camera().Yaw, locked);
    play.Let(VK_RIGHT);
}

TEST_F(CameraTest, UpAndDownSettleTheEyeNineAboveAndSevenPointTwoBelowTheFollowHeight)
{
    Step();
    SkipOpening();
    struct Case {
        int key;
        float offset;
    };
    for (const Case& c : {Case{VK_UP, 9.0f}, Case{VK_DOWN, -7.2f}}) {
        SCOPED_TRACE(c.key);
        play.Press(c.key);
        for (int frame = 0; frame < 300; ++frame)
            Step();
        play.Let(c.key);
        EXPECT_NEAR(Camera().Eye.y, 10.0f + c.offset, 1e-3f);
    }
}

TEST_F(CameraTest, DeathCirclesTheBodyAndTheClearWalkSwingsToYaw90AndPitchMinus20)
{
    Step();
    scene.Player->HitPoints = 0;
    Step();
    EXPECT_NEAR(Camera().Yaw, -0.3f, 1e-6f);
    EXPECT_EQ(Camera().EyeGoal.y, 15.0f);

    scene.Player->HitPoints = 100;
    scene.Player->ClearWalk = true;
    Camera().Yaw = 350.0f;
    Step();
    EXPECT_NEAR(Camera().Yaw, -8.0f, 1e-4f) << "brought to -10 first";
    EXPECT_EQ(Camera().Pitch, -2.0f);
    EXPECT_EQ(Camera().EyeGoal.y, 6.0f);
    for (int frame = 0; frame < 60; ++frame)
        Step();
    EXPECT_EQ(Camera().Yaw, 90.0f);
    EXPECT_EQ(Camera().Pitch, -20.0f);
    // The follow offset is turned by the pitch first, then by the yaw: lowered by
    // the pitch, the eye stands nearer than 12 to the player's side.
    const float pitch = 20.0f * 0.017453292f;
    EXPECT_NEAR(Camera().EyeGoal.x, PlayerStart.x - 12.0f * std::cos(pitch) + 1.0f, 1e-3f);
    EXPECT_NEAR(Camera().EyeGoal.z, PlayerStart.z, 1e-3f);
}

TEST_F(CameraTest, APlayerHighAboveItsGroundLiftsEyeAndTargetByOneAFrame)
{
    StepThrough(0);
    const Vector3 eye = Camera().Eye;
    const Vector3 target = Camera().Target;
    scene.Player->World = Matrix::CreateTranslation(0.0f, 10.0f, 0.0f); // 10 above ground 0
    Step();
    // The eye's goal stays 10 above the ground; the lift comes on top of the smoothing.
    EXPECT_NEAR(Camera().Eye.y, eye.y + 1.0f, 1e-4f);
    EXPECT_NEAR(Camera().Target.y, target.y + 1.0f, 1e-4f);
}

TEST_F(CameraTest, TheFirstStepPastZ225LooksAtTheBridgeThenThePoleFor301Frames)
{
    scene.Map = new C_Map();
    StepThrough(400); // the opening is over
    ASSERT_FALSE(Camera().EventLock);
    scene.Player->World = Matrix::CreateTranslation(0.0f, 1.5f, 226.0f);
    const int start = Camera().FrameCounter;
    Step();
    EXPECT_TRUE(Camera().EventLock);
    EXPECT_TRUE(Camera().FirstStepActive);
    EXPECT_TRUE(Camera().LetterboxOn);
    EXPECT_EQ(Camera().EventTimer, 299);
    EXPECT_NEAR(Camera().EyeGoal.y, 10.0f - 8.0f, 1e-4f) << "the eye drops 8";

    // The goal blends from the player's follow target A toward B by a blend that
    // grows 0.1 a frame: in the first phase it runs on past 1 until the phase's
    // timer is out, so the goal overshoots the bridge; in the second it stops at
    // the pole.
    const Vector3 follow(0.0f, scene.Player->GroundY + 6.0f, 226.0f);
    const Vector3 pole = scene.Map->Pole->World.Translation();
    struct Goal {
        int frame; // of the view, 0 the first
        Vector3 from, to;
        float blend;
    };
    const Goal goals[] = {
        {10, follow, C_Camera::FirstStepTarget, 1.0f}, {59, follow, C_Camera::FirstStepTarget, 5.9f},
        {61, follow, pole, 0.0f},                      {66, follow, pole, 0.5f},
        {71, follow, pole, 1.0f},                      {90, follow, pole, 1.0f},
    };
    int phase2From = -1;
    int endFrame = -1;
    while (Camera().FrameCounter < start + 1000 && Camera().EventLock) {
        Step();
        const int frame = Camera().FrameCounter - 1 - start;
        if (Camera().FirstStepPhase2 && phase2From < 0)
            phase2From = frame;
        if (!Camera().FirstStepActive && endFrame < 0)
            endFrame = frame;
        for (const Goal& g : goals) {
            if (g.frame != frame)
                continue;
            SCOPED_TRACE(testing::Message() << "view frame " << frame);
            const Vector3 expected = g.from + (g.to - g.from) * g.blend;
            EXPECT_NEAR(Camera().TargetGoal.x, expected.x, 1e-2f);
            EXPECT_NEAR(Camera().TargetGoal.y, expected.y, 1e-2f);
            EXPECT_NEAR(Camera().TargetGoal.z, expected.z, 1e-2f);
        }
    }
    EXPECT_EQ(phase2From, 60) << "61 frames of the first phase";
    EXPECT_EQ(endFrame, 300) << "301 frames counting the first";
    EXPECT_EQ(Camera().FrameCounter - 1 - start, 379) << "then 80 frames of return";
    EXPECT_FALSE(Camera().FirstStepArmed) << "once per game";

    scene.Map->Release();
    delete scene.Map;
    scene.Map = nullptr;
}

TEST_F(CameraTest, TheLoweringBridgeShowsTheCastleOnceUnderLockAndBars)
{
    scene.GimmickManager = new C_GimmickManager(&scene);
    C_Bridge* ownBridge = scene.GimmickManager->Bridge ? nullptr : new C_Bridge();
    if (ownBridge)
        scene.GimmickManager->Bridge = ownBridge;
    StepThrough(400);
    ASSERT_FALSE(Camera().EventLock);
    ASSERT_EQ(Camera().Letterbox, nullptr);

    scene.GimmickManager->Bridge->Lowering = true;
    const int start = Camera().FrameCounter;
    Step();
    EXPECT_TRUE(Camera().EventLock);
    EXPECT_TRUE(Camera().CastleView);
    EXPECT_EQ(BarWidth(), 30);
    while (Camera().EventLock && Camera().FrameCounter < start + 1000)
        Step();
    EXPECT_EQ(Camera().FrameCounter - 1 - start, 180 + 79) << "180 frames of view, then 80 of return";
    StepThrough(Camera().FrameCounter + 10);
    EXPECT_FALSE(Camera().CastleView) << "once per game";

    if (ownBridge) {
        scene.GimmickManager->Bridge = nullptr;
        ownBridge->Release();
        delete ownBridge;
    }
    scene.GimmickManager->Release();
    delete scene.GimmickManager;
    scene.GimmickManager = nullptr;
}

TEST_F(CameraTest, SetCameraWritesTheViewTheEyeAndTheGamesProjection)
{
    Step();
    const cbCamera& constants = ZuShaderManager::GetInstance().CBCamera.Data;
    EXPECT_EQ(constants.g_mV, DirectX::XMMatrixLookAtLH(Camera().Eye, Camera().Target, Vector3::Up));
    EXPECT_NEAR(constants.g_CamPos.x, Camera().Eye.x, 1e-4f);
    EXPECT_NEAR(constants.g_CamPos.y, Camera().Eye.y, 1e-4f);
    EXPECT_NEAR(constants.g_CamPos.z, Camera().Eye.z, 1e-4f);
    EXPECT_NEAR(constants.g_mP._22, 1.7320508f, 1e-6f);
    EXPECT_NEAR(constants.g_mP._11, 1.7320508f / 1.7777778f, 1e-6f);
    EXPECT_NEAR(constants.g_mP._33, 1.00001f, 1e-6f);
    EXPECT_NEAR(constants.g_mP._43, -0.0100001f, 1e-7f);
    EXPECT_FALSE(ZuShaderManager::GetInstance().CBCamera.Dirty) << "uploaded";
    EXPECT_EQ(Camera().FrameCounter, 1);
}

// Drawn for real. Until the first active update eye, target and up are all
// zero; the frame must still draw from finite camera constants.
TEST_F(CameraTest, AGameStartedInAnInactiveWindowDrawsFromFiniteConstants)
{
    ProvideTextureForTest(C_ScreenOverlay::TexturePath, Rgba{255, 255, 255, 255});
    play.SetActive(false);
    scene.Frame();
    const cbCamera& constants = ZuShaderManager::GetInstance().CBCamera.Data;
    EXPECT_TRUE(AllFinite(constants.g_mV));
    EXPECT_TRUE(AllFinite(constants.g_mP));
    EXPECT_TRUE(AllFinite(constants.g_CamPos));
    EXPECT_EQ(ReadBackBuffer().At(640, 360), (Rgba{26, 26, 26, 255})) << "the cleared frame";
    EXPECT_EQ(Camera().Letterbox, nullptr) << "no bars before the first active update";

    // Activated on camera frame 1: the eye rises from the origin toward its goal
    // 10 above the ground, and the bars begin.
    play.SetActive(true);
    scene.Frame();
    EXPECT_TRUE(AllFinite(constants.g_CamPos));
    EXPECT_NEAR(constants.g_CamPos.y, 1.0f, 1e-3f);
    const Image frame = ReadBackBuffer();
    EXPECT_EQ(frame.At(0, 0), (Rgba{255, 255, 255, 255})) << "the top bar, 30 pixels in";
    EXPECT_EQ(frame.At(29, 59), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(frame.At(30, 30), (Rgba{26, 26, 26, 255}));
    EXPECT_EQ(frame.At(1279, 719), (Rgba{255, 255, 255, 255})) << "the bottom bar";
    EXPECT_EQ(frame.At(1249, 690), (Rgba{26, 26, 26, 255}));
}

} // namespace
