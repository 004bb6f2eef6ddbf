// Pixels drawn through the GPU layer land where and as a Direct3D 11 device
// would put them.
#include "platform/gpu/D3D11TestSeams.h"
#include "tests/support/GpuTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int kSize = 64;

ID3D11DeviceContext* Context()
{
    return ZuDirect3D::GetInstance().DeviceContext;
}

void Clear(float r, float g, float b, float a)
{
    const float color[4] = {r, g, b, a};
    ZuDirect3D& d3d = ZuDirect3D::GetInstance();
    d3d.DeviceContext->ClearRenderTargetView(d3d.BackBuffer->RTV, color);
    d3d.DeviceContext->ClearDepthStencilView(d3d.ZBuffer->DSV, D3D11_CLEAR_DEPTH | D3D11_CLEAR_STENCIL, 1.0f, 0);
}

// A clip-space rectangle from (x0, y0) to (x1, y1) at depth z, as a strip.
void DrawRect(float x0, float y0, float x1, float y1, float z, float r, float g, float b, float a)
{
    ColorVertex quad[4] = {
        {x0, y0, z, r, g, b, a}, {x0, y1, z, r, g, b, a}, {x1, y0, z, r, g, b, a}, {x1, y1, z, r, g, b, a}};
    ZuDirect3D::GetInstance().DrawVertices(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP, 4, quad, sizeof(ColorVertex));
}

void ExpectNear(const Rgba& actual, const Rgba& expected)
{
    EXPECT_NEAR(actual.r, expected.r, 1) << actual;
    EXPECT_NEAR(actual.g, expected.g, 1) << actual;
    EXPECT_NEAR(actual.b, expected.b, 1) << actual;
    EXPECT_NEAR(actual.a, expected.a, 1) << actual;
}

class D3D11Draw : public ::testing::Test {
protected:
    GpuSession gpu{kSize, kSize};
    ColorPipeline colors;
    void SetUp() override
    {
        ASSERT_TRUE(gpu.Started());
        ASSERT_TRUE(colors.Valid());
        colors.Bind();
        Clear(0, 0, 0, 1);
    }
};

