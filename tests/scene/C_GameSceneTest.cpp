// The game scene: its objects, its musics, the game-over fade and the way back
// to the title, with the framework started as the program starts it.
#include "scene/C_GameScene.h"

#include "enemy/slime/C_SlimeManager.h"
#include "framework/ZuAudioManager.h"
#include "framework/ZuShaderManager.h"
#include "game/C_KeyLatch.h"
#include "game/camera/C_Camera.h"
#include "game/hud/C_GameClear.h"
#include "game/hud/C_PlayerHp.h"
#include "game/hud/C_ScreenOverlay.h"
#include "game/player/C_Player.h"
#include "scene/C_SceneManager.h"
#include "scene/C_TitleScene.h"
#include "tests/support/Scenes.h"
#include "tests/support/ScriptedPlay.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using DirectX::SimpleMath::Matrix;
using DirectX::SimpleMath::Vector3;

constexpr int GameOverFadeFrames = 1101;

// The cursor's display count (it shows while the count is 0 or more).
int CursorCount()
{
    const int shown = ShowCursor(TRUE);
    ShowCursor(FALSE);
    return shown - 1;
}

// Every object Init makes, in the order of the scene's fields.
std::vector<const void*> OwnedObjects(const C_GameScene& scene)
{
    return {scene.Camera,   scene.SlimeManager, scene.Map,       scene.GimmickManager, scene.Player,
            scene.Sword,    scene.BackGround,   scene.GameClear, scene.PlayerHp,       scene.Boss};
}

// A game scene built by Init and made the current scene, as the title hands it
// over; the tests set the player's flags and step its update directly.
class GameSceneTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(play.Started());
        scene = new C_GameScene();
        scene->Init();
        C_SceneManager::GetInstance().Current = scene;
        C_SceneManager::GetInstance().Next = scene;
    }

    void TearDown() override
    {
        DeleteAllScenesForTest();
        scene = nullptr;
    }

    void Updates(int count)
    {
        for (int i = 0; i < count; ++i)
            scene->Update();
    }

    // Updates until the scene has asked for a title; the count, or -1.
    int UpdatesUntilTitleRequested(int maxUpdates)
    {
        for (int update = 1; update <= maxUpdates; ++update) {
            scene->Update();
            if (play.PendingScene())
                return update;
        }
        return -1;
    }

    // Updates until the game-over fade exists; the count, or -1.
    int UpdatesUntilGameOverFade(int maxUpdates)
    {
        for (int update = 1; update <= maxUpdates; ++update) {
            scene->Update();
            if (scene->GameOverFade)
                return update;
        }
        return -1;
    }

    ScriptedPlay play{ScriptedPlay::Start::Nothing}; // deletes the scene at the end
    C_GameScene* scene = nullptr;
};

TEST_F(GameSceneTest, InitBuildsEveryObjectSetsTheLightsAndHidesTheCursorUntilRelease)
{
    for (const void* object : OwnedObjects(*scene))
        EXPECT_NE(object, nullptr);
    EXPECT_EQ(scene->SlimeAttackEffects.size(), scene->SlimeManager->Slimes.size());
    EXPECT_EQ(scene->GameOverFade, nullptr);
    EXPECT_EQ(scene->FieldBgmVolume, 0.005f);
    EXPECT_EQ(scene->BossBgmVolume, 0.1f);
    EXPECT_EQ(scene->GameOverBgmVolume, 0.1f);
    EXPECT_EQ(scene->ClearBgmVolume, 0.1f);
    EXPECT_EQ(scene->BgmCounter, 0);
    EXPECT_EQ(scene->BgmLength, 7920);

    const cbLight& light = ZuShaderManager::GetInstance().CBLight.Data;
    EXPECT_NEAR(light.g_DL_Dir.x, -0.70710678f, 1e-6f);
    EXPECT_NEAR(light.g_DL_Dir.y, -0.70710678f, 1e-6f);
    EXPECT_EQ(light.g_DL_Dir.z, 0.0f);
    EXPECT_EQ(light.g_DL_Color, Vector3(0.8f, 0.8f, 0.8f));
    EXPECT_NEAR(light.g_AmbientLight.y, 0.57735f, 1e-5f);
    EXPECT_EQ(light.g_PL_Num, 0);

    const int hidden = CursorCount();
    EXPECT_LT(hidden, 0);
    scene->Release();
    for (const void* object : OwnedObjects(*scene))
        EXPECT_EQ(object, nullptr);
    EXPECT_EQ(scene->GameOverFade, nullptr);
    EXPECT_EQ(CursorCount(), hidden + 1);
    // The destructor releases again and finds nothing: the cursor count stays.
    C_SceneManager::GetInstance().Current = C_SceneManager::GetInstance().Next = nullptr;
    delete scene;
    scene = nullptr;
    EXPECT_EQ(CursorCount(), hidden + 1);
}

