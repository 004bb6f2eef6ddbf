/*
 * Checks the singleton that owns the Direct3D 11 device, its swap chain buffers, default states
 * and pooled vertex buffers. The first tests start it on a window, then make single steps of Init
 * fail and look at what is reported, released or left unset. The next ones call the state
 * factories and compare the descriptions of what they return. The last ones follow DrawVertices as
 * it chooses between the pool and the overflow buffer, down to a pixel on screen. Counts of live
 * objects are compared along the way, so a reference taken by a getter has to be released.
 */
#include "framework/ZuDirect3D.h"

#include "platform/os/CodePage.h"
#include "platform/gpu/D3D11TestSeams.h"
#include "tests/support/GpuTestSupport.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using d3d11_test::Step;

ZuDirect3D& D3D()
{
    return ZuDirect3D::GetInstance();
}

// The state that a failed Init and a Release must both end in, including a Release before any
// Init.
void ExpectEmpty(const ZuDirect3D& d3d)
{
    EXPECT_EQ(d3d.Device, nullptr);
    EXPECT_EQ(d3d.DeviceContext, nullptr);
    EXPECT_EQ(d3d.Factory, nullptr);
    EXPECT_EQ(d3d.SwapChain, nullptr);
    EXPECT_EQ(d3d.BackBuffer, nullptr);
    EXPECT_EQ(d3d.ZBuffer, nullptr);
    EXPECT_EQ(d3d.WhiteTexture, nullptr);
    for (const ZuBuffer& buffer : d3d.TempVertexBuffers) {
        EXPECT_EQ(buffer.Buffer, nullptr);
        EXPECT_EQ(buffer.Size, 0u);
    }
    EXPECT_EQ(d3d.OverflowVertexBuffer.Buffer, nullptr);
}

