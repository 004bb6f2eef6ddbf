#include "enemy/effect/C_Smoke.h"

#include "enemy/effect/BillboardRotation.h"
#include "platform/os/CRuntime.h"
#include "tests/enemy/effect/EffectTestSupport.h"

#include <cmath>

namespace {

using effecttest::ExpectNear;
using effecttest::Matrix;
using effecttest::Vector3;

// A leg of the boar turned and scaled, standing at (10, 92, -20): only where it
// stands counts.
Matrix SourceLeg()
{
    return Matrix::CreateScale(3.0f) * Matrix::CreateRotationY(0.7f) * Matrix::CreateTranslation(10.0f, 92.0f, -20.0f);
}

class C_SmokeTest : public effecttest::EffectTest {
protected:
    // A puff at `source` with the next four random numbers given.
    C_Smoke& Make(const Matrix& source, std::initializer_list<int> draws)
    {
        crt::FeedRandForTest(draws);
        smoke.reset(new C_Smoke(&source));
        return *smoke;
    }

    effecttest::Owned<C_Smoke> smoke;
};

// The random numbers move the puff by whole units, x then y then z, and then
// give its start size.
TEST_F(C_SmokeTest, StartsAtARandomOffsetAndSize)
{
    struct Case {
        std::initializer_list<int> draws;
        Vector3 offset;
        float size;
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, {-2.0f, -2.0f, -1.0f}, 2.0f},
        {{4, 4, 1, 4}, {2.0f, 2.0f, 0.0f}, 6.0f},
        {{1, 3, 1, 2}, {-1.0f, 1.0f, 0.0f}, 4.0f},
        {{32767, 5, 2, 8}, {0.0f, -2.0f, -1.0f}, 5.0f},
    };
    for (const Case& c : cases) {
        const C_Smoke& puff = Make(SourceLeg(), c.draws);
        const Vector3 position = Vector3(10.0f, 92.0f, -20.0f) + c.offset;
        EXPECT_EQ(puff.Position, position);
        EXPECT_EQ(puff.Size, c.size);
        EXPECT_EQ(puff.Translation, Matrix::CreateTranslation(position));
        EXPECT_EQ(puff.Scale, Matrix::CreateScale(c.size, c.size, 1.0f));
        EXPECT_EQ(puff.Billboard, Matrix());
        EXPECT_EQ(puff.World, puff.Scale * puff.Translation);
        ASSERT_NE(puff.VertexBuffer, nullptr);
        EXPECT_EQ(puff.VertexBuffer->Size, 144u);
    }
}

// A puff grows by 0.1 a frame and is finished on the update that takes it past
// 10: the false result comes on update 80 for a start size of 2, 40 for 6.
TEST_F(C_SmokeTest, GrowsUntilItPassesTenAndThenIsFinished)
{
    for (int start = 2; start <= 6; ++start) {
        C_Smoke& puff = Make(SourceLeg(), {0, 0, 0, start - 2});
        const int lifetime = 80 - (start - 2) * 10;
        for (int update = 1; update < lifetime; ++update) {
            ASSERT_TRUE(puff.Update()) << "start " << start << ", update " << update;
            EXPECT_NEAR(puff.Size, start + 0.1f * update, 1e-4f);
            EXPECT_EQ(puff.Scale, Matrix::CreateScale(puff.Size, puff.Size, 1.0f));
        }
        EXPECT_FALSE(puff.Update()) << "start " << start;
    }
}

