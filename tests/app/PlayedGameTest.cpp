// The whole game played through the program's own frame, with the generated
// Data/ and input given frame by frame as a player would give it. Tests whose
// name starts with "Played" never write the game's state; the others say which
// state they set up to start from, to keep their runs short.
#include "enemy/boar/C_Boss.h"
#include "enemy/boar/C_BossAttackState.h"
#include "enemy/slime/C_Slime.h"
#include "game/gimmick/C_Box.h"
#include "game/gimmick/C_Bridge.h"
#include "game/gimmick/C_Rock.h"
#include "game/gimmick/C_GimmickManager.h"
#include "enemy/slime/C_SlimeManager.h"
#include "game/camera/C_Camera.h"
#include "game/hud/C_ScreenOverlay.h"
#include "game/player/C_Player.h"
#include "scene/C_GameScene.h"
#include "scene/C_SceneManager.h"
#include "scene/C_TitleScene.h"
#include "tests/app/FieldRoute.h"
#include "tests/support/Autopilot.h"
#include "tests/support/ScriptedPlay.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using DirectX::SimpleMath::Vector3;

// Frames from the title's click to the frame that requests the game.
constexpr int TitleFadeFrames = 23;
// The opening camera: the lock from its first frame, the castle view from its
// hundredth for 180 frames, then 80 frames back to the player.
constexpr int OpeningViewFrame = 100;
constexpr int CastleViewFrames = 180;
constexpr int ReturnFrames = 80;
constexpr int OpeningFrames = OpeningViewFrame + CastleViewFrames + ReturnFrames;

// Played runs draw every frame as the program does, into a smaller window: the
// software renderer's cost is in the pixels, and the rules do not depend on them.
constexpr int PlayWidth = 320;
constexpr int PlayHeight = 180;

// Floors of the route, world heights.
constexpr float UpperGround = 15.0f;
constexpr float SmallGroundAbout = 47.0f;
constexpr float SummitAbout = 86.3f;
constexpr float WallBeforeTheSmallGroundX = -175.0f;
const Vector3 OnTheSummit(-60.0f, 88.0f, 345.0f);
// Rocks 7 and 8, which close the pole's pocket toward the summit, as indices of
// the gimmick manager's rocks.
constexpr std::size_t PocketRocks[] = {6, 7};
// The game-over fade's frames, from its start to the title's request.
constexpr int GameOverFadeFrames = 1101;
// The field music fades out within 30 frames of the summit.
constexpr int MusicSwapFrames = 40;

constexpr const char* ModelReadLine = "Reading ASCII glTF";

