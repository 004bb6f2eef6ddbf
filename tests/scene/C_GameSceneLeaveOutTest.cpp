// The field's frame read back with the model draws that change no pixel left
// out and with every draw submitted: byte for byte the same, in the places where
// the most is left out (the start, the summit, every slime in view).
#include "framework/ZuDirect3D.h"
#include "framework/ZuShaderManager.h"
#include "framework/ZuTexture.h"
#include "platform/gpu/D3D11TestSeams.h"
#include "platform/os/CRuntime.h"
#include "scene/C_GameScene.h"
#include "scene/C_SceneManager.h"
#include "tests/support/GamePlacement.h"
#include "tests/support/ScriptedPlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// The program's aspect at a quarter of its size each way: the same view, a
// sixteenth of the pixels.
constexpr int kWidth = ScriptedPlay::ProgramWidth / 4;
constexpr int kHeight = ScriptedPlay::ProgramHeight / 4;
constexpr int kSettleFrames = 40; // the player has landed and the camera caught up

struct Place {
    const char* name;
    const placement::Placement* at; // null: the game's own start
};

// The scene's frame without its update, read back, with its draw count.
std::vector<std::uint8_t> DrawAndRead(C_GameScene& game, std::uint64_t* draws)
{
    ZuDirect3D& d3d = ZuDirect3D::GetInstance();
    const float clearColor[4] = {0.1f, 0.1f, 0.1f, 1.0f};
    d3d.DeviceContext->ClearRenderTargetView(d3d.BackBuffer->RTV, clearColor);
    d3d.DeviceContext->ClearDepthStencilView(d3d.ZBuffer->DSV, D3D11_CLEAR_DEPTH | D3D11_CLEAR_STENCIL, 1.0f, 0);
    const std::uint64_t before = d3d11_test::GetCounters().Draws;
    game.SetCamera();
    game.Draw();
    *draws = d3d11_test::GetCounters().Draws - before;
    return ReadBackBuffer().Pixels;
}

std::size_t DifferingBytes(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b)
{
    std::size_t differing = a.size() == b.size() ? 0 : std::max(a.size(), b.size());
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        differing += a[i] != b[i];
    return differing;
}

TEST(C_GameSceneLeaveOut, TheFieldReadsBackTheSameWithAndWithoutTheDrawsThatChangeNoPixel)
{
    const Place places[] = {
        {"at the start", nullptr},
        {"on the summit facing the boar", &placement::Summit},
        {"every slime in view", &placement::AllSlimes},
    };
    ZuModelShader& models = ZuShaderManager::GetInstance().ModelShader;
    for (const Place& place : places) {
        SCOPED_TRACE(place.name);
        srand(1);
        ScriptedPlay play(ScriptedPlay::Start::Nothing, kWidth, kHeight);
        ASSERT_TRUE(play.Started());
        C_GameScene* game = placement::StartGame(place.at);
        ASSERT_EQ(play.Run(kSettleFrames), kSettleFrames);

        std::uint64_t drawsLeft = 0;
        std::uint64_t drawsAll = 0;
        std::uint64_t drawsPlain = 0;
        const std::vector<std::uint8_t> left = DrawAndRead(*game, &drawsLeft);
        models.LeaveOutInvisibleDraws = false;
        const std::vector<std::uint8_t> all = DrawAndRead(*game, &drawsAll);
        // Nor do the shader's variants, the alpha test left out of opaque
        // draws and blending switched off for them change a byte.
        models.UsePixelShaderVariants = false;
        const std::vector<std::uint8_t> plain = DrawAndRead(*game, &drawsPlain);
        models.UsePixelShaderVariants = true;
        models.LeaveOutInvisibleDraws = true;

        ASSERT_FALSE(left.empty());
        EXPECT_LT(drawsLeft, drawsAll) << "nothing was left out";
        EXPECT_EQ(drawsPlain, drawsAll);
        EXPECT_EQ(DifferingBytes(all, left), 0u) << "bytes that differ with the invisible draws left out";
        EXPECT_EQ(DifferingBytes(plain, left), 0u) << "bytes that differ from the full shader's plain draws";
    }
}

} // namespace
