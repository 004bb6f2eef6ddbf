#include "enemy/effect/C_BossEffect.h"

#include "enemy/effect/BillboardRotation.h"
#include "platform/os/CRuntime.h"
#include "tests/enemy/effect/EffectTestSupport.h"

namespace {

using effecttest::ExpectNear;
using effecttest::Matrix;
using effecttest::Vector3;

const Matrix Boss = Matrix::CreateTranslation(0.0f, 92.0f, 0.0f);
const Matrix RightLeg = Matrix::CreateRotationY(0.4f) * Matrix::CreateTranslation(3.0f, 90.0f, -2.0f);
const Matrix LeftLeg = Matrix::CreateTranslation(-3.0f, 90.0f, -2.0f);

class C_BossEffectTest : public effecttest::EffectTest {
protected:
    void SetUp() override
    {
        effecttest::EffectTest::SetUp();
        LookFrom({0.0f, 92.0f, -30.0f}, {0.0f, 92.0f, 0.0f});
    }

    C_BossEffect& Make()
    {
        effect.reset(new C_BossEffect);
        return *effect;
    }

    void Frame(bool dust, bool stunned, const Matrix& boss = Boss)
    {
        effect->Update(&boss, &RightLeg, &LeftLeg, dust, stunned);
    }

    void ExpectAlphaAndDepthWritesBound() { EffectTest::ExpectAlphaAndDepthWritesBound(effect->AlphaBlend); }

