// Test seams of the GPU layer: make a chosen device step fail, count the GPU
// objects still alive, count uploads and draws, and read a texture back as
// pixels. The game never calls these; tests use them to drive the failure paths
// of the start-up and to check what was drawn.
#pragma once

#include "platform/gpu/D3D11.h"

#include <cstdint>
#include <vector>

namespace d3d11_test {

// The steps that can be made to fail.
enum class Step {
    CreateDXGIFactory1,
    D3D11CreateDevice,
    CreateSwapChain,
    GetBuffer,
    CreateBuffer,
    CreateTexture2D,
    CreateShaderResourceView,
    CreateRenderTargetView,
    CreateDepthStencilView,
    CreateInputLayout,
    CreateVertexShader,
    CreatePixelShader,
    CreateBlendState,
    CreateDepthStencilState,
    CreateRasterizerState,
    CreateSamplerState,
    Map,
};

// The next call of `step` after `callsToPass` successful ones fails with E_FAIL
// (and writes no object). One pending failure per step; ClearFailures drops all.
void FailStep(Step step, unsigned callsToPass = 0);
void ClearFailures();

// Objects of the layer alive now: factories, devices, contexts, swap chains,
// resources, views, shaders, layouts and states.
int LiveObjectCount();

// Running totals since the process started.
struct Counters {
    std::uint64_t BufferUploads = 0; // Unmap of a mapped buffer and UpdateSubresource of a buffer
    std::uint64_t Draws = 0;         // Draw and DrawIndexed calls that reached OpenGL
    std::uint64_t Presents = 0;      // IDXGISwapChain::Present calls that reached the window
    std::uint64_t Fences = 0;        // GL fences set by the constant space (each hands queued draws on)
};
const Counters& GetCounters();

// While on, every draw and clear applies all it depends on to OpenGL anew, as
// if nothing had been applied before it: a frame drawn so shows what the
// cached, skipped GL calls must add up to, and has to read back the same.
void ApplyAllStateAtEveryCall(bool on);

// While on, samplers made afterwards filter anisotropically on Mesa's software
// renderer too, as on every other renderer, instead of its trilinear stand-in
// for textures of one mip level.
void HonourAnisotropyOnSoftwareRenderer(bool on);

// Waits until every queued draw, clear and copy is done, so that a benchmark can
// time frames as finished work.
void WaitForGpu();

// The texels of one subresource of an R8G8B8A8_UNORM or B8G8R8A8_UNORM texture
// as RGBA bytes, rows top first (Direct3D's row order, as a render target holds
// them). Empty for other formats or a bad subresource.
std::vector<std::uint8_t> ReadTextureRGBA8(ID3D11Texture2D* texture, UINT subresource = 0);

// The texels of one subresource of a float or depth texture (R32_FLOAT,
// D32_FLOAT / R32_TYPELESS, R32G32B32A32_FLOAT ...) as floats, components per
// texel as the format has them, rows top first.
std::vector<float> ReadTextureFloats(ID3D11Texture2D* texture, UINT subresource = 0);

} // namespace d3d11_test
