// The game's real frame at 1280 x 720: the scene manager's frame (update, clear,
// camera, three draw passes) and the present, with the generated assets (run from
// the repository root), as the program runs it, in three places:
//
//   at the start: the field as the game begins
//   summit:       the player on the summit, facing the boar a little way off
//   all slimes:   the player at the start looking up the field, every slime in
//                 the view (the benchmark checks it and counts them)
//
// The start runs inside the opening, which holds the player and the slimes still.
// Elsewhere the player (and the camera's turn) is placed before the first frame,
// as the game tests place it, with the opening and the first-step view disarmed
// so that the camera only follows the player, who stands idle while the enemies
// go about their frames.
//
// Counters: median and 99th percentile of the frame in milliseconds, wall clock
// and drawing-thread CPU time. With LP_NUM_THREADS=0 the software renderer draws
// on that thread, so its CPU time is the frame's whole work on one core.
#include "enemy/boar/C_Boss.h"
#include "enemy/slime/C_Slime.h"
#include "enemy/slime/C_SlimeManager.h"
#include "game/camera/C_Camera.h"
#include "game/player/C_Player.h"
#include "scene/C_GameScene.h"
#include "scene/C_SceneManager.h"
#include "tests/bench/FrameTimes.h"
#include "tests/support/GamePlacement.h"
#include "tests/support/ScriptedPlay.h"

#include <benchmark/benchmark.h>

#include <functional>

namespace {

using DirectX::SimpleMath::Matrix;
using DirectX::SimpleMath::Vector3;

constexpr int kSettleFrames = 40; // the player has landed and the camera caught up
constexpr int kTimedFrames = 55;  // at the start, all before the opening's castle view (frame 100)

using placement::Placement;

// Whether `world` lies inside the view the camera constants describe now.
bool InView(const C_Camera& camera, const Vector3& world)
{
    const Matrix view = DirectX::XMMatrixLookAtLH(camera.Eye, camera.Target, camera.Up);
    const Matrix m = view * C_Camera::Projection();
    // The point as a row vector with w = 1, times the matrix.
    const float x = world.x * m._11 + world.y * m._21 + world.z * m._31 + m._41;
    const float y = world.x * m._12 + world.y * m._22 + world.z * m._32 + m._42;
    const float z = world.x * m._13 + world.y * m._23 + world.z * m._33 + m._43;
    const float w = world.x * m._14 + world.y * m._24 + world.z * m._34 + m._44;
    return w > 0.0f && x >= -w && x <= w && y >= -w && y <= w && z >= 0.0f && z <= w;
}

int SlimesInView(const C_GameScene& game)
{
    int seen = 0;
    if (game.SlimeManager && game.Camera)
        for (const C_Slime* slime : game.SlimeManager->Slimes)
            if (slime && InView(*game.Camera, slime->World.Translation()))
                ++seen;
    return seen;
}

// Starts a game, places the player when asked, lets the camera settle, then
// times kTimedFrames frames.
void TimeGameFrames(benchmark::State& state, const Placement* at,
                    const std::function<void(benchmark::State&, const C_GameScene&)>& check = {})
{
    ScriptedPlay play(ScriptedPlay::Start::Nothing);
    if (!play.Started()) {
        state.SkipWithError("the framework did not start");
        return;
    }
    placement::StartGame(at);
    play.Run(kSettleFrames);
    if (check)
        check(state, *play.Game());
    bench::FrameTimes times;
    for (auto _ : state)
        for (int i = 0; i < kTimedFrames; ++i)
            times.Time([&] { play.Frame(); });
    const auto q = bench::FrameTimes::Quantile;
    state.counters["median_ms"] = q(times.Ms, 0.5);
    state.counters["p99_ms"] = q(times.Ms, 0.99);
    state.counters["cpu_median_ms"] = q(times.CpuMs, 0.5);
    state.counters["cpu_p99_ms"] = q(times.CpuMs, 0.99);
}

void BM_GameFrameAtTheStart(benchmark::State& state)
{
    TimeGameFrames(state, nullptr);
}
BENCHMARK(BM_GameFrameAtTheStart)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_GameFrameOnTheSummit(benchmark::State& state)
{
    TimeGameFrames(state, &placement::Summit, [](benchmark::State& s, const C_GameScene& game) {
        if (!game.Boss || !InView(*game.Camera, game.Boss->World.Translation()))
            s.SkipWithError("the boar is not in view");
    });
}
BENCHMARK(BM_GameFrameOnTheSummit)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_GameFrameWithEverySlime(benchmark::State& state)
{
    TimeGameFrames(state, &placement::AllSlimes, [](benchmark::State& s, const C_GameScene& game) {
        const int seen = SlimesInView(game);
        s.counters["slimes_in_view"] = seen;
        if (seen != static_cast<int>(C_SlimeManager::SpawnPositions.size()))
            s.SkipWithError("not every slime is in view");
    });
}
BENCHMARK(BM_GameFrameWithEverySlime)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