// Each update turns the puff to the view the camera holds at that time; a
// later view changes nothing until the next update.
TEST_F(C_SmokeTest, FacesTheCameraOfItsLastUpdate)
{
    C_Smoke& puff = Make(SourceLeg(), {2, 2, 1, 2});
    LookFrom({-5.0f, 120.0f, -60.0f}, {10.0f, 92.0f, -20.0f});
    const Matrix firstView = BillboardRotation();
    ASSERT_TRUE(puff.Update());
    ExpectNear(puff.Billboard, firstView);
    ExpectNear(puff.World, Matrix::CreateScale(4.1f, 4.1f, 1.0f) * firstView * puff.Translation);

    // The quad stands one unit beyond the puff, as the camera looks.
    Vector3 forward = Vector3(10.0f, 92.0f, -20.0f) - Vector3(-5.0f, 120.0f, -60.0f);
    forward.Normalize();
    const Vector3 centre = Vector3::Transform({0.0f, 0.0f, 1.0f}, puff.World);
    EXPECT_NEAR((centre - (puff.Position + forward)).Length(), 0.0f, 1e-4f);

    const Matrix world = puff.World;
    LookFrom({40.0f, 92.0f, -20.0f}, {10.0f, 92.0f, -20.0f});
    EXPECT_EQ(puff.World, world);
    ASSERT_TRUE(puff.Update());
    ExpectNear(puff.Billboard, BillboardRotation());
    EXPECT_NE(puff.World, world);
}

// The puff shows the 32 x 32 texel cell at (224, 64) of the smoke sheet, the
// right way up and square to the camera from every side, and leaves the blend
// and depth states its owner bound.
TEST_F(C_SmokeTest, DrawShowsItsCellOfTheSmokeSheetFacingTheCamera)
{
    effecttest::WriteQuadrantPng("Data/Texture/smoke.png", 320, 128, 224, 64, 32);
    const Vector3 cameras[] = {
        {0.0f, 0.0f, -10.0f}, {-10.0f, 0.0f, 0.0f}, {0.0f, 10.0f, -10.0f}, {7.0f, -5.0f, 6.0f}};
    for (const Vector3& eye : cameras) {
        SCOPED_TRACE(testing::Message() << "eye " << eye.x << ", " << eye.y << ", " << eye.z);
        C_Smoke& puff = Make(Matrix(), {2, 2, 1, 2}); // at the origin, size 4
        ASSERT_EQ(puff.Texture->FilePath, "Data/Texture/smoke.png");
        LookFrom(eye, {0.0f, 0.0f, 0.0f});
        ASSERT_TRUE(puff.Update()); // size 4.1: 32.8 pixels across
        Clear();
        Shaders().EffectShader.SetToDevice();

        ID3D11BlendState* blendBefore = nullptr;
        ID3D11DepthStencilState* depthBefore = nullptr;
        float factor[4];
        UINT mask = 0, stencilRef = 0;
        Context()->OMGetBlendState(&blendBefore, factor, &mask);
        Context()->OMGetDepthStencilState(&depthBefore, &stencilRef);

        puff.Draw();

        ID3D11BlendState* blendAfter = nullptr;
        ID3D11DepthStencilState* depthAfter = nullptr;
        Context()->OMGetBlendState(&blendAfter, factor, &mask);
        Context()->OMGetDepthStencilState(&depthAfter, &stencilRef);
        EXPECT_EQ(blendAfter, blendBefore);
        EXPECT_EQ(depthAfter, depthBefore);
        for (IUnknown* state : {static_cast<IUnknown*>(blendBefore), static_cast<IUnknown*>(depthBefore),
                                static_cast<IUnknown*>(blendAfter), static_cast<IUnknown*>(depthAfter)})
            if (state)
                state->Release();

        ExpectQuadrants(ReadBack(), 32, 32, 8, 20);
    }
}

// Without its texture a puff lives its life, draws nothing and frees its buffer.
TEST_F(C_SmokeTest, WithoutTheSmokeSheetDrawsNothingAndReleasesItsBuffer)
{
    const int before = d3d11_test::LiveObjectCount();
    crt::FeedRandForTest({2, 2, 1, 4});
    const Matrix origin;
    auto* puff = new C_Smoke(&origin);
    LookFrom({0.0f, 0.0f, -10.0f}, {0.0f, 0.0f, 0.0f});
    Shaders().EffectShader.SetToDevice();
    while (puff->Update())
        puff->Draw();
    effecttest::ExpectNothingDrawn(ReadBack());

    puff->Release();
    EXPECT_EQ(puff->VertexBuffer, nullptr);
    EXPECT_EQ(puff->Texture, nullptr);
    UnbindVertexBuffer();
    EXPECT_EQ(d3d11_test::LiveObjectCount(), before);
    puff->Release();
    delete puff;
}

} // namespace