TEST(ZuDirect3D, InitMakesTheWindowsBuffersAndStates)
{
    GpuSession gpu(96, 48);
    ASSERT_TRUE(gpu.Started());
    ZuDirect3D& d3d = D3D();
    EXPECT_EQ(d3d.GetDevice(), d3d.Device);

    const D3D11_TEXTURE2D_DESC& back = d3d.BackBuffer->Desc;
    EXPECT_EQ(back.Width, 96u);
    EXPECT_EQ(back.Height, 48u);
    EXPECT_EQ(back.Format, DXGI_FORMAT_R8G8B8A8_UNORM);
    // The shader resource flag lets the finished picture be sampled as a texture, through the
    // second view checked below.
    EXPECT_EQ(back.BindFlags, UINT(D3D11_BIND_RENDER_TARGET | D3D11_BIND_SHADER_RESOURCE));
    EXPECT_NE(d3d.BackBuffer->RTV, nullptr);
    EXPECT_NE(d3d.BackBuffer->SRV, nullptr);

    // The typeless format lets one texture carry two views: D32_FLOAT for depth testing and
    // R32_FLOAT for reading the depth in a shader.
    EXPECT_EQ(d3d.ZBuffer->Desc.Format, DXGI_FORMAT_R32_TYPELESS);
    D3D11_DEPTH_STENCIL_VIEW_DESC dsv{};
    d3d.ZBuffer->DSV->GetDesc(&dsv);
    EXPECT_EQ(dsv.Format, DXGI_FORMAT_D32_FLOAT);
    D3D11_SHADER_RESOURCE_VIEW_DESC srv{};
    d3d.ZBuffer->SRV->GetDesc(&srv);
    EXPECT_EQ(srv.Format, DXGI_FORMAT_R32_FLOAT);

    for (int i = 0; i < ZuDirect3D::TempVertexBufferCount; ++i) {
        EXPECT_NE(d3d.TempVertexBuffers[i].Buffer, nullptr);
        // Each buffer doubles the one before: 80, 160, 320 and so on up to 80 << 9 = 40960 bytes.
        EXPECT_EQ(d3d.TempVertexBuffers[i].Size, 80u << i);
        EXPECT_EQ(d3d.TempVertexBuffers[i].Usage, D3D11_USAGE_DYNAMIC);
    }
    EXPECT_EQ(d3d.TempVertexBuffers[9].Size, 40960u);
    // No overflow buffer exists until a draw is too large for the pool.
    EXPECT_EQ(d3d.OverflowVertexBuffer.Buffer, nullptr);
    EXPECT_EQ(d3d.WhiteTexture->Desc.Width, 1u);
    EXPECT_EQ(ReadTexture([&] {
                  ID3D11Resource* r = nullptr;
                  d3d.WhiteTexture->SRV->GetResource(&r);
                  r->Release(); // the view still holds it
                  return static_cast<ID3D11Texture2D*>(r);
              }()).At(0, 0),
              (Rgba{255, 255, 255, 255}));

    ID3D11DeviceContext* context = d3d.DeviceContext;
    ID3D11RenderTargetView* rtv = nullptr;
    ID3D11DepthStencilView* boundDepth = nullptr;
    // The getter adds a reference to each view it returns, hence the two releases after the
    // comparison.
    context->OMGetRenderTargets(1, &rtv, &boundDepth);
    EXPECT_EQ(rtv, d3d.BackBuffer->RTV);
    EXPECT_EQ(boundDepth, d3d.ZBuffer->DSV);
    rtv->Release();
    boundDepth->Release();

    // The count goes in as the room in the array and comes back as the number of viewports bound.
    UINT count = 1;
    D3D11_VIEWPORT viewport{};
    context->RSGetViewports(&count, &viewport);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(viewport.Width, 96.0f);
    EXPECT_EQ(viewport.Height, 48.0f);
    EXPECT_EQ(viewport.MaxDepth, 1.0f);

    ID3D11BlendState* blend = nullptr;
    // The factor, the mask and later the stencil reference start with values other than those
    // expected, so a getter that wrote nothing would be noticed.
    float factor[4] = {9, 9, 9, 9};
    UINT mask = 0;
    context->OMGetBlendState(&blend, factor, &mask);
    ASSERT_NE(blend, nullptr);
    D3D11_BLEND_DESC blendDesc{};
    blend->GetDesc(&blendDesc);
    blend->Release();
    EXPECT_EQ(blendDesc.RenderTarget[0].SrcBlend, D3D11_BLEND_SRC_ALPHA);
    EXPECT_EQ(blendDesc.RenderTarget[0].DestBlendAlpha, D3D11_BLEND_INV_SRC_ALPHA);
    EXPECT_EQ(factor[0], 0.0f);
    EXPECT_EQ(mask, 0xffffffffu);

    ID3D11DepthStencilState* depth = nullptr;
    UINT stencilRef = 7;
    context->OMGetDepthStencilState(&depth, &stencilRef);
    ASSERT_NE(depth, nullptr);
    D3D11_DEPTH_STENCIL_DESC depthDesc{};
    depth->GetDesc(&depthDesc);
    depth->Release();
    EXPECT_TRUE(depthDesc.DepthEnable);
    EXPECT_EQ(depthDesc.DepthWriteMask, D3D11_DEPTH_WRITE_MASK_ALL);
    // LESS_EQUAL lets a surface at the same depth as the last one drawn pass the test.
    EXPECT_EQ(depthDesc.DepthFunc, D3D11_COMPARISON_LESS_EQUAL);
    EXPECT_EQ(stencilRef, 0u);

    ID3D11RasterizerState* rasterizer = nullptr;
    context->RSGetState(&rasterizer);
    ASSERT_NE(rasterizer, nullptr);
    D3D11_RASTERIZER_DESC rasterDesc{};
    rasterizer->GetDesc(&rasterDesc);
    rasterizer->Release();
    EXPECT_EQ(rasterDesc.CullMode, D3D11_CULL_NONE);
    // With no culling, the winding order does not decide whether a triangle is drawn.
    EXPECT_FALSE(rasterDesc.FrontCounterClockwise);
    EXPECT_TRUE(rasterDesc.DepthClipEnable);

    // Wrap at slot 0 and clamp at slot 1, on all four stages.
    using GetSamplers = void (ID3D11DeviceContext::*)(UINT, UINT, ID3D11SamplerState**);
    // The getters of the four stages share one signature, so a pointer to member runs the same
    // checks on each.
    for (GetSamplers get : {&ID3D11DeviceContext::VSGetSamplers, &ID3D11DeviceContext::PSGetSamplers,
                            &ID3D11DeviceContext::GSGetSamplers, &ID3D11DeviceContext::CSGetSamplers}) {
        ID3D11SamplerState* samplers[2] = {};
        (context->*get)(0, 2, samplers);
        ASSERT_NE(samplers[0], nullptr);
        ASSERT_NE(samplers[1], nullptr);
        D3D11_SAMPLER_DESC wrap{};
        D3D11_SAMPLER_DESC clamp{};
        samplers[0]->GetDesc(&wrap);
        samplers[1]->GetDesc(&clamp);
        samplers[0]->Release();
        samplers[1]->Release();
        EXPECT_EQ(wrap.Filter, D3D11_FILTER_ANISOTROPIC);
        EXPECT_EQ(wrap.MaxAnisotropy, 4u);
        EXPECT_EQ(wrap.AddressU, D3D11_TEXTURE_ADDRESS_WRAP);
        EXPECT_EQ(wrap.ComparisonFunc, D3D11_COMPARISON_ALWAYS);
        EXPECT_EQ(wrap.MaxLOD, D3D11_FLOAT32_MAX);
        EXPECT_EQ(clamp.AddressV, D3D11_TEXTURE_ADDRESS_CLAMP);
        EXPECT_EQ(clamp.Filter, D3D11_FILTER_ANISOTROPIC);
    }
}

