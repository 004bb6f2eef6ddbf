#include "enemy/effect/C_Aura.h"

#include "tests/enemy/effect/EffectTestSupport.h"

namespace {

using effecttest::ExpectNear;
using effecttest::Matrix;
using effecttest::Vector3;

class C_AuraTest : public effecttest::EffectTest {
protected:
    C_Aura& Make()
    {
        aura.reset(new C_Aura);
        return *aura;
    }

    // A white unit square in the model's xy plane around its origin (the device
    // culls no faces, so it shows from both sides, each pixel drawn once).
    static void WriteAuraModel()
    {
        gltftest::GltfBuilder b;
        const int white = b.AddMaterial({{"pbrMetallicRoughness", {{"baseColorFactor", {1.0, 1.0, 1.0, 1.0}}}}});
        const int mesh =
            b.AddTriangleMesh({-0.5f, -0.5f, 0.0f, 0.5f, -0.5f, 0.0f, -0.5f, 0.5f, 0.0f, 0.5f, 0.5f, 0.0f},
                              {0, 1, 2, 2, 1, 3}, white);
        b.AddScene({b.AddNode({{"mesh", mesh}})});
        std::filesystem::create_directories("Data/EffectModel");
        b.WriteGltf("Data/EffectModel/aura.gltf");
    }

