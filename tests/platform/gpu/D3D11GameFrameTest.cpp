// The game's own frame of the generated field, drawn through the layer as the
// program draws it: what the layer's caches leave out of GL must never show.
#include "framework/ZuDirect3D.h"
#include "framework/ZuShaderManager.h"
#include "framework/ZuTexture.h"
#include "platform/os/CRuntime.h"
#include "platform/gpu/D3D11TestSeams.h"
#include "scene/C_GameScene.h"
#include "scene/C_SceneManager.h"
#include "tests/support/ScriptedPlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// The scene's frame without its update (clear, camera, three passes), read back.
std::vector<std::uint8_t> DrawAndRead(C_GameScene& game)
{
    ZuDirect3D& d3d = ZuDirect3D::GetInstance();
    const float clearColor[4] = {0.1f, 0.1f, 0.1f, 1.0f};
    d3d.DeviceContext->ClearRenderTargetView(d3d.BackBuffer->RTV, clearColor);
    d3d.DeviceContext->ClearDepthStencilView(d3d.ZBuffer->DSV, D3D11_CLEAR_DEPTH | D3D11_CLEAR_STENCIL, 1.0f, 0);
    game.SetCamera();
    game.Draw();
    return ReadBackBuffer().Pixels;
}

std::size_t DifferingBytes(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b)
{
    if (a.size() != b.size())
        return std::max(a.size(), b.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        differing += a[i] != b[i];
    return differing;
}

// A few frames into the game, so the caches carry state across frames and
// presents, the same scene is drawn with the caches, with every state applied
// anew at every call and with the full model shader: all read back alike, to the byte.
TEST(D3D11GameFrameTest, TheFieldReadsBackTheSameWithoutTheLayersCachesOrTheShadersVariants)
{
    srand(1);
    ScriptedPlay play(ScriptedPlay::Start::Nothing);
    ASSERT_TRUE(play.Started());
    auto* game = new C_GameScene();
    game->Init();
    C_SceneManager::GetInstance().ChangeScene(game);
    constexpr int kFramesBefore = 3;
    ASSERT_EQ(play.Run(kFramesBefore), kFramesBefore);
    const std::uint64_t drawsBefore = d3d11_test::GetCounters().Draws;

    const std::vector<std::uint8_t> cached = DrawAndRead(*game);
    ASSERT_FALSE(cached.empty());
    ASSERT_GT(d3d11_test::GetCounters().Draws, drawsBefore) << "the field drew nothing";
    d3d11_test::ApplyAllStateAtEveryCall(true);
    const std::vector<std::uint8_t> applied = DrawAndRead(*game);
    d3d11_test::ApplyAllStateAtEveryCall(false);
    const std::vector<std::uint8_t> cachedAgain = DrawAndRead(*game);

    EXPECT_EQ(DifferingBytes(applied, cached), 0u) << "bytes that differ with every state applied anew";
    EXPECT_EQ(DifferingBytes(cachedAgain, cached), 0u) << "bytes that differ drawn again from the cached state";

    // The model shader's cheaper variants (unlit sky, lit ground without the
    // textures and terms it does not use, the invisible collision pieces) draw
    // the field exactly as the full shader does.
    ZuModelShader& models = ZuShaderManager::GetInstance().ModelShader;
    models.UsePixelShaderVariants = false;
    const std::vector<std::uint8_t> full = DrawAndRead(*game);
    models.UsePixelShaderVariants = true;
    EXPECT_EQ(DifferingBytes(full, cached), 0u) << "bytes that differ drawn with the full model shader";
}

} // namespace
