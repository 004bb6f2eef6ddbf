/*
 * Brings up Direct3D 11 for one window and keeps the resulting objects in a single shared
 * instance. Init builds in dependency order: factory and device, then swap chain, then the views
 * on its buffer and the depth buffer, then the pipeline defaults, which come from the same state
 * factories that callers use. A failure in a reporting step goes through one exit that stores the
 * text and calls Release, so a half-built instance is not left behind. After that, DrawVertices
 * copies caller memory into the vertex buffers Init made, picked by size, and draws at once on the
 * immediate context.
 */
#include "framework/ZuDirect3D.h"

#include "platform/os/CodePage.h"

#include <iterator>

namespace {

// Takes the pointer by reference so that the member itself becomes null. A second call then finds
// nothing to release, which is what lets Release run after a failed Init and again from the
// destructor.
template <class T>
void ReleaseAndClear(T*& object)
{
    if (object) {
        object->Release();
        object = nullptr;
    }
}

// Start-up failure texts, shown in the application's message box in code page 932.
std::string StartupText(std::u16string_view text)
{
    return WideToMultiByte(CP_SHIFT_JIS, text);
}

constexpr float kBlendFactorZero[4] = {0.0f, 0.0f, 0.0f, 0.0f};
constexpr UINT kAllSamples = 0xffffffff;
constexpr UINT kStartupAnisotropy = 4;

} // namespace

ZuDirect3D& ZuDirect3D::GetInstance()
{
    // Built on the first call and destroyed at process exit, where the destructor releases
    // whatever is still held.
    static ZuDirect3D instance;
    return instance;
}

ZuDirect3D::~ZuDirect3D()
{
    Release();
}

