#include "game/hud/C_HitPointGauge.h"

#include "tests/game/hud/HitPointDisplayTest.h"
#include "tests/support/WithoutAssets.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using DirectX::SimpleMath::Matrix;
using DirectX::SimpleMath::Vector3;
using shadertest::Pixel;

constexpr Pixel Black{0, 0, 0, 0};
// The frame and bar images are one red and one green texel; the gauges draw
// them at alpha 0.8, which blending off leaves in the back buffer.
constexpr Pixel Frame{255, 0, 0, 204};
constexpr Pixel Bar{0, 255, 0, 204};

constexpr float Infinity = std::numeric_limits<float>::infinity();
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

enum class Enemy { Boss, Slime };

void Update(C_HitPointGauge& gauge, Enemy enemy, const Vector3& pos)
{
    if (enemy == Enemy::Boss)
        gauge.UpdateForBoss(&pos);
    else
        gauge.UpdateForSlime(&pos);
}

void Draw(C_HitPointGauge& gauge, Enemy enemy, int hitPoints)
{
    if (enemy == Enemy::Boss)
        gauge.DrawForBoss(&hitPoints);
    else
        gauge.DrawForSlime(&hitPoints);
}

// A column inside a 3-point bar drawn for a point at the screen's centre.
int BarColumn(Enemy enemy)
{
    return enemy == Enemy::Boss ? 526 : 606;
}

const char* Name(Enemy enemy)
{
    return enemy == Enemy::Boss ? "boss" : "slime";
}

// With the start-up camera (at (0, 0, -5) looking along +z) in the camera constants.
class C_HitPointGaugeTest : public HitPointDisplayTest {
protected:
    void ProvideImages()
    {
        ProvideTexture("Data/Texture/hitPointGauge.png", {255, 0, 0, 255});
        ProvideTexture("Data/Texture/hitPoint.png", {0, 255, 0, 255});
    }

    cbCamera& Camera() { return Shaders().CBCamera.GetData(); }
};

TEST_F(C_HitPointGaugeTest, StartsUnplacedWithItsImagesFromTheCache)
{
    C_HitPointGauge gauge;
    EXPECT_EQ(gauge.Transform, Matrix::Identity);
    EXPECT_EQ(gauge.ScreenPos, Vector3(0.0f, 0.0f, 0.0f));
    ZuTextureCache& cache = ZuTextureCache::GetInstance();
    ASSERT_NE(gauge.GaugeTexture, nullptr);
    EXPECT_EQ(gauge.GaugeTexture, cache.Get("Data/Texture/hitPointGauge.png"));
    EXPECT_EQ(gauge.BarTexture, cache.Get("Data/Texture/hitPoint.png"));

    gauge.Release();
    EXPECT_EQ(gauge.GaugeTexture, nullptr);
    EXPECT_EQ(gauge.BarTexture, nullptr);
}

// Sprite coordinates (pixels from the centre, y up) and the depth, through the
// start-up camera: x scale 0.9742786 and y scale 1.7320508 over the view depth,
// near plane 0.01, far plane 1000.
TEST_F(C_HitPointGaugeTest, ProjectsTheRaisedPositionThroughTheCamera)
{
    struct Case {
        Enemy enemy;
        Vector3 pos;
        Vector3 expected;
    };
    // clang-format off
    const Case cases[] = {
        // A slime's gauge point is 2 above it.
        {Enemy::Slime, {0.0f, -2.0f, 0.0f},  {0.0f, 0.0f, 0.99800998f}},
        {Enemy::Slime, {1.0f, -2.0f, 0.0f},  {124.707658f, 0.0f, 0.99800998f}},
        {Enemy::Slime, {0.0f, -1.5f, 0.0f},  {0.0f, 62.353829f, 0.99800998f}},
        {Enemy::Slime, {-2.0f, 3.0f, 15.0f}, {-62.353829f, 155.884572f, 0.99951f}},
        // The boar's is at height 99 wherever the boar is, far above the screen here.
        {Enemy::Boss,  {2.0f, 92.0f, 5.0f},  {124.707658f, 6173.029051f, 0.99900999f}},
        {Enemy::Boss,  {2.0f, 140.0f, 5.0f}, {124.707658f, 6173.029051f, 0.99900999f}},
        {Enemy::Boss,  {2.0f, -50.0f, 5.0f}, {124.707658f, 6173.029051f, 0.99900999f}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << Name(c.enemy) << " at (" << c.pos.x << ", " << c.pos.y << ", " << c.pos.z
                                        << ")");
        C_HitPointGauge gauge;
        Update(gauge, c.enemy, c.pos);
        EXPECT_NEAR(gauge.ScreenPos.x, c.expected.x, 2e-3f);
        EXPECT_NEAR(gauge.ScreenPos.y, c.expected.y, 2e-3f);
        EXPECT_NEAR(gauge.ScreenPos.z, c.expected.z, 1e-6f);
    }
}