TEST_F(D3D11Draw, ClipSpaceYUpMapsToTheTopRowsOfTheTarget)
{
    // The upper-left quarter of clip space (x < 0, y > 0).
    DrawRect(-1, 0, 0, 1, 0.5f, 1, 0, 0, 1);
    const Image frame = ReadBackBuffer();
    ASSERT_EQ(frame.Width, kSize);
    EXPECT_EQ(frame.At(0, 0), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(frame.At(31, 31), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(frame.At(32, 31), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(frame.At(31, 32), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(frame.At(63, 63), (Rgba{0, 0, 0, 255}));
}

TEST_F(D3D11Draw, DepthRunsFromZeroToOne)
{
    DrawRect(-1, -1, 0, 1, 0.0f, 1, 0, 0, 1);    // near plane: kept
    DrawRect(0, -1, 1, 1, -0.001f, 0, 1, 0, 1);  // in front of it: clipped
    DrawRect(-1, -1, 1, 0, 1.0f, 0, 0, 1, 1);    // far plane against a depth of 1: kept (less-or-equal)
    const Image frame = ReadBackBuffer();
    EXPECT_EQ(frame.At(10, 10), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(frame.At(50, 10), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(frame.At(50, 50), (Rgba{0, 0, 255, 255}));
}

TEST_F(D3D11Draw, ClockwiseTrianglesAreFrontFaces)
{
    ID3D11RasterizerState* cullBack = ZuDirect3D::GetInstance().CreateRasterizerState(D3D11_CULL_BACK, D3D11_FILL_SOLID, true, false);
    ASSERT_NE(cullBack, nullptr);
    Context()->RSSetState(cullBack);
    cullBack->Release();
    // Left half: clockwise as seen on screen (top-left, top-right, bottom-left).
    ColorVertex clockwise[3] = {{-1, 1, 0, 1, 0, 0, 1}, {0, 1, 0, 1, 0, 0, 1}, {-1, -1, 0, 1, 0, 0, 1}};
    // Right half: the same corners the other way round.
    ColorVertex counter[3] = {{0, 1, 0, 0, 1, 0, 1}, {0, -1, 0, 0, 1, 0, 1}, {1, 1, 0, 0, 1, 0, 1}};
    ZuDirect3D& d3d = ZuDirect3D::GetInstance();
    d3d.DrawVertices(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST, 3, clockwise, sizeof(ColorVertex));
    d3d.DrawVertices(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST, 3, counter, sizeof(ColorVertex));
    Image frame = ReadBackBuffer();
    EXPECT_EQ(frame.At(4, 4), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(frame.At(36, 4), (Rgba{0, 0, 0, 255}));

    // Culling front faces keeps the other one.
    ID3D11RasterizerState* cullFront = d3d.CreateRasterizerState(D3D11_CULL_FRONT, D3D11_FILL_SOLID, true, false);
    Context()->RSSetState(cullFront);
    cullFront->Release();
    Clear(0, 0, 0, 1);
    d3d.DrawVertices(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST, 3, clockwise, sizeof(ColorVertex));
    d3d.DrawVertices(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST, 3, counter, sizeof(ColorVertex));
    frame = ReadBackBuffer();
    EXPECT_EQ(frame.At(4, 4), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(frame.At(36, 4), (Rgba{0, 255, 0, 255}));
}

TEST_F(D3D11Draw, EachBlendModeCombinesAsItsTableSays)
{
    // Destination (0.2, 0.4, 0.6, 1), source (1, 0.5, 0, 0.5).
    struct Case {
        int Mode;
        Rgba Expected;
    };
    const Case cases[] = {
        {ZuBlendMode::NoBlend, {255, 128, 0, 128}},
        // colour: src * 0.5 + dst * 0.5; alpha: 0.5 * 1 + 1 * 0.5
        {ZuBlendMode::Alpha, {153, 115, 77, 255}},
        // colour: src * 0.5 + dst; alpha: 0.5 * 1 + 1 * 0.5
        {ZuBlendMode::Add, {179, 166, 153, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Mode);
        ID3D11BlendState* blend = ZuDirect3D::GetInstance().CreateBlendState(c.Mode);
        ASSERT_NE(blend, nullptr);
        const float factor[4] = {0, 0, 0, 0};
        Context()->OMSetBlendState(blend, factor, 0xffffffff);
        blend->Release();
        Clear(0.2f, 0.4f, 0.6f, 1.0f);
        DrawRect(-1, -1, 1, 1, 0.5f, 1.0f, 0.5f, 0.0f, 0.5f);
        ExpectNear(ReadBackBuffer().At(20, 20), c.Expected);
    }
}

TEST_F(D3D11Draw, DepthTestsLessOrEqualWithAndWithoutWrites)
{
    ZuDirect3D& d3d = ZuDirect3D::GetInstance();
    DrawRect(-1, -1, 1, 1, 0.5f, 1, 0, 0, 1);
    DrawRect(-1, -1, 1, 1, 0.5f, 0, 1, 0, 1); // equal depth passes
    DrawRect(-1, -1, 1, 1, 0.7f, 0, 0, 1, 1); // farther fails
    EXPECT_EQ(ReadBackBuffer().At(8, 8), (Rgba{0, 255, 0, 255}));

    ID3D11DepthStencilState* noWrites = d3d.CreateDepthStencilState(true, false);
    ASSERT_NE(noWrites, nullptr);
    Context()->OMSetDepthStencilState(noWrites, 0);
    noWrites->Release();
    DrawRect(-1, -1, 1, 1, 0.3f, 1, 1, 0, 1); // passes, writes no depth
    DrawRect(-1, -1, 1, 1, 0.4f, 0, 1, 1, 1); // still passes against 0.5
    DrawRect(-1, -1, 1, 1, 0.6f, 1, 0, 1, 1); // fails against 0.5
    EXPECT_EQ(ReadBackBuffer().At(8, 8), (Rgba{0, 255, 255, 255}));

    ID3D11Resource* depth = nullptr;
    d3d.ZBuffer->DSV->GetResource(&depth);
    const std::vector<float> values = d3d11_test::ReadTextureFloats(static_cast<ID3D11Texture2D*>(depth));
    depth->Release();
    ASSERT_EQ(values.size(), std::size_t(kSize * kSize));
    EXPECT_FLOAT_EQ(values[0], 0.5f);

    ID3D11DepthStencilState* off = d3d.CreateDepthStencilState(false, false);
    Context()->OMSetDepthStencilState(off, 0);
    off->Release();
    DrawRect(-1, -1, 1, 1, 0.9f, 1, 1, 1, 1); // no test at all
    EXPECT_EQ(ReadBackBuffer().At(8, 8), (Rgba{255, 255, 255, 255}));
}

class D3D11Sampling : public ::testing::Test {
protected:
    GpuSession gpu{kSize, kSize};
    TexturePipeline textured;
    void SetUp() override
    {
        ASSERT_TRUE(gpu.Started());
        ASSERT_TRUE(textured.Valid());
        textured.Bind();
        Clear(0, 0, 0, 1);
        ID3D11SamplerState* point = ZuDirect3D::GetInstance().CreateSamplerState(ZuSamplerFilter::Point, 0,
                                                                                  ZuSamplerAddress::Clamp, false);
        Context()->PSSetSamplers(0, 1, &point);
        point->Release();
    }

    // The whole target with texture coordinate (0, 0) at its top-left corner.
    void DrawFullScreen()
    {
        TexturedVertex quad[4] = {{-1, -1, 0, 0, 1}, {-1, 1, 0, 0, 0}, {1, -1, 0, 1, 1}, {1, 1, 0, 1, 0}};
        ZuDirect3D::GetInstance().DrawVertices(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP, 4, quad, sizeof(TexturedVertex));
    }
};

TEST_F(D3D11Sampling, TexCoordZeroZeroIsTheFirstRowsFirstTexel)
{
    // 2 by 2: red, green / blue, white, in memory order.
    const std::uint8_t texels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    const D3D11_SUBRESOURCE_DATA data = {texels, 8, 0};
    ZuTexture texture;
    ASSERT_TRUE(texture.CreateWithSize(2, 2, DXGI_FORMAT_R8G8B8A8_UNORM, 1, &data));
    Context()->PSSetShaderResources(0, 1, &texture.SRV);
    DrawFullScreen();
    const Image frame = ReadBackBuffer();
    EXPECT_EQ(frame.At(1, 1), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(frame.At(62, 1), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(frame.At(1, 62), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(frame.At(62, 62), (Rgba{255, 255, 255, 255}));
}

// A texture of one mip level read four texels a pixel across and one down: an
// anisotropic sampler averages along the long axis, where the linear filter
// takes one footprint. Mesa's software renderer stands in the linear filter for
// it, unless told to honour it as every other renderer does.
TEST_F(D3D11Sampling, AnisotropicFilteringIsHonouredWhereverTheRendererIsNotTheSoftwareOne)
{
    constexpr int kTexels = 64;
    std::vector<std::uint8_t> noise(kTexels * kTexels * 4);
    std::uint32_t state = 12345;
    for (std::size_t i = 0; i < noise.size(); ++i) {
        state = state * 1664525u + 1013904223u;
        noise[i] = i % 4 == 3 ? 255 : static_cast<std::uint8_t>(state >> 24);
    }
    const D3D11_SUBRESOURCE_DATA data = {noise.data(), kTexels * 4, 0};
    ZuTexture texture;
    ASSERT_TRUE(texture.CreateWithSize(kTexels, kTexels, DXGI_FORMAT_R8G8B8A8_UNORM, 1, &data));
    Context()->PSSetShaderResources(0, 1, &texture.SRV);

    ZuDirect3D& d3d = ZuDirect3D::GetInstance();
    const auto drawWith = [&](int filter) {
        ID3D11SamplerState* sampler = d3d.CreateSamplerState(filter, 4, ZuSamplerAddress::Wrap, false);
        EXPECT_NE(sampler, nullptr);
        Context()->PSSetSamplers(0, 1, &sampler);
        if (sampler)
            sampler->Release();
        constexpr float kAcross = 4.0f; // texture widths across the target
        TexturedVertex quad[4] = {{-1, -1, 0, 0, 1}, {-1, 1, 0, 0, 0}, {1, -1, 0, kAcross, 1}, {1, 1, 0, kAcross, 0}};
        d3d.DrawVertices(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP, 4, quad, sizeof(TexturedVertex));
        return ReadBackBuffer();
    };
    // How much the red channel varies from pixel to pixel.
    const auto spread = [](const Image& frame) {
        double sum = 0.0;
        double squares = 0.0;
        for (int y = 0; y < frame.Height; ++y)
            for (int x = 0; x < frame.Width; ++x) {
                const double r = frame.At(x, y).r;
                sum += r;
                squares += r * r;
            }
        const double n = static_cast<double>(frame.Width) * frame.Height;
        return std::sqrt(squares / n - (sum / n) * (sum / n));
    };

    const Image linear = drawWith(ZuSamplerFilter::Linear);
    const Image standIn = drawWith(ZuSamplerFilter::Anisotropic);
    d3d11_test::HonourAnisotropyOnSoftwareRenderer(true);
    const Image anisotropic = drawWith(ZuSamplerFilter::Anisotropic);
    d3d11_test::HonourAnisotropyOnSoftwareRenderer(false);

    EXPECT_EQ(standIn.Pixels, linear.Pixels) << "the software renderer's stand-in is the linear filter";
    std::size_t differing = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            differing += !(anisotropic.At(x, y) == linear.At(x, y));
    EXPECT_GT(differing, static_cast<std::size_t>(kSize * kSize / 2)) << "pixels the anisotropic filter changed";
    EXPECT_LT(spread(anisotropic), 0.8 * spread(linear)) << "averaged along the long axis, the noise evens out";
}

TEST_F(D3D11Sampling, AnEmptySlotSamplesTransparentBlack)
{
    Clear(0.5f, 0.5f, 0.5f, 1.0f);
    ID3D11BlendState* opaque = ZuDirect3D::GetInstance().CreateBlendState(ZuBlendMode::NoBlend);
    Context()->OMSetBlendState(opaque, nullptr, 0xffffffff);
    opaque->Release();
    DrawFullScreen();
    EXPECT_EQ(ReadBackBuffer().At(5, 5), (Rgba{0, 0, 0, 0}));
}

TEST_F(D3D11Sampling, BlockCompressedTexturesDecode)
{
    // One BC1 block: both end colours pure red (5:6:5 = 0xF800), every index 0.
    const std::uint8_t block[8] = {0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0};
    D3D11_TEXTURE2D_DESC desc{4, 4, 1, 1, DXGI_FORMAT_BC1_UNORM, {1, 0}, D3D11_USAGE_DEFAULT,
                              D3D11_BIND_SHADER_RESOURCE, 0, 0};
    const D3D11_SUBRESOURCE_DATA data = {block, 8, 0};
    ZuTexture texture;
    ASSERT_TRUE(texture.Create(desc, &data));
    Context()->PSSetShaderResources(0, 1, &texture.SRV);
    DrawFullScreen();
    EXPECT_EQ(ReadBackBuffer().At(30, 30), (Rgba{255, 0, 0, 255}));
}

TEST_F(D3D11Sampling, PresentShowsTheFrameAndLeavesTheBackBuffer)
{
    Clear(0, 1, 0, 1);
    ZuDirect3D& d3d = ZuDirect3D::GetInstance();
    EXPECT_EQ(d3d.SwapChain->Present(0, 0), S_OK);
    EXPECT_EQ(ReadBackBuffer().At(3, 3), (Rgba{0, 255, 0, 255}));
    // Drawing goes on into the back buffer after a present.
    const std::uint8_t red[4] = {255, 0, 0, 255};
    const D3D11_SUBRESOURCE_DATA data = {red, 4, 0};
    ZuTexture texture;
    ASSERT_TRUE(texture.CreateWithSize(1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, 1, &data));
    Context()->PSSetShaderResources(0, 1, &texture.SRV);
    DrawFullScreen();
    EXPECT_EQ(ReadBackBuffer().At(3, 3), (Rgba{255, 0, 0, 255}));
}

// A pixel shader reading one texel of a cube map or an array slice; drawn over
// the whole target, so every pixel shows it.
void DrawWithSampler(const char* samplerDeclaration, const char* lookup)
{
    const std::string ps = std::string("#version 330 core\n"
                                       "#extension GL_ARB_shading_language_420pack : require\n") +
                           samplerDeclaration + "\nlayout(location = 0) out vec4 outColor;\nvoid main() { outColor = " +
                           lookup + "; }\n";
    constexpr char kVS[] = R"(#version 330 core
layout(location = 0) in vec3 POSITION;
void main() { gl_Position = vec4(POSITION, 1.0); }
)";
    ID3D11VertexShader* vs = CompileVertexShader(kVS);
    ID3D11PixelShader* pixel = CompilePixelShader(ps.c_str());
    ASSERT_NE(vs, nullptr);
    ASSERT_NE(pixel, nullptr);
    const D3D11_INPUT_ELEMENT_DESC position = {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0,
                                               D3D11_INPUT_PER_VERTEX_DATA, 0};
    ID3D11InputLayout* layout = nullptr;
    ASSERT_EQ(ZuDirect3D::GetInstance().Device->CreateInputLayout(&position, 1, kVS, sizeof kVS, &layout), S_OK);
    Context()->VSSetShader(vs);
    Context()->PSSetShader(pixel);
    Context()->IASetInputLayout(layout);
    vs->Release();
    pixel->Release();
    layout->Release();
    const float quad[12] = {-1, -1, 0, -1, 1, 0, 1, -1, 0, 1, 1, 0};
    ZuDirect3D::GetInstance().DrawVertices(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP, 4, quad, 12);
}

TEST_F(D3D11Sampling, CubeFacesAndArraySlicesAreWhereDirect3DPutsThem)
{
    // Cube faces +X, -X, +Y, -Y, +Z, -Z of 2 by 2 texels: face f's top row is
    // (40 f, 255, 0), its bottom row (40 f, 0, 255).
    std::vector<std::uint8_t> faces[6];
    D3D11_SUBRESOURCE_DATA init[6];
    for (int f = 0; f < 6; ++f) {
        const auto r = static_cast<std::uint8_t>(40 * f);
        faces[f] = {r, 255, 0, 255, r, 255, 0, 255, r, 0, 255, 255, r, 0, 255, 255};
        init[f] = {faces[f].data(), 8, 0};
    }
    ZuTexture cube;
    ASSERT_TRUE(cube.Create({2, 2, 1, 6, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D11_USAGE_DEFAULT,
                             D3D11_BIND_SHADER_RESOURCE, 0, D3D11_RESOURCE_MISC_TEXTURECUBE},
                            init));
    Context()->PSSetShaderResources(0, 1, &cube.SRV);
    // Toward -Z, a little up: face 5, its top row.
    DrawWithSampler("layout(binding = 0) uniform samplerCube g_cube;", "texture(g_cube, vec3(0.1, 0.5, -1.0))");
    EXPECT_EQ(ReadBackBuffer().At(9, 9), (Rgba{200, 255, 0, 255}));
    // Toward +X, a little down: face 0, its bottom row.
    DrawWithSampler("layout(binding = 0) uniform samplerCube g_cube;", "texture(g_cube, vec3(1.0, -0.5, 0.1))");
    EXPECT_EQ(ReadBackBuffer().At(9, 9), (Rgba{0, 0, 255, 255}));

    // Slice 2 of a three-slice array.
    const std::uint8_t slices[12] = {10, 0, 0, 255, 20, 0, 0, 255, 30, 0, 0, 255};
    D3D11_SUBRESOURCE_DATA sliceData[3];
    for (int i = 0; i < 3; ++i)
        sliceData[i] = {slices + 4 * i, 4, 0};
    ZuTexture array;
    ASSERT_TRUE(array.CreateWithSize(1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, 3, sliceData));
    Context()->PSSetShaderResources(0, 1, &array.SRV);
    DrawWithSampler("layout(binding = 0) uniform sampler2DArray g_array;", "texture(g_array, vec3(0.5, 0.5, 2.0))");
    EXPECT_EQ(ReadBackBuffer().At(9, 9), (Rgba{30, 0, 0, 255}));
}


// ---- what the layer keeps applied between draws, clears and presents ----

// Any shaders and layout, bound together; the bindings keep them alive.
struct ShaderPipeline : TestPipeline {
    ShaderPipeline(const char* vs, const char* ps, const D3D11_INPUT_ELEMENT_DESC* elements, UINT count)
        : TestPipeline(vs, ps, elements, count)
    {
    }
};

TEST_F(D3D11Draw, ClearsIgnoreWriteMasksAndScissorsWhileDrawsKeepObeyingThem)
{
    ZuDirect3D& d3d = ZuDirect3D::GetInstance();
    D3D11_BLEND_DESC noWrites{};
    noWrites.RenderTarget[0].SrcBlend = D3D11_BLEND_ONE;
    noWrites.RenderTarget[0].DestBlend = D3D11_BLEND_ZERO;
    noWrites.RenderTarget[0].BlendOp = D3D11_BLEND_OP_ADD;
    ID3D11BlendState* blend = nullptr;
    ASSERT_EQ(d3d.Device->CreateBlendState(&noWrites, &blend), S_OK);
    Context()->OMSetBlendState(blend, nullptr, 0xffffffff);
    blend->Release();
    ID3D11DepthStencilState* depthReadOnly = d3d.CreateDepthStencilState(true, false);
    Context()->OMSetDepthStencilState(depthReadOnly, 0);
    depthReadOnly->Release();
    ID3D11RasterizerState* scissored = d3d.CreateRasterizerState(D3D11_CULL_NONE, D3D11_FILL_SOLID, true, true);
    Context()->RSSetState(scissored);
    scissored->Release();

    DrawRect(-1, -1, 1, 1, 0.5f, 1, 0, 0, 1); // scissored away (and masked)
    Clear(0, 0, 1, 1);
    EXPECT_EQ(ReadBackBuffer().At(5, 5), (Rgba{0, 0, 255, 255}));
    ID3D11RasterizerState* open = d3d.CreateRasterizerState(D3D11_CULL_NONE, D3D11_FILL_SOLID, true, false);
    Context()->RSSetState(open);
    open->Release();
    DrawRect(-1, -1, 1, 1, 0.5f, 1, 0, 0, 1); // writes no colour and no depth
    EXPECT_EQ(ReadBackBuffer().At(5, 5), (Rgba{0, 0, 255, 255}));

    // The depth clear reached the buffer through a state without depth writes.
    Context()->ClearDepthStencilView(d3d.ZBuffer->DSV, D3D11_CLEAR_DEPTH, 0.25f, 0);
    ID3D11Resource* depth = nullptr;
    d3d.ZBuffer->DSV->GetResource(&depth);
    const std::vector<float> values = d3d11_test::ReadTextureFloats(static_cast<ID3D11Texture2D*>(depth));
    depth->Release();
    ASSERT_FALSE(values.empty());
    EXPECT_FLOAT_EQ(values[0], 0.25f);
}

TEST_F(D3D11Draw, AViewNotBoundIsClearedWithoutDisturbingTheBoundTargets)
{
    ZuTexture other;
    ASSERT_TRUE(other.Create({kSize, kSize, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D11_USAGE_DEFAULT,
                              D3D11_BIND_RENDER_TARGET | D3D11_BIND_SHADER_RESOURCE, 0, 0},
                             nullptr));
    DrawRect(-1, -1, 1, 1, 0.5f, 1, 0, 0, 1);
    const float green[4] = {0, 1, 0, 1};
    Context()->ClearRenderTargetView(other.RTV, green);
    DrawRect(-1, -1, 1, 1, 0.4f, 0, 0, 1, 1); // still into the back buffer, against its depth
    DrawRect(-1, -1, 1, 1, 0.6f, 1, 1, 1, 1); // behind: rejected

    EXPECT_EQ(ReadBackBuffer().At(3, 3), (Rgba{0, 0, 255, 255}));
    ID3D11Resource* resource = nullptr;
    other.RTV->GetResource(&resource);
    EXPECT_EQ(ReadTexture(static_cast<ID3D11Texture2D*>(resource)).At(3, 3), (Rgba{0, 255, 0, 255}));
    resource->Release();
}

TEST_F(D3D11Draw, StatesBoundBeforeAPresentStillHoldAfterIt)
{
    ZuDirect3D& d3d = ZuDirect3D::GetInstance();
    ID3D11BlendState* add = d3d.CreateBlendState(ZuBlendMode::Add);
    Context()->OMSetBlendState(add, nullptr, 0xffffffff);
    add->Release();
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        const float blue = frame == 0 ? 0.4f : 0.6f; // each frame a picture of its own
        Clear(0.0f, 0.0f, blue, 1.0f);
        DrawRect(-1, -1, 1, 1, 0.5f, 0.4f, 0.0f, 0.0f, 1.0f); // added onto the clear colour
        DrawRect(-1, -1, 1, 1, 0.7f, 0.0f, 1.0f, 0.0f, 1.0f); // behind the first: rejected
        const Rgba expected = {102, 0, static_cast<std::uint8_t>(blue * 255.0f + 0.5f), 255};
        const Rgba seen = ReadBackBuffer().At(4, 4);
        EXPECT_NEAR(seen.r, expected.r, 1);
        EXPECT_EQ(seen.g, expected.g);
        EXPECT_NEAR(seen.b, expected.b, 1);
        ASSERT_EQ(d3d.SwapChain->Present(0, 0), S_OK);
    }
}

constexpr D3D11_INPUT_ELEMENT_DESC kPositionOnly[] = {
    {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0}};

TEST_F(D3D11Draw, VertexInputFollowsEveryChangeOfLayoutBufferAndOffset)
{
    // One buffer: a full-screen strip of red vertices, then one of green ones.
    ColorVertex strips[8];
    for (int i = 0; i < 8; ++i) {
        const float x = (i % 4) < 2 ? -1.0f : 1.0f;
        const float y = (i % 2) ? 1.0f : -1.0f;
        strips[i] = {x, y, 0.5f, i < 4 ? 1.0f : 0.0f, i < 4 ? 0.0f : 1.0f, 0.0f, 1.0f};
    }
    ZuBuffer buffer;
    const D3D11_SUBRESOURCE_DATA data = {strips, 0, 0};
    ASSERT_TRUE(buffer.Create(D3D11_BIND_VERTEX_BUFFER, sizeof strips, D3D11_USAGE_DEFAULT, &data));
    ZuDirect3D& d3d = ZuDirect3D::GetInstance();
    ID3D11DepthStencilState* noDepth = d3d.CreateDepthStencilState(false, false);
    Context()->OMSetDepthStencilState(noDepth, 0);
    noDepth->Release();
    ID3D11BlendState* opaque = d3d.CreateBlendState(ZuBlendMode::NoBlend);
    Context()->OMSetBlendState(opaque, nullptr, 0xffffffff);
    opaque->Release();
    ColorPipeline fed;
    ColorPipeline unfed(kPositionOnly, 1);
    Context()->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);

    struct Step {
        bool ColorInLayout;
        UINT FirstVertex; // where the slot's offset starts
        Rgba Expected;
    };
    const Step steps[] = {
        {true, 0, {255, 0, 0, 255}},
        {true, 4, {0, 255, 0, 255}}, // the same buffer at another offset
        {false, 4, {0, 0, 0, 0}},    // COLOR no longer fed: it reads zeros
        {true, 0, {255, 0, 0, 255}}, // and is fed again
    };
    const UINT stride = sizeof(ColorVertex);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.FirstVertex);
        (step.ColorInLayout ? static_cast<const TestPipeline&>(fed) : unfed).Bind();
        const UINT offset = step.FirstVertex * stride;
        Context()->IASetVertexBuffers(0, 1, &buffer.Buffer, &stride, &offset);
        Context()->Draw(4, 0);
        EXPECT_EQ(ReadBackBuffer().At(7, 7), step.Expected);
    }
}

// Draws a full-screen quad with a pixel shader that shows what `sampler` reads from slot 0.
Rgba DrawSampling(const char* sampler, const char* lookup)
{
    constexpr char kVS[] = R"(#version 330 core
layout(location = 0) in vec3 POSITION;
void main() { gl_Position = vec4(POSITION, 1.0); }
)";
    const std::string ps = std::string("#version 330 core\n"
                                       "#extension GL_ARB_shading_language_420pack : require\n"
                                       "layout(binding = 0) uniform ") +
                           sampler + " g_tex;\nlayout(location = 0) out vec4 outColor;\nvoid main() { outColor = " +
                           lookup + "; }\n";
    ShaderPipeline(kVS, ps.c_str(), kPositionOnly, 1).Bind();
    Clear(0, 0, 0, 1);
    const float quad[12] = {-1, -1, 0.5f, -1, 1, 0.5f, 1, -1, 0.5f, 1, 1, 0.5f};
    ZuDirect3D::GetInstance().DrawVertices(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP, 4, quad, 12);
    return ReadBackBuffer().At(5, 5);
}

TEST_F(D3D11Draw, ASlotMovedToAnotherKindOfTextureNoLongerShowsTheOldOne)
{
    const std::uint8_t green[4] = {0, 255, 0, 255};
    D3D11_SUBRESOURCE_DATA faces[6];
    for (D3D11_SUBRESOURCE_DATA& f : faces)
        f = {green, 4, 0};
    ZuTexture cube;
    ASSERT_TRUE(cube.Create({1, 1, 1, 6, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D11_USAGE_DEFAULT,
                             D3D11_BIND_SHADER_RESOURCE, 0, D3D11_RESOURCE_MISC_TEXTURECUBE},
                            faces));
    const std::uint8_t red[4] = {255, 0, 0, 255};
    const D3D11_SUBRESOURCE_DATA redData = {red, 4, 0};
    ZuTexture flat;
    ASSERT_TRUE(flat.CreateWithSize(1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, 1, &redData));
    ID3D11BlendState* opaque = ZuDirect3D::GetInstance().CreateBlendState(ZuBlendMode::NoBlend);
    Context()->OMSetBlendState(opaque, nullptr, 0xffffffff);
    opaque->Release();
    const auto cubeRead = [] { return DrawSampling("samplerCube", "texture(g_tex, vec3(1.0, 0.0, 0.0))"); };
    const auto flatRead = [] { return DrawSampling("sampler2D", "texture(g_tex, vec2(0.5))"); };

    Context()->PSSetShaderResources(0, 1, &cube.SRV);
    EXPECT_EQ(cubeRead(), (Rgba{0, 255, 0, 255}));
    Context()->PSSetShaderResources(0, 1, &flat.SRV);
    EXPECT_EQ(flatRead(), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(cubeRead(), (Rgba{0, 0, 0, 0})); // the cube left the slot
    ID3D11ShaderResourceView* empty = nullptr;
    Context()->PSSetShaderResources(0, 1, &empty);
    EXPECT_EQ(flatRead(), (Rgba{0, 0, 0, 0}));
}

// The sum of two constant blocks, slot 0 and slot 1.
constexpr char kConstantsVS[] = R"(#version 330 core
layout(location = 0) in vec3 POSITION;
void main() { gl_Position = vec4(POSITION, 1.0); }
)";
constexpr char kConstantsPS[] = R"(#version 330 core
#extension GL_ARB_shading_language_420pack : require
layout(std140, binding = 0) uniform cbA { vec4 g_a; vec4 g_a2; };
layout(std140, binding = 1) uniform cbB { vec4 g_b; };
layout(location = 0) out vec4 outColor;
void main() { outColor = g_a + g_a2 + g_b; }
)";

struct TwoColours {
    float First[4];
    float Second[4];
};

TEST_F(D3D11Draw, EveryDrawSeesTheConstantsWrittenBeforeIt)
{
    const D3D11_INPUT_ELEMENT_DESC position = {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0,
                                               D3D11_INPUT_PER_VERTEX_DATA, 0};
    ShaderPipeline(kConstantsVS, kConstantsPS, &position, 1).Bind();
    // Written once at creation and never again, as the game's light block is.
    ZuBuffer steady;
    const float blue[4] = {0, 0, 1, 0};
    const D3D11_SUBRESOURCE_DATA blueData = {blue, 0, 0};
    ASSERT_TRUE(steady.Create(D3D11_BIND_CONSTANT_BUFFER, sizeof blue, D3D11_USAGE_DEFAULT, &blueData));
    ZuBuffer mapped; // dynamic: written with Map and discard
    ASSERT_TRUE(mapped.Create(D3D11_BIND_CONSTANT_BUFFER, sizeof(TwoColours), D3D11_USAGE_DYNAMIC, nullptr));
    ZuBuffer updated; // default: written with UpdateSubresource
    ASSERT_TRUE(updated.Create(D3D11_BIND_CONSTANT_BUFFER, sizeof(TwoColours), D3D11_USAGE_DEFAULT, nullptr));
    Context()->PSSetConstantBuffers(1, 1, &steady.Buffer);

    // Left and right halves, each drawn after its own write of the same buffer.
    const float left[12] = {-1, -1, 0.5f, -1, 1, 0.5f, 0, -1, 0.5f, 0, 1, 0.5f};
    const float right[12] = {0, -1, 0.5f, 0, 1, 0.5f, 1, -1, 0.5f, 1, 1, 0.5f};
    ZuDirect3D& d3d = ZuDirect3D::GetInstance();
    for (ZuBuffer* buffer : {&mapped, &updated}) {
        SCOPED_TRACE(buffer == &mapped ? "map" : "update");
        Context()->PSSetConstantBuffers(0, 1, &buffer->Buffer);
        Clear(0, 0, 0, 1);
        const TwoColours red = {{1, 0, 0, 1}, {0, 0, 0, 0}};
        const TwoColours green = {{0, 1, 0, 1}, {0, 0, 0, 0}};
        buffer->WriteData(&red, sizeof red);
        d3d.DrawVertices(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP, 4, left, 12);
        buffer->WriteData(&green, sizeof green);
        d3d.DrawVertices(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP, 4, right, 12);
        const Image frame = ReadBackBuffer();
        EXPECT_EQ(frame.At(3, 3), (Rgba{255, 0, 255, 255}));
        EXPECT_EQ(frame.At(60, 3), (Rgba{0, 255, 255, 255}));
    }

    // A box rewrites its bytes only: the first colour stays green.
    const float grey[4] = {0.5f, 0.5f, 0.5f, 0};
    const D3D11_BOX second = {16, 0, 0, 32, 1, 1};
    Context()->UpdateSubresource(updated.Buffer, 0, &second, grey, 0, 0);
    Context()->PSSetConstantBuffers(0, 1, &updated.Buffer);
    Clear(0, 0, 0, 1);
    d3d.DrawVertices(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP, 4, right, 12);
    const Rgba boxed = ReadBackBuffer().At(60, 3);
    EXPECT_NEAR(boxed.r, 128, 1);
    EXPECT_EQ(boxed, (Rgba{boxed.r, 255, 255, 255}));

    // Many frames' worth of writes later, the block written once still holds.
    const TwoColours nothing = {{0, 0, 0, 1}, {0, 0, 0, 0}};
    constexpr int kWrites = 200000; // several times the constant space the layer keeps in flight
    Context()->PSSetConstantBuffers(0, 1, &mapped.Buffer);
    for (int i = 0; i < kWrites; ++i) {
        mapped.WriteData(&nothing, sizeof nothing);
        if (i % 1000 == 0)
            d3d.DrawVertices(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP, 4, left, 12);
    }
    Clear(0, 0, 0, 1);
    d3d.DrawVertices(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP, 4, left, 12);
    EXPECT_EQ(ReadBackBuffer().At(3, 3), (Rgba{0, 0, 255, 255}));
}

// A frame's constant writes fill several chunks of the layer's constant space,
// and the space is fenced only when the frame is presented: a fence hands the
// queued draws to the renderer, which Mesa's software renderer must not get in
// the middle of a frame. Frame after frame the chunks are reused, and every draw
// still sees the constants written just before it.
TEST_F(D3D11Draw, ConstantSpaceIsFencedOnlyWhenAFrameIsPresented)
{
    const D3D11_INPUT_ELEMENT_DESC position = {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0,
                                               D3D11_INPUT_PER_VERTEX_DATA, 0};
    ShaderPipeline(kConstantsVS, kConstantsPS, &position, 1).Bind();
    struct KilobyteBlock {
        TwoColours Colours;
        float Rest[248];
    };
    static_assert(sizeof(KilobyteBlock) == 1024);
    ZuBuffer mapped;
    ASSERT_TRUE(mapped.Create(D3D11_BIND_CONSTANT_BUFFER, sizeof(KilobyteBlock), D3D11_USAGE_DYNAMIC, nullptr));
    const float nothing[4] = {0, 0, 0, 0};
    const D3D11_SUBRESOURCE_DATA nothingData = {nothing, 0, 0};
    ZuBuffer zero;
    ASSERT_TRUE(zero.Create(D3D11_BIND_CONSTANT_BUFFER, sizeof nothing, D3D11_USAGE_DEFAULT, &nothingData));
    Context()->PSSetConstantBuffers(0, 1, &mapped.Buffer);
    Context()->PSSetConstantBuffers(1, 1, &zero.Buffer);
    const float whole[12] = {-1, -1, 0.5f, -1, 1, 0.5f, 1, -1, 0.5f, 1, 1, 0.5f};
    ZuDirect3D& d3d = ZuDirect3D::GetInstance();
    constexpr int kDrawsPerFrame = 600; // 600 KB of constants: two or three chunks a frame
    constexpr int kFrames = 10;         // more chunks than the space keeps
    KilobyteBlock block{};
    for (int frame = 0; frame < kFrames; ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        const std::uint64_t fencesBefore = d3d11_test::GetCounters().Fences;
        int level = 0;
        for (int i = 0; i < kDrawsPerFrame; ++i) {
            level = (frame * kDrawsPerFrame + i) % 200;
            block.Colours = {{static_cast<float>(level) / 255.0f, 1, 0, 1}, {0, 0, 0, 0}};
            mapped.WriteData(&block, sizeof block);
            d3d.DrawVertices(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP, 4, whole, 12);
        }
        EXPECT_EQ(d3d11_test::GetCounters().Fences, fencesBefore) << "fences set in the middle of a frame";
        ASSERT_EQ(d3d.SwapChain->Present(0, 0), S_OK);
        EXPECT_GT(d3d11_test::GetCounters().Fences, fencesBefore) << "no fence behind the presented frame";
        EXPECT_EQ(ReadBackBuffer().At(3, 3), (Rgba{static_cast<std::uint8_t>(level), 255, 0, 255}));
    }
}

TEST(D3D11Window, TheWindowCanGoBeforeTheGpuObjects)
{
    // The game's Escape destroys the window first and releases the GPU after.
    GpuSession gpu(kSize, kSize);
    ASSERT_TRUE(gpu.Started());
    DestroyWindow(gpu.Window());
    const std::uint8_t texel[4] = {9, 8, 7, 6};
    const D3D11_SUBRESOURCE_DATA data = {texel, 4, 0};
    ZuTexture texture;
    ASSERT_TRUE(texture.CreateWithSize(1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, 1, &data));
    ID3D11Resource* resource = nullptr;
    texture.SRV->GetResource(&resource);
    EXPECT_EQ(ReadTexture(static_cast<ID3D11Texture2D*>(resource)).At(0, 0), (Rgba{9, 8, 7, 6}));
    resource->Release();
}

} // namespace
