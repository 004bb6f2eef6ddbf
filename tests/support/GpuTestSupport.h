// Test helpers for code that draws: a headless window with ZuDirect3D started on
// it, the back buffer read back as pixels, and tiny shaders to draw with.
//
//   GpuSession gpu(64, 32);                 // window + ZuDirect3D::Init, released at the end
//   ASSERT_TRUE(gpu.Started());
//   ColorPipeline colors;                   // position + colour vertices, drawn as given
//   colors.Bind();
//   ColorVertex quad[4] = {...};            // clip space: x right, y up, z 0..1
//   ZuDirect3D::GetInstance().DrawVertices(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP, 4, quad, sizeof(ColorVertex));
//   Image frame = ReadBackBuffer();         // RGBA8, top row first
//   EXPECT_EQ(frame.At(0, 0), (Rgba{255, 0, 0, 255}));
//
// Tests run with SDL's offscreen video driver on Mesa's software renderer.
#pragma once

#include "framework/ZuDirect3D.h"
#include "framework/ZuWindow.h"

#include <cstdint>
#include <ostream>
#include <vector>

// A hidden window of the GPU tests' own class. The class goes with the window,
// so that a later window in the same program can register it again.
class GpuTestWindow {
public:
    GpuTestWindow() = default;
    ~GpuTestWindow();
    GpuTestWindow(const GpuTestWindow&) = delete;
    GpuTestWindow& operator=(const GpuTestWindow&) = delete;

    bool Create(int width, int height);
    HWND Hwnd() const { return window_.Hwnd; }

private:
    ZuWindow window_;
};

// ZuDirect3D started on a hidden window of the given client size, with the
// caches and the shader manager as a fresh program has them (ResetGpuSingletons);
// the destructor empties those again, so nothing made on the device outlives it,
// and releases ZuDirect3D and the window.
class GpuSession {
public:
    explicit GpuSession(int width = 64, int height = 64);
    ~GpuSession();
    GpuSession(const GpuSession&) = delete;
    GpuSession& operator=(const GpuSession&) = delete;

    bool Started() const { return started_; }
    HWND Window() const { return window_.Hwnd(); }

private:
    GpuTestWindow window_;
    bool started_ = false;
};

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Rgba& c);

// RGBA8 pixels, rows top first.
struct Image {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Pixels;
    Rgba At(int x, int y) const;
};

// The back buffer of ZuDirect3D as the player would see it.
Image ReadBackBuffer();
// Any R8G8B8A8 / B8G8R8A8 texture's top mip level (slice `slice`).
Image ReadTexture(ID3D11Texture2D* texture, UINT slice = 0);

// Compiles GLSL through the device; null (with the compiler log on stderr) on failure.
ID3D11VertexShader* CompileVertexShader(const char* glsl);
ID3D11PixelShader* CompilePixelShader(const char* glsl);

// Vertices in clip space with a colour, drawn unchanged by ColorPipeline.
struct ColorVertex {
    float x, y, z;
    float r, g, b, a;
};

// Vertices in clip space with a texture coordinate; TexturePipeline outputs the
// texel that pixel-stage sampler 0 reads from texture slot 0.
struct TexturedVertex {
    float x, y, z;
    float u, v;
};

// A vertex shader, pixel shader and input layout made together and bound together.
class TestPipeline {
public:
    ~TestPipeline();
    TestPipeline(const TestPipeline&) = delete;
    TestPipeline& operator=(const TestPipeline&) = delete;
    bool Valid() const { return vs_ && ps_ && layout_; }
    // Binds the shaders and the layout on ZuDirect3D's context.
    void Bind() const;

protected:
    TestPipeline(const char* vs, const char* ps, const D3D11_INPUT_ELEMENT_DESC* elements, UINT count);

private:
    ID3D11VertexShader* vs_ = nullptr;
    ID3D11PixelShader* ps_ = nullptr;
    ID3D11InputLayout* layout_ = nullptr;
};

struct ColorPipeline : TestPipeline {
    ColorPipeline();
    // The same shaders over another vertex layout that has POSITION and COLOR.
    ColorPipeline(const D3D11_INPUT_ELEMENT_DESC* elements, UINT count);
};

struct TexturePipeline : TestPipeline {
    TexturePipeline();
};
