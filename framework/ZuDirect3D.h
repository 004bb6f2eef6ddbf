// ZuDirect3D: the process-wide owner of the GPU device and of everything that
// exists once per window (factory, device, immediate context, swap chain, back
// and depth buffers, a 1 by 1 white texture, a pool of dynamic vertex buffers),
// plus factories for state objects and a pooled draw of small vertex arrays.
//
// Other code reads the members directly; between Init and Release they are set.
#pragma once

#include "framework/ZuBuffer.h"
#include "framework/ZuTexture.h"
#include "platform/gpu/D3D11.h"

#include <memory>
#include <string>

// Blend codes taken by ZuDirect3D::CreateBlendState.
namespace ZuBlendMode {
inline constexpr int NoBlend = 0;
inline constexpr int Alpha = 1; // also the start-up state
inline constexpr int Add = 2;
} // namespace ZuBlendMode

// Filter codes taken by ZuDirect3D::CreateSamplerState; any other code filters by point.
namespace ZuSamplerFilter {
inline constexpr int Point = 0;
inline constexpr int Linear = 1;
inline constexpr int Anisotropic = 2;
} // namespace ZuSamplerFilter

// Address codes taken by ZuDirect3D::CreateSamplerState, applied to U, V and W.
namespace ZuSamplerAddress {
inline constexpr int Wrap = 0;
inline constexpr int Clamp = 1;
} // namespace ZuSamplerAddress

class ZuDirect3D {
public:
    static constexpr int TempVertexBufferCount = 10;
    static constexpr UINT TempVertexBufferBaseBytes = 80; // pool buffer i holds 80 << i bytes

    static ZuDirect3D& GetInstance();

    // Creates everything for the window in fifteen steps. On the first failing
    // step of the six that report, errorText = that step's code-page-932 text,
    // everything made so far is released, and the result is false.
    bool Init(HWND hWnd, int width, int height, bool debugDevice, std::string& errorText);

    // Drops every reference held and clears each member; safe to repeat.
    void Release();

    ID3D11Device* GetDevice() const { return Device; }

    // State factories: each returns a new reference the caller owns, or null when
    // the code is outside its table or the device rejects the description.
    ID3D11BlendState* CreateBlendState(int mode);
    ID3D11DepthStencilState* CreateDepthStencilState(bool depthEnable, bool depthWrite);
    ID3D11RasterizerState* CreateRasterizerState(D3D11_CULL_MODE cullMode, D3D11_FILL_MODE fillMode, bool depthClip,
                                                 bool scissor);
    ID3D11SamplerState* CreateSamplerState(int filter, UINT maxAnisotropy, int address, bool comparison);

    // Draws `vertexCount` vertices of `stride` bytes through the smallest pool
    // buffer strictly larger than the data, or the overflow buffer, bound at input
    // slot 0. Shaders, layout, constants and textures are the caller's.
    void DrawVertices(D3D_PRIMITIVE_TOPOLOGY topology, UINT vertexCount, const void* vertices, UINT stride);

    ID3D11Device* Device = nullptr;
    ID3D11DeviceContext* DeviceContext = nullptr;
    IDXGIFactory1* Factory = nullptr;
    IDXGISwapChain* SwapChain = nullptr;
    std::shared_ptr<ZuTexture> BackBuffer;
    std::shared_ptr<ZuTexture> ZBuffer;
    ZuBuffer TempVertexBuffers[TempVertexBufferCount];
    ZuBuffer OverflowVertexBuffer;
    std::shared_ptr<ZuTexture> WhiteTexture;

    ZuDirect3D(const ZuDirect3D&) = delete;
    ZuDirect3D& operator=(const ZuDirect3D&) = delete;

private:
    ZuDirect3D() = default;
    ~ZuDirect3D();
};