int Count(const std::string& text, const std::string& what)
{
    int count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

// From the title: a click, the fade, the first frame of the game. The frames
// from the click to the game's request, or -1.
int ClickIntoTheGame(ScriptedPlay& play)
{
    Autopilot(play).Click();
    const int fade = play.RunUntil([&] { return play.PendingScene() != nullptr; }, 100);
    play.Frame();
    return play.Game() ? fade : -1;
}

// A game started from the title as a player starts it: three frames of the
// title, then the click into the field.
void StartFromTheTitle(ScriptedPlay& play)
{
    ASSERT_TRUE(play.Started());
    play.Run(3);
    ASSERT_EQ(ClickIntoTheGame(play), TitleFadeFrames);
}

// Played: title, click, the fade, the field with its opening view, Delete, and a
// second game built from the models the first one loaded.
TEST(PlayedGame, TitleClickOpeningViewDeleteAndASecondGameFromTheCache)
{
    testing::internal::CaptureStdout();
    ScriptedPlay play(ScriptedPlay::Start::Title, PlayWidth, PlayHeight);
    ASSERT_TRUE(play.Started());
    play.Run(3);
    const bool onTheTitle = play.Title() != nullptr;
    const int firstFade = ClickIntoTheGame(play);
    // Failures print to standard output too: checked once it is given back.
    const std::string firstGame = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(onTheTitle);
    EXPECT_EQ(firstFade, TitleFadeFrames);
    const C_GameScene* game = play.Game();
    ASSERT_NE(game, nullptr);
    EXPECT_GT(Count(firstGame, ModelReadLine), 30) << "the field's models are read once";

    // The opening: the camera locks the player in its second frame, after the
    // player's one step of it; the castle view follows, then the way back.
    play.Hold('W');
    play.Frame();
    const C_Camera& camera = *game->Camera;
    EXPECT_TRUE(camera.EventLock);
    EXPECT_NE(camera.Letterbox, nullptr);
    const float lockedZ = game->Player->Position.z;
    EXPECT_NEAR(lockedZ, C_Player::WalkStep, 1e-6f);
    ASSERT_EQ(play.RunUntil([&] { return camera.CastleView; }, OpeningFrames), OpeningViewFrame - 1);
    const int castleAndReturn = play.RunUntil([&] { return !camera.EventLock; }, OpeningFrames);
    EXPECT_EQ(castleAndReturn, CastleViewFrames + ReturnFrames - 1);
    EXPECT_FALSE(camera.CastleView);
    EXPECT_EQ(game->Player->Position.z, lockedZ) << "no step under the lock";
    play.Run(10);
    EXPECT_NEAR(game->Player->Position.z, lockedZ + 10 * C_Player::WalkStep, 1e-4f) << "W walks once the view is back";
    play.Let('W');

    play.Press(VK_DELETE);
    play.Run(2);
    play.Let(VK_DELETE);
    ASSERT_NE(play.Title(), nullptr);

    testing::internal::CaptureStdout();
    play.Run(2);
    const int secondFade = ClickIntoTheGame(play);
    play.Run(2);
    const std::string secondGame = testing::internal::GetCapturedStdout();
    EXPECT_EQ(secondFade, TitleFadeFrames);
    EXPECT_NE(play.Game(), nullptr);
    EXPECT_EQ(Count(secondGame, ModelReadLine), 0) << secondGame;
}

// A game handed over as the title hands it over, its opening view already
// over: the camera's opening steps taken and the lock off. Set-up state.
C_GameScene* GameAfterTheOpening()
{
    auto* game = new C_GameScene();
    game->Init();
    C_Camera& camera = *game->Camera;
    camera.OpeningLockArmed = false;
    camera.OpeningViewArmed = false;
    camera.EventLock = false;
    camera.LetterboxOn = false;
    C_SceneManager::GetInstance().ChangeScene(game);
    return game;
}

// The same, with the player put at `where` and, past the first step, its view
// taken as played. Set-up state.
C_GameScene* GameWithThePlayerAt(const Vector3& where, bool pastTheFirstStep)
{
    C_GameScene* game = GameAfterTheOpening();
    game->Camera->FirstStepArmed = !pastTheFirstStep;
    game->Player->Position = where;
    return game;
}

// Set up: the player on the upper ground near the first slime, with one hit
// point left. Played from there: it walks to the slime and waits; the slime's
// lunge ends the game; a click cuts the game-over fade short.
TEST(GameFromASetUpState, ASlimeKillsThePlayerAndAClickEndsTheGameOverFade)
{
    ScriptedPlay play(ScriptedPlay::Start::Nothing, PlayWidth, PlayHeight);
    ASSERT_TRUE(play.Started());
    C_GameScene* setUp = GameWithThePlayerAt({0.0f, 16.5f, 185.0f}, false);
    setUp->Player->HitPoints = 1;
    play.Frame();
    ASSERT_EQ(play.Game(), setUp);
    const C_GameScene& game = *play.Game();
    const C_Slime& slime = *game.SlimeManager->Slimes[0];

    Autopilot pilot(play);
    int frames = 0;
    for (; frames < 1200 && game.Player->HitPoints > 0; ++frames) {
        const bool close = pilot.FlatDistance(slime.World.Translation()) <= 6.0f;
        pilot.StepToward(slime.World.Translation(), !close);
    }
    pilot.Stop();
    ASSERT_LE(game.Player->HitPoints, 0) << "the slime never hit";
    EXPECT_EQ(game.GameOverFade, nullptr) << "the fade waits for the field music to fade";
    ASSERT_GT(play.RunUntil([&] { return game.GameOverFade != nullptr; }, 100), 0);
    play.Run(20);
    EXPECT_GT(game.GameOverFade->Alpha, 0.0f);
    EXPECT_EQ(play.PendingScene(), nullptr) << "the fade lasts until clicked";
    pilot.Click();
    EXPECT_NE(dynamic_cast<const C_TitleScene*>(play.PendingScene()), nullptr);
    play.Frame();
    EXPECT_NE(play.Title(), nullptr);
}

// Played from the title: box 1 pushed against the first step lifts the player
// onto the upper ground.
TEST(PlayedGame, BoxOnePushedAgainstTheFirstStepLiftsThePlayerOntoTheUpperGround)
{
    ScriptedPlay play(ScriptedPlay::Start::Title, PlayWidth, PlayHeight);
    ASSERT_NO_FATAL_FAILURE(StartFromTheTitle(play));
    FieldRoute route(play);
    ASSERT_TRUE(route.ClimbToTheUpperGround()) << route.Where();
    const C_GameScene& game = *play.Game();
    EXPECT_NEAR(game.Player->GroundY, UpperGround, 1.0f);
    EXPECT_GT(game.GimmickManager->Boxes[0]->Position.z, 155.0f) << "the box stays against the step";
}

// Set up: the player put on the upper ground where the climb above ends, the
// opening over. Played from there: box 2 south and up slope 0, then the jumps
// onto the box and the small ground (the first-step view plays on the way).
TEST(GameFromASetUpState, BoxTwoPushedUpTheFirstSlopeLiftsThePlayerOntoTheSmallGround)
{
    ScriptedPlay play(ScriptedPlay::Start::Nothing, PlayWidth, PlayHeight);
    ASSERT_TRUE(play.Started());
    GameWithThePlayerAt({40.0f, 16.5f, 185.0f}, false);
    play.Frame();
    FieldRoute route(play);
    ASSERT_TRUE(route.PushBoxTwoUpTheFirstSlope()) << route.Where();
    const C_GameScene& game = *play.Game();
    EXPECT_GT(game.Player->GroundY, SmallGroundAbout - 1.5f);
    EXPECT_LT(game.Player->Position.x, WallBeforeTheSmallGroundX);
    EXPECT_FALSE(game.Camera->FirstStepArmed) << "the first-step view has played";
}

// Set up: the player put on the small ground where the jumps above end, the
// opening and first-step views over. Played from there: slopes 1 and 2 to the
// summit, where the boss music takes over and the boar's gauge shows.
TEST(GameFromASetUpState, SlopesOneAndTwoLeadToTheSummitWithTheBossMusicAndGauge)
{
    ScriptedPlay play(ScriptedPlay::Start::Nothing, PlayWidth, PlayHeight);
    ASSERT_TRUE(play.Started());
    GameWithThePlayerAt({-185.6f, 48.5f, 238.5f}, true);
    play.Frame();
    FieldRoute route(play);
    ASSERT_TRUE(route.WalkUpToTheSummit()) << route.Where();
    const C_GameScene& game = *play.Game();
    EXPECT_NEAR(game.Player->GroundY, SummitAbout, 1.5f);
    play.Run(MusicSwapFrames);
    EXPECT_EQ(game.FieldBgmVolume, 0.0f);
    EXPECT_GT(game.BossBgmVolume, 0.0f);
    EXPECT_NE(game.Boss->Gauge, nullptr);
    EXPECT_TRUE(game.Player->InBossArea) << "the boar's gauge is drawn while the player is in its area";
}

// Set up: the player put on the summit, the boar brought down to half its hit
// points (70). Played from there: its charges lured into rocks 7 and 8 break
// them and open the pole's pocket.
TEST(GameFromASetUpState, TheBoarAtHalfItsHitPointsBreaksTheRocksOfThePolesPocket)
{
    ScriptedPlay play(ScriptedPlay::Start::Nothing, PlayWidth, PlayHeight);
    ASSERT_TRUE(play.Started());
    C_GameScene* setUp = GameWithThePlayerAt(OnTheSummit, true);
    setUp->Boss->HitPoints = C_BossAttackState::RockBreakingHitPoints;
    ASSERT_GT(play.RunUntil([&] { return play.Game()->Player->InBossArea; }, 30), 0) << "landed on the summit";
    FieldRoute route(play);
    ASSERT_TRUE(route.LureTheBoarIntoTheRocks()) << route.Where();
}

// Set up: the player put on the summit with rocks 7 and 8 broken (their hit
// point taken, as the boar's charges take it) and the first-step view over.
// Played from there: onto the high ground, the rope cut, the bridge's view, the
// way back down to the upper ground and onto the bridge, the clear sequence,
// its click, the white fade and the title.
TEST(GameFromASetUpState, TheRopeCutLowersTheBridgeAndWalkingOntoItClearsTheGame)
{
    ScriptedPlay play(ScriptedPlay::Start::Nothing, PlayWidth, PlayHeight);
    ASSERT_TRUE(play.Started());
    C_GameScene* setUp = GameWithThePlayerAt(OnTheSummit, true);
    for (std::size_t i = PocketRocks[0]; i <= PocketRocks[1]; ++i)
        setUp->GimmickManager->Rocks[i]->HitPoints = 0;
    play.Run(5);
    ASSERT_EQ(play.Game()->GimmickManager->Rocks.size(), PocketRocks[0]) << "rocks 7 and 8 broke";
    const C_GameScene& game = *play.Game();
    FieldRoute route(play);
    ASSERT_TRUE(route.CutTheRopeAndWalkOntoTheBridge()) << route.Where();
    EXPECT_TRUE(game.GimmickManager->Bridge->Lowering);
    EXPECT_TRUE(game.Player->ClearWalk);
    ASSERT_TRUE(route.FinishTheClearSequence()) << route.Where();
    EXPECT_NE(play.Title(), nullptr);
}

// Played from the title to the clear and back to the title, by input alone
// (about 10,000 frames), on the fixed seed or the one VOYARA_PLAY_SEED names.
// Minutes long, so left out of a run of the whole program: ctest runs it on its
// own (tests/CMakeLists.txt), and `bash scripts/playthrough release 1-20` sweeps
// seeds.
TEST(PlayedGame, DISABLED_FromTheTitleToTheClearByInputAlone)
{
    ScriptedPlay play(ScriptedPlay::Start::Title, PlayWidth, PlayHeight);
    SCOPED_TRACE(testing::Message() << "seed " << play.Seed());
    ASSERT_NO_FATAL_FAILURE(StartFromTheTitle(play));
    FieldRoute route(play);
    auto leg = [&](const char* where, bool reached) {
        std::fprintf(stderr, "%s: %s\n", where, route.Where().c_str());
        return reached;
    };
    ASSERT_TRUE(leg("upper ground", route.ClimbToTheUpperGround()));
    ASSERT_TRUE(leg("small ground", route.PushBoxTwoUpTheFirstSlope()));
    ASSERT_TRUE(leg("summit", route.WalkUpToTheSummit()));
    ASSERT_TRUE(leg("rocks broken", route.LureTheBoarIntoTheRocks()));
    ASSERT_TRUE(leg("on the bridge", route.CutTheRopeAndWalkOntoTheBridge()));
    ASSERT_TRUE(leg("title", route.FinishTheClearSequence()));
}

// Played from the title to a game over by input alone: up onto the upper
// ground and into two slimes' lunges until the player falls, then the game-over
// fade, which runs its course into a new title. About 7,000 frames: run on its
// own by ctest, like the run to the clear.
TEST(PlayedGame, DISABLED_FromTheTitleToAGameOverByInputAlone)
{
    ScriptedPlay play(ScriptedPlay::Start::Title, PlayWidth, PlayHeight);
    SCOPED_TRACE(testing::Message() << "seed " << play.Seed());
    ASSERT_NO_FATAL_FAILURE(StartFromTheTitle(play));
    FieldRoute route(play);
    ASSERT_TRUE(route.ClimbToTheUpperGround()) << route.Where();
    ASSERT_TRUE(route.LetTheSlimesWin()) << route.Where();
    std::fprintf(stderr, "game over: %s\n", route.Where().c_str());
    const C_GameScene& game = *play.Game();
    EXPECT_EQ(game.Player->HitPoints, 0) << "one hit point a lunge";
    ASSERT_GT(play.RunUntil([&] { return game.GameOverFade != nullptr; }, 100), 0);
    ASSERT_GT(play.RunUntil([&] { return play.PendingScene() != nullptr; }, GameOverFadeFrames + 1), 0)
        << "the fade ends the game";
    EXPECT_NE(dynamic_cast<const C_TitleScene*>(play.PendingScene()), nullptr);
    play.Frame();
    EXPECT_NE(play.Title(), nullptr);
}

} // namespace
