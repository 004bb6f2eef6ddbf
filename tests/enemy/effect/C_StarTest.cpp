#include "enemy/effect/C_Star.h"

#include "enemy/effect/BillboardRotation.h"
#include "enemy/effect/C_Confusion.h"
#include "tests/enemy/effect/EffectTestSupport.h"

namespace {

using effecttest::Matrix;
using effecttest::Vector3;

void ExpectNear(const Vector3& actual, const Vector3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class C_StarTest : public effecttest::EffectTest {
protected:
    effecttest::Owned<C_Confusion> ring;
};

TEST_F(C_StarTest, StartsAtItsPlaceInTheRingsFrame)
{
    const float scale = 1.5f;
    const float z = 1.0f;
    C_Star star(&scale, &z);
    EXPECT_EQ(star.Offset, Matrix::CreateTranslation(2.0f, 2.0f, 1.0f));
    EXPECT_EQ(star.Scale, Matrix::CreateScale(1.5f, 1.5f, 1.0f));
    EXPECT_EQ(star.Billboard, Matrix());
    EXPECT_EQ(star.World, star.Scale * star.Offset);
    ASSERT_NE(star.VertexBuffer, nullptr);
    EXPECT_EQ(star.VertexBuffer->Size, 144u);
    star.Release();
    EXPECT_EQ(star.VertexBuffer, nullptr);
    EXPECT_EQ(star.Texture, nullptr);
}

// The ring carries the star of side 1 at its (2, 2, 0) and the star of side 1.5
// at its (2, 2, 1) around its vertical axis, each turned to the camera.
TEST_F(C_StarTest, RidesTheSpinningRingAtItsPlaceFacingTheCamera)
{
    const Matrix boss = Matrix::CreateRotationY(0.5f) * Matrix::CreateTranslation(5.0f, 92.0f, -7.0f);
    ring.reset(new C_Confusion(&boss));
    ASSERT_EQ(ring->Stars.size(), 2u);
    const Vector3 centre(5.0f, 95.0f, -7.0f);
    const float scales[] = {1.0f, 1.5f};
    const Vector3 places[] = {{2.0f, 2.0f, 0.0f}, {2.0f, 2.0f, 1.0f}};
    LookFrom({-20.0f, 110.0f, -40.0f}, centre);

    for (int update = 1; update <= 90; ++update) {
        ring->Update();
        const Matrix toRing = ring->World.Invert();
        for (int i = 0; i < 2; ++i) {
            const C_Star& star = *ring->Stars[i];
            const Vector3 position = star.World.Translation();
            ExpectNear(Vector3::Transform(position, toRing), places[i]);
            EXPECT_EQ(star.Billboard, BillboardRotation());
            EXPECT_EQ(star.World, star.Scale * star.Billboard * Matrix::CreateTranslation(position));
            EXPECT_EQ(star.Scale, Matrix::CreateScale(scales[i], scales[i], 1.0f));
        }
        if (update == 45) { // a quarter turn: the ring's x has swung onto -z
            ExpectNear(ring->Stars[0]->World.Translation(), centre + Vector3(0.0f, 2.0f, -2.0f));
            ExpectNear(ring->Stars[1]->World.Translation(), centre + Vector3(1.0f, 2.0f, -2.0f));
        }
    }
}

// Both stars show the whole star image, the right way up; the larger reaches
// out beyond the smaller.
TEST_F(C_StarTest, DrawShowsTheWholeStarImageAtTheStarsSize)
{
    effecttest::WriteQuadrantPng("Data/Texture/star.png", 2, 2, 0, 0, 2);
    const Matrix boss = Matrix::CreateTranslation(0.0f, -3.0f, 0.0f); // the ring at the origin
    ring.reset(new C_Confusion(&boss));
    LookFrom({0.0f, 0.0f, -10.0f}, {0.0f, 0.0f, 0.0f});
    ring->Update();
    Shaders().EffectShader.SetToDevice();
    const std::uint64_t drawsBefore = d3d11_test::GetCounters().Draws;
    ring->DrawStars();
    EXPECT_EQ(d3d11_test::GetCounters().Draws, drawsBefore + 2);
    EXPECT_EQ(Shaders().EffectShader.CBPerObject.Data.g_mW, ring->Stars[1]->World);

    // Both stars are centred near (2, 2), 16 pixels right of and above the
    // centre of the screen: the small one 8 pixels across, the large one 12.
    const Image image = ReadBack();
    ExpectQuadrants(image, 48, 16, 2, 8);
    shadertest::ExpectPixels(image, {{43, 11, effecttest::TopLeft}, {53, 21, effecttest::BottomRight}});
}

} // namespace
