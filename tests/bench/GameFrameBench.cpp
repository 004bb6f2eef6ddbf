// The game's real frame at 1280 x 720: the scene manager's frame (update, clear,
// camera, three draw passes) and the present, with the generated assets, as the
// program runs it: on the field at the start, on the summit with the boar, and
// with every slime in view. Besides the mean, each reports the median and the
// 99th percentile of its frames (median_ms, p99_ms), against the 16 ms budget.
//
// The summit and the slimes' view are set up by writing the game's state: the
// opening view taken as over, the player put where the view is wanted and the
// camera turned there.
#include "game/camera/C_Camera.h"
#include "game/player/C_Player.h"
#include "scene/C_GameScene.h"
#include "scene/C_SceneManager.h"
#include "tests/support/ScriptedPlay.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

using DirectX::SimpleMath::Vector3;

constexpr int MeasuredFrames = 200;

struct View {
    bool afterOpening;
    Vector3 player;
    float cameraYaw;
};

// The start as the title hands the game over.
const View AtTheStart{false, {0.0f, 1.5f, 0.0f}, 0.0f};
// On the summit east of the boar, facing it (it stands at x -150, z 320).
const View OnTheSummit{true, {-115.0f, 88.0f, 320.0f}, -90.0f};
// From the upper ground's south-east corner, looking north-west over the field
// where all eleven slimes wander.
const View EverySlime{true, {50.0f, 16.5f, 170.0f}, -42.5f};

void RunGameFrames(benchmark::State& state, const View& view)
{
    ScriptedPlay play(ScriptedPlay::Start::Nothing);
    if (!play.Started()) {
        state.SkipWithError("the framework did not start");
        return;
    }
    auto* game = new C_GameScene();
    game->Init();
    if (view.afterOpening) {
        C_Camera& camera = *game->Camera;
        camera.OpeningLockArmed = camera.OpeningViewArmed = false;
        camera.EventLock = camera.LetterboxOn = false;
        camera.FirstStepArmed = false;
        camera.Yaw = view.cameraYaw;
        game->Player->Position = view.player;
    }
    C_SceneManager::GetInstance().ChangeScene(game);
    play.Run(30); // settled on the floor, the camera caught up

    std::vector<double> frames;
    frames.reserve(MeasuredFrames);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        play.Frame();
        frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(frames.begin(), frames.end());
    state.counters["median_ms"] = frames[frames.size() / 2];
    state.counters["p99_ms"] = frames[(frames.size() * 99) / 100];
}

void BM_GameFrameAtTheStart(benchmark::State& state)
{
    RunGameFrames(state, AtTheStart);
}
BENCHMARK(BM_GameFrameAtTheStart)->Unit(benchmark::kMillisecond)->Iterations(MeasuredFrames);

void BM_GameFrameOnTheSummitWithTheBoar(benchmark::State& state)
{
    RunGameFrames(state, OnTheSummit);
}
BENCHMARK(BM_GameFrameOnTheSummitWithTheBoar)->Unit(benchmark::kMillisecond)->Iterations(MeasuredFrames);

void BM_GameFrameWithEverySlimeInView(benchmark::State& state)
{
    RunGameFrames(state, EverySlime);
}
BENCHMARK(BM_GameFrameWithEverySlimeInView)->Unit(benchmark::kMillisecond)->Iterations(MeasuredFrames);

// From the program's start to its first frame presented: the framework started
// as the program starts it, the first title scene handed over and its first
// frame (the title's files read afresh: the harness empties the caches).
void BM_StartToFirstFrame(benchmark::State& state)
{
    for (auto _ : state) {
        auto play = std::make_unique<ScriptedPlay>();
        if (!play->Started()) {
            state.SkipWithError("the framework did not start");
            return;
        }
        play->Frame();
        state.PauseTiming(); // the harness's teardown is no part of the start
        play.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