bool ZuDirect3D::Init(HWND hWnd, int width, int height, bool debugDevice, std::string& errorText)
{
    // The text is stored before the clean-up, and the false result is passed straight on by each
    // caller. Release copes with members that were not reached yet, because they are still null or
    // empty.
    const auto fail = [&](std::u16string_view text) {
        errorText = StartupText(text);
        Release();
        return false;
    };

    // 1. The factory.
    if (FAILED(CreateDXGIFactory1(&Factory)))
        return fail(u"ファクトリー作成失敗");

    // 2. The device and its immediate context.
    const D3D_FEATURE_LEVEL levels[] = {D3D_FEATURE_LEVEL_11_1, D3D_FEATURE_LEVEL_11_0, D3D_FEATURE_LEVEL_10_1,
                                        D3D_FEATURE_LEVEL_10_0, D3D_FEATURE_LEVEL_9_3,  D3D_FEATURE_LEVEL_9_2,
                                        D3D_FEATURE_LEVEL_9_1};
    // Receives the first level of the list that the hardware supports, the list running from
    // highest to lowest. Nothing below reads it.
    D3D_FEATURE_LEVEL obtained{};
    if (FAILED(D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, debugDevice ? D3D11_CREATE_DEVICE_DEBUG : 0,
                                 levels, static_cast<UINT>(std::size(levels)), D3D11_SDK_VERSION, &Device, &obtained,
                                 &DeviceContext)))
        return fail(u"Direct3D11デバイス作成失敗");

    // 3. The swap chain.
    DXGI_SWAP_CHAIN_DESC chain{};
    chain.BufferDesc.Width = static_cast<UINT>(width);
    chain.BufferDesc.Height = static_cast<UINT>(height);
    chain.BufferDesc.RefreshRate = {0, 1};
    chain.BufferDesc.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
    chain.BufferDesc.ScanlineOrdering = DXGI_MODE_SCANLINE_ORDER_UNSPECIFIED;
    chain.BufferDesc.Scaling = DXGI_MODE_SCALING_UNSPECIFIED;
    chain.SampleDesc = {1, 0};
    chain.BufferUsage = DXGI_USAGE_SHADER_INPUT | DXGI_USAGE_RENDER_TARGET_OUTPUT;
    chain.BufferCount = 2;
    chain.OutputWindow = hWnd;
    chain.Windowed = TRUE;
    // With the discard effect a buffer's contents are undefined after it is presented, so a frame
    // cannot count on the previous picture still being there.
    chain.SwapEffect = DXGI_SWAP_EFFECT_DISCARD;
    chain.Flags = DXGI_SWAP_CHAIN_FLAG_ALLOW_MODE_SWITCH;
    if (FAILED(Factory->CreateSwapChain(Device, &chain, &SwapChain)))
        return fail(u"スワップチェイン作成失敗");

    // 4. Buffer 0 of the chain.
    ID3D11Texture2D* buffer0 = nullptr;
    // GetBuffer adds a reference for us, which has to be dropped separately from the swap chain's
    // own.
    if (FAILED(SwapChain->GetBuffer(0, &buffer0)))
        return fail(u"バックバッファ取得失敗");

    // 5. Its views; the views keep it alive once our reference is dropped.
    BackBuffer = std::make_shared<ZuTexture>();
    const bool backBufferMade = BackBuffer->CreateFromResource(buffer0);
    // Dropped before the result is tested, so the success and failure paths both give the
    // reference back.
    buffer0->Release();
    if (!backBufferMade)
        return fail(u"バックバッファ作成失敗");

    // 6. The depth buffer, readable by shaders as R32_FLOAT.
    D3D11_TEXTURE2D_DESC depth{};
    // Size and sample count must match the back buffer's, since Direct3D requires that of a colour
    // and a depth target bound together.
    depth.Width = static_cast<UINT>(width);
    depth.Height = static_cast<UINT>(height);
    depth.MipLevels = 1;
    depth.ArraySize = 1;
    // Typeless storage lets the depth view and the shader view each read the same bits through a
    // format of their own; a texture created with a depth format could not also be bound as a
    // shader resource.
    depth.Format = DXGI_FORMAT_R32_TYPELESS;
    depth.SampleDesc = {1, 0};
    depth.Usage = D3D11_USAGE_DEFAULT;
    depth.BindFlags = D3D11_BIND_DEPTH_STENCIL | D3D11_BIND_SHADER_RESOURCE;
    ZBuffer = std::make_shared<ZuTexture>();
    if (!ZBuffer->Create(depth, nullptr))
        return fail(u"Zバッファ作成失敗");

    // 7. The targets.
    DeviceContext->OMSetRenderTargets(1, &BackBuffer->RTV, ZBuffer->DSV);

    // 8. The viewport, set once for the whole run.
    const D3D11_VIEWPORT viewport = {0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height), 0.0f, 1.0f};
    DeviceContext->RSSetViewports(1, &viewport);

    // 9 to 12: default states. Each is bound and our reference dropped at once (the
    // binding keeps it); one the device refuses is simply not bound.
    if (ID3D11BlendState* blend = CreateBlendState(ZuBlendMode::Alpha)) {
        // The blend factor has no effect with these states, as none of the modes in
        // CreateBlendState uses a factor-based blend. The mask lets every sample be written.
        DeviceContext->OMSetBlendState(blend, kBlendFactorZero, kAllSamples);
        blend->Release();
    }
    ID3D11SamplerState* wrap = CreateSamplerState(ZuSamplerFilter::Anisotropic, kStartupAnisotropy,
                                                  ZuSamplerAddress::Wrap, false);
    ID3D11SamplerState* clamp = CreateSamplerState(ZuSamplerFilter::Anisotropic, kStartupAnisotropy,
                                                   ZuSamplerAddress::Clamp, false);
    ID3D11SamplerState* const samplers[2] = {wrap, clamp};
    // Slot 0 wraps and slot 1 clamps, in the vertex, pixel, geometry and compute stages alike. A
    // refused sampler skips its own slot without affecting the other.
    for (UINT slot = 0; slot < 2; ++slot) {
        if (!samplers[slot])
            continue;
        DeviceContext->VSSetSamplers(slot, 1, &samplers[slot]);
        DeviceContext->PSSetSamplers(slot, 1, &samplers[slot]);
        DeviceContext->GSSetSamplers(slot, 1, &samplers[slot]);
        DeviceContext->CSSetSamplers(slot, 1, &samplers[slot]);
        samplers[slot]->Release();
    }
    // With culling off, triangles show from both sides, so their winding does not matter under
    // this default.
    if (ID3D11RasterizerState* rasterizer = CreateRasterizerState(D3D11_CULL_NONE, D3D11_FILL_SOLID, true, false)) {
        DeviceContext->RSSetState(rasterizer);
        rasterizer->Release();
    }
    if (ID3D11DepthStencilState* depthState = CreateDepthStencilState(true, true)) {
        DeviceContext->OMSetDepthStencilState(depthState, 0);
        depthState->Release();
    }

    // 13. The 1 by 1 white texture; its result is not tested.
    const unsigned char white[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    // The row pitch of 4 bytes is one RGBA pixel, the whole width of the texture.
    const D3D11_SUBRESOURCE_DATA whiteData = {white, 4, 0};
    WhiteTexture = std::make_shared<ZuTexture>();
    WhiteTexture->CreateWithSize(1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, 1, &whiteData);

    // 14. The pool: 80, 160, ... 40960 bytes; results not tested.
    for (int i = 0; i < TempVertexBufferCount; ++i)
        TempVertexBuffers[i].Create(D3D11_BIND_VERTEX_BUFFER, TempVertexBufferBaseBytes << i, D3D11_USAGE_DYNAMIC,
                                    nullptr);
    return true;
}