TEST_F(GameSceneTest, FieldMusicRisesToItsCapAndStartsAgainOnThe7922ndUpdate)
{
    Updates(100);
    EXPECT_NEAR(scene->FieldBgmVolume, 0.015f, 1e-5f);
    EXPECT_NEAR(scene->BossBgmVolume, 0.0f, 1e-6f) << "the waiting boss music falls outside the boss area";
    Updates(200);
    EXPECT_EQ(scene->FieldBgmVolume, 0.03f);
    Updates(7921 - 300);
    EXPECT_EQ(scene->BgmCounter, 7921);
    scene->Update();
    EXPECT_EQ(scene->BgmCounter, 1) << "restarted in this update, then counted";
}

TEST_F(GameSceneTest, TheSummitSwapsFieldMusicForBossMusic)
{
    Updates(300); // field music at its cap, boss music faded out
    scene->Player->InBossArea = true;
    scene->Update();
    EXPECT_NEAR(scene->FieldBgmVolume, 0.029f, 1e-6f);
    EXPECT_NEAR(scene->BossBgmVolume, 0.0001f, 1e-7f);
    Updates(29);
    EXPECT_EQ(scene->FieldBgmVolume, 0.0f) << "gone within 30 frames";
    Updates(470);
    EXPECT_EQ(scene->BossBgmVolume, 0.05f) << "in within 500 frames";

    scene->Player->InBossArea = false;
    Updates(50);
    EXPECT_NEAR(scene->FieldBgmVolume, 0.005f, 1e-5f);
    EXPECT_NEAR(scene->BossBgmVolume, 0.0f, 1e-6f) << "single-precision steps: 0 on the 51st";
    scene->Update();
    EXPECT_EQ(scene->BossBgmVolume, 0.0f);
}

TEST_F(GameSceneTest, TheClearWalkBringsTheClearMusicAtItsCapFromItsFirstFrame)
{
    scene->Player->ClearWalk = true;
    scene->Update();
    EXPECT_EQ(scene->ClearBgmVolume, 0.05f);
    EXPECT_EQ(scene->GameOverBgmVolume, 0.1f) << "still waiting, untouched";
}

TEST_F(GameSceneTest, TheGameOverFadeStartsOnceTheFieldMusicHasFadedAndLasts1101Frames)
{
    struct Case {
        const char* where;
        bool inBossArea;
        int firstFadeUpdateLow, firstFadeUpdateHigh;
    };
    for (const Case& c : {Case{"field", false, 33, 35}, Case{"summit", true, 1, 1}}) {
        SCOPED_TRACE(c.where);
        TearDown();
        SetUp();
        scene->Player->InBossArea = c.inBossArea;
        Updates(300); // field music at its cap, or (on the summit) at 0 for long
        scene->Player->HitPoints = 0;
        const int updates = UpdatesUntilGameOverFade(100);
        EXPECT_GE(updates, c.firstFadeUpdateLow);
        EXPECT_LE(updates, c.firstFadeUpdateHigh);
        EXPECT_EQ(scene->GameOverBgmVolume, 0.05f);
        EXPECT_EQ(UpdatesUntilTitleRequested(2000), GameOverFadeFrames);
        EXPECT_NE(dynamic_cast<const C_TitleScene*>(play.PendingScene()), nullptr);
    }
}

TEST_F(GameSceneTest, AClickEndsTheGameOverFadeOnlyAsANewPress)
{
    C_KeyLatch& latch = C_KeyLatch::GetInstance();
    struct Case {
        const char* what;
        bool latchSet;    // the sword used the press already
        int pressOnFrame; // frame of the fade at which the button goes down; 0: held from before
        int endsOnFrame;
    };
    const Case cases[] = {
        {"held since a press the sword used", true, 0, GameOverFadeFrames},
        {"pressed while dead, before the fade", false, 0, 1},
        {"pressed during the fade", false, 40, 40},
        {"pressed as the fade completes", false, GameOverFadeFrames, GameOverFadeFrames},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        scene->Player->InBossArea = true;
        Updates(30); // the field music is out
        scene->Player->HitPoints = 0;
        latch.LeftButton = c.latchSet;
        play.Hold(VK_LBUTTON, c.pressOnFrame == 0);
        ASSERT_EQ(UpdatesUntilGameOverFade(100), 1);
        int ended = -1;
        for (int frame = 1; frame <= GameOverFadeFrames + 1 && ended < 0; ++frame) {
            if (frame == c.pressOnFrame)
                play.Press(VK_LBUTTON);
            scene->Update();
            if (play.PendingScene())
                ended = frame;
        }
        EXPECT_EQ(ended, c.endsOnFrame);
        // One title scene, whichever asked first; the latch took the press.
        EXPECT_NE(dynamic_cast<const C_TitleScene*>(play.PendingScene()), nullptr);
        EXPECT_TRUE(latch.LeftButton);
        play.Let(VK_LBUTTON);
    }
}

