// From the program's start to its first frame presented: the framework started
// as the program starts it (window, device, shaders, audio), the first title
// scene handed over and its first frame drawn at 1280 x 720, with the title's
// files read afresh (the harness empties the caches at its end).
#include "tests/support/ScriptedPlay.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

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