// The camera writes its view after the enemies have updated, so a gauge shows
// where the camera of the previous frame saw its owner.
TEST_F(C_HitPointGaugeTest, KeepsItsProjectionUntilTheNextUpdate)
{
    C_HitPointGauge gauge;
    const Vector3 slime{1.0f, -2.0f, 0.0f};
    gauge.UpdateForSlime(&slime);
    Camera().g_mV = Matrix::CreateTranslation(0.0f, 0.0f, 10.0f);
    Shaders().CBCamera.Write();
    EXPECT_NEAR(gauge.ScreenPos.x, 124.707658f, 2e-3f);
    gauge.UpdateForSlime(&slime);
    EXPECT_NEAR(gauge.ScreenPos.x, 62.353829f, 2e-3f);
    EXPECT_NEAR(gauge.ScreenPos.z, 0.99900999f, 1e-6f);
}

// Both layouts: the frame's left edge sits 120 (boar) or 40 (slime) pixels left
// of the projected point and the bar starts 5 pixels inside it, both centred
// on the point's height. Every column of the centre row and every row of one
// column through the bar is checked; only the two rows on which the frame's
// half-pixel edges fall are left out.
TEST_F(C_HitPointGaugeTest, DrawsTheFrameAndABarAsWideAsTheHitPoints)
{
    struct Case {
        Enemy enemy;
        int hitPoints;
        Vector3 screenPos;
        int frameLeft; // columns
        int barRight;  // last bar column; frameLeft + 4 for no bar
    };
    // clang-format off
    const Case cases[] = {
        {Enemy::Boss,  140, {0.0f, 0.0f, 0.5f},      520, 804},  // 280 of 290
        {Enemy::Boss,   70, {0.0f, 0.0f, 0.5f},      520, 664},  // 140
        {Enemy::Boss,    1, {-300.0f, 200.0f, 0.0f}, 220, 226},
        {Enemy::Boss,  140, {700.0f, 0.0f, 0.25f},   1220, 1504}, // the point right of the window
        {Enemy::Slime,   3, {0.0f, 0.0f, 0.7f},      600, 694},  // 90 of 100
        {Enemy::Slime,   1, {0.0f, -250.0f, 0.0f},   600, 634},  // 30
        {Enemy::Slime,   3, {-680.0f, 0.0f, 0.0f},   -80, 14},   // the point left of the window
        // Hit points at or below zero leave the frame empty.
        {Enemy::Boss,    0, {0.0f, 0.0f, 0.5f},      520, 524},
        {Enemy::Slime,  -2, {0.0f, 0.0f, 0.0f},      600, 604},
        {Enemy::Boss,  -10, {0.0f, 0.0f, 0.5f},      520, 524},
    };
    // clang-format on
    ProvideImages();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << Name(c.enemy) << " with " << c.hitPoints << " hit points at ("
                                        << c.screenPos.x << ", " << c.screenPos.y << ")");
        const int frameRight = c.frameLeft + (c.enemy == Enemy::Boss ? 290 : 100) - 1;
        const int barLeft = c.frameLeft + 5;
        const int centreRow = 360 - static_cast<int>(c.screenPos.y);
        C_HitPointGauge gauge;
        gauge.ScreenPos = c.screenPos;
        Clear();
        Draw(gauge, c.enemy, c.hitPoints);
        const Image image = ReadBack();

        int wrong = 0;
        for (int column = 0; column < 1280; ++column) {
            const Pixel expected = column < c.frameLeft || column > frameRight        ? Black
                                   : column >= barLeft && column <= c.barRight ? Bar
                                                                                : Frame;
            if (At(image, column, centreRow) != expected && ++wrong <= 3)
                ADD_FAILURE() << "column " << column << " of the centre row";
        }
        const int column = std::clamp(barLeft + 1, 0, 1279);
        const bool barHere = column <= c.barRight;
        for (int row = 0; row < 720; ++row) {
            const int offset = row - centreRow; // the frame's edges fall on offsets -8 and 7
            if (offset == -8 || offset == 7)
                continue;
            const Pixel expected = barHere && offset >= -5 && offset <= 4 ? Bar
                                   : offset >= -7 && offset <= 6           ? Frame
                                                                           : Black;
            if (At(image, column, row) != expected && ++wrong <= 3)
                ADD_FAILURE() << "row " << row << " of column " << column;
        }
        EXPECT_EQ(wrong, 0);
    }
}

