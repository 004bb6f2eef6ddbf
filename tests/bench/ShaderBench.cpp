// The cost of a draw through the game's shaders on this machine's OpenGL
// (Mesa's software renderer where there is no GPU): a lit model of 64 meshed
// nodes with 4 subsets each (256 indexed draws, 64 object and 256 material
// uploads), and 300 sprites in one sprite pass, each with its own colour. Every
// iteration ends by reading the back buffer, which waits until the drawing is
// done, so the figures are whole draws and not just their submission; the
// software renderer draws on threads of its own, so times are wall-clock.
// "per_draw" is the time of one subset or one sprite, the frame's clear and
// read-back (BM_ClearAndReadBack alone) included.
#include "framework/ZuModel.h"
#include "framework/ZuShaderManager.h"

#include "tests/support/GpuTestSupport.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using DirectX::SimpleMath::Color;
using DirectX::SimpleMath::Matrix;

constexpr int kWidth = 320; // pixels
constexpr int kHeight = 180;
constexpr int kNodes = 64;
constexpr int kSubsetsPerNode = 4;
constexpr int kSprites = 300;

// The device, the shaders and a camera looking at the origin from 10 units away.
struct ShaderBenchSession {
    GpuSession Gpu{kWidth, kHeight};

    ShaderBenchSession()
    {
        ZuShaderManager& shaders = ZuShaderManager::GetInstance();
        shaders.Init();
        cbCamera& camera = shaders.CBCamera.GetData();
        camera.g_mV = Matrix::CreateTranslation(0.0f, 0.0f, 10.0f);
        camera.g_CamPos = {0.0f, 0.0f, -10.0f};
        shaders.CBCamera.Write();
        shaders.CBLight.Write();
    }
    ~ShaderBenchSession() { ZuShaderManager::GetInstance().Release(); }

    void Clear()
    {
        ZuDirect3D& d3d = ZuDirect3D::GetInstance();
        const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        d3d.DeviceContext->ClearRenderTargetView(d3d.BackBuffer->RTV, black);
        d3d.DeviceContext->ClearDepthStencilView(d3d.ZBuffer->DSV, D3D11_CLEAR_DEPTH, 1.0f, 0);
    }
};

// kNodes nodes on an 8 by 8 grid, each a strip of kSubsetsPerNode small quads,
// one material each.
void BuildModel(ZuModel& model)
{
    model.Materials.resize(kSubsetsPerNode);
    for (int m = 0; m < kSubsetsPerNode; ++m) {
        model.Materials[m].BaseColor = {0.25f * float(m + 1), 0.5f, 1.0f - 0.2f * float(m), 1.0f};
    }
    std::vector<ZuMeshVertex> vertices;
    std::vector<ZuMeshFace> faces;
    std::vector<ZuMeshSubset> subsets;
    for (int q = 0; q < kSubsetsPerNode; ++q) {
        const float y0 = 0.2f * float(q);
        const std::uint32_t first = static_cast<std::uint32_t>(vertices.size());
        for (const auto& [x, y] :
             {std::pair{0.0f, y0 + 0.2f}, std::pair{0.8f, y0 + 0.2f}, std::pair{0.0f, y0}, std::pair{0.8f, y0}}) {
            ZuMeshVertex v;
            v.Pos[0] = x;
            v.Pos[1] = y;
            v.Normal[2] = -1.0f;
            vertices.push_back(v);
        }
        faces.push_back({{first, first + 1, first + 2}});
        faces.push_back({{first + 2, first + 1, first + 3}});
        subsets.push_back({static_cast<std::uint32_t>(q), static_cast<std::uint32_t>(2 * q), 2});
    }
    auto mesh = std::make_shared<ZuMesh>();
    mesh->Create(vertices, faces, subsets);
    model.Nodes.resize(kNodes);
    for (int n = 0; n < kNodes; ++n) {
        model.Nodes[n].Mesh = mesh;
        model.Nodes[n].Transform = Matrix::CreateTranslation(float(n % 8) - 4.0f, float(n / 8) - 4.0f, 0.0f);
    }
}

void BM_ClearAndReadBack(benchmark::State& state)
{
    ShaderBenchSession session;
    for (auto _ : state) {
        session.Clear();
        benchmark::DoNotOptimize(ReadBackBuffer());
    }
}
BENCHMARK(BM_ClearAndReadBack)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DrawModel(benchmark::State& state)
{
    ShaderBenchSession session;
    ZuModel model;
    BuildModel(model);
    ZuModelShader& shader = ZuShaderManager::GetInstance().ModelShader;
    for (auto _ : state) {
        session.Clear();
        shader.SetToDevice();
        shader.Transform = Matrix();
        shader.DrawModel(&model);
        benchmark::DoNotOptimize(ReadBackBuffer());
    }
    state.counters["per_draw"] = benchmark::Counter(
        kNodes * kSubsetsPerNode, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DrawModel)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DrawSprites(benchmark::State& state)
{
    ShaderBenchSession session;
    ZuSpriteShader& sprites = ZuShaderManager::GetInstance().SpriteShader;
    ZuTexture* texture = ZuDirect3D::GetInstance().WhiteTexture.get();
    std::vector<Color> colours;
    for (int i = 0; i < kSprites; ++i) {
        colours.emplace_back(float(i % 7) / 6.0f, float(i % 5) / 4.0f, float(i % 3) / 2.0f, 1.0f);
    }
    for (auto _ : state) {
        session.Clear();
        sprites.Begin(false, true);
        for (int i = 0; i < kSprites; ++i) {
            sprites.DrawTex(texture, (i % 20) * 16 - kWidth / 2, (i / 20) * 12 - kHeight / 2, 16, 12, nullptr,
                            &colours[i], {0.0f, 0.0f});
        }
        sprites.End();
        benchmark::DoNotOptimize(ReadBackBuffer());
    }
    state.counters["per_draw"] =
        benchmark::Counter(kSprites, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DrawSprites)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
