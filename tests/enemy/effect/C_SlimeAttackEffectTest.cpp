#include "enemy/effect/C_SlimeAttackEffect.h"

#include "game/MovementHelpers.h"
#include "platform/os/CRuntime.h"
#include "tests/enemy/effect/EffectTestSupport.h"

#include <set>
#include <tuple>

namespace {

using effecttest::ExpectNear;
using effecttest::Matrix;
using effecttest::Vector3;

// A slime turned to face +x, standing at (10, 2, -4).
const Matrix SlimeFacingX = Matrix::CreateRotationY(90.0f * DegreesToRadians) * Matrix::CreateTranslation(10.0f, 2.0f, -4.0f);

// An image of `rows` horizontal bands, one colour each, top first.
void WriteBandsPng(const std::string& path, const std::vector<shadertest::Pixel>& rows)
{
    std::vector<std::uint8_t> rgba;
    for (const shadertest::Pixel& colour : rows)
        for (int texel = 0; texel < 4; ++texel)
            for (int channel : colour)
                rgba.push_back(static_cast<std::uint8_t>(channel));
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    gltftest::WritePng(path, 4, static_cast<int>(rows.size()), rgba);
}

class C_SlimeAttackEffectTest : public effecttest::EffectTest {
protected:
    C_SlimeAttackEffect& Make()
    {
        effect.reset(new C_SlimeAttackEffect);
        return *effect;
    }

    // Alpha blending with the full sample mask and depth writes on, stencil reference 0.
    void ExpectAlphaBlendingAndDepthWritesOn()
    {
        ExpectAlphaAndDepthWritesBound(effect->AlphaBlend);
        ID3D11BlendState* blend = nullptr;
        FLOAT factor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        UINT mask = 0;
        Context()->OMGetBlendState(&blend, factor, &mask);
        if (blend)
            blend->Release();
        EXPECT_EQ(mask, 0xffffffffu);
        EXPECT_EQ(factor[0], 0.0f);
        ID3D11DepthStencilState* depth = nullptr;
        UINT reference = 1;
        Context()->OMGetDepthStencilState(&depth, &reference);
        if (depth)
            depth->Release();
        EXPECT_EQ(reference, 0u);
    }