TEST(ZuDirect3D, EachReportedStepFailsWithItsTextAndReleasesEverything)
{
    // CallsToPass is the number of calls to the step that succeed before one fails. With 1, the
    // back buffer's texture is made and the depth buffer's texture is the one refused.
    struct Case {
        Step FailingStep;
        unsigned CallsToPass;
        std::u16string_view Text;
    };
    // Several steps share a text: either view of the back buffer gives one message, and the depth
    // texture and its view give another. The text alone therefore does not tell which call failed.
    const Case cases[] = {
        {Step::CreateDXGIFactory1, 0, u"ファクトリー作成失敗"},
        {Step::D3D11CreateDevice, 0, u"Direct3D11デバイス作成失敗"},
        {Step::CreateSwapChain, 0, u"スワップチェイン作成失敗"},
        {Step::GetBuffer, 0, u"バックバッファ取得失敗"},
        {Step::CreateRenderTargetView, 0, u"バックバッファ作成失敗"},   // the back buffer's first view
        {Step::CreateShaderResourceView, 0, u"バックバッファ作成失敗"}, // and its second
        {Step::CreateTexture2D, 1, u"Zバッファ作成失敗"},              // the one after the back buffer
        {Step::CreateDepthStencilView, 0, u"Zバッファ作成失敗"},
    };
    GpuTestWindow window;
    ASSERT_TRUE(window.Create(32, 32));
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.FailingStep));
        // Taken anew for each case, so a leak is blamed on the step that caused it.
        const int liveBefore = d3d11_test::LiveObjectCount();
        d3d11_test::FailStep(c.FailingStep, c.CallsToPass);
        std::string error;
        EXPECT_FALSE(D3D().Init(window.Hwnd(), 32, 32, false, error));
        // Any failure still waiting is removed here, so it cannot reach the next case.
        d3d11_test::ClearFailures();
        // Init reports its error as Shift-JIS bytes, so the expected UTF-16 text is converted
        // before the comparison.
        EXPECT_EQ(error, WideToMultiByte(CP_SHIFT_JIS, c.Text));
        ExpectEmpty(D3D());
        EXPECT_EQ(d3d11_test::LiveObjectCount(), liveBefore);
    }
    // And with nothing failing, the same window starts.
    std::string error;
    // The window has been through every failed attempt, so this start shows that none of them left
    // anything attached to it.
    EXPECT_TRUE(D3D().Init(window.Hwnd(), 32, 32, false, error));
    EXPECT_EQ(error, "");
    D3D().Release();
}

