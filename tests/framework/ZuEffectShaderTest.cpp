#include "framework/ZuEffectShader.h"
#include "framework/ZuEffectObject.h"

#include "tests/framework/ZuShaderTestSupport.h"

namespace {

using DirectX::SimpleMath::Matrix;
using shadertest::MakeTexture;
using shadertest::Near;

using shadertest::FullScreenQuad;

class ZuEffectShaderTest : public shadertest::EffectTest {
protected:
    shadertest::Pixel DrawQuad(ZuTexture* texture, float r, float g, float b, float a)
    {
        ZuReleaseEffectVertexBuffer(vertexBuffer);
        vertexBuffer = ZuCreateEffectVertexBuffer(FullScreenQuad(r, g, b, a).data(), 4);
        Clear();
        ZuDrawEffectObject(vertexBuffer, texture, Matrix());
        return Centre();
    }
};

TEST_F(ZuEffectShaderTest, WhiteTextureGivesTheVertexColourExactly)
{
    EXPECT_TRUE(Near(DrawQuad(White(), 1.0f, 0.5f, 0.0f, 0.25f), {255, 128, 0, 64}));
}

// The texture is red on its left texel and green on its right.
TEST_F(ZuEffectShaderTest, TextureCoordinatesPickTheTexels)
{
    const std::uint8_t texels[8] = {255, 0, 0, 255, 0, 255, 0, 255};
    const D3D11_SUBRESOURCE_DATA data{texels, 8, 0};
    ZuTexture texture;
    ASSERT_TRUE(texture.CreateWithSize(2, 1, DXGI_FORMAT_R8G8B8A8_UNORM, 1, &data));
    SamplePoints();
    DrawQuad(&texture, 1.0f, 1.0f, 1.0f, 1.0f);
    const Image pixels = ReadBack();
    shadertest::ExpectPixels(pixels, {{16, 32, {255, 0, 0, 255}}, {48, 32, {0, 255, 0, 255}}});
}

// The test looks at texel alpha times vertex alpha; anything above 0 is drawn
// (here with blending off, so even a faint pixel shows in full).
TEST_F(ZuEffectShaderTest, AlphaTestDiscardsOnlyFullyTransparentPixels)
{
    struct Case {
        std::uint8_t texelAlpha;
        float vertexAlpha;
        bool drawn;
    };
    for (const Case& c : {Case{0, 1.0f, false}, Case{255, 0.0f, false}, Case{1, 1.0f, true}, Case{255, 0.001f, true}}) {
        SCOPED_TRACE(testing::Message() << "texel alpha " << int(c.texelAlpha) << ", vertex alpha " << c.vertexAlpha);
        const auto texture = MakeTexture(0, 255, 0, c.texelAlpha);
        EXPECT_EQ(DrawQuad(texture.get(), 1.0f, 1.0f, 1.0f, c.vertexAlpha)[1], c.drawn ? 255 : 0);
    }
}

// A failed texture load binds a null view, which samples as transparent black.
TEST_F(ZuEffectShaderTest, MissingTextureDrawsNothing)
{
    ZuTexture failed;
    EXPECT_TRUE(Near(DrawQuad(&failed, 1.0f, 1.0f, 1.0f, 1.0f), {0, 0, 0, 0}, 0));
    EXPECT_TRUE(Near(DrawQuad(nullptr, 1.0f, 1.0f, 1.0f, 1.0f), {0, 0, 0, 0}, 0));
}

} // namespace
