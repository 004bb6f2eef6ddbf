#include "game/hud/C_PlayerHp.h"

#include "tests/game/hud/HitPointDisplayTest.h"
#include "tests/support/WithoutAssets.h"

namespace {

using DirectX::SimpleMath::Matrix;
using shadertest::Pixel;
using shadertest::Probe;

constexpr Pixel Black{0, 0, 0, 0};
// One red texel for the frame and one blue for the bar, drawn at alpha 0.7:
// 178.5 in bytes, which a renderer may round either way.
constexpr Pixel Frame{255, 0, 0, 179};
constexpr Pixel Bar{0, 0, 255, 179};

void ExpectPixels(const Image& image, std::initializer_list<Probe> probes)
{
    for (const Probe& p : probes) {
        const Rgba c = image.At(p.x, p.y);
        EXPECT_TRUE(shadertest::Near({c.r, c.g, c.b, c.a}, p.expected, 1)) << "at column " << p.x << ", row " << p.y;
    }
}

// The frame spans columns 60..459 and rows 25..54 (30 high around row 40), the
// bar starts at column 65 and spans rows 27..52.
constexpr int Row = 40;

class C_PlayerHpTest : public HitPointDisplayTest {
protected:
    Image DrawWith(int hitPoints)
    {
        ProvideTexture("Data/Texture/hitPointGauge.png", {255, 0, 0, 255});
        ProvideTexture("Data/Texture/playerHP.png", {0, 0, 255, 255});
        C_PlayerHp bar;
        Clear();
        bar.Draw(&hitPoints);
        return ReadBack();
    }
};

TEST_F(C_PlayerHpTest, SitsInTheTopLeftCornerWithItsImagesFromTheCache)
{
    C_PlayerHp bar;
    EXPECT_EQ(bar.GaugeTransform, Matrix::CreateTranslation(-580.0f, 320.0f, 0.0f));
    EXPECT_EQ(bar.BarTransform, Matrix::CreateTranslation(-575.0f, 320.0f, 0.0f));
    ZuTextureCache& cache = ZuTextureCache::GetInstance();
    ASSERT_NE(bar.GaugeTexture, nullptr);
    EXPECT_EQ(bar.GaugeTexture, cache.Get("Data/Texture/hitPointGauge.png"));
    EXPECT_EQ(bar.BarTexture, cache.Get("Data/Texture/playerHP.png"));

    bar.Release();
    EXPECT_EQ(bar.GaugeTexture, nullptr);
    EXPECT_EQ(bar.BarTexture, nullptr);
}

TEST_F(C_PlayerHpTest, FrameAndBarKeepTheirPlaceAndHeight)
{
    const Image image = DrawWith(100);
    ExpectPixels(image, {
        {59, Row, Black}, {60, Row, Frame},  {64, Row, Frame},  {65, Row, Bar},    {459, Row, Frame}, {460, Row, Black},
        {100, 24, Black}, {100, 25, Frame},  {100, 26, Frame},  {100, 27, Bar},    {100, 52, Bar},
        {100, 53, Frame}, {100, 54, Frame},  {100, 55, Black},  {640, 360, Black},
    });
    EXPECT_EQ(Shaders().SpriteShader.CBSprite.Data.g_mTransform, Matrix::CreateTranslation(-575.0f, 320.0f, 0.0f));
}

// Hit points x 3.9, truncated toward zero.
TEST_F(C_PlayerHpTest, BarIsTheHitPointsTimesThreePointNinePixelsWide)
{
    struct Case {
        int hitPoints;
        int width;
    };
    const Case cases[] = {{100, 390}, {99, 386}, {50, 195}, {10, 39}, {1, 3}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hitPoints << " hit points");
        const Image image = DrawWith(c.hitPoints);
        const int last = 64 + c.width; // the frame's column when the bar is empty
        ExpectPixels(image, {{last, Row, c.width > 0 ? Bar : Frame}, {last + 1, Row, Frame}, {459, Row, Frame}});
    }
}

// A charge can take the player below zero: the frame is left empty, with no
// bar running left out of it.
TEST_F(C_PlayerHpTest, HitPointsBelowZeroShowAnEmptyFrame)
{
    for (int hitPoints : {-1, -5, -100}) {
        SCOPED_TRACE(testing::Message() << hitPoints << " hit points");
        const Image image = DrawWith(hitPoints);
        ExpectPixels(image, {{60, Row, Frame}, {64, Row, Frame}, {65, Row, Frame}, {459, Row, Frame}});
        for (int column = 0; column < 60; ++column)
            ASSERT_EQ(At(image, column, Row), Black) << "column " << column;
    }
}

TEST_F(C_PlayerHpTest, MissingOrReleasedImagesDrawNothing)
{
    const WithoutAssets noFiles;
    C_PlayerHp bar;
    ASSERT_EQ(bar.GaugeTexture->SRV, nullptr);
    ASSERT_EQ(bar.BarTexture->SRV, nullptr);
    const int hitPoints = 100;
    bar.Draw(&hitPoints);
    EXPECT_TRUE(AllBlack(ReadBack()));

    bar.Release();
    bar.Draw(&hitPoints);
    EXPECT_TRUE(AllBlack(ReadBack()));
    EXPECT_EQ(Shaders().SpriteShader.CBSprite.Data.g_mTransform, bar.BarTransform);
}

} // namespace