TEST_F(GameSceneTest, TheListenerStandsAtThePlayerFacingItsMoveWithTheLastViewsUp)
{
    const Matrix view = DirectX::XMMatrixLookAtLH(Vector3(0.0f, 10.0f, -12.0f), Vector3(0.0f, 6.0f, 0.0f), Vector3::Up);
    ZuShaderManager::GetInstance().CBCamera.GetData().g_mV = view;
    scene->Player->World = Matrix::CreateTranslation(3.0f, 4.0f, 5.0f);
    scene->Player->MoveVector = Vector3(0.0f, 0.0f, 0.5f);
    // The player's own update rebuilds World and MoveVector; the listener reads
    // them after it, so compare with what the player left.
    scene->Update();
    const DirectX::AudioListener& listener = ZuAudioManager::GetInstance().Listener;
    EXPECT_EQ(listener.Position, scene->Player->World.Translation());
    EXPECT_EQ(listener.OrientFront, scene->Player->MoveVector);
    EXPECT_EQ(listener.OrientTop, Vector3(view._21, view._22, view._23));
}

// Drawn for real: the player's bar in the top-left corner gives way to the
// game-clear image at the top centre from the frame the clear screen is set.
TEST_F(GameSceneTest, TheGameClearScreenTakesThePlaceOfTheHitPointBar)
{
    TearDown();
    ASSERT_TRUE(play.Started());
    const Rgba bar{255, 0, 0, 255};
    const Rgba image{0, 255, 0, 255};
    ProvideTextureForTest(C_PlayerHp::BarTexturePath, bar);
    ProvideTextureForTest(C_GameClear::ImagePath, image);
    SetUp();

    // The bar: 390 x 26 pixels from x 65, centred on row 40, at alpha 0.7 over
    // the clear colour (0.1). The image: 234 x 32 (half size) centred on (640, 160).
    const Rgba barOverClear{186, 8, 8, 255};
    const Rgba clear{26, 26, 26, 255};
    scene->Frame();
    EXPECT_EQ(ReadBackBuffer().At(200, 40), barOverClear);
    EXPECT_EQ(ReadBackBuffer().At(640, 160), clear);

    scene->Player->ClearScreen = true;
    scene->Frame();
    EXPECT_EQ(ReadBackBuffer().At(200, 40), clear);
    EXPECT_EQ(ReadBackBuffer().At(640, 160), image);
}

// Played from the title: a click fades into the game, Delete goes back in the
// next frame, and a Delete held into the next game does not return again.
TEST(C_GameScenePlayed, DeleteReturnsToTheTitleInTheNextFrameOnceAPress)
{
    ScriptedPlay play;
    ASSERT_TRUE(play.Started());
    const int visible = CursorCount();
    play.Frame();
    play.Press(VK_LBUTTON);
    play.Frame();
    play.Let(VK_LBUTTON);
    ASSERT_GT(play.RunUntil([&] { return play.Game() != nullptr; }, 30), 0);
    EXPECT_EQ(CursorCount(), visible - 1) << "hidden in the game";

    play.Press(VK_DELETE);
    play.Frame();
    EXPECT_NE(play.Game(), nullptr) << "the game finishes the frame of the press";
    EXPECT_NE(dynamic_cast<const C_TitleScene*>(play.PendingScene()), nullptr);
    play.Frame();
    ASSERT_NE(play.Title(), nullptr);
    EXPECT_EQ(CursorCount(), visible) << "shown again on the title";

    // Delete still held: the next game does not go back until it is pressed again.
    play.Press(VK_LBUTTON);
    ASSERT_GT(play.RunUntil([&] { return play.Game() != nullptr; }, 30), 0);
    play.Let(VK_LBUTTON);
    play.Run(5);
    EXPECT_NE(play.Game(), nullptr);
    play.Let(VK_DELETE);
    play.Frame();
    play.Press(VK_DELETE);
    play.Run(2);
    EXPECT_NE(play.Title(), nullptr);
}

} // namespace
