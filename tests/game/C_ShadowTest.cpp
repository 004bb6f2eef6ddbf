#include "game/C_Shadow.h"

#include "framework/ZuModelCache.h"
#include "game/MovementHelpers.h"

#include "tests/framework/ZuShaderTestSupport.h"
#include "tests/support/FreshFramework.h"

#include <memory>

namespace {

using DirectX::SimpleMath::Matrix;
using DirectX::SimpleMath::Vector3;
using DirectX::SimpleMath::Vector4;

void ExpectMatrixNear(const Matrix& actual, const Matrix& expected)
{
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(actual.m[r][c], expected.m[r][c], 1e-5f) << "row " << r << ", column " << c;
        }
    }
}

} // namespace

// Missing files: the shadows still get their three models, empty ones.
TEST(C_Shadow, EveryShadowSharesTheThreeCachedModelsAndStartsAtTheOrigin)
{
    const FreshFramework fresh; // the cache holds only what this test loads
    ZuModelCache& cache = ZuModelCache::GetInstance();
    for (int kind : {ShadowKind::Player, ShadowKind::Slime, ShadowKind::Boar}) {
        SCOPED_TRACE(kind);
        const C_Shadow shadow(&kind);
        EXPECT_EQ(shadow.Kind, kind);
        EXPECT_EQ(shadow.World, Matrix::Identity);
        for (int k = 0; k < ShadowKind::Count; ++k) {
            EXPECT_EQ(shadow.Models[k], cache.Get(ShadowModelPaths[k]));
        }
    }
    EXPECT_EQ(cache.Entries.size(), 3u);
    EXPECT_TRUE(cache.Entries.count("Data/Player/playerShadow.gltf"));
    EXPECT_TRUE(cache.Entries.count("Data/Slime/slimeShadow.gltf"));
    EXPECT_TRUE(cache.Entries.count("Data/Boss/boarShadow.gltf"));
}

// The offset is applied before the owner's matrix, so it runs along the owner's
// own y axis: for an owner tipped 90 degrees about x that is world +z.
TEST(C_Shadow, UpdateLowersTheShadowAlongItsOwnersUpAxisByKind)
{
    const Matrix tipped = Matrix::CreateRotationX(90.0f * DegreesToRadians) * Matrix::CreateTranslation(10, 20, 30);
    struct Case {
        int kind;
        Matrix owner;
        Vector3 expected;
    };
    const Case cases[] = {
        {ShadowKind::Player, Matrix::Identity, {0, -0.5f, 0}},
        {ShadowKind::Slime, Matrix::Identity, {0, 0.1f, 0}},
        {ShadowKind::Boar, Matrix::Identity, {0, -5.41f, 0}},
        {ShadowKind::Player, tipped, {10, 20, 29.5f}},
        {ShadowKind::Slime, tipped, {10, 20, 30.1f}},
        {ShadowKind::Boar, tipped, {10, 20, 24.59f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        C_Shadow shadow(&c.kind);
        shadow.Update(&c.owner);
        Matrix expected = c.owner;
        expected.Translation(c.expected);
        ExpectMatrixNear(shadow.World, expected);
    }
}

namespace {

// The shadow models are small squares about their origin, one colour per kind,
// put into the cache under their paths; seen through their own placement with
// the identity projection they cover the middle of the screen.
class C_ShadowDrawTest : public shadertest::ShaderTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Start(64, 64));
        SetBlend(ZuBlendMode::NoBlend);
        Shaders().ModelShader.SetToDevice();
        Shaders().ModelShader.CBObject.GetData().g_LightEnable = 0; // colours as they are
        const Vector4 colours[ShadowKind::Count] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
        for (int k = 0; k < ShadowKind::Count; ++k) {
            std::vector<ZuMeshVertex> vertices;
            std::vector<ZuMeshFace> faces;
            shadertest::AppendQuad(vertices, faces, -0.5f, -0.5f, 0.5f, 0.5f);
            ZuModelCache::GetInstance().Entries[ShadowModelPaths[k]] = shadertest::OneColourModel(vertices, faces, colours[k]);
        }
    }

    // The cached test models hold GPU meshes, which must go before the device.
    void TearDown() override { ZuModelCache::GetInstance().Entries.clear(); }

};

} // namespace

TEST_F(C_ShadowDrawTest, DrawsItsKindsModelAtHalfAlphaWhereItWasPlaced)
{
    const Matrix owner = Matrix::CreateRotationY(30.0f * DegreesToRadians) * Matrix::CreateTranslation(-44, 95, 298);
    for (int kind : {ShadowKind::Player, ShadowKind::Slime, ShadowKind::Boar}) {
        SCOPED_TRACE(kind);
        Clear();
        C_Shadow shadow(&kind);
        shadow.Update(&owner);
        LookThrough(shadow.World);
        shadow.Draw();

        EXPECT_EQ(Shaders().ModelShader.Transform, shadow.World);
        const Image frame = ReadBack();
        shadertest::Pixel half{0, 0, 0, 128};
        half[kind] = 128;
        EXPECT_TRUE(shadertest::Near(At(frame, 32, 32), half));
        EXPECT_TRUE(shadertest::Near(At(frame, 4, 4), {0, 0, 0, 0}, 0)) << "the square stays at its place";
    }
}

TEST_F(C_ShadowDrawTest, ReleasedShadowDrawsNothingAndLeavesTheCacheAsItWas)
{
    C_Shadow shadow(&ShadowKind::Slime);
    ZuModel* slimeShadow = shadow.Models[ShadowKind::Slime];
    shadow.Release();
    for (ZuModel* model : shadow.Models) {
        EXPECT_EQ(model, nullptr);
    }
    const std::uint64_t draws = d3d11_test::GetCounters().Draws;
    shadow.Draw();
    EXPECT_EQ(d3d11_test::GetCounters().Draws, draws);
    EXPECT_EQ(ZuModelCache::GetInstance().Get(ShadowModelPaths[ShadowKind::Slime]), slimeShadow);
}