TEST(ZuDirect3D, LaterStepsReportNothing)
{
    // A default state the device refuses is left unbound; Init still succeeds.
    GpuTestWindow window;
    ASSERT_TRUE(window.Create(32, 32));
    d3d11_test::FailStep(Step::CreateBlendState);
    // Three calls pass, for pool buffers 0, 1 and 2, and the fourth fails. Init carries on, so
    // buffer 4 exists while buffer 3 stays empty.
    d3d11_test::FailStep(Step::CreateBuffer, 3); // pool buffer 3
    std::string error;
    ASSERT_TRUE(D3D().Init(window.Hwnd(), 32, 32, false, error));
    d3d11_test::ClearFailures();
    // A pointer value that is not null: the null checked below can only have been written by the
    // getter.
    ID3D11BlendState* blend = reinterpret_cast<ID3D11BlendState*>(1);
    D3D().DeviceContext->OMGetBlendState(&blend, nullptr, nullptr);
    EXPECT_EQ(blend, nullptr);
    EXPECT_EQ(D3D().TempVertexBuffers[3].Buffer, nullptr);
    EXPECT_NE(D3D().TempVertexBuffers[4].Buffer, nullptr);
    D3D().Release();
}

TEST(ZuDirect3D, ReleaseRepeatsHarmlesslyAndLeavesSharedTexturesAlive)
{
    D3D().Release(); // before any Init
    ExpectEmpty(D3D());
    std::shared_ptr<ZuTexture> white;
    {
        GpuSession gpu(16, 16);
        ASSERT_TRUE(gpu.Started());
        // A second shared reference to the texture, which keeps it alive once the session has
        // released the singleton.
        white = D3D().WhiteTexture;
    } // releases ZuDirect3D and the window
    ExpectEmpty(D3D());
    D3D().Release();
    ASSERT_NE(white, nullptr);
    ASSERT_NE(white->SRV, nullptr);
    ID3D11Resource* texture = nullptr;
    // The view still holds the texture, so its one white pixel can be read back after the
    // singleton has let go of its device.
    white->SRV->GetResource(&texture);
    EXPECT_EQ(d3d11_test::ReadTextureRGBA8(static_cast<ID3D11Texture2D*>(texture)),
              (std::vector<std::uint8_t>{255, 255, 255, 255}));
    texture->Release();
    white.reset();
    // The count reaches zero only because the reference from GetResource was released and the last
    // shared handle was reset.
    EXPECT_EQ(d3d11_test::LiveObjectCount(), 0);
}