// The bar's translation stays in the gauge and in the sprite constants; the
// boar's carries the depth along, the slime's does not.
TEST_F(C_HitPointGaugeTest, LeavesTheBarTransformBehind)
{
    ProvideImages();
    C_HitPointGauge gauge;
    gauge.ScreenPos = {10.0f, 20.0f, 0.5f};
    const int hitPoints = 3;
    gauge.DrawForBoss(&hitPoints);
    EXPECT_EQ(gauge.Transform, Matrix::CreateTranslation(-105.0f, 20.0f, 0.5f));
    EXPECT_EQ(Shaders().SpriteShader.CBSprite.Data.g_mTransform, gauge.Transform);
    gauge.DrawForSlime(&hitPoints);
    EXPECT_EQ(gauge.Transform, Matrix::CreateTranslation(-25.0f, 20.0f, 0.0f));
    EXPECT_EQ(Shaders().SpriteShader.CBSprite.Data.g_mTransform, gauge.Transform);
}

// A depth of 1 is the far plane, beyond it lies what is behind the camera, and
// a depth that is not finite belongs to a point on the camera's own plane.
TEST_F(C_HitPointGaugeTest, DrawsNothingForADepthOfOneOrMoreOrNotFinite)
{
    struct Case {
        float depth;
        bool drawn;
    };
    const Case cases[] = {{0.0f, true},      {0.99999f, true},  {1.0f, false}, {1.5f, false},
                          {Infinity, false}, {-Infinity, false}, {NaN, false}};
    ProvideImages();
    for (Enemy enemy : {Enemy::Boss, Enemy::Slime}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << Name(enemy) << " at depth " << c.depth);
            C_HitPointGauge gauge;
            gauge.ScreenPos = {0.0f, 0.0f, c.depth};
            Clear();
            Draw(gauge, enemy, 3);
            const Image image = ReadBack();
            EXPECT_EQ(At(image, BarColumn(enemy), 360), c.drawn ? Bar : Black);
            if (!c.drawn) {
                EXPECT_TRUE(AllBlack(image));
                EXPECT_EQ(gauge.Transform, Matrix::Identity);
            }
        }
    }
}

// Through the start-up camera at z = -5: a point on its plane projects to an
// infinite depth and x and y that are infinite or NaN; one behind it to a depth
// above 1. Neither may leave a gauge anywhere on the screen. A point between
// the camera and its near plane is in front of it and is drawn.
TEST_F(C_HitPointGaugeTest, NoGaugeForAPointOnOrBehindTheCameraPlane)
{
    struct Case {
        Enemy enemy;
        Vector3 pos;
        bool drawn;
    };
    // clang-format off
    const Case cases[] = {
        {Enemy::Slime, {0.0f, -2.0f, -5.0f},    false},
        {Enemy::Slime, {3.0f, 1.0f, -5.0f},     false},
        {Enemy::Boss,  {0.0f, 92.0f, -5.0f},    false},
        {Enemy::Slime, {0.0f, -2.0f, -6.0f},    false},
        {Enemy::Boss,  {4.0f, 92.0f, -100.0f},  false},
        {Enemy::Slime, {0.0f, -2.0f, -4.995f},  true},
    };
    // clang-format on
    ProvideImages();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << Name(c.enemy) << " at (" << c.pos.x << ", " << c.pos.y << ", " << c.pos.z
                                        << ")");
        C_HitPointGauge gauge;
        Update(gauge, c.enemy, c.pos);
        if (c.pos.z == -5.0f) {
            EXPECT_FALSE(std::isfinite(gauge.ScreenPos.z)) << gauge.ScreenPos.z;
        }
        Clear();
        Draw(gauge, c.enemy, 3);
        const Image image = ReadBack();
        if (c.drawn) {
            EXPECT_EQ(At(image, BarColumn(c.enemy), 360), Bar);
        } else {
            EXPECT_TRUE(AllBlack(image));
            EXPECT_EQ(gauge.Transform, Matrix::Identity);
        }
    }
}

// A projected slime with no image files: the cache's empty textures draw
// nothing. A released gauge draws nothing and still moves its transform.
TEST_F(C_HitPointGaugeTest, MissingOrReleasedImagesDrawNothing)
{
    const WithoutAssets noFiles;
    C_HitPointGauge gauge;
    ASSERT_NE(gauge.GaugeTexture, nullptr);
    ASSERT_EQ(gauge.GaugeTexture->SRV, nullptr);
    ASSERT_EQ(gauge.BarTexture->SRV, nullptr);
    const Vector3 slime{0.0f, -2.0f, 0.0f};
    gauge.UpdateForSlime(&slime);
    const int hitPoints = 3;
    gauge.DrawForSlime(&hitPoints);
    gauge.DrawForBoss(&hitPoints);
    EXPECT_TRUE(AllBlack(ReadBack()));

    ProvideImages();
    gauge.Release();
    gauge.ScreenPos = {100.0f, 0.0f, 0.5f};
    gauge.DrawForBoss(&hitPoints);
    EXPECT_EQ(gauge.Transform, Matrix::CreateTranslation(-15.0f, 0.0f, 0.5f));
    EXPECT_TRUE(AllBlack(ReadBack()));
}

} // namespace