// What was made from the device goes before the device itself. The resets give up only this
// object's share of each texture, so one that is also held elsewhere lives on.
void ZuDirect3D::Release()
{
    for (ZuBuffer& buffer : TempVertexBuffers)
        buffer.Release();
    OverflowVertexBuffer.Release();
    BackBuffer.reset();
    ZBuffer.reset();
    WhiteTexture.reset();
    ReleaseAndClear(SwapChain);
    ReleaseAndClear(Factory);
    ReleaseAndClear(DeviceContext);
    ReleaseAndClear(Device);
}

ID3D11BlendState* ZuDirect3D::CreateBlendState(int mode)
{
    if (!Device || mode < ZuBlendMode::NoBlend || mode > ZuBlendMode::Add)
        return nullptr;
    D3D11_BLEND_DESC desc{};
    // Independent blending stays off in the zeroed description, so the settings of target 0 apply
    // to all bound targets.
    D3D11_RENDER_TARGET_BLEND_DESC& rt = desc.RenderTarget[0];
    rt.BlendEnable = TRUE;
    rt.BlendOp = D3D11_BLEND_OP_ADD;
    rt.BlendOpAlpha = D3D11_BLEND_OP_ADD;
    rt.RenderTargetWriteMask = D3D11_COLOR_WRITE_ENABLE_ALL;
    switch (mode) {
    // Blending is on but has no visible effect: source times one plus destination times zero is
    // the source.
    case ZuBlendMode::NoBlend:
        rt.SrcBlend = D3D11_BLEND_ONE;
        rt.DestBlend = D3D11_BLEND_ZERO;
        rt.SrcBlendAlpha = D3D11_BLEND_ONE;
        rt.DestBlendAlpha = D3D11_BLEND_ZERO;
        break;
    // Source alpha 0.25 gives a quarter of the source colour plus three quarters of the
    // destination. Alpha is 0.25 + 0.75 of what was there, so an opaque target stays opaque.
    case ZuBlendMode::Alpha:
        rt.SrcBlend = D3D11_BLEND_SRC_ALPHA;
        rt.DestBlend = D3D11_BLEND_INV_SRC_ALPHA;
        rt.SrcBlendAlpha = D3D11_BLEND_ONE;
        rt.DestBlendAlpha = D3D11_BLEND_INV_SRC_ALPHA;
        break;
    // The destination colour is kept whole, so this can only brighten: 0.8 at alpha 0.5 over 0.3
    // gives 0.7. Alpha is combined as in the Alpha mode.
    case ZuBlendMode::Add:
        rt.SrcBlend = D3D11_BLEND_SRC_ALPHA;
        rt.DestBlend = D3D11_BLEND_ONE;
        rt.SrcBlendAlpha = D3D11_BLEND_ONE;
        rt.DestBlendAlpha = D3D11_BLEND_INV_SRC_ALPHA;
        break;
    }
    ID3D11BlendState* state = nullptr;
    return SUCCEEDED(Device->CreateBlendState(&desc, &state)) ? state : nullptr;
}

ID3D11DepthStencilState* ZuDirect3D::CreateDepthStencilState(bool depthEnable, bool depthWrite)
{
    if (!Device)
        return nullptr;
    D3D11_DEPTH_STENCIL_DESC desc{};
    // Turning the test off also stops depth writes in Direct3D, so depthWrite matters only when
    // depthEnable is true.
    desc.DepthEnable = depthEnable;
    desc.DepthWriteMask = depthWrite ? D3D11_DEPTH_WRITE_MASK_ALL : D3D11_DEPTH_WRITE_MASK_ZERO;
    // Equal depth passes, so geometry drawn again at the same depth replaces what is there.
    desc.DepthFunc = D3D11_COMPARISON_LESS_EQUAL;
    desc.StencilEnable = FALSE;
    ID3D11DepthStencilState* state = nullptr;
    return SUCCEEDED(Device->CreateDepthStencilState(&desc, &state)) ? state : nullptr;
}