TEST(ZuDirect3D, BlendFactoryFollowsTheModeTable)
{
    GpuSession gpu(16, 16);
    ASSERT_TRUE(gpu.Started());
    struct Case {
        int Mode;
        D3D11_BLEND Src, Dest, SrcAlpha, DestAlpha;
    };
    // With a source alpha of 0.5, Alpha gives half the source plus half the target, and Add gives
    // half the source plus the whole target. NoBlend keeps blending enabled but uses the factors
    // one and zero, which write the source unchanged.
    const Case cases[] = {
        {ZuBlendMode::NoBlend, D3D11_BLEND_ONE, D3D11_BLEND_ZERO, D3D11_BLEND_ONE, D3D11_BLEND_ZERO},
        {ZuBlendMode::Alpha, D3D11_BLEND_SRC_ALPHA, D3D11_BLEND_INV_SRC_ALPHA, D3D11_BLEND_ONE, D3D11_BLEND_INV_SRC_ALPHA},
        {ZuBlendMode::Add, D3D11_BLEND_SRC_ALPHA, D3D11_BLEND_ONE, D3D11_BLEND_ONE, D3D11_BLEND_INV_SRC_ALPHA},
    };
    for (const Case& c : cases) {
        ID3D11BlendState* state = D3D().CreateBlendState(c.Mode);
        ASSERT_NE(state, nullptr);
        D3D11_BLEND_DESC desc{};
        state->GetDesc(&desc);
        state->Release();
        const D3D11_RENDER_TARGET_BLEND_DESC& rt = desc.RenderTarget[0];
        EXPECT_TRUE(rt.BlendEnable);
        EXPECT_EQ(rt.SrcBlend, c.Src);
        EXPECT_EQ(rt.DestBlend, c.Dest);
        EXPECT_EQ(rt.SrcBlendAlpha, c.SrcAlpha);
        EXPECT_EQ(rt.DestBlendAlpha, c.DestAlpha);
        EXPECT_EQ(rt.BlendOp, D3D11_BLEND_OP_ADD);
        EXPECT_EQ(rt.RenderTargetWriteMask, D3D11_COLOR_WRITE_ENABLE_ALL);
        EXPECT_FALSE(desc.AlphaToCoverageEnable);
        // With independent blending off, Direct3D applies the settings of target 0 to every
        // target, so entry 1 can stay disabled.
        EXPECT_FALSE(desc.IndependentBlendEnable);
        EXPECT_FALSE(desc.RenderTarget[1].BlendEnable);
    }
    // A mode outside the table gives null and not a default state, so the caller has to be ready
    // for it.
    EXPECT_EQ(D3D().CreateBlendState(3), nullptr);
    EXPECT_EQ(D3D().CreateBlendState(-1), nullptr);
}

TEST(ZuDirect3D, SamplerFactoryFollowsTheCodes)
{
    GpuSession gpu(16, 16);
    ASSERT_TRUE(gpu.Started());
    // Returns a copy of the description, so the state can be released at once; an empty optional
    // means that the factory made no state.
    const auto desc = [](int filter, UINT anisotropy, int address, bool comparison) -> std::optional<D3D11_SAMPLER_DESC> {
        ID3D11SamplerState* state = D3D().CreateSamplerState(filter, anisotropy, address, comparison);
        if (!state)
            return std::nullopt;
        D3D11_SAMPLER_DESC d{};
        state->GetDesc(&d);
        state->Release();
        return d;
    };
    const auto anisotropic = desc(ZuSamplerFilter::Anisotropic, 8, ZuSamplerAddress::Wrap, false);
    ASSERT_TRUE(anisotropic);
    EXPECT_EQ(anisotropic->Filter, D3D11_FILTER_ANISOTROPIC);
    EXPECT_EQ(anisotropic->MaxAnisotropy, 8u);
    EXPECT_EQ(anisotropic->AddressW, D3D11_TEXTURE_ADDRESS_WRAP);

    // An anisotropy of 8 is passed but 0 is expected: the value is kept only for the anisotropic
    // filter.
    const auto linear = desc(ZuSamplerFilter::Linear, 8, ZuSamplerAddress::Clamp, false);
    ASSERT_TRUE(linear);
    EXPECT_EQ(linear->Filter, D3D11_FILTER_MIN_MAG_MIP_LINEAR);
    EXPECT_EQ(linear->MaxAnisotropy, 0u);
    EXPECT_EQ(linear->AddressU, D3D11_TEXTURE_ADDRESS_CLAMP);
    EXPECT_EQ(linear->ComparisonFunc, D3D11_COMPARISON_ALWAYS);

    // Asking for comparison overrides the filter code: Point goes in, and the linear comparison
    // filter comes out with LESS_EQUAL.
    const auto compare = desc(ZuSamplerFilter::Point, 0, ZuSamplerAddress::Wrap, true);
    ASSERT_TRUE(compare);
    EXPECT_EQ(compare->Filter, D3D11_FILTER_COMPARISON_MIN_MAG_MIP_LINEAR);
    EXPECT_EQ(compare->ComparisonFunc, D3D11_COMPARISON_LESS_EQUAL);

    // Unknown codes are treated in two ways: an unknown filter falls back to point sampling, while
    // an unknown address mode gives no state at all.
    const auto unknownFilter = desc(7, 8, ZuSamplerAddress::Wrap, false);
    ASSERT_TRUE(unknownFilter);
    EXPECT_EQ(unknownFilter->Filter, D3D11_FILTER_MIN_MAG_MIP_POINT);
    EXPECT_FALSE(desc(ZuSamplerFilter::Point, 0, 2, false));
}

