// The game's real frame at 1280 x 720: the scene manager's frame (update, clear,
// camera, three draw passes) and the present, on the field at the start, with
// the generated assets, as the program runs it.
#include "scene/C_GameScene.h"
#include "scene/C_SceneManager.h"
#include "tests/support/ScriptedPlay.h"

#include <benchmark/benchmark.h>

namespace {

void BM_GameFrameAtTheStart(benchmark::State& state)
{
    ScriptedPlay play(ScriptedPlay::Start::Nothing);
    if (!play.Started()) {
        state.SkipWithError("the framework did not start");
        return;
    }
    auto* game = new C_GameScene();
    game->Init();
    C_SceneManager::GetInstance().ChangeScene(game);
    play.Run(2);
    for (auto _ : state)
        play.Frame();
}
BENCHMARK(BM_GameFrameAtTheStart)->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace
