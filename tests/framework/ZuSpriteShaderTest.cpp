#include "framework/ZuSpriteShader.h"

#include "tests/framework/ZuShaderTestSupport.h"

namespace {

using DirectX::SimpleMath::Color;
using DirectX::SimpleMath::Vector2;
using shadertest::MakeTexture;
using shadertest::Near;

constexpr int ScreenWidth = 1280;
constexpr int ScreenHeight = 720;

const Color White{1.0f, 1.0f, 1.0f, 1.0f};
const Vector2 Centred{0.5f, 0.5f};

class ZuSpriteShaderTest : public shadertest::ShaderTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Start(ScreenWidth, ScreenHeight));
        SetBlend(ZuBlendMode::NoBlend);
        white = MakeTexture(255, 255, 255, 255);
    }

    ZuSpriteShader& Sprites() { return Shaders().SpriteShader; }

    // The depth, rasterizer and pixel-sampler-0 states bound now, each with the
    // reference the query hands out dropped at once (the bindings keep them).
    struct Bound {
        ID3D11DepthStencilState* depth;
        UINT stencilRef;
        ID3D11RasterizerState* rasterizer;
        ID3D11SamplerState* sampler;
    };
    Bound Query()
    {
        Bound b{};
        Context()->OMGetDepthStencilState(&b.depth, &b.stencilRef);
        Context()->RSGetState(&b.rasterizer);
        Context()->PSGetSamplers(0, 1, &b.sampler);
        for (IUnknown* held : std::initializer_list<IUnknown*>{b.depth, b.rasterizer, b.sampler}) {
            if (held) {
                held->Release();
            }
        }
        return b;
    }

    // Binds states of the test's own, unlike any the sprite pass uses.
    Bound BindOwnStates()
    {
        ZuDirect3D& d3d = ZuDirect3D::GetInstance();
        ID3D11DepthStencilState* depth = d3d.CreateDepthStencilState(true, false);
        ID3D11RasterizerState* rasterizer = d3d.CreateRasterizerState(D3D11_CULL_BACK, D3D11_FILL_SOLID, true, false);
        ID3D11SamplerState* sampler =
            d3d.CreateSamplerState(ZuSamplerFilter::Linear, 0, ZuSamplerAddress::Clamp, false);
        Context()->OMSetDepthStencilState(depth, 0);
        Context()->RSSetState(rasterizer);
        Context()->PSSetSamplers(0, 1, &sampler);
        depth->Release();
        rasterizer->Release();
        sampler->Release();
        return Query();
    }

    std::shared_ptr<ZuTexture> white;
};

void ExpectSameStates(const auto& actual, const auto& expected)
{
    EXPECT_EQ(actual.depth, expected.depth);
    EXPECT_EQ(actual.stencilRef, expected.stencilRef);
    EXPECT_EQ(actual.rasterizer, expected.rasterizer);
    EXPECT_EQ(actual.sampler, expected.sampler);
}

// Sprite positions are pixels from the screen's centre with y up; the pivot
// is the point of the rectangle placed there, from its bottom-left corner.
TEST_F(ZuSpriteShaderTest, PivotPlacesTheRectangleAroundItsPosition)
{
    struct Probe {
        int x, y;
        bool covered;
    };
    struct Case {
        int w, h;
        Vector2 pivot;
        std::vector<Probe> probes;
    };
    // clang-format off
    const Case cases[] = {
        {ScreenWidth, ScreenHeight, Centred, {{0, 0, true}, {1279, 0, true}, {0, 719, true}, {1279, 719, true}}},
        {ScreenWidth, ScreenHeight, {0.0f, 0.0f},
         {{640, 0, true}, {1279, 359, true}, {639, 0, false}, {640, 360, false}, {0, 719, false}}},
        // 64 wide and 128 high around the centre: columns 608..671, rows 296..423
        {64, 128, Centred,
         {{608, 296, true}, {671, 423, true}, {607, 360, false}, {672, 360, false}, {640, 295, false},
          {640, 424, false}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " by " << c.h << ", pivot (" << c.pivot.x << ", " << c.pivot.y
                                        << ")");
        Clear();
        Sprites().DrawTex(white.get(), 0, 0, c.w, c.h, nullptr, &White, c.pivot);
        const Image pixels = ReadBack();
        for (const Probe& p : c.probes) {
            EXPECT_EQ(At(pixels, p.x, p.y)[0], p.covered ? 255 : 0) << "at " << p.x << ", " << p.y;
        }
    }
}

// Texel (x, y) of a 256 by 128 texture holds the bytes (x, y, 0); a 32 by 32
// source rectangle drawn at 32 by 32 pixels shows each of its texels on one
// pixel, top row at the top.
TEST_F(ZuSpriteShaderTest, SourceRectangleSelectsItsTexelsUpright)
{
    std::vector<std::uint8_t> texels;
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 256; ++x) {
            texels.insert(texels.end(), {std::uint8_t(x), std::uint8_t(y), 0, 255});
        }
    }
    const D3D11_SUBRESOURCE_DATA data{texels.data(), 256 * 4, 0};
    ZuTexture texture;
    ASSERT_TRUE(texture.CreateWithSize(256, 128, DXGI_FORMAT_R8G8B8A8_UNORM, 1, &data));

    for (const ZuRect rect : {ZuRect{0, 0, 32, 32}, ZuRect{224, 64, 32, 32}}) {
        SCOPED_TRACE(testing::Message() << "rectangle at " << rect.x << ", " << rect.y);
        Clear();
        // Bottom-left corner at the centre: the rectangle fills columns 640..671, rows 328..359.
        Sprites().DrawTex(&texture, 0, 0, 32, 32, &rect, &White, {0.0f, 0.0f});
        const Image pixels = ReadBack();
        int wrong = 0;
        for (int j = 0; j < 32; ++j) {
            for (int i = 0; i < 32; ++i) {
                wrong += !Near(At(pixels, 640 + i, 328 + j), {rect.x + i, rect.y + j, 0, 255}, 0);
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

// The threshold is on the texel's own alpha, before the colour multiplies it.
TEST_F(ZuSpriteShaderTest, TexelsBelowATenthOfOpacityAreDiscarded)
{
    struct Case {
        float texelAlpha;
        bool drawn;
    };
    for (const Case& c : {Case{0.05f, false}, Case{0.0999f, false}, Case{0.1f, true}, Case{0.5f, true}}) {
        SCOPED_TRACE(testing::Message() << "texel alpha " << c.texelAlpha);
        const float texel[4] = {1.0f, 1.0f, 1.0f, c.texelAlpha};
        const D3D11_SUBRESOURCE_DATA data{texel, sizeof(texel), 0};
        ZuTexture texture;
        ASSERT_TRUE(texture.CreateWithSize(1, 1, DXGI_FORMAT_R32G32B32A32_FLOAT, 1, &data));
        Clear();
        Sprites().DrawTex(&texture, 0, 0, 64, 64, nullptr, &White, Centred);
        EXPECT_EQ(Centre()[0], c.drawn ? 255 : 0);
    }
}

TEST_F(ZuSpriteShaderTest, NullColourDrawsWithTheLastColour)
{
    const Color red{1.0f, 0.0f, 0.0f, 1.0f};
    Sprites().DrawTex(white.get(), -100, 0, 64, 64, nullptr, &red, Centred);
    Sprites().DrawTex(white.get(), 100, 0, 64, 64, nullptr, nullptr, Centred);
    const Image pixels = ReadBack();
    shadertest::ExpectPixels(pixels, {{540, 360, {255, 0, 0, 255}}, {740, 360, {255, 0, 0, 255}}});
}

// Game code moves sprites by the transform of the sprite block, which applies
// before the projection, in pixels.
TEST_F(ZuSpriteShaderTest, SpriteTransformAppliesBeforeTheProjection)
{
    Sprites().CBSprite.GetData().g_mTransform = DirectX::SimpleMath::Matrix::CreateTranslation(100.0f, 50.0f, 0.0f);
    Sprites().DrawTex(white.get(), 0, 0, 64, 64, nullptr, &White, Centred);
    const Image pixels = ReadBack();
    EXPECT_EQ(At(pixels, 740, 310)[0], 255);
    EXPECT_EQ(At(pixels, 640, 360)[0], 0);
}

TEST_F(ZuSpriteShaderTest, NestedBeginIsIgnoredAndOneEndRestores)
{
    const Bound mine = BindOwnStates();
    Sprites().Begin(false, true);
    const Bound sprite = Query();
    EXPECT_NE(sprite.depth, mine.depth);
    EXPECT_EQ(sprite.rasterizer, Sprites().RasterizerState);
    EXPECT_EQ(sprite.sampler, Sprites().PointSampler);

    Sprites().Begin(true, true); // already open: changes nothing, saves nothing
    EXPECT_EQ(Query().sampler, Sprites().PointSampler);
    Sprites().DrawTex(white.get(), 0, 0, 64, 64, nullptr, &White, Centred); // draws inside the open pass
    EXPECT_TRUE(Sprites().Began);
    Sprites().End();
    EXPECT_FALSE(Sprites().Began);
    ExpectSameStates(Query(), mine);

    Sprites().End(); // closed: does nothing
    ExpectSameStates(Query(), mine);
}

TEST_F(ZuSpriteShaderTest, DrawOutsideAPassRestoresTheStatesItFound)
{
    const Bound mine = BindOwnStates();
    Sprites().DrawTex(white.get(), 0, 0, 64, 64, nullptr, &White, Centred);
    EXPECT_FALSE(Sprites().Began);
    ExpectSameStates(Query(), mine);
    EXPECT_TRUE(Near(Centre(), {255, 255, 255, 255}, 0));

    // A null texture draws nothing and opens no pass.
    Clear();
    Sprites().DrawTex(nullptr, 0, 0, 64, 64, nullptr, &White, Centred);
    EXPECT_TRUE(Near(Centre(), {0, 0, 0, 0}, 0));
    ExpectSameStates(Query(), mine);
}

// With depth kept the sprite meets the depth state found bound (here one that
// passes nothing); with depth off the pass's own state lets it through.
TEST_F(ZuSpriteShaderTest, DisableDepthDecidesWhetherTheBoundDepthStateApplies)
{
    D3D11_DEPTH_STENCIL_DESC desc{};
    desc.DepthEnable = 1;
    desc.DepthWriteMask = D3D11_DEPTH_WRITE_MASK_ALL;
    desc.DepthFunc = D3D11_COMPARISON_NEVER;
    ID3D11DepthStencilState* never = nullptr;
    ASSERT_EQ(ZuDirect3D::GetInstance().GetDevice()->CreateDepthStencilState(&desc, &never), S_OK);
    Context()->OMSetDepthStencilState(never, 0);
    never->Release();

    for (bool disableDepth : {true, false}) {
        SCOPED_TRACE(testing::Message() << "disable depth " << disableDepth);
        Clear();
        Sprites().Begin(true, disableDepth);
        EXPECT_EQ(Query().sampler, Sprites().LinearSampler);
        Sprites().DrawTex(white.get(), 0, 0, 64, 64, nullptr, &White, Centred);
        Sprites().End();
        EXPECT_EQ(Centre()[0], disableDepth ? 255 : 0);
    }
}

} // namespace
