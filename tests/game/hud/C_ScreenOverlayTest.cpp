#include "game/hud/C_ScreenOverlay.h"

#include "framework/ZuTextureCache.h"
#include "tests/framework/ZuShaderTestSupport.h"
#include "tests/support/WithoutAssets.h"

#include <memory>

namespace {

using DirectX::SimpleMath::Matrix;
using shadertest::ExpectPixels;
using shadertest::Pixel;

constexpr Pixel Black{0, 0, 0, 0};

// The overlay's calls, counted until the one that ends them.
int CallsUntilFadeCompletes(float step)
{
    C_ScreenOverlay overlay;
    int calls = 1;
    while (!overlay.AddAlpha(&step))
        ++calls;
    return calls;
}

TEST(C_ScreenOverlay, BarsMoveThirtyPixelsPerCallWithinTheScreenWidth)
{
    struct Case {
        int width;
        bool grow;
        int expectedWidth;
        bool expectedResult; // ShrinkBars only
    };
    // clang-format off
    const Case cases[] = {
        {0, true, 30, false},     {1260, true, 1280, false}, {1270, true, 1280, false}, {1280, true, 1280, false},
        {1280, false, 1250, true}, {31, false, 1, true},     {30, false, 0, false},     {10, false, 0, false},
        {0, false, 0, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.grow ? "grow" : "shrink") << " from " << c.width);
        C_ScreenOverlay overlay;
        overlay.BarWidth = c.width;
        if (c.grow)
            overlay.GrowBars();
        else
            EXPECT_EQ(overlay.ShrinkBars(), c.expectedResult);
        EXPECT_EQ(overlay.BarWidth, c.expectedWidth);
    }
}

TEST(C_ScreenOverlay, BarsTakeFortyThreeFramesInAndOut)
{
    C_ScreenOverlay overlay;
    for (int call = 0; call < 42; ++call)
        overlay.GrowBars();
    EXPECT_EQ(overlay.BarWidth, 1260);
    overlay.GrowBars();
    EXPECT_EQ(overlay.BarWidth, 1280);

    for (int call = 1; call <= 42; ++call)
        ASSERT_TRUE(overlay.ShrinkBars()) << "call " << call;
    EXPECT_EQ(overlay.BarWidth, 20);
    EXPECT_FALSE(overlay.ShrinkBars());
    EXPECT_EQ(overlay.BarWidth, 0);
}

// Counted in single precision from 0, against a threshold of 1.1.
TEST(C_ScreenOverlay, FadesCompleteAfterTheirFrameCounts)
{
    struct Case {
        float step;
        int calls;
    };
    for (const Case& c : {Case{0.05f, 23}, Case{0.001f, 1101}, Case{0.01f, 111}}) {
        SCOPED_TRACE(testing::Message() << "step " << c.step);
        EXPECT_EQ(CallsUntilFadeCompletes(c.step), c.calls);
    }

    // The title fade ends above full opacity, and the alpha is not clamped.
    C_ScreenOverlay overlay;
    const float titleStep = 0.05f;
    while (!overlay.AddAlpha(&titleStep)) {
    }
    EXPECT_NEAR(overlay.Alpha, 1.15f, 1e-5f);
}

TEST(C_ScreenOverlay, AnAlphaOfExactlyTheThresholdIsNotYetComplete)
{
    C_ScreenOverlay overlay;
    overlay.Alpha = 1.0f;
    const float step = 0.1f;
    EXPECT_FALSE(overlay.AddAlpha(&step));
    EXPECT_EQ(overlay.Alpha, 1.1f);
    EXPECT_TRUE(overlay.AddAlpha(&step));
}

// Drawn on the game's 1280 by 720 screen with blending off, so the back buffer
// shows exactly the colour and alpha handed to the sprite shader.
class C_ScreenOverlayDrawTest : public shadertest::ShaderTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Start(C_ScreenOverlay::ScreenWidth, C_ScreenOverlay::ScreenHeight));
        SetBlend(ZuBlendMode::NoBlend);
    }

    // The cache lives for the process; empty it so no texture outlives the device.
    void TearDown() override { ZuTextureCache::GetInstance().Entries.clear(); }

    // Puts a one-texel image in the cache where the overlay looks for its file.
    void ProvideTexture(Pixel texel)
    {
        const std::uint8_t bytes[4] = {std::uint8_t(texel[0]), std::uint8_t(texel[1]), std::uint8_t(texel[2]),
                                       std::uint8_t(texel[3])};
        const D3D11_SUBRESOURCE_DATA data{bytes, 4, 0};
        auto texture = std::make_unique<ZuTexture>();
        ASSERT_TRUE(texture->CreateWithSize(1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, 1, &data));
        ZuTextureCache::GetInstance().Entries[C_ScreenOverlay::TexturePath] = std::move(texture);
    }

    Matrix& SpriteTransform() { return Shaders().SpriteShader.CBSprite.Data.g_mTransform; }
};

