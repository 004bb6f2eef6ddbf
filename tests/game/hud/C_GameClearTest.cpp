#include "game/hud/C_GameClear.h"

#include "framework/ZuTextureCache.h"
#include "tests/framework/ZuShaderTestSupport.h"
#include "tests/support/GltfTestFiles.h"

#include <filesystem>

namespace {

using DirectX::SimpleMath::Matrix;
using shadertest::ExpectPixels;
using shadertest::Pixel;

constexpr Pixel Black{0, 0, 0, 0};
constexpr Pixel Red{255, 0, 0, 255};

// The image shown by the frame after `update`: the scale from before that update's step.
Matrix ImageAtScale(float scale)
{
    return Matrix::CreateScale(scale, scale, 0.0f) * Matrix::CreateTranslation(0.0f, 200.0f, 0.0f);
}

void ExpectNearMatrix(const Matrix& actual, const Matrix& expected)
{
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_NEAR(actual.m[row][column], expected.m[row][column], 1e-4f) << "row " << row << ", column " << column;
}

TEST(C_GameClear, ZoomsFromHalfToDoubleSizeInFifteenUpdates)
{
    C_GameClear screen;
    for (int update = 1; update <= 14; ++update) {
        SCOPED_TRACE(testing::Message() << "update " << update);
        screen.Update();
        ExpectNearMatrix(screen.ImageTransform, ImageAtScale(0.5f + 0.1f * static_cast<float>(update - 1)));
        EXPECT_FALSE(screen.Finished);
    }
    screen.Update();
    EXPECT_TRUE(screen.Finished);
    EXPECT_EQ(screen.Scale, 2.0f);
    ExpectNearMatrix(screen.ImageTransform, ImageAtScale(1.9f));

    for (int update = 16; update <= 20; ++update) {
        screen.Update();
        EXPECT_EQ(screen.ImageTransform, ImageAtScale(2.0f));
        EXPECT_TRUE(screen.Finished);
    }
}

// The prompt turns only after passing a turning point, so it swings from
// about 0.08 to 1.02 and back, 94 updates a round.
TEST(C_GameClear, PromptBlinksOneStepPastEachTurningPoint)
{
    struct Sample {
        int update;
        float alpha;
        bool rising;
    };
    // clang-format off
    const Sample samples[] = {
        {1, 0.08f, true}, {2, 0.1f, true}, {3, 0.12f, true}, {47, 1.0f, true}, {48, 1.02f, false},
        {49, 1.0f, false}, {94, 0.1f, false}, {95, 0.08f, true}, {141, 1.0f, true}, {142, 1.02f, false},
    };
    // clang-format on
    C_GameClear screen;
    EXPECT_EQ(screen.ClickAlpha, 0.1f);
    EXPECT_FALSE(screen.Rising);
    int update = 0;
    for (const Sample& s : samples) {
        while (update < s.update) {
            screen.Update();
            ++update;
        }
        SCOPED_TRACE(testing::Message() << "update " << update);
        EXPECT_NEAR(screen.ClickAlpha, s.alpha, 1e-4f);
        EXPECT_EQ(screen.Rising, s.rising);
    }
}

// Drawn on the 1280 by 720 screen with blending off, the game's images written
// as one-texel PNGs under Data/ in a scratch working directory.
class C_GameClearDrawTest : public shadertest::ShaderTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Start(1280, 720));
        SetBlend(ZuBlendMode::NoBlend);
        // Earlier tests in this process may have cached the paths while the files were missing.
        ZuTextureCache::GetInstance().Entries.clear();
        // A folder of this test's own: ctest runs the tests of this file side by side.
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::path(gltftest::TestPath(std::string("gameclear/") + test->name() + "/marker"))
                     .parent_path();
        std::filesystem::remove_all(folder / "Data");
        home = std::filesystem::current_path();
        std::filesystem::current_path(folder);
    }

    // The cache lives for the process; empty it so no texture outlives the device.
    void TearDown() override
    {
        ZuTextureCache::GetInstance().Entries.clear();
        std::filesystem::current_path(home);
    }

    void WriteImage(const char* path, Pixel texel)
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        gltftest::WritePng(path, 1, 1,
                           {std::uint8_t(texel[0]), std::uint8_t(texel[1]), std::uint8_t(texel[2]),
                            std::uint8_t(texel[3])});
    }

    void UpdateTimes(C_GameClear& screen, int updates)
    {
        for (int i = 0; i < updates; ++i)
            screen.Update();
    }

    std::filesystem::path folder;
    std::filesystem::path home;
};