    effecttest::Owned<C_Aura> aura;
};

TEST_F(C_AuraTest, StartsBelowTheMiddleOfTheBossBody)
{
    const C_Aura& shell = Make();
    EXPECT_EQ(shell.OffsetX, 0.0f);
    EXPECT_EQ(shell.OffsetY, -7.0f);
    EXPECT_EQ(shell.OffsetZ, -5.0f);
    EXPECT_EQ(shell.Scale, 3.0f);
    EXPECT_EQ(shell.Alpha, 1.0f);
    EXPECT_TRUE(shell.SpawnPending);
    EXPECT_EQ(shell.Translation, Matrix::CreateTranslation(0.0f, -7.0f, -5.0f));
    EXPECT_EQ(shell.ScaleMatrix, Matrix::CreateScale(3.0f));
    EXPECT_EQ(shell.World, shell.ScaleMatrix * shell.Translation);
}

// Every update grows the shell by 0.1, fades it by 0.01 and lifts it by 0.1.
// It asks for its successor once, in its 21st update (scale 5.1), and is done
// in its 120th (scale 15); its alpha goes below 0 in its 101st.
TEST_F(C_AuraTest, AsksForItsSuccessorOnceAndIsDoneAfter120Updates)
{
    C_Aura& shell = Make();
    const Matrix boss = Matrix::CreateTranslation(10.0f, 92.0f, 20.0f);
    for (int update = 1; update <= 120; ++update) {
        const int expected = update == 21 ? C_Aura::KeepAndSpawn : update == 120 ? C_Aura::Done : C_Aura::Keep;
        ASSERT_EQ(shell.Update(&boss), expected) << "update " << update;
        EXPECT_EQ(shell.SpawnPending, update < 21);
        EXPECT_NEAR(shell.Scale, 3.0f + 0.1f * update, 1e-4f);
        EXPECT_NEAR(shell.Alpha, 1.0f - 0.01f * update, 1e-5f);
        EXPECT_NEAR(shell.OffsetY, -7.0f + 0.1f * update, 1e-4f);
        EXPECT_EQ(shell.Alpha < 0.0f, update >= 101) << "update " << update;
        EXPECT_EQ(shell.Translation, Matrix::CreateTranslation(0.0f, shell.OffsetY, -5.0f));
        EXPECT_EQ(shell.ScaleMatrix, Matrix::CreateScale(shell.Scale));
        if (update == 50) {
            EXPECT_NEAR(shell.Scale, 8.0f, 1e-4f);
            EXPECT_NEAR(shell.OffsetY, -2.0f, 1e-4f);
            EXPECT_NEAR(shell.Alpha, 0.5f, 1e-5f);
        }
    }
    EXPECT_NEAR(shell.Alpha, -0.2f, 1e-5f);
}

// The shell grows about its own origin, which stays at its offset point of the
// boar's frame as the boar now stands.
TEST_F(C_AuraTest, RidesOnTheBossAsItStandsEachUpdate)
{
    C_Aura& shell = Make();
    // Turned a quarter to its right, the boar's -z (its body) lies along -x.
    const Matrix turned = Matrix::CreateRotationY(DirectX::XM_PIDIV2) * Matrix::CreateTranslation(10.0f, 92.0f, 20.0f);
    shell.Update(&turned);
    ExpectNear(shell.World.Translation(), {5.0f, 85.1f, 20.0f});
    EXPECT_EQ(shell.World, shell.ScaleMatrix * shell.Translation * turned);
    ExpectNear(Vector3::TransformNormal({0.0f, 1.0f, 0.0f}, shell.World), {0.0f, 3.1f, 0.0f});

    const Matrix moved = Matrix::CreateTranslation(-30.0f, 92.0f, 5.0f);
    shell.Update(&moved);
    ExpectNear(shell.World.Translation(), {-30.0f, 85.2f, 0.0f});
}

// Drawn through the model shader at its world with its alpha: it rises and
// grows, fades, and once its alpha is below 0 the alpha test leaves the
// picture untouched even under the additive blending its owner draws it with.
TEST_F(C_AuraTest, DrawShowsTheModelRisingGrowingAndFadingAway)
{
    WriteAuraModel();
    C_Aura& shell = Make();
    ASSERT_FALSE(shell.Model->Nodes.empty());
    const Matrix boss = Matrix::CreateTranslation(10.0f, 92.0f, 20.0f);
    LookFrom({10.0f, 87.0f, -20.0f}, {10.0f, 87.0f, 15.0f}); // where the origin is after 20 updates
    ZuModelShader& shader = Shaders().ModelShader;
    shader.SetToDevice();
    shader.CBObject.GetData().g_LightEnable = 0;

    // Update 1: side 3.1, 1.9 below the line of sight; 24.8 pixels across,
    // centred 15.2 pixels below the centre of the screen.
    shell.Update(&boss);
    shell.Draw();
    EXPECT_EQ(shader.Transform, shell.World);
    const shadertest::Pixel first{252, 252, 252, 252}; // alpha 0.99
    shadertest::ExpectPixels(ReadBack(), {{32, 47, first},
                                          {22, 47, first},
                                          {32, 57, first},
                                          {32, 32, effecttest::Nothing},
                                          {17, 47, effecttest::Nothing},
                                          {47, 47, effecttest::Nothing}});

    // Update 20: side 5, on the line of sight; 40 pixels across.
    for (int update = 2; update <= 20; ++update)
        shell.Update(&boss);
    Clear();
    shell.Draw();
    const shadertest::Pixel twentieth{204, 204, 204, 204}; // alpha 0.8
    shadertest::ExpectPixels(ReadBack(), {{32, 32, twentieth},
                                          {14, 14, twentieth},
                                          {49, 49, twentieth},
                                          {32, 10, effecttest::Nothing},
                                          {53, 32, effecttest::Nothing}});

    // From now on under additive blending over grey, the camera kept on the
    // shell's origin.
    SetBlend(ZuBlendMode::Add);
    const float grey[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    for (int update = 21; update <= 120; ++update) {
        shell.Update(&boss);
        const Vector3 origin = shell.World.Translation();
        LookFrom(origin - Vector3(0.0f, 0.0f, 35.0f), origin);
        Clear();
        Context()->ClearRenderTargetView(ZuDirect3D::GetInstance().BackBuffer->RTV, grey);
        shell.Draw();
        const shadertest::Pixel centre = shadertest::ShaderTest::At(ReadBack(), 32, 32);
        if (update == 50) { // half of white, weighted by its alpha of 0.5
            EXPECT_TRUE(shadertest::Near(centre, {192, 192, 192, 255}, 1)) << "update " << update;
        }
        if (update >= 101) {
            EXPECT_EQ(centre, (shadertest::Pixel{128, 128, 128, 255})) << "update " << update;
        }
    }
}

// Without its model the shell lives its life and draws nothing.
TEST_F(C_AuraTest, WithoutItsModelDrawsNothing)
{
    C_Aura& shell = Make();
    ASSERT_NE(shell.Model, nullptr);
    const Matrix boss = Matrix::CreateTranslation(0.0f, 7.0f, 5.0f);
    LookFrom({0.0f, 5.0f, -20.0f}, {0.0f, 5.0f, 0.0f});
    Shaders().ModelShader.SetToDevice();
    int updates = 1;
    while (shell.Update(&boss) != C_Aura::Done) {
        shell.Draw();
        ++updates;
    }
    EXPECT_EQ(updates, 120);
    effecttest::ExpectNothingDrawn(ReadBack());
    shell.Release();
    EXPECT_EQ(shell.Model, nullptr);
    shell.Draw();
    effecttest::ExpectNothingDrawn(ReadBack());
}

} // namespace
