// Soak: games played one after another through the program's frame, from the
// title into the field and back with Delete. After the first game has filled
// the caches, a game leaves nothing behind: no more live GPU objects, no more
// sound instances in the audio layer's play list, no more resident memory.
// The short run is a test; the long one (about 10,000 frames) is left out of a
// run of the whole program and run on its own by ctest under the sanitizers
// (tests/CMakeLists.txt), or by hand with `bash scripts/soak`.
#include "framework/ZuAudioManager.h"
#include "platform/gpu/D3D11TestSeams.h"
#include "scene/C_GameScene.h"
#include "tests/app/FieldRoute.h"
#include "tests/support/Autopilot.h"
#include "tests/support/ScriptedPlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <vector>

namespace {

using DirectX::SimpleMath::Vector3;

constexpr int PlayWidth = 320;
constexpr int PlayHeight = 180;
// Frames on the title between games.
constexpr int TitleFrames = 10;
// The slimes' corner of the upper ground.
const Vector3 FirstSlime(0.0f, 0.0f, 200.0f);

struct Figures {
    int gpuObjects;
    std::size_t soundInstances;
    long residentKiB;
};

long ResidentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        long value = 0;
        if (key == "VmRSS:" && status >> value)
            return value;
    }
    return 0;
}

Figures Measure()
{
    return {d3d11_test::LiveObjectCount(), ZuAudioManager::GetInstance().PlayList.size(), ResidentKiB()};
}

// One game from the title: the click, the field for `walkFrames` (the climb to
// the upper ground first when `climb`, then a walk toward the slimes), Delete,
// the title again. The frames it took.
int PlayOneGame(ScriptedPlay& play, bool climb, int walkFrames)
{
    const int start = play.FrameCount();
    Autopilot pilot(play);
    pilot.Click();
    if (play.RunUntil([&] { return play.Game() != nullptr; }, 60) < 0)
        return -1;
    if (climb) {
        FieldRoute route(play);
        EXPECT_TRUE(route.ClimbToTheUpperGround()) << route.Where();
    }
    for (int frame = 0; frame < walkFrames && play.Game(); ++frame)
        pilot.StepToward(FirstSlime);
    pilot.Stop();
    play.Press(VK_DELETE);
    play.RunUntil([&] { return play.Title() != nullptr; }, 5);
    play.Let(VK_DELETE);
    play.Run(TitleFrames);
    return play.FrameCount() - start;
}

void Soak(int games, bool climb, int walkFrames, bool checkMemory)
{
    ScriptedPlay play(ScriptedPlay::Start::Title, PlayWidth, PlayHeight);
    ASSERT_TRUE(play.Started());
    play.Run(TitleFrames);
    std::vector<Figures> afterGame;
    for (int game = 0; game < games; ++game) {
        ASSERT_GT(PlayOneGame(play, climb, walkFrames), 0) << "game " << game + 1;
        ASSERT_NE(play.Title(), nullptr);
        afterGame.push_back(Measure());
        std::fprintf(stderr, "game %d: frame %d, %d GPU objects, %zu sound instances, %ld KiB resident\n", game + 1,
                     play.FrameCount(), afterGame.back().gpuObjects, afterGame.back().soundInstances,
                     afterGame.back().residentKiB);
    }
    for (std::size_t game = 1; game < afterGame.size(); ++game) {
        SCOPED_TRACE(testing::Message() << "after game " << game + 1);
        EXPECT_EQ(afterGame[game].gpuObjects, afterGame[0].gpuObjects);
        EXPECT_LE(afterGame[game].soundInstances, afterGame[0].soundInstances);
    }
    if (checkMemory && afterGame.size() > 3) {
        // Resident memory swings by some MiB from game to game as the heap (and
        // the sanitizer's quarantine) takes and gives back pages: growth is a
        // later game's peak above an earlier one's. The first game fills the
        // caches and is left out.
        constexpr long NoiseKiB = 4096;
        const std::size_t half = (afterGame.size() + 1) / 2;
        long earlier = 0;
        long later = 0;
        for (std::size_t game = 1; game < afterGame.size(); ++game) {
            long& peak = game < half ? earlier : later;
            peak = std::max(peak, afterGame[game].residentKiB);
        }
        EXPECT_LE(later, earlier + NoiseKiB);
    }
}

TEST(Soak, TwoGamesFromTheTitleLeaveNoGpuObjectOrSoundBehind)
{
    Soak(2, false, 200, false);
}

// About 10,000 frames: nine games with the climb to the upper ground and a walk
// among the slimes.
TEST(Soak, DISABLED_NineLongGamesLeaveNothingBehind)
{
    Soak(9, true, 300, true);
}

} // namespace