TEST(ZuDirect3D, DepthAndRasterizerFactories)
{
    GpuSession gpu(16, 16);
    ASSERT_TRUE(gpu.Started());
    // Depth testing on and depth writing off: drawn surfaces are hidden by nearer ones but leave
    // the depth buffer as it was.
    ID3D11DepthStencilState* depth = D3D().CreateDepthStencilState(true, false);
    ASSERT_NE(depth, nullptr);
    D3D11_DEPTH_STENCIL_DESC d{};
    depth->GetDesc(&d);
    depth->Release();
    EXPECT_TRUE(d.DepthEnable);
    EXPECT_EQ(d.DepthWriteMask, D3D11_DEPTH_WRITE_MASK_ZERO);
    EXPECT_EQ(d.DepthFunc, D3D11_COMPARISON_LESS_EQUAL);
    EXPECT_FALSE(d.StencilEnable);
    // Direct3D's own default mask is 0xff, so the zero is the factory's choice; it has no effect
    // while the stencil is disabled.
    EXPECT_EQ(d.StencilReadMask, 0);

    // The last two arguments are depth clipping and the scissor test, given opposite values so
    // that swapping them would show.
    ID3D11RasterizerState* raster = D3D().CreateRasterizerState(D3D11_CULL_BACK, D3D11_FILL_WIREFRAME, false, true);
    ASSERT_NE(raster, nullptr);
    D3D11_RASTERIZER_DESC r{};
    raster->GetDesc(&r);
    raster->Release();
    EXPECT_EQ(r.CullMode, D3D11_CULL_BACK);
    EXPECT_EQ(r.FillMode, D3D11_FILL_WIREFRAME);
    EXPECT_FALSE(r.DepthClipEnable);
    EXPECT_TRUE(r.ScissorEnable);
    EXPECT_FALSE(r.FrontCounterClockwise);
    EXPECT_FALSE(r.MultisampleEnable);
}

// Which buffer the pooled draw bound at slot 0.
ID3D11Buffer* BoundVertexBuffer()
{
    ID3D11Buffer* buffer = nullptr;
    UINT stride = 0;
    UINT offset = 0;
    D3D().DeviceContext->IAGetVertexBuffers(0, 1, &buffer, &stride, &offset);
    if (buffer)
        buffer->Release(); // the binding still holds it
    // The pointer is returned without a reference of its own, so it is good for comparing while
    // the buffer stays bound, not for keeping.
    return buffer;
}