ID3D11RasterizerState* ZuDirect3D::CreateRasterizerState(D3D11_CULL_MODE cullMode, D3D11_FILL_MODE fillMode,
                                                         bool depthClip, bool scissor)
{
    if (!Device)
        return nullptr;
    D3D11_RASTERIZER_DESC desc{};
    desc.FillMode = fillMode;
    desc.CullMode = cullMode;
    // Clockwise triangles count as front faces, which decides what a cull mode of front or back
    // removes.
    desc.FrontCounterClockwise = FALSE;
    desc.DepthClipEnable = depthClip;
    desc.ScissorEnable = scissor;
    ID3D11RasterizerState* state = nullptr;
    return SUCCEEDED(Device->CreateRasterizerState(&desc, &state)) ? state : nullptr;
}

ID3D11SamplerState* ZuDirect3D::CreateSamplerState(int filter, UINT maxAnisotropy, int address, bool comparison)
{
    if (!Device)
        return nullptr;
    D3D11_SAMPLER_DESC desc{};
    switch (filter) {
    case ZuSamplerFilter::Linear: desc.Filter = D3D11_FILTER_MIN_MAG_MIP_LINEAR; break;
    case ZuSamplerFilter::Anisotropic:
        desc.Filter = D3D11_FILTER_ANISOTROPIC;
        desc.MaxAnisotropy = maxAnisotropy;
        break;
    default: desc.Filter = D3D11_FILTER_MIN_MAG_MIP_POINT; break;
    }
    // An address code outside the table leaves the zero mode, which the device refuses.
    const D3D11_TEXTURE_ADDRESS_MODE mode = address == ZuSamplerAddress::Wrap    ? D3D11_TEXTURE_ADDRESS_WRAP
                                            : address == ZuSamplerAddress::Clamp ? D3D11_TEXTURE_ADDRESS_CLAMP
                                                                                 : D3D11_TEXTURE_ADDRESS_MODE(0);
    desc.AddressU = desc.AddressV = desc.AddressW = mode;
    // Comparison overrides the filter chosen above, so the filter argument then makes no
    // difference. A sample passes when the reference value is at most the stored one.
    if (comparison) {
        desc.Filter = D3D11_FILTER_COMPARISON_MIN_MAG_MIP_LINEAR;
        desc.ComparisonFunc = D3D11_COMPARISON_LESS_EQUAL;
    } else {
        desc.ComparisonFunc = D3D11_COMPARISON_ALWAYS;
    }
    desc.MipLODBias = 0.0f;
    desc.MinLOD = 0.0f;
    desc.MaxLOD = D3D11_FLOAT32_MAX;
    ID3D11SamplerState* state = nullptr;
    return SUCCEEDED(Device->CreateSamplerState(&desc, &state)) ? state : nullptr;
}

void ZuDirect3D::DrawVertices(D3D_PRIMITIVE_TOPOLOGY topology, UINT vertexCount, const void* vertices, UINT stride)
{
    if (!DeviceContext)
        return;
    DeviceContext->IASetPrimitiveTopology(topology);
    const UINT bytes = vertexCount * stride;
    // The first pool buffer strictly larger than the data; an exact fit does not count.
    ZuBuffer* buffer = nullptr;
    // Four 36-byte vertices make 144 bytes and take the 160-byte buffer, while exactly 160 bytes
    // move on to the 320-byte one. A pool buffer whose creation failed has Size 0 and can never be
    // chosen.
    for (ZuBuffer& candidate : TempVertexBuffers) {
        if (candidate.Size > bytes) {
            buffer = &candidate;
            break;
        }
    }
    if (!buffer) {
        buffer = &OverflowVertexBuffer;
        // The overflow buffer is replaced only when too small, and here an exact fit is enough. It
        // therefore stays at the largest size asked for so far; if creation fails its Size returns
        // to 0 and the next large draw tries again.
        if (OverflowVertexBuffer.Size < bytes)
            OverflowVertexBuffer.Create(D3D11_BIND_VERTEX_BUFFER, bytes, D3D11_USAGE_DYNAMIC, nullptr);
    }
    // These buffers are dynamic, so the write maps with discard: the driver hands out fresh
    // memory, and earlier draws still waiting on the GPU keep the vertices they were given.
    buffer->WriteData(vertices, bytes);
    const UINT offset = 0;
    DeviceContext->IASetVertexBuffers(0, 1, &buffer->Buffer, &stride, &offset);
    DeviceContext->Draw(vertexCount, 0);
}
