// The title scene as the player meets it: played through the program's frame
// with scripted input.
#include "scene/C_TitleScene.h"

#include "framework/ZuShaderManager.h"
#include "game/hud/C_ScreenOverlay.h"
#include "scene/C_GameScene.h"
#include "scene/C_SceneManager.h"
#include "tests/support/GpuTestSupport.h"
#include "tests/support/ScriptedPlay.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using DirectX::SimpleMath::Matrix;
using DirectX::SimpleMath::Vector3;

// Frames from the click frame to the one that requests the game scene.
constexpr int FadeFrames = 23;

// One frame with the left button down, then up again.
void Click(ScriptedPlay& play)
{
    play.Press(VK_LBUTTON);
    play.Frame();
    play.Let(VK_LBUTTON);
}

// Thousands of updates: the scene's own update, without drawing each frame.
TEST(C_TitleScene, PromptBlinksBetweenAboutAFiftiethBeyondItsLimitsAndTheMusicRestartsEvery2821Frames)
{
    ScriptedPlay play(ScriptedPlay::Start::Nothing);
    ASSERT_TRUE(play.Started());
    C_TitleScene title;
    title.Update();
    // The first frame turns the falling prompt to rising.
    EXPECT_NEAR(title.ClickAlpha, 0.08f, 1e-6f);
    EXPECT_TRUE(title.ClickRising);

    float lowest = title.ClickAlpha;
    float highest = title.ClickAlpha;
    int turns = 0;
    bool rising = title.ClickRising;
    for (int frame = 2; frame <= 2821; ++frame) {
        title.Update();
        lowest = std::min(lowest, title.ClickAlpha);
        highest = std::max(highest, title.ClickAlpha);
        if (title.ClickRising != rising)
            ++turns;
        rising = title.ClickRising;
        ASSERT_EQ(title.BgmCounter, frame) << "counted once a frame";
    }
    EXPECT_NEAR(lowest, 0.08f, 1e-4f);
    EXPECT_NEAR(highest, 1.02f, 1e-4f);
    EXPECT_GT(turns, 50) << "it keeps blinking";
    EXPECT_EQ(title.Clicked, 0);

    // Frame 2822 finds the counter beyond 2820: the music starts again.
    title.Update();
    EXPECT_EQ(title.BgmCounter, 1);
}

TEST(C_TitleScene, AClickFadesForTwentyThreeFramesThenRequestsTheGameWithTheMusicAtAbout0077)
{
    ScriptedPlay play;
    ASSERT_TRUE(play.Started());
    play.Run(5);
    const C_TitleScene* title = play.Title();
    ASSERT_NE(title, nullptr);
    Click(play);
    EXPECT_EQ(title->Clicked, 1);
    ASSERT_NE(title->Fade, nullptr);
    EXPECT_EQ(title->Fade->Alpha, 0.0f) << "the fade begins in the frame after the click";
    const float promptAlpha = title->ClickAlpha;

    const int frames = play.RunUntil([&] { return play.PendingScene() != nullptr; }, 100);
    EXPECT_EQ(frames, FadeFrames);
    EXPECT_EQ(play.Title(), title) << "the title still finishes the frame of its request";
    EXPECT_NEAR(title->TitleBgmVolume, 0.077f, 1e-4f);
    EXPECT_NEAR(title->Fade->Alpha, 1.15f, 1e-5f);
    EXPECT_EQ(title->ClickAlpha, promptAlpha) << "the prompt stops blinking after the click";
    ASSERT_NE(dynamic_cast<const C_GameScene*>(play.PendingScene()), nullptr);

    play.Frame();
    EXPECT_NE(play.Game(), nullptr);
}

TEST(C_TitleScene, AButtonHeldFromTheGameDoesNotStartTheNextGameUntilPressedAgain)
{
    ScriptedPlay play;
    ASSERT_TRUE(play.Started());
    play.Frame();
    // The title's click, held down through the game and back to a new title.
    play.Press(VK_LBUTTON);
    ASSERT_GT(play.RunUntil([&] { return play.Game() != nullptr; }, 100), 0);
    play.Press(VK_DELETE);
    ASSERT_GT(play.RunUntil([&] { return play.Title() != nullptr; }, 5), 0);
    play.Let(VK_DELETE);

    play.Run(30);
    const C_TitleScene* title = play.Title();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->Clicked, 0);
    EXPECT_EQ(title->Fade, nullptr);

    play.Let(VK_LBUTTON);
    play.Frame();
    Click(play);
    EXPECT_EQ(title->Clicked, 1);
}