TEST_F(C_GameClearDrawTest, LoadsItsImagesThroughTheCache)
{
    WriteImage(C_GameClear::ImagePath, Red);
    WriteImage(C_GameClear::ClickPath, {0, 0, 255, 255});
    C_GameClear screen;
    ZuTextureCache& cache = ZuTextureCache::GetInstance();
    EXPECT_EQ(screen.ImageTexture, cache.Get("Data/Title/GameClear.png"));
    EXPECT_EQ(screen.ClickTexture, cache.Get("Data/Title/Click.png"));
    EXPECT_NE(screen.ImageTexture->SRV, nullptr);
    EXPECT_NE(screen.ClickTexture->SRV, nullptr);
}

TEST_F(C_GameClearDrawTest, ImageGrowsAroundItsCentreAboveTheBlinkingPrompt)
{
    WriteImage(C_GameClear::ImagePath, Red);
    WriteImage(C_GameClear::ClickPath, {0, 0, 255, 255});
    C_GameClear screen;
    const bool showClick = false;

    // First frame: 234 x 32 around (0, 200), columns 523..756, rows 144..175;
    // the prompt 469 x 75 around (0, -250), columns 406..874, rows 573..647,
    // at alpha 0.08.
    screen.Update();
    screen.Draw(&showClick);
    const Pixel prompt{0, 0, 255, 20};
    ExpectPixels(ReadBack(), {
        {523, 144, Red},    {756, 175, Red},     {522, 160, Black},   {757, 160, Black},
        {640, 143, Black},  {640, 176, Black},   {410, 577, prompt},  {870, 643, prompt},
        {400, 610, Black},  {880, 610, Black},   {640, 570, Black},   {640, 650, Black},
        {640, 360, Black},
    });

    // Frame 15 still falls short of double size; frame 16 shows 936 x 128,
    // columns 172..1107, rows 96..223.
    UpdateTimes(screen, 14);
    Clear();
    screen.Draw(&showClick);
    ExpectPixels(ReadBack(), {{640, 160, Red}, {172, 160, Black}, {640, 96, Black}});
    screen.Update();
    Clear();
    screen.Draw(&showClick);
    ExpectPixels(ReadBack(), {
        {172, 96, Red}, {1107, 223, Red}, {171, 160, Black}, {1108, 160, Black}, {640, 95, Black}, {640, 224, Black},
    });
}

TEST_F(C_GameClearDrawTest, ConfirmedEndHidesThePrompt)
{
    WriteImage(C_GameClear::ImagePath, Red);
    WriteImage(C_GameClear::ClickPath, {0, 0, 255, 255});
    C_GameClear screen;
    UpdateTimes(screen, 48); // the prompt at its brightest
    const bool hideClick = true;
    screen.Draw(&hideClick);
    ExpectPixels(ReadBack(), {{640, 160, Red}, {640, 610, Black}, {410, 577, Black}});
    EXPECT_EQ(Shaders().SpriteShader.CBSprite.Data.g_mTransform, screen.ImageTransform);
}

// Without its files the screen holds the cache's empty textures and shows
// nothing, and after Release it holds none; the zoom runs all the same.
TEST_F(C_GameClearDrawTest, MissingImagesAndAReleasedScreenDrawNothing)
{
    C_GameClear screen;
    ASSERT_NE(screen.ImageTexture, nullptr);
    ASSERT_NE(screen.ClickTexture, nullptr);
    EXPECT_EQ(screen.ImageTexture->SRV, nullptr);
    EXPECT_EQ(screen.ClickTexture->SRV, nullptr);
    const bool showClick = false;
    for (int update = 1; update <= 15; ++update) {
        screen.Update();
        screen.Draw(&showClick);
    }
    EXPECT_TRUE(screen.Finished);

    screen.Release();
    EXPECT_EQ(screen.ImageTexture, nullptr);
    EXPECT_EQ(screen.ClickTexture, nullptr);
    screen.Update();
    screen.Draw(&showClick);
    EXPECT_EQ(Shaders().SpriteShader.CBSprite.Data.g_mTransform, screen.ClickTransform);
    ExpectPixels(ReadBack(), {{640, 160, Black}, {640, 610, Black}, {0, 0, Black}});
}

} // namespace
