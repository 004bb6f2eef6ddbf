/*
 * Starts ZuDirect3D on a window, builds small shader pipelines on its device and copies textures
 * back into plain pixels. GpuSession comes first: the shader, pipeline and back buffer code takes
 * the device, context or swap chain from the ZuDirect3D singleton, not from a parameter. Without
 * them the helpers give null shaders or an empty Image and report no failure, so a test checks
 * Started() and Valid() itself. Pipelines hold references to device objects, so they belong inside
 * the session's lifetime.
 */
#include "tests/support/GpuTestSupport.h"

#include "tests/support/FreshFramework.h"
#include "tests/support/PlatformSeams.h"

#include "platform/gpu/D3D11TestSeams.h"

#include <gtest/gtest.h>

#include <cstring>

GpuTestWindow::~GpuTestWindow()
{
    // The window goes first, because a window class cannot be unregistered while a window of it
    // exists.
    window_.Release();
    UnregisterClassW(u"GpuTestWindow", GetModuleHandleW(nullptr));
    DrainMessagesForTest(); // the quit message the window posted as it went
}

bool GpuTestWindow::Create(int width, int height)
{
    return window_.Create(width, height, "GPU test", "GpuTestWindow");
}

GpuSession::GpuSession(int width, int height)
{
    ResetGpuSingletons();
    if (!window_.Create(width, height)) {
        ADD_FAILURE() << "no window for the GPU session";
        // ADD_FAILURE lets the test run on, so started_ staying false is what tells the caller to
        // stop.
        return;
    }
    std::string error;
    started_ = ZuDirect3D::GetInstance().Init(window_.Hwnd(), width, height, false, error);
    if (!started_)
        ADD_FAILURE() << "ZuDirect3D::Init failed";
}

GpuSession::~GpuSession()
{
    ResetGpuSingletons();
    // window_ is destroyed after this body, so the device is released while its window still
    // exists.
    ZuDirect3D::GetInstance().Release();
}

std::ostream& operator<<(std::ostream& out, const Rgba& c)
{
    // A uint8_t would stream as a character, so each channel is widened to int.
    return out << "rgba(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}

Rgba Image::At(int x, int y) const
{
    if (x < 0 || y < 0 || x >= Width || y >= Height)
        return {};
    // Four bytes a pixel, rows packed: At(2, 1) in an image 64 wide starts at byte (1 * 64 + 2) *
    // 4 = 264.
    const std::uint8_t* p = &Pixels[(static_cast<std::size_t>(y) * Width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

Image ReadTexture(ID3D11Texture2D* texture, UINT slice)
{
    Image image;
    if (!texture)
        return image;
    D3D11_TEXTURE2D_DESC desc{};
    texture->GetDesc(&desc);
    // Subresources run through all mips of one slice before the next: with 3 mip levels, slice 2
    // has its top mip at index 6.
    image.Pixels = d3d11_test::ReadTextureRGBA8(texture, slice * desc.MipLevels);
    // After a failed read the size stays 0 x 0, so At() treats every coordinate as outside and
    // never indexes the empty vector.
    if (!image.Pixels.empty()) {
        image.Width = static_cast<int>(desc.Width);
        image.Height = static_cast<int>(desc.Height);
    }
    return image;
}

Image ReadBackBuffer()
{
    ZuDirect3D& d3d = ZuDirect3D::GetInstance();
    if (!d3d.SwapChain)
        return {};
    ID3D11Texture2D* buffer = nullptr;
    if (FAILED(d3d.SwapChain->GetBuffer(0, &buffer)))
        return {};
    Image image = ReadTexture(buffer);
    // GetBuffer added a reference, which is given back once the pixels are copied.
    buffer->Release();
    return image;
}

ID3D11VertexShader* CompileVertexShader(const char* glsl)
{
    ID3D11Device* device = ZuDirect3D::GetInstance().Device;
    ID3D11VertexShader* shader = nullptr;
    if (device)
        device->CreateVertexShader(glsl, std::strlen(glsl), nullptr, &shader);
    return shader;
}

ID3D11PixelShader* CompilePixelShader(const char* glsl)
{
    ID3D11Device* device = ZuDirect3D::GetInstance().Device;
    ID3D11PixelShader* shader = nullptr;
    if (device)
        device->CreatePixelShader(glsl, std::strlen(glsl), nullptr, &shader);
    return shader;
}

TestPipeline::TestPipeline(const char* vs, const char* ps, const D3D11_INPUT_ELEMENT_DESC* elements, UINT count)
    : vs_(CompileVertexShader(vs)), ps_(CompilePixelShader(ps))
{
    // The vertex shader's source stands where Direct3D takes the shader's input signature. With no
    // device all three pointers stay null and Valid() is false.
    if (ID3D11Device* device = ZuDirect3D::GetInstance().Device)
        device->CreateInputLayout(elements, count, vs, std::strlen(vs), &layout_);
}

TestPipeline::~TestPipeline()
{
    if (vs_)
        vs_->Release();
    if (ps_)
        ps_->Release();
    if (layout_)
        layout_->Release();
}

void TestPipeline::Bind() const
{
    ID3D11DeviceContext* context = ZuDirect3D::GetInstance().DeviceContext;
    if (!context)
        return;
    context->VSSetShader(vs_);
    context->PSSetShader(ps_);
    context->IASetInputLayout(layout_);
}

namespace {

constexpr char kColorVS[] = R"(#version 330 core
layout(location = 0) in vec3 POSITION;
layout(location = 3) in vec4 COLOR;
out vec4 vColor;
void main() { gl_Position = vec4(POSITION, 1.0); vColor = COLOR; }
)";

constexpr char kColorPS[] = R"(#version 330 core
in vec4 vColor;
layout(location = 0) out vec4 outColor;
void main() { outColor = vColor; }
)";

// COLOR starts at byte 12, after three 4-byte floats; the whole vertex is 28 bytes, matching
// ColorVertex.
constexpr D3D11_INPUT_ELEMENT_DESC kColorLayout[] = {
    {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
    {"COLOR", 0, DXGI_FORMAT_R32G32B32A32_FLOAT, 0, 12, D3D11_INPUT_PER_VERTEX_DATA, 0},
};

constexpr char kTextureVS[] = R"(#version 330 core
layout(location = 0) in vec3 POSITION;
layout(location = 1) in vec2 TEXCOORD;
out vec2 vUV;
void main() { gl_Position = vec4(POSITION, 1.0); vUV = TEXCOORD; }
)";

// GLSL 3.30 has no binding qualifier for samplers, so the extension is required to tie g_tex to
// unit 0 in the source.
constexpr char kTexturePS[] = R"(#version 330 core
#extension GL_ARB_shading_language_420pack : require
layout(binding = 0) uniform sampler2D g_tex;
in vec2 vUV;
layout(location = 0) out vec4 outColor;
void main() { outColor = texture(g_tex, vUV); }
)";

constexpr D3D11_INPUT_ELEMENT_DESC kTextureLayout[] = {
    {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
    {"TEXCOORD", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 12, D3D11_INPUT_PER_VERTEX_DATA, 0},
};

} // namespace

ColorPipeline::ColorPipeline() : TestPipeline(kColorVS, kColorPS, kColorLayout, 2) {}
ColorPipeline::ColorPipeline(const D3D11_INPUT_ELEMENT_DESC* elements, UINT count)
    : TestPipeline(kColorVS, kColorPS, elements, count)
{
}

TexturePipeline::TexturePipeline() : TestPipeline(kTextureVS, kTexturePS, kTextureLayout, 2) {}
