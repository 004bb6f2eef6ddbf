// Where the game frame's time goes on the software renderer: the frame's draws
// in the scene's own order, cut into the passes and, inside the map, into its
// pieces, with the GPU finished before and after each part so that each part's
// time is its own rasterising. The parts run one after another, so they add up
// to more than a real frame, where the renderer overlaps them.
//
// At the start and on the summit (the places of the game-frame benchmark): one
// ordinary frame advances the game, then its draws are issued again part by
// part onto a cleared frame. Counters: each part's median in milliseconds.
#include "enemy/boar/C_Boss.h"
#include "enemy/slime/C_SlimeManager.h"
#include "framework/ZuDirect3D.h"
#include "framework/ZuShaderManager.h"
#include "game/camera/C_Camera.h"
#include "game/field/C_BackGround.h"
#include "game/field/C_CollisionBox.h"
#include "game/field/C_CollisionPanel.h"
#include "game/field/C_Fence.h"
#include "game/field/C_Ground.h"
#include "game/field/C_HighGround.h"
#include "game/field/C_Map.h"
#include "game/field/C_Mountain.h"
#include "game/field/C_Pole.h"
#include "game/field/C_Sky.h"
#include "game/field/C_Slope.h"
#include "game/field/C_SmallGround.h"
#include "game/field/C_Step.h"
#include "game/field/C_Summit.h"
#include "game/field/C_Wall.h"
#include "game/gimmick/C_GimmickManager.h"
#include "game/player/C_Player.h"
#include "game/player/C_Sword.h"
#include "platform/gpu/D3D11TestSeams.h"
#include "scene/C_GameScene.h"
#include "scene/C_SceneManager.h"
#include "tests/bench/FrameTimes.h"
#include "tests/support/GamePlacement.h"
#include "tests/support/ScriptedPlay.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kSettleFrames = 40;
constexpr int kTimedFrames = 30;
constexpr float kClearColor[4] = {0.0f, 0.0f, 0.0f, 1.0f};

template <class Piece>
std::function<void()> DrawAll(const std::vector<Piece*>& pieces)
{
    return [&pieces] {
        for (const Piece* piece : pieces)
            if (piece)
                piece->Draw();
    };
}

template <class Piece>
std::function<void()> DrawOne(const Piece* const& piece)
{
    return [&piece] {
        if (piece)
            piece->Draw();
    };
}

struct Part {
    std::string Name;
    std::function<void()> Draw;
};

// The scene's draws in its order; the map's pieces in the map's order.
std::vector<Part> FrameParts(C_GameScene& game)
{
    ZuShaderManager& shaders = ZuShaderManager::GetInstance();
    const C_Map& map = *game.Map;
    return {
        {"player_sword", [&] { shaders.ModelShader.SetToDevice(); game.Player->Draw(); game.Sword->Draw(); }},
        {"map_grounds", DrawAll(map.Grounds)},
        {"map_small_high_ground", [&] { DrawOne(map.SmallGround)(); DrawOne(map.HighGround)(); }},
        {"map_sky", DrawOne(map.Sky)},
        {"map_fences", DrawAll(map.Fences)},
        {"map_collision_boxes", DrawAll(map.CollisionBoxes)},
        {"map_wall", DrawOne(map.Wall)},
        {"map_slopes", DrawAll(map.Slopes)},
        {"map_steps", DrawAll(map.Steps)},
        {"map_mountain", DrawOne(map.Mountain)},
        {"map_summit", DrawOne(map.Summit)},
        {"map_pole", DrawOne(map.Pole)},
        {"map_collision_panels", DrawAll(map.CollisionPanels)},
        {"background", [&] { game.BackGround->Draw(); }},
        {"slimes", [&] { game.SlimeManager->Draw(); }},
        {"gimmicks", [&] { game.GimmickManager->Draw(); }},
        {"boss", [&] { game.Boss->Draw(); }},
        {"shadows", [&] { game.SlimeManager->DrawShadows(); game.Player->DrawShadow(); }},
        {"effects",
         [&] {
             shaders.EffectShader.SetToDevice();
             game.Player->DrawEffect();
             game.GimmickManager->DrawEffect();
             game.BackGround->DrawEffect();
             game.Boss->DrawEffect();
         }},
        {"sprites",
         [&] {
             shaders.SpriteShader.Begin(false, true);
             game.SlimeManager->DrawGauges();
             game.Boss->DrawGauge();
             game.Camera->DrawBars();
             shaders.SpriteShader.End();
         }},
    };
}

double FinishedMs(const std::function<void()>& draw)
{
    d3d11_test::WaitForGpu();
    const auto start = std::chrono::steady_clock::now();
    draw();
    d3d11_test::WaitForGpu();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void TimeParts(benchmark::State& state, const placement::Placement* at)
{
    ScriptedPlay play(ScriptedPlay::Start::Nothing);
    if (!play.Started()) {
        state.SkipWithError("the framework did not start");
        return;
    }
    C_GameScene* game = placement::StartGame(at);
    play.Run(kSettleFrames);
    const std::vector<Part> parts = FrameParts(*game);
    std::vector<std::vector<double>> ms(parts.size());
    std::vector<double> sums;
    ZuDirect3D& d3d = ZuDirect3D::GetInstance();
    for (auto _ : state) {
        for (int frame = 0; frame < kTimedFrames; ++frame) {
            play.Frame();
            d3d.DeviceContext->ClearRenderTargetView(d3d.BackBuffer->RTV, kClearColor);
            d3d.DeviceContext->ClearDepthStencilView(d3d.ZBuffer->DSV, D3D11_CLEAR_DEPTH, 1.0f, 0);
            game->SetCamera();
            double sum = 0.0;
            for (std::size_t i = 0; i < parts.size(); ++i) {
                ms[i].push_back(FinishedMs(parts[i].Draw));
                sum += ms[i].back();
            }
            sums.push_back(sum);
        }
    }
    for (std::size_t i = 0; i < parts.size(); ++i)
        state.counters[parts[i].Name] = bench::FrameTimes::Quantile(ms[i], 0.5);
    state.counters["sum_of_parts"] = bench::FrameTimes::Quantile(sums, 0.5);
}

void BM_GamePartsAtTheStart(benchmark::State& state)
{
    TimeParts(state, nullptr);
}
BENCHMARK(BM_GamePartsAtTheStart)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_GamePartsOnTheSummit(benchmark::State& state)
{
    TimeParts(state, &placement::Summit);
}
BENCHMARK(BM_GamePartsOnTheSummit)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
