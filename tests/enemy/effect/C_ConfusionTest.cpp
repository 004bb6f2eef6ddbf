#include "enemy/effect/C_Confusion.h"

#include "game/MovementHelpers.h"
#include "tests/enemy/effect/EffectTestSupport.h"

namespace {

using effecttest::Matrix;
using effecttest::Vector3;

class C_ConfusionTest : public effecttest::EffectTest {
protected:
    // A red marker square lying flat at x 1.5..2.5 of the ring's frame, seen
    // from above and below alike.
    static void WriteRingModel()
    {
        gltftest::GltfBuilder b;
        const int red = b.AddMaterial({{"pbrMetallicRoughness", {{"baseColorFactor", {1.0, 0.0, 0.0, 1.0}}}}});
        const int mesh = b.AddTriangleMesh({1.5f, 0.0f, -0.5f, 2.5f, 0.0f, -0.5f, 1.5f, 0.0f, 0.5f, 2.5f, 0.0f, 0.5f},
                                           {0, 1, 2, 2, 1, 3, 0, 2, 1, 2, 3, 1}, red);
        b.AddScene({b.AddNode({{"mesh", mesh}})});
        std::filesystem::create_directories("Data/EffectModel");
        b.WriteGltf("Data/EffectModel/confusion.gltf");
    }

    effecttest::Owned<C_Confusion> ring;
};

// The ring stays 3 above where the boar stood when the stun began, whatever the
// boar does afterwards, and turns 2 degrees a frame without wrapping.
TEST_F(C_ConfusionTest, SpinsThreeAboveWhereTheStunBegan)
{
    Matrix boss = Matrix::CreateRotationY(1.2f) * Matrix::CreateTranslation(5.0f, 92.0f, -7.0f);
    ring.reset(new C_Confusion(&boss));
    const Matrix above = Matrix::CreateTranslation(5.0f, 95.0f, -7.0f);
    EXPECT_EQ(ring->Translation, above);
    EXPECT_EQ(ring->Angle, 0.0f);
    EXPECT_EQ(ring->World, above);
    boss = Matrix::CreateTranslation(30.0f, 92.0f, 10.0f);

    for (int update = 1; update <= 200; ++update) {
        ring->Update();
        ASSERT_EQ(ring->Angle, 2.0f * update);
        EXPECT_EQ(ring->Rotation, Matrix::CreateRotationY(ring->Angle * DegreesToRadians));
        EXPECT_EQ(ring->World, ring->Rotation * above);
    }
    EXPECT_EQ(ring->Angle, 400.0f);
}

// Drawn through the model shader at the ring's world: seen from above, the
// marker at the ring's +x swings onto -z after a quarter turn.
TEST_F(C_ConfusionTest, DrawPutsTheRingModelAtTheRingsSpin)
{
    WriteRingModel();
    const Matrix boss = Matrix::CreateTranslation(5.0f, 92.0f, -7.0f);
    ring.reset(new C_Confusion(&boss));
    ASSERT_FALSE(ring->Model->Nodes.empty());
    LookFrom({5.0f, 120.0f, -7.0f}, {5.0f, 95.0f, -7.0f}, {0.0f, 0.0f, 1.0f}); // +x right, +z up
    ZuModelShader& shader = Shaders().ModelShader;
    shader.SetToDevice();
    shader.CBObject.GetData().g_LightEnable = 0;

    ring->Draw();
    EXPECT_EQ(shader.Transform, ring->World);
    shadertest::ExpectPixels(ReadBack(), {{48, 32, {255, 0, 0, 255}}, {32, 48, effecttest::Nothing}});

    for (int update = 0; update < 45; ++update)
        ring->Update();
    Clear();
    ring->Draw();
    shadertest::ExpectPixels(ReadBack(), {{48, 32, effecttest::Nothing}, {32, 48, {255, 0, 0, 255}}});
}

// Without its model and star image the ring still spins, draws nothing, and its
// release frees both stars.
TEST_F(C_ConfusionTest, WithoutItsFilesDrawsNothingAndReleasesItsStars)
{
    const int before = d3d11_test::LiveObjectCount();
    const Matrix boss;
    auto* confusion = new C_Confusion(&boss);
    LookFrom({0.0f, 10.0f, -10.0f}, {0.0f, 3.0f, 0.0f});
    for (int frame = 0; frame < 10; ++frame) {
        confusion->Update();
        Shaders().ModelShader.SetToDevice();
        confusion->Draw();
        Shaders().EffectShader.SetToDevice();
        confusion->DrawStars();
    }
    effecttest::ExpectNothingDrawn(ReadBack());

    confusion->Release();
    EXPECT_EQ(confusion->Model, nullptr);
    EXPECT_TRUE(confusion->Stars.empty());
    EXPECT_EQ(confusion->Stars.capacity(), 0u);
    UnbindVertexBuffer();
    EXPECT_EQ(d3d11_test::LiveObjectCount(), before);
    confusion->Release();
    delete confusion;
}

} // namespace
