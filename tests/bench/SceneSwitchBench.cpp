// The title-to-game switch: the frame in which the title's fade completes and the
// title builds and initialises the game scene (every object of the field, its
// models through the cache, the four musics), drawn and presented at 1280 x 720
// as the program does. Models come from the cache after the first game; the
// first game of a run is reported on its own as "cold".
#include "game/hud/C_ScreenOverlay.h"
#include "scene/C_GameScene.h"
#include "scene/C_SceneManager.h"
#include "scene/C_TitleScene.h"
#include "tests/support/ScriptedPlay.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

// A title whose fade completes in its second frame: the first adopts it (and
// deletes the game before it), the second is the switch.
void HandOverFadingTitle()
{
    auto* title = new C_TitleScene();
    title->Clicked = 1;
    title->Fade = new C_ScreenOverlay();
    title->Fade->Alpha = 1.01f; // 1.06 after the first frame, 1.11 (complete) after the second
    C_SceneManager::GetInstance().ChangeScene(title);
}

void BM_TitleToGameSwitchFrame(benchmark::State& state)
{
    ScriptedPlay play(ScriptedPlay::Start::Nothing);
    if (!play.Started()) {
        state.SkipWithError("the framework did not start");
        return;
    }
    bool cold = true;
    for (auto _ : state) {
        state.PauseTiming();
        HandOverFadingTitle();
        play.Frame();
        const auto start = std::chrono::steady_clock::now();
        state.ResumeTiming();

        play.Frame();

        state.PauseTiming();
        if (cold) {
            state.counters["cold_ms"] = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            cold = false;
        }
        if (!play.PendingScene())
            state.SkipWithError("the fade did not hand over a game");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TitleToGameSwitchFrame)->Unit(benchmark::kMillisecond)->Iterations(30);

// The baseline: an ordinary title frame, drawn and presented the same way.
void BM_TitleFrame(benchmark::State& state)
{
    ScriptedPlay play;
    if (!play.Started()) {
        state.SkipWithError("the framework did not start");
        return;
    }
    play.Frame();
    for (auto _ : state)
        play.Frame();
}
BENCHMARK(BM_TitleFrame)->Unit(benchmark::kMillisecond)->Iterations(100);

} // namespace
