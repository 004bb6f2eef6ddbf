#include "framework/ZuEffectObject.h"

#include "tests/framework/ZuShaderTestSupport.h"

namespace {

using DirectX::SimpleMath::Matrix;
using shadertest::Near;

// A quad 0.5 on a side around the origin, in strip order, of one colour.
std::array<ZuEffectVertex, 4> SmallQuad(float r, float g, float b)
{
    return {{
        {{-0.25f, 0.25f, 0.5f}, {0.0f, 0.0f}, {r, g, b, 1.0f}},
        {{0.25f, 0.25f, 0.5f}, {1.0f, 0.0f}, {r, g, b, 1.0f}},
        {{-0.25f, -0.25f, 0.5f}, {0.0f, 1.0f}, {r, g, b, 1.0f}},
        {{0.25f, -0.25f, 0.5f}, {1.0f, 1.0f}, {r, g, b, 1.0f}},
    }};
}

using ZuEffectObjectTest = shadertest::EffectTest;

// Each draw uploads its own world matrix before drawing, so one quad drawn
// twice in a frame is seen at both places.
TEST_F(ZuEffectObjectTest, OneQuadDrawnUnderTwoWorldMatricesIsSeenTwice)
{
    vertexBuffer = ZuCreateEffectVertexBuffer(SmallQuad(1.0f, 0.0f, 0.0f).data(), 4);
    ZuDrawEffectObject(vertexBuffer, White(), Matrix::CreateTranslation(-0.5f, 0.5f, 0.0f));
    ZuDrawEffectObject(vertexBuffer, White(), Matrix::CreateTranslation(0.5f, -0.5f, 0.0f));

    const Image pixels = ReadBack();
    shadertest::ExpectPixels(
        pixels,
        {{16, 16, {255, 0, 0, 255}}, {48, 48, {255, 0, 0, 255}}, {32, 32, {0, 0, 0, 0}}, {48, 16, {0, 0, 0, 0}}});
}

// A shape rebuilt every frame is made without vertices and rewritten whole.
TEST_F(ZuEffectObjectTest, ShapeMadeEmptyDrawsWhatItsUpdateWrote)
{
    vertexBuffer = ZuCreateEffectVertexBuffer(nullptr, 4);
    ASSERT_NE(vertexBuffer, nullptr);
    EXPECT_EQ(vertexBuffer->Size, 144u);

    for (float green : {1.0f, 0.0f}) {
        vertexBuffer->WriteData(SmallQuad(0.0f, green, 1.0f).data(), vertexBuffer->Size);
        Clear();
        ZuDrawEffectObject(vertexBuffer, White(), Matrix());
        EXPECT_TRUE(Near(Centre(), {0, green > 0.0f ? 255 : 0, 255, 255}, 0));
    }
}

TEST_F(ZuEffectObjectTest, ReleaseFreesTheBufferAndClearsThePointer)
{
    const int before = d3d11_test::LiveObjectCount();
    vertexBuffer = ZuCreateEffectVertexBuffer(SmallQuad(1.0f, 1.0f, 1.0f).data(), 4);
    EXPECT_GT(d3d11_test::LiveObjectCount(), before);
    ZuReleaseEffectVertexBuffer(vertexBuffer);
    EXPECT_EQ(vertexBuffer, nullptr);
    EXPECT_EQ(d3d11_test::LiveObjectCount(), before);
    ZuReleaseEffectVertexBuffer(vertexBuffer); // a second release does nothing
    ZuDrawEffectObject(vertexBuffer, White(), Matrix());
    EXPECT_TRUE(Near(Centre(), {0, 0, 0, 0}, 0));
}

} // namespace