// The picture: the town fills the screen behind the words, and the fade after
// the click covers everything in the overlay's colour by the time the game is
// requested.
TEST(C_TitleScene, TheFadeCoversTheTownByTheFrameThatRequestsTheGame)
{
    ScriptedPlay play(ScriptedPlay::Start::Nothing);
    ASSERT_TRUE(play.Started());
    const Rgba town{0, 0, 255, 255};
    const Rgba overlay{255, 255, 255, 255};
    ProvideTextureForTest(C_TitleScene::TownPath, town);
    ProvideTextureForTest(C_ScreenOverlay::TexturePath, overlay);
    C_SceneManager::GetInstance().ChangeScene(new C_TitleScene());

    play.Frame();
    // Corner pixels: the town (800 x 600 at 1.7 reaches past every edge), no word.
    EXPECT_EQ(ReadBackBuffer().At(5, 5), town);
    EXPECT_EQ(ReadBackBuffer().At(1274, 714), town);

    Click(play);
    play.Frame();
    const Rgba firstStep = ReadBackBuffer().At(5, 5);
    EXPECT_NEAR(firstStep.r, 13, 1) << "one step of 0.05 over the town";
    ASSERT_EQ(play.RunUntil([&] { return play.PendingScene() != nullptr; }, 100), FadeFrames - 1);
    EXPECT_EQ(ReadBackBuffer().At(5, 5), overlay);
    EXPECT_EQ(ReadBackBuffer().At(640, 360), overlay);
}

// A title after a game is lit by the game's light, since the title sets only
// the ambient one, and its camera stands 10 in front of the model.
TEST(C_TitleScene, SetsOnlyTheAmbientLightAndLooksAtTheModelFromTen)
{
    ScriptedPlay play(ScriptedPlay::Start::Nothing);
    ASSERT_TRUE(play.Started());
    ZuShaderManager& shaders = ZuShaderManager::GetInstance();
    const Vector3 direction(0.0f, 0.0f, 1.0f);
    shaders.CBLight.GetData().g_DL_Dir = direction;
    C_TitleScene title;
    EXPECT_EQ(shaders.CBLight.Data.g_DL_Dir, direction);
    EXPECT_NEAR(shaders.CBLight.Data.g_AmbientLight.x, 0.57735f, 1e-5f);
    EXPECT_NEAR(shaders.CBLight.Data.g_AmbientLight.z, 0.57735f, 1e-5f);
    EXPECT_FALSE(shaders.CBLight.Dirty) << "uploaded";

    title.SetCamera();
    const cbCamera& camera = shaders.CBCamera.Data;
    EXPECT_EQ(camera.g_mV, Matrix::CreateTranslation(0.0f, 0.0f, 10.0f));
    EXPECT_EQ(camera.g_CamPos, Vector3(0.0f, 0.0f, -10.0f));
    EXPECT_NEAR(camera.g_mP._22, 1.7320508f, 1e-6f);
    EXPECT_NEAR(camera.g_mP._11, 1.7320508f / (1280.0f / 720.0f), 1e-6f);
    EXPECT_NEAR(camera.g_mP._33, 1.00001f, 1e-6f);
    EXPECT_NEAR(camera.g_mP._43, -0.0100001f, 1e-7f);
    EXPECT_FALSE(shaders.CBCamera.Dirty);

    EXPECT_EQ(title.BrennikMatrix.Translation(), Vector3(0.0f, 40.0f, 0.0f));
    EXPECT_EQ(title.OfMatrix.Translation(), Vector3(0.0f, 150.0f, 0.0f));
    EXPECT_EQ(title.VoyaraMatrix.Translation(), Vector3(0.0f, 240.0f, 0.0f));
    EXPECT_EQ(title.ClickMatrix.Translation(), Vector3(0.0f, -200.0f, 0.0f));
    EXPECT_EQ(title.TownMatrix._11, 1.7f);
    EXPECT_EQ(title.TownMatrix._33, 0.0f);
    EXPECT_EQ(title.ModelMatrix.Translation(), Vector3(0.0f, -3.0f, 0.0f));
}

} // namespace