TEST(ZuDirect3D, PooledDrawPicksTheFirstBufferStrictlyLarger)
{
    GpuSession gpu(16, 16);
    ASSERT_TRUE(gpu.Started());
    ZuDirect3D& d3d = D3D();
    std::vector<std::uint8_t> bytes(100000);
    struct Case {
        UINT Bytes;
        int Pool; // -1: the overflow buffer
    };
    // Vertices of one byte make the vertex count equal to the size. A draw that exactly fills a
    // buffer moves on to the next: 79 bytes use the 80-byte buffer and 80 bytes the 160-byte one.
    // 40960 bytes equal the largest, so they go to the overflow buffer.
    const Case cases[] = {{4, 0},      {79, 0},     {80, 1},     {81, 1},     {160, 2},   {20479, 8},
                          {20480, 9},  {40959, 9},  {40960, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Bytes);
        d3d.DrawVertices(D3D11_PRIMITIVE_TOPOLOGY_POINTLIST, c.Bytes, bytes.data(), 1);
        ID3D11Buffer* expected = c.Pool < 0 ? d3d.OverflowVertexBuffer.Buffer : d3d.TempVertexBuffers[c.Pool].Buffer;
        // Without this check, a missing buffer would match an empty binding and the comparison
        // would pass.
        ASSERT_NE(expected, nullptr);
        EXPECT_EQ(BoundVertexBuffer(), expected);
    }
    // The sprite quad: 4 vertices of 20 bytes use the 160-byte buffer.
    d3d.DrawVertices(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP, 4, bytes.data(), 20);
    // 4 × 20 = 80 bytes, which is not strictly less than 80, hence index 1.
    EXPECT_EQ(BoundVertexBuffer(), d3d.TempVertexBuffers[1].Buffer);
    D3D11_PRIMITIVE_TOPOLOGY topology{};
    d3d.DeviceContext->IAGetPrimitiveTopology(&topology);
    EXPECT_EQ(topology, D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);
}

TEST(ZuDirect3D, OverflowBufferOnlyGrows)
{
    GpuSession gpu(16, 16);
    ASSERT_TRUE(gpu.Started());
    ZuDirect3D& d3d = D3D();
    std::vector<std::uint8_t> bytes(60000);
    const auto draw = [&](UINT n) { d3d.DrawVertices(D3D11_PRIMITIVE_TOPOLOGY_POINTLIST, n, bytes.data(), 1); };

    draw(40960);
    ID3D11Buffer* first = d3d.OverflowVertexBuffer.Buffer;
    // The overflow buffer is made exactly as large as the draw. Unlike in the pool, an equal size
    // is enough here, so the second draw of 40960 bytes reuses it.
    EXPECT_EQ(d3d.OverflowVertexBuffer.Size, 40960u);
    draw(40960);
    EXPECT_EQ(d3d.OverflowVertexBuffer.Buffer, first);

    // 50000 bytes exceed the 40960 held, so the buffer is replaced by one of 50000 bytes.
    draw(50000);
    EXPECT_EQ(d3d.OverflowVertexBuffer.Size, 50000u);
    ID3D11Buffer* grown = d3d.OverflowVertexBuffer.Buffer;
    // Smaller draws that still miss the pool keep the grown buffer, so changing sizes do not
    // recreate it each time.
    for (UINT n : {40960u, 45000u, 50000u}) {
        draw(n);
        EXPECT_EQ(d3d.OverflowVertexBuffer.Buffer, grown);
        EXPECT_EQ(d3d.OverflowVertexBuffer.Size, 50000u);
        EXPECT_EQ(BoundVertexBuffer(), grown);
    }
    draw(40959); // back to the pool
    EXPECT_EQ(BoundVertexBuffer(), d3d.TempVertexBuffers[9].Buffer);
}

TEST(ZuDirect3D, PooledDrawPutsTheVerticesOnScreen)
{
    GpuSession gpu(32, 32);
    ASSERT_TRUE(gpu.Started());
    ColorPipeline colors;
    colors.Bind();
    const float black[4] = {0, 0, 0, 1};
    // Cleared to black first, so the blue pixel at the centre can only come from the quad.
    D3D().DeviceContext->ClearRenderTargetView(D3D().BackBuffer->RTV, black);
    ColorVertex quad[4] = {{-1, -1, 0, 0, 0, 1, 1}, {-1, 1, 0, 0, 0, 1, 1}, {1, -1, 0, 0, 0, 1, 1}, {1, 1, 0, 0, 0, 1, 1}};
    // The earlier pooled draws looked only at which buffer was bound; this one shows that the
    // vertices were copied into it and drawn.
    D3D().DrawVertices(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP, 4, quad, sizeof(ColorVertex));
    EXPECT_EQ(ReadBackBuffer().At(16, 16), (Rgba{0, 0, 255, 255}));
}

} // namespace
