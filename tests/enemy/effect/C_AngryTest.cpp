#include "enemy/effect/C_Angry.h"

#include "enemy/effect/BillboardRotation.h"
#include "tests/enemy/effect/EffectTestSupport.h"

namespace {

using effecttest::ExpectNear;
using effecttest::Matrix;
using effecttest::Vector3;

// The boar turned a quarter to its right (its front along +x) at (10, 92, 20):
// the point (-6, 5, 0) of its frame is then (10, 97, 26).
Matrix TurnedBoss()
{
    return Matrix::CreateRotationY(DirectX::XM_PIDIV2) * Matrix::CreateTranslation(10.0f, 92.0f, 20.0f);
}
const Vector3 MarkOfTurnedBoss(10.0f, 97.0f, 26.0f);

class C_AngryTest : public effecttest::EffectTest {
protected:
    C_Angry& Make()
    {
        mark.reset(new C_Angry);
        return *mark;
    }

    effecttest::Owned<C_Angry> mark;
};

TEST_F(C_AngryTest, StartsAsASquareOfSideThreeBesideTheBossFront)
{
    Make();
    EXPECT_EQ(mark->Offset, Matrix::CreateTranslation(-6.0f, 5.0f, 0.0f));
    EXPECT_EQ(mark->Scale, 3.0f);
    EXPECT_FALSE(mark->Shrinking);
    EXPECT_EQ(mark->ScaleMatrix, Matrix::CreateScale(3.0f, 3.0f, 1.0f));
    EXPECT_EQ(mark->Billboard, Matrix());
    EXPECT_EQ(mark->World, mark->ScaleMatrix * mark->Offset);
    ASSERT_NE(mark->VertexBuffer, nullptr);
    EXPECT_EQ(mark->VertexBuffer->Size, 144u);
}

// Up by 0.1 a frame until it has passed 5, then down until it has passed 3:
// 3.1 ... 5.1 in the first 21 frames, then 44 frames a cycle from 5.1 down to
// 2.9 and back, for as long as the boar lives.
TEST_F(C_AngryTest, PulsesOneFrameBeyondEachBound)
{
    const float firstFrames[25] = {3.1f, 3.2f, 3.3f, 3.4f, 3.5f, 3.6f, 3.7f, 3.8f, 3.9f, 4.0f, 4.1f, 4.2f, 4.3f,
                                   4.4f, 4.5f, 4.6f, 4.7f, 4.8f, 4.9f, 5.0f, 5.1f, 5.0f, 4.9f, 4.8f, 4.7f};
    Make();
    const Matrix boss = TurnedBoss();
    for (int frame = 1; frame <= 300; ++frame) {
        mark->Update(&boss);
        float expected;
        bool shrinking;
        if (frame <= 21) {
            expected = 3.0f + 0.1f * frame;
            shrinking = frame == 21;
        } else {
            const int intoCycle = (frame - 21) % 44; // 0 at each peak of 5.1
            expected = intoCycle <= 22 ? 5.1f - 0.1f * intoCycle : 2.9f + 0.1f * (intoCycle - 22);
            shrinking = intoCycle < 22;
        }
        if (frame <= 25) {
            ASSERT_NEAR(mark->Scale, firstFrames[frame - 1], 1e-4f) << "frame " << frame;
        }
        ASSERT_NEAR(mark->Scale, expected, 1e-4f) << "frame " << frame;
        ASSERT_EQ(mark->Shrinking, shrinking) << "frame " << frame;
        EXPECT_EQ(mark->ScaleMatrix, Matrix::CreateScale(mark->Scale, mark->Scale, 1.0f));
    }
}

// Each update puts the mark at (-6, 5, 0) of the boar's frame as the boar now
// stands, turned to the view the camera holds at that time.
TEST_F(C_AngryTest, FollowsTheBossFacingTheCameraOfItsLastUpdate)
{
    Make();
    const Matrix boss = TurnedBoss();
    LookFrom({-20.0f, 110.0f, -40.0f}, MarkOfTurnedBoss);
    mark->Update(&boss);
    ExpectNear(mark->World.Translation(), MarkOfTurnedBoss);
    EXPECT_EQ(mark->Billboard, BillboardRotation());
    EXPECT_EQ(mark->World, mark->ScaleMatrix * mark->Billboard * Matrix::CreateTranslation(mark->World.Translation()));

    const Matrix world = mark->World;
    LookFrom({40.0f, 97.0f, 26.0f}, MarkOfTurnedBoss);
    EXPECT_EQ(mark->World, world);

    const Matrix moved = Matrix::CreateTranslation(-30.0f, 92.0f, 5.0f); // facing +z again
    mark->Update(&moved);
    ExpectNear(mark->World.Translation(), {-36.0f, 97.0f, 5.0f});
    EXPECT_EQ(mark->Billboard, BillboardRotation());
}

// The mark shows the whole angry image the right way up, as a square of side
// Scale around its position: 3.1 units in its first frame, 5.1 at the peak.
TEST_F(C_AngryTest, DrawShowsTheAngryImageAtThePulsingSize)
{
    effecttest::WriteQuadrantPng("Data/Texture/angry.png", 2, 2, 0, 0, 2);
    Make();
    ASSERT_EQ(mark->Texture->FilePath, "Data/Texture/angry.png");
    const Matrix boss = TurnedBoss();
    LookFrom({-20.0f, 110.0f, -40.0f}, MarkOfTurnedBoss);
    Shaders().EffectShader.SetToDevice();

    mark->Update(&boss); // 24.8 pixels across
    const std::uint64_t drawsBefore = d3d11_test::GetCounters().Draws;
    mark->Draw();
    EXPECT_EQ(d3d11_test::GetCounters().Draws, drawsBefore + 1);
    EXPECT_EQ(Shaders().EffectShader.CBPerObject.Data.g_mW, mark->World);
    ExpectQuadrants(ReadBack(), 32, 32, 8, 16);

    for (int frame = 2; frame <= 21; ++frame)
        mark->Update(&boss);
    Clear();
    mark->Draw(); // 40.8 pixels across
    ExpectQuadrants(ReadBack(), 32, 32, 16, 22);
}

// Without its image the mark still pulses, draws nothing and frees its buffer.
TEST_F(C_AngryTest, WithoutItsImageDrawsNothingAndReleasesItsBuffer)
{
    const int before = d3d11_test::LiveObjectCount();
    auto* angry = new C_Angry;
    const Matrix boss = TurnedBoss();
    LookFrom({-20.0f, 110.0f, -40.0f}, MarkOfTurnedBoss);
    Shaders().EffectShader.SetToDevice();
    for (int frame = 0; frame < 30; ++frame) {
        angry->Update(&boss);
        angry->Draw();
    }
    EXPECT_TRUE(angry->Shrinking);
    effecttest::ExpectNothingDrawn(ReadBack());

    angry->Release();
    EXPECT_EQ(angry->VertexBuffer, nullptr);
    EXPECT_EQ(angry->Texture, nullptr);
    UnbindVertexBuffer();
    EXPECT_EQ(d3d11_test::LiveObjectCount(), before);
    angry->Release();
    delete angry;
}

} // namespace