    effecttest::Owned<C_SlimeAttackEffect> effect;
};

TEST_F(C_SlimeAttackEffectTest, HoldsTheMarkThirtyParticlesAndBothBlendStates)
{
    const C_SlimeAttackEffect& e = Make();
    ASSERT_NE(e.Attack, nullptr);
    ASSERT_NE(e.Attack->VertexBuffer, nullptr);
    EXPECT_EQ(e.Attack->VertexBuffer->Size, 288u);
    EXPECT_EQ(e.Attack->Texture, ZuTextureCache::GetInstance().Get("Data/Texture/attack.png"));
    EXPECT_EQ(e.Attack->World, Matrix());
    EXPECT_EQ(e.ParticleCount, 30);
    ASSERT_EQ(e.Particles.size(), 30u);
    for (const C_SlimeAttack* particle : e.Particles) {
        ASSERT_NE(particle->VertexBuffer, nullptr);
        EXPECT_EQ(particle->VertexBuffer->Size, 144u);
        EXPECT_EQ(particle->Texture, ZuTextureCache::GetInstance().Get("Data/Texture/slimeAttack.png"));
        EXPECT_EQ(particle->World, Matrix());
    }
    ASSERT_NE(e.AddBlend, nullptr);
    ASSERT_NE(e.AlphaBlend, nullptr);
    D3D11_BLEND_DESC add{}, alpha{};
    e.AddBlend->GetDesc(&add);
    e.AlphaBlend->GetDesc(&alpha);
    EXPECT_EQ(add.RenderTarget[0].DestBlend, D3D11_BLEND_ONE);
    EXPECT_EQ(alpha.RenderTarget[0].DestBlend, D3D11_BLEND_INV_SRC_ALPHA);
}

// The strip spans x -2.25..2.25 and y -1.5..3 of the slime's frame, 2.1 before
// it: facing +x, that is 2.1 along +x from its centre.
TEST_F(C_SlimeAttackEffectTest, TheMarkStandsBeforeTheSlimeFacingAlongItsAxis)
{
    Make();
    effect->Update(&SlimeFacingX);
    ExpectNear(effect->Attack->World,
               Matrix::CreateScale(1.5f, 1.5f, 0.6f) * Matrix::CreateTranslation(0.0f, -6.0f, 1.5f) * SlimeFacingX);
    // Top-left and bottom-right corners of the strip, as the slime's frame has them.
    ExpectNear(Vector3::Transform({-1.5f, 6.0f, 1.0f}, effect->Attack->World), {10.0f + 2.1f, 5.0f, -4.0f + 2.25f});
    ExpectNear(Vector3::Transform({1.5f, 3.0f, 1.0f}, effect->Attack->World), {10.0f + 2.1f, 0.5f, -4.0f - 2.25f});
}

// Five draws a particle, particle after particle: the offset x, y and z, the
// size (two sizes only, from the integer division) and the angle.
TEST_F(C_SlimeAttackEffectTest, EachParticleDrawsItsOffsetSizeAndAngleInOrder)
{
    struct Case {
        std::initializer_list<int> draws;
        Vector3 offset;
        float size;
        float angle;
    };
    const Case cases[] = {
        {{0, 0, 0, 0, 0}, {-2.0f, -3.0f, -1.0f}, 0.5f, -180.0f},
        {{4, 6, 1, 10, 360}, {2.0f, 3.0f, 0.0f}, 1.5f, 180.0f},
        {{7, 9, 5, 9, 180}, {0.0f, -1.0f, 0.0f}, 0.5f, 0.0f},
        {{32767, 32767, 32767, 32767, 32767}, {0.0f, -3.0f, 0.0f}, 0.5f, 97.0f},
    };
    Make();
    for (const Case& c : cases) {
        // Every particle gets the case's five draws.
        for (int i = 0; i < 30; ++i)
            crt::FeedRandForTest(c.draws);
        effect->Update(&SlimeFacingX);
        for (const C_SlimeAttack* particle : effect->Particles) {
            EXPECT_EQ(particle->Offset, c.offset);
            EXPECT_EQ(particle->Size, c.size);
            EXPECT_EQ(particle->Angle, c.angle);
            EXPECT_EQ(particle->Translation, Matrix::CreateTranslation(c.offset));
            EXPECT_EQ(particle->Scale, Matrix::CreateScale(c.size, c.size, 0.6f));
            EXPECT_EQ(particle->Rotation, Matrix::CreateRotationZ(c.angle * DegreesToRadians));
            EXPECT_EQ(particle->World, particle->Scale * particle->Rotation * particle->Translation * SlimeFacingX);
        }
    }

    // With the generator seeded: particle i takes draws 5i to 5i + 4.
    crt::srand(77);
    std::vector<int> draws;
    for (int i = 0; i < 150; ++i)
        draws.push_back(crt::rand());
    crt::srand(77);
    effect->Update(&SlimeFacingX);
    for (std::size_t i = 0; i < 30; ++i) {
        const C_SlimeAttack& particle = *effect->Particles[i];
        const int* d = &draws[5 * i];
        EXPECT_EQ(particle.Offset, Vector3(d[0] % 5 - 2.0f, d[1] % 7 - 3.0f, d[2] % 2 - 1.0f)) << i;
        EXPECT_EQ(particle.Size, d[3] % 11 / 10 + 0.5f) << i;
        EXPECT_EQ(particle.Angle, d[4] % 361 - 180.0f) << i;
    }
}

// Over many frames: about one particle in eleven at size 1.5, the rest at 0.5;
// offsets on exactly the whole points of x -2..2, y -3..3, z -1..0; every
// whole degree from -180 to 180.
TEST_F(C_SlimeAttackEffectTest, ParticlesCoverTheirWholeRangesAndTwoSizesOnly)
{
    Make();
    crt::srand(2026);
    int large = 0, total = 0;
    std::set<std::tuple<float, float, float>> offsets;
    std::set<float> angles;
    for (int frame = 0; frame < 400; ++frame) {
        effect->Update(&SlimeFacingX);
        for (const C_SlimeAttack* particle : effect->Particles) {
            ++total;
            ASSERT_TRUE(particle->Size == 0.5f || particle->Size == 1.5f) << particle->Size;
            large += particle->Size == 1.5f;
            offsets.insert({particle->Offset.x, particle->Offset.y, particle->Offset.z});
            angles.insert(particle->Angle);
        }
    }
    EXPECT_NEAR(static_cast<double>(large) / total, 1.0 / 11.0, 0.01);
    EXPECT_EQ(offsets.size(), 5u * 7u * 2u);
    EXPECT_EQ(*offsets.begin(), std::make_tuple(-2.0f, -3.0f, -1.0f));
    EXPECT_EQ(*offsets.rbegin(), std::make_tuple(2.0f, 3.0f, 0.0f));
    EXPECT_EQ(angles.size(), 361u);
    EXPECT_EQ(*angles.begin(), -180.0f);
    EXPECT_EQ(*angles.rbegin(), 180.0f);
}

// Drawn for real over dark green: the mark's three bands, top to bottom,
// added onto the background, and the thirty particles added onto each other;
// no depth written; alpha blending and depth writes on afterwards.
TEST_F(C_SlimeAttackEffectTest, DrawAddsTheMarkAndTheParticlesWithoutWritingDepth)
{
    WriteBandsPng("Data/Texture/attack.png", {{128, 0, 0, 255}, {0, 64, 0, 255}, {0, 0, 128, 255}});
    WriteBandsPng("Data/Texture/slimeAttack.png", {{0, 0, 8, 255}});
    Make();
    // The slime at the origin faces the camera down -z; every particle at its
    // own (2, -3, -1), size 0.5: world (-2, -3), below the mark.
    const Matrix slime = Matrix::CreateRotationY(180.0f * DegreesToRadians);
    for (int i = 0; i < 30; ++i)
        crt::FeedRandForTest({4, 0, 0, 0, 180});
    effect->Update(&slime);
    LookFrom({0.0f, 0.0f, -20.0f}, {0.0f, 0.0f, 0.0f});

    Shaders().EffectShader.SetToDevice();
    ClearTo(0.0f, 0.25f, 0.0f);
    BindOtherStates();
    const std::uint64_t drawsBefore = d3d11_test::GetCounters().Draws;
    effect->Draw();
    EXPECT_EQ(d3d11_test::GetCounters().Draws - drawsBefore, 31u);

    // The mark: rows 8 to 44 (y 3 to -1.5), columns 14 to 50 (x 2.25 to -2.25).
    const Image image = ReadBack();
    shadertest::ExpectPixels(image, {{32, 14, {128, 64, 0, 255}},
                                     {32, 26, {0, 128, 0, 255}},
                                     {32, 38, {0, 64, 128, 255}},
                                     {16, 26, {0, 128, 0, 255}},
                                     {48, 26, {0, 128, 0, 255}},
                                     {32, 5, {0, 64, 0, 255}},
                                     {32, 47, {0, 64, 0, 255}},
                                     {10, 26, {0, 64, 0, 255}},
                                     // The particles: 30 times 8 of blue at column 16, row 56.
                                     {16, 56, {0, 64, 240, 255}},
                                     {24, 56, {0, 64, 0, 255}}});
    EXPECT_EQ(DepthAt(32, 26), 1.0f);
    EXPECT_EQ(DepthAt(16, 56), 1.0f);
    ExpectAlphaBlendingAndDepthWritesOn();
}

// The depth states made for a draw are bound and let go at once: drawing
// again and again leaves no GPU object behind.
TEST_F(C_SlimeAttackEffectTest, DrawsLeaveNoRenderStateBehind)
{
    Make();
    effect->Update(&SlimeFacingX);
    Shaders().EffectShader.SetToDevice();
    effect->Draw();
    const int live = d3d11_test::LiveObjectCount();
    for (int frame = 0; frame < 10; ++frame) {
        BindOtherStates();
        effect->Draw();
        ExpectAlphaBlendingAndDepthWritesOn();
    }
    EXPECT_EQ(d3d11_test::LiveObjectCount(), live);

    // Released, the effect frees its buffers and both blend states.
    UnbindEverything();
    const int beforeRelease = d3d11_test::LiveObjectCount();
    effect->Release();
    EXPECT_EQ(effect->Attack, nullptr);
    EXPECT_TRUE(effect->Particles.empty());
    EXPECT_EQ(effect->AddBlend, nullptr);
    EXPECT_EQ(effect->AlphaBlend, nullptr);
    EXPECT_EQ(beforeRelease - d3d11_test::LiveObjectCount(), 31 + 2);
    effect->Release(); // twice is fine
}

} // namespace
