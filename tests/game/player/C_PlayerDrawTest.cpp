#include "framework/ZuModelCache.h"
#include "framework/ZuTextureCache.h"
#include "game/C_Shadow.h"
#include "game/hud/C_ScreenOverlay.h"
#include "game/player/C_Player.h"
#include "game/player/C_PlayerAttack.h"
#include "scene/C_GameScene.h"
#include "tests/framework/ZuShaderTestSupport.h"
#include "tests/support/WithoutAssets.h"
#include "tests/support/EveryModelDraw.h"

#include <functional>
#include <memory>
#include <string>

namespace {

using DirectX::SimpleMath::Matrix;
using DirectX::SimpleMath::Vector4;
using shadertest::Pixel;

// The player's models are small squares of their own colours, lit by an
// ambient 0.5 only; the camera looks through one part's matrix at a time
// (identity projection), so the part drawn with that matrix shows in the
// middle of the screen and every other part lies away from it.
// The player's parts drawn from the tests' own models; the generated ones,
// the rope and the sword's would stay in the caches.
class C_PlayerDrawTest : public shadertest::ShaderTest {
protected:
    WithoutAssets noAssets;
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Start(64, 64));
        SetBlend(ZuBlendMode::NoBlend);
        SetHalfAmbientLight();
        Shaders().ModelShader.SetToDevice();
        Put(C_Player::BodyPath, {1, 0, 0, 1});
        Put(C_Player::ArmorPath, {0, 1, 0, 1});
        Put(C_Player::ArmPath, {0, 0, 1, 1});
        Put(C_Player::LegPath, {1, 1, 0, 1});
        Put(ShadowModelPaths[ShadowKind::Player], {1, 1, 1, 1});
        player = new C_Player(&scene);
    }

    // The cached models and the textures the sword's effects loaded hold GPU
    // objects, which must go before the device.
    void TearDown() override
    {
        if (player) {
            player->Release();
            delete player;
        }
        ZuModelCache::GetInstance().Entries.clear();
        ZuTextureCache::GetInstance().Entries.clear();
    }

    static void Put(const char* path, const Vector4& colour)
    {
        std::vector<ZuMeshVertex> vertices;
        std::vector<ZuMeshFace> faces;
        shadertest::AppendQuad(vertices, faces, -0.25f, -0.25f, 0.25f, 0.25f);
        ZuModelCache::GetInstance().Entries[path] = shadertest::OneColourModel(vertices, faces, colour);
    }

    // The picture of one call on a cleared screen, and the draws it issued.
    Image DrawAlone(const std::function<void()>& draw, std::uint64_t* draws)
    {
        Clear();
        return DrawCounted(draw, draws);
    }

    Pixel Middle(const Image& image) { return At(image, 32, 32); }

    C_GameScene scene;
    C_Player* player = nullptr;
};

TEST_F(C_PlayerDrawTest, EachPartShowsItsModelUnderItsMatrix)
{
    const SubmitEveryModelDraw everyDraw; // the draws counted are those the pieces ask for
    player->Yaw = 30.0f;
    player->LimbAngle = 20.0f;
    struct Part {
        const char* name;
        const Matrix& world;
        Pixel lit;
    };
    const Part parts[] = {
        {"body", player->World, {128, 0, 0, 255}},          {"armour", player->ArmorWorld, {0, 128, 0, 255}},
        {"right arm", player->HandMatrix, {0, 0, 128, 255}}, {"left arm", player->LeftArmWorld, {0, 0, 128, 255}},
        {"right leg", player->RightLegWorld, {128, 128, 0, 255}}, {"left leg", player->LeftLegWorld, {128, 128, 0, 255}},
    };
    for (const Part& part : parts) {
        SCOPED_TRACE(part.name);
        LookThrough(part.world);
        std::uint64_t draws = 0, ropeAndScraps = 0;
        const Image frame = DrawAlone([&] { player->Draw(); }, &draws);
        DrawAlone([&] { player->Attack->Draw(); }, &ropeAndScraps);
        EXPECT_EQ(draws - ropeAndScraps, 6u); // one subset each
        EXPECT_TRUE(shadertest::Near(Middle(frame), part.lit)) << Middle(frame)[0] << " " << Middle(frame)[1] << " "
                                                               << Middle(frame)[2];
    }
}

TEST_F(C_PlayerDrawTest, AHitFlashesTheWholeBodyRedForOneDrawnFrame)
{
    LookThrough(player->HandMatrix);
    std::uint64_t draws = 0;
    const Pixel plain = Middle(DrawAlone([&] { player->Draw(); }, &draws));
    player->HitFlash = true;
    const Pixel flashed = Middle(DrawAlone([&] { player->Draw(); }, &draws));
    EXPECT_GT(flashed[0], plain[0] + 100);
    EXPECT_EQ(flashed[2], plain[2]);
    EXPECT_FALSE(player->HitFlash);
    EXPECT_TRUE(shadertest::Near(Middle(DrawAlone([&] { player->Draw(); }, &draws)), plain));

    // A dead body still flashes once.
    player->HitPoints = 0;
    player->HitFlash = true;
    EXPECT_GT(Middle(DrawAlone([&] { player->Draw(); }, &draws))[0], plain[0] + 100);
    EXPECT_FALSE(player->HitFlash);
}

TEST_F(C_PlayerDrawTest, TheShadowShowsWhileThePlayerLivesOnly)
{
    const Matrix below = Matrix::CreateTranslation(0.0f, -1.2f, 0.0f) * player->World;
    player->Shadow->Update(&below);
    LookThrough(player->Shadow->World);
    std::uint64_t draws = 0;
    const Pixel alive = Middle(DrawAlone([&] { player->DrawShadow(); }, &draws));
    EXPECT_EQ(draws, 1u);
    EXPECT_GT(alive[0], 0);
    player->HitPoints = 0;
    const Pixel dead = Middle(DrawAlone([&] { player->DrawShadow(); }, &draws));
    EXPECT_EQ(draws, 0u);
    EXPECT_EQ(dead, (Pixel{0, 0, 0, 0}));
}

TEST_F(C_PlayerDrawTest, TheEndOverlayDrawsItsFadeQuadAndBothBarsOnlyOnceItExists)
{
    std::uint64_t draws = 0;
    DrawAlone([&] { player->DrawOverlay(); }, &draws);
    EXPECT_EQ(draws, 0u);

    const std::shared_ptr<ZuTexture> white = shadertest::MakeTexture(255, 255, 255, 255);
    player->EndOverlay = new C_ScreenOverlay();
    player->EndOverlay->Texture = white.get();
    player->EndOverlay->BarWidth = C_ScreenOverlay::ScreenWidth;
    DrawAlone(
        [&] {
            Shaders().SpriteShader.Begin(false, true);
            player->DrawOverlay();
            Shaders().SpriteShader.End();
        },
        &draws);
    EXPECT_EQ(draws, 3u);
    player->EndOverlay->Release(); // the texture is the test's
}

} // namespace