    effecttest::Owned<C_BossEffect> effect;
};

TEST_F(C_BossEffectTest, StartsWithTheMarkOneAuraAndBothBlendStates)
{
    const C_BossEffect& boss = Make();
    EXPECT_TRUE(boss.Smokes.empty());
    EXPECT_EQ(boss.Confusion, nullptr);
    ASSERT_NE(boss.Angry, nullptr);
    ASSERT_EQ(boss.Auras.size(), 1u);
    D3D11_BLEND_DESC add{}, alpha{};
    ASSERT_NE(boss.AddBlend, nullptr);
    ASSERT_NE(boss.AlphaBlend, nullptr);
    boss.AddBlend->GetDesc(&add);
    boss.AlphaBlend->GetDesc(&alpha);
    EXPECT_EQ(add.RenderTarget[0].DestBlend, D3D11_BLEND_ONE);
    EXPECT_EQ(alpha.RenderTarget[0].DestBlend, D3D11_BLEND_INV_SRC_ALPHA);
}

// Right leg first, then left, four random draws each; every puff is updated in
// the frame it is made, and one that finishes leaves the vector at once without
// the puff behind it missing its update.
TEST_F(C_BossEffectTest, DustRaisesTwoPuffsAFrameAtTheFrontLegs)
{
    Make();
    crt::FeedRandForTest({4, 4, 1, 4, 0, 0, 0, 0}); // right: (+2, +2, 0) size 6; left: (-2, -2, -1) size 2
    Frame(true, false);
    ASSERT_EQ(effect->Smokes.size(), 2u);
    C_Smoke* firstRight = effect->Smokes[0];
    C_Smoke* firstLeft = effect->Smokes[1];
    ExpectNear(firstRight->Position, {5.0f, 92.0f, -2.0f});
    ExpectNear(firstLeft->Position, {-5.0f, 88.0f, -3.0f});
    EXPECT_NEAR(firstRight->Size, 6.1f, 1e-5f);
    EXPECT_NEAR(firstLeft->Size, 2.1f, 1e-5f);
    EXPECT_EQ(firstLeft->Billboard, BillboardRotation());

    crt::FeedRandForTest({2, 2, 1, 0, 2, 2, 1, 4}); // right: size 2; left: size 6
    Frame(true, false);
    ASSERT_EQ(effect->Smokes.size(), 4u);
    C_Smoke* secondRight = effect->Smokes[2];
    C_Smoke* secondLeft = effect->Smokes[3];
    ExpectNear(secondRight->Position, {3.0f, 90.0f, -2.0f});
    EXPECT_NEAR(secondLeft->Size, 6.1f, 1e-5f);
    EXPECT_NEAR(firstRight->Size, 6.2f, 1e-5f);

    for (int frame = 3; frame <= 39; ++frame)
        Frame(false, false);
    ASSERT_EQ(effect->Smokes.size(), 4u);

    // Frame 40 is the 40th update of the first puff of size 6: it goes, and the
    // puff that moves into its place is still updated.
    Frame(false, false);
    ASSERT_EQ(effect->Smokes, (std::vector<C_Smoke*>{firstLeft, secondRight, secondLeft}));
    EXPECT_NEAR(firstLeft->Size, 6.0f, 1e-4f);
    EXPECT_NEAR(secondRight->Size, 5.9f, 1e-4f);

    Frame(false, false); // the second puff of size 6, last in the vector
    ASSERT_EQ(effect->Smokes.size(), 2u);
    EXPECT_EQ(effect->Smokes.back(), secondRight);
}

// A new ring for each stun, made and updated in its first frame, left where
// the boar stood then, and gone in the first frame without the flag.
TEST_F(C_BossEffectTest, RingLivesExactlyWhileTheStunnedFlagIsSet)
{
    Make();
    Frame(false, true, Matrix::CreateTranslation(4.0f, 92.0f, 6.0f));
    ASSERT_NE(effect->Confusion, nullptr);
    EXPECT_EQ(effect->Confusion->Angle, 2.0f);
    const C_Confusion* first = effect->Confusion;
    for (int frame = 2; frame <= 30; ++frame)
        Frame(false, true, Matrix::CreateTranslation(10.0f + frame, 92.0f, 6.0f));
    ASSERT_EQ(effect->Confusion, first);
    EXPECT_EQ(effect->Confusion->Angle, 60.0f);
    ExpectNear(effect->Confusion->Translation.Translation(), {4.0f, 95.0f, 6.0f});

    Frame(false, false);
    EXPECT_EQ(effect->Confusion, nullptr);
    Frame(false, false);
    EXPECT_EQ(effect->Confusion, nullptr);

    Frame(false, true, Matrix::CreateTranslation(-8.0f, 92.0f, 1.0f));
    ASSERT_NE(effect->Confusion, nullptr);
    EXPECT_EQ(effect->Confusion->Angle, 2.0f);
    ExpectNear(effect->Confusion->Translation.Translation(), {-8.0f, 95.0f, 1.0f});
}

// The mark and the auras run every frame from the start. Aura n is made in
// frame 20 (n - 1) + 1 and updated in that frame; the first is done in frame
// 120, and the aura that moves into its place is still updated then.
TEST_F(C_BossEffectTest, MarkAndAurasRunEveryFrameAndTheAurasReplaceThemselves)
{
    Make();
    const C_Aura* first = effect->Auras[0];
    Frame(false, false);
    EXPECT_NEAR(effect->Angry->Scale, 3.1f, 1e-5f);
    EXPECT_EQ(effect->Angry->World.Translation().y, 97.0f);

    for (int frame = 2; frame <= 20; ++frame)
        Frame(false, false);
    ASSERT_EQ(effect->Auras.size(), 1u);
    Frame(false, false); // 21: the successor is appended and updated
    ASSERT_EQ(effect->Auras.size(), 2u);
    EXPECT_NEAR(effect->Auras[1]->Scale, 3.1f, 1e-5f);

    for (int frame = 22; frame <= 119; ++frame)
        Frame(false, false);
    ASSERT_EQ(effect->Auras.size(), 6u);
    ASSERT_EQ(effect->Auras[0], first);

    Frame(false, false); // 120
    ASSERT_EQ(effect->Auras.size(), 5u);
    EXPECT_NE(effect->Auras[0], first);
    for (std::size_t i = 0; i < effect->Auras.size(); ++i) // 100, 80, 60, 40 and 20 updates
        EXPECT_NEAR(effect->Auras[i]->Scale, 3.0f + 0.1f * (100 - 20 * static_cast<int>(i)), 1e-3f) << "aura " << i;
}

// Every draw but the mark's switches states even when it has nothing to draw,
// and leaves alpha blending with depth writes on; the mark's draw binds nothing.
TEST_F(C_BossEffectTest, DrawsLeaveAlphaBlendingAndDepthWritesOn)
{
    Make();
    Frame(false, false);
    struct Case {
        const char* name;
        void (C_BossEffect::*draw)();
        bool setsStates;
    };
    for (const Case& c : {Case{"Draw", &C_BossEffect::Draw, true}, Case{"DrawConfusion", &C_BossEffect::DrawConfusion, true},
                          Case{"DrawAura", &C_BossEffect::DrawAura, true},
                          Case{"DrawAngry", &C_BossEffect::DrawAngry, false}}) {
        SCOPED_TRACE(c.name);
        BindOtherStates();
        ID3D11BlendState* other = BoundBlend();
        (effect.get()->*c.draw)();
        if (c.setsStates) {
            ExpectAlphaAndDepthWritesBound();
        } else {
            EXPECT_EQ(BoundBlend(), other);
            EXPECT_EQ(BoundDepth().DepthWriteMask, D3D11_DEPTH_WRITE_MASK_ZERO);
        }
    }
}

// Over dark green: a blue puff under the alpha blending in force, then both
// stars (red, a quarter bright) added on top, none of them writing depth; the
// mark drawn afterwards blends by alpha and writes depth.
TEST_F(C_BossEffectTest, EffectPassDrawsThePuffsThenAddsTheStarsAndTheMarkLast)
{
    effecttest::WriteSolidPng("Data/Texture/smoke.png", 0, 0, 64);
    effecttest::WriteSolidPng("Data/Texture/star.png", 64, 0, 0);
    effecttest::WriteSolidPng("Data/Texture/angry.png", 0, 0, 255);
    Make();
    Frame(false, true);
    const Vector3 star = effect->Confusion->Stars[0]->World.Translation();
    LookFrom(star - Vector3(0.0f, 0.0f, 20.0f), star);
    const Matrix atTheStar = Matrix::CreateTranslation(star);
    crt::FeedRandForTest({2, 2, 1, 0, 2, 2, 1, 0}); // both puffs of size 2 at the star
    effect->Update(&Boss, &atTheStar, &atTheStar, true, true);

    Shaders().EffectShader.SetToDevice();
    ClearTo(0.0f, 0.25f, 0.0f);
    SetBlend(ZuBlendMode::Alpha);
    const std::uint64_t drawsBefore = d3d11_test::GetCounters().Draws;
    effect->Draw();
    EXPECT_EQ(d3d11_test::GetCounters().Draws - drawsBefore, 4u); // two puffs, two stars
    shadertest::ExpectPixels(ReadBack(), {{32, 32, {128, 0, 64, 255}}});
    EXPECT_EQ(DepthAt(32, 32), 1.0f);
    ExpectAlphaAndDepthWritesBound();

    // The mark stands at the boar's (-6, 5, 0); look at it there.
    const Vector3 mark = effect->Angry->World.Translation();
    LookFrom(mark - Vector3(0.0f, 0.0f, 20.0f), mark);
    effect->Update(&Boss, &RightLeg, &LeftLeg, false, true);
    ClearTo(0.0f, 0.25f, 0.0f);
    effect->DrawAngry();
    shadertest::ExpectPixels(ReadBack(), {{32, 32, {0, 0, 255, 255}}});
    EXPECT_LT(DepthAt(32, 32), 1.0f);
}

// In the model pass the ring and the auras are added to what lies behind them
// and leave the depth buffer as it was.
TEST_F(C_BossEffectTest, ModelPassAddsTheRingAndTheAurasWithoutWritingDepth)
{
    // A quarter-bright red square around the model's origin, upright in its xy
    // plane; the ring and the aura models alike.
    gltftest::GltfBuilder b;
    const int red = b.AddMaterial({{"pbrMetallicRoughness", {{"baseColorFactor", {0.25, 0.0, 0.0, 1.0}}}}});
    const int mesh = b.AddTriangleMesh({-0.5f, -0.5f, 0.0f, 0.5f, -0.5f, 0.0f, -0.5f, 0.5f, 0.0f, 0.5f, 0.5f, 0.0f},
                                       {0, 1, 2, 2, 1, 3}, red);
    b.AddScene({b.AddNode({{"mesh", mesh}})});
    std::filesystem::create_directories("Data/EffectModel");
    b.WriteGltf("Data/EffectModel/confusion.gltf");
    b.WriteGltf("Data/EffectModel/aura.gltf");

    Make();
    Frame(false, true);
    ZuModelShader& shader = Shaders().ModelShader;
    shader.SetToDevice();
    shader.CBObject.GetData().g_LightEnable = 0;

    const Vector3 ring = effect->Confusion->World.Translation();
    LookFrom(ring - Vector3(0.0f, 0.0f, 20.0f), ring);
    ClearTo(0.0f, 0.25f, 0.0f);
    SetBlend(ZuBlendMode::Alpha);
    effect->DrawConfusion();
    shadertest::ExpectPixels(ReadBack(), {{32, 32, {64, 64, 0, 255}}});
    EXPECT_EQ(DepthAt(32, 32), 1.0f);
    ExpectAlphaAndDepthWritesBound();

    // Frame 21: two auras at nearly one place, the second seen through the first.
    for (int frame = 2; frame <= 21; ++frame)
        Frame(false, false);
    ASSERT_EQ(effect->Auras.size(), 2u);
    const Vector3 aura = effect->Auras[1]->World.Translation();
    LookFrom(aura - Vector3(0.0f, 0.0f, 20.0f), aura);
    ClearTo(0.0f, 0.25f, 0.0f);
    effect->DrawAura();
    const shadertest::Pixel centre = shadertest::ShaderTest::At(ReadBack(), 32, 32);
    // Each adds its red faded by its alpha (0.79 and 0.99) and weighted by it
    // again as the source alpha of the additive blend.
    const float added = 0.25f * (0.79f * 0.79f + 0.99f * 0.99f);
    EXPECT_TRUE(shadertest::Near(centre, {shadertest::Byte(added), 64, 0, 255}, 2));
    EXPECT_EQ(DepthAt(32, 32), 1.0f);
    ExpectAlphaAndDepthWritesBound();
}

// With every file missing the effects still run, draw nothing and crash
// nowhere; Release frees every GPU object the manager made, and a second
// Release finds nothing left.
TEST_F(C_BossEffectTest, WithoutItsFilesRunsAndReleaseFreesEverything)
{
    UnbindEverything();
    const int before = d3d11_test::LiveObjectCount();
    auto* boss = new C_BossEffect;
    for (int frame = 1; frame <= 150; ++frame) {
        boss->Update(&Boss, &RightLeg, &LeftLeg, frame <= 30, frame > 20 && frame <= 60);
        Shaders().ModelShader.SetToDevice();
        boss->DrawConfusion();
        boss->DrawAura();
        Shaders().EffectShader.SetToDevice();
        boss->Draw();
        boss->DrawAngry();
    }
    effecttest::ExpectNothingDrawn(ReadBack());
    boss->Update(&Boss, &RightLeg, &LeftLeg, true, true);

    boss->Release();
    EXPECT_TRUE(boss->Smokes.empty());
    EXPECT_EQ(boss->Smokes.capacity(), 0u);
    EXPECT_EQ(boss->Confusion, nullptr);
    EXPECT_EQ(boss->Angry, nullptr);
    EXPECT_TRUE(boss->Auras.empty());
    EXPECT_EQ(boss->Auras.capacity(), 0u);
    EXPECT_EQ(boss->AddBlend, nullptr);
    EXPECT_EQ(boss->AlphaBlend, nullptr);
    UnbindEverything();
    EXPECT_EQ(d3d11_test::LiveObjectCount(), before);
    boss->Release();
    delete boss;
}

// A blend state the device refuses stays null, and the draws that would bind
// it bind Direct3D's default blending in its place and go on.
TEST_F(C_BossEffectTest, RefusedAdditiveBlendingStaysNull)
{
    d3d11_test::FailStep(d3d11_test::Step::CreateBlendState);
    C_BossEffect& boss = Make();
    d3d11_test::ClearFailures();
    EXPECT_EQ(boss.AddBlend, nullptr);
    ASSERT_NE(boss.AlphaBlend, nullptr);
    Frame(false, true);
    Shaders().ModelShader.SetToDevice();
    boss.DrawConfusion();
    Shaders().EffectShader.SetToDevice();
    boss.Draw();
    ExpectAlphaAndDepthWritesBound();
}

} // namespace