TEST_F(C_ScreenOverlayDrawTest, StartsEmptyWithTheGaugeImageFromTheCache)
{
    C_ScreenOverlay overlay;
    EXPECT_EQ(overlay.Transform, Matrix::Identity);
    EXPECT_EQ(overlay.BarWidth, 0);
    EXPECT_EQ(overlay.Alpha, 0.0f);
    ASSERT_NE(overlay.Texture, nullptr);
    EXPECT_EQ(overlay.Texture, ZuTextureCache::GetInstance().Get("Data/Texture/hitPointGauge.png"));
}

TEST_F(C_ScreenOverlayDrawTest, FadeQuadCoversTheScreenWithItsAlphaWhateverTheBarsLeft)
{
    ProvideTexture({200, 100, 50, 255});
    C_ScreenOverlay overlay;
    const float step = 0.5f;
    overlay.AddAlpha(&step);
    overlay.BarWidth = 300;
    overlay.DrawBars(); // leaves a bar's translation in the sprite transform
    Clear();
    overlay.Draw();
    EXPECT_EQ(SpriteTransform(), Matrix::Identity);
    const Pixel faded{200, 100, 50, 128};
    ExpectPixels(ReadBack(), {{0, 0, faded}, {1279, 0, faded}, {0, 719, faded}, {1279, 719, faded}, {640, 360, faded}});

    // Past full opacity the alpha reaches the shader as it is.
    overlay.Alpha = 1.15f;
    overlay.Draw();
    EXPECT_EQ(Shaders().SpriteShader.CBSprite.Data.g_color.w, 1.15f);
    ExpectPixels(ReadBack(), {{640, 360, {200, 100, 50, 255}}});
}

TEST_F(C_ScreenOverlayDrawTest, BarsGrowFromOppositeEdges)
{
    ProvideTexture({255, 255, 255, 255});
    C_ScreenOverlay overlay;
    for (int call = 0; call < 4; ++call)
        overlay.GrowBars();
    ASSERT_EQ(overlay.BarWidth, 120);
    overlay.DrawBars();
    EXPECT_EQ(overlay.Transform, Matrix::CreateTranslation(-640.0f, 330.0f, 0.0f));
    EXPECT_EQ(SpriteTransform(), overlay.Transform);

    const Pixel bar{255, 255, 255, 255};
    // Bottom bar: columns 1160..1279, rows 660..719. Top bar: columns 0..119, rows 0..59.
    ExpectPixels(ReadBack(), {
        {1160, 660, bar}, {1279, 719, bar}, {1159, 690, Black}, {1200, 659, Black},
        {0, 0, bar},      {119, 59, bar},   {120, 30, Black},   {60, 60, Black},
        {0, 719, Black},  {1279, 0, Black}, {640, 360, Black},
    });

    // At width 0 both bars are empty quads.
    Clear();
    overlay.BarWidth = 0;
    overlay.DrawBars();
    ExpectPixels(ReadBack(), {{1279, 719, Black}, {1270, 690, Black}, {0, 0, Black}, {10, 30, Black}});
}

TEST_F(C_ScreenOverlayDrawTest, AfterReleaseTheDrawsSetTheTransformButDrawNothing)
{
    ProvideTexture({255, 255, 255, 255});
    ZuTexture* cached = ZuTextureCache::GetInstance().Get(C_ScreenOverlay::TexturePath);
    C_ScreenOverlay overlay;
    overlay.Alpha = 1.0f;
    overlay.BarWidth = 1280;
    overlay.Release();
    EXPECT_EQ(overlay.Texture, nullptr);
    EXPECT_EQ(ZuTextureCache::GetInstance().Get(C_ScreenOverlay::TexturePath), cached);

    SpriteTransform() = Matrix::CreateTranslation(5.0f, 5.0f, 0.0f);
    overlay.Draw();
    EXPECT_EQ(SpriteTransform(), Matrix::Identity);
    overlay.DrawBars();
    EXPECT_EQ(SpriteTransform(), Matrix::CreateTranslation(-640.0f, 330.0f, 0.0f));
    ExpectPixels(ReadBack(), {{640, 360, Black}, {0, 0, Black}, {1279, 719, Black}});
}

// With no image on disk the overlay holds the cache's empty texture: the
// quads are submitted and show nothing, and the fade still completes on time.
TEST_F(C_ScreenOverlayDrawTest, AMissingImageDrawsNothingAndTheFadeStillCompletes)
{
    const WithoutAssets noFiles;
    C_ScreenOverlay overlay;
    ASSERT_NE(overlay.Texture, nullptr);
    EXPECT_EQ(overlay.Texture->SRV, nullptr);
    overlay.BarWidth = 1280;
    const float step = 0.05f;
    int calls = 1;
    for (; !overlay.AddAlpha(&step); ++calls) {
        overlay.Draw();
        overlay.DrawBars();
    }
    EXPECT_EQ(calls, 23);
    ExpectPixels(ReadBack(), {{640, 360, Black}, {0, 0, Black}, {1279, 719, Black}});
}

} // namespace
