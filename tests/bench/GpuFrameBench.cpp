// Whole frames on the software renderer at the game's 1280x720, each cleared,
// drawn and finished, timed one by one: the GPU layer against the same draws
// issued as plain OpenGL on the same renderer, in alternating blocks of frames
// so that the machine's load weighs on both alike.
//
//   lit meshes: 300 textured, lit sphere draws, each with a constant-buffer update
//               (linear filtering: the renderer's anisotropic filtering alone would
//               outweigh everything else the frame does)
//   sprites:    50 sprites through the sprite shader, alternating two textures
//   present:    an empty frame and the sprite frame with Present, against a plain
//               clear-and-swap of the same window (run it under an X server,
//               SDL_VIDEODRIVER=x11, for real swaps)
//
// Counters: median and 99th percentile of the frame time in milliseconds, for
// the layer and for plain OpenGL, and the layer's median over plain OpenGL's.
// Plain OpenGL here is written the straightforward way: one vertex array per
// mesh, glBufferSubData into one uniform buffer per block, a texture bind a draw.
#include "framework/ZuBuffer.h"
#include "framework/ZuDirect3D.h"
#include "framework/ZuShaderSources.h"
#include "framework/ZuSpriteShader.h"
#include "framework/ZuTexture.h"
#include "platform/gpu/D3D11TestSeams.h"
#include "tests/bench/FrameTimes.h"
#include "tests/support/GpuTestSupport.h"

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Both sides must draw at this size: it sets the GPU session, the plain side's render targets and
// viewport, and the sprite projection.
constexpr int kWidth = 1280; // pixels, the game's client area
constexpr int kHeight = 720;
constexpr int kMeshDraws = 300;
constexpr int kSprites = 50;
// With 25 timed frames a block, 8 rounds give 8 * 25 = 200 timed frames per side for one pass of
// the benchmark loop.
constexpr int kRounds = 8;          // alternations of layer and plain blocks
constexpr int kFramesPerBlock = 25; // timed frames per block, after one untimed
// Shared by LayerClear, PlainContext::Clear and the present comparison, so that the two sides
// clear to the same colour.
constexpr float kClearColor[4] = {0.2f, 0.3f, 0.4f, 1.0f};

// ---- frame statistics -------------------------------------------------------------

using bench::FrameTimes;

// Runs `frame` once untimed, then kFramesPerBlock times, each timed.
void TimeBlock(FrameTimes& times, const std::function<void()>& frame)
{
    // The untimed frame takes the one-off costs of a block, such as the first draws after a
    // context or framebuffer switch, so that they do not land in the 99th percentile.
    frame();
    for (int i = 0; i < kFramesPerBlock; ++i)
        times.Time(frame);
}

// Turns the two sets of samples into counters. Both must hold samples by now, since the ratios
// divide by the plain side's medians.
void Report(benchmark::State& state, const FrameTimes& layer, const FrameTimes& plain)
{
    const auto q = FrameTimes::Quantile;
    state.counters["layer_median_ms"] = q(layer.Ms, 0.5);
    state.counters["layer_p99_ms"] = q(layer.Ms, 0.99);
    state.counters["plain_median_ms"] = q(plain.Ms, 0.5);
    state.counters["plain_p99_ms"] = q(plain.Ms, 0.99);
    // A ratio of the two medians, not a median of per-frame ratios: 3 ms against 2 ms reads 1.5,
    // and a value above 1 means the layer is slower.
    state.counters["layer_over_plain"] = q(layer.Ms, 0.5) / q(plain.Ms, 0.5);
    state.counters["layer_cpu_median_ms"] = q(layer.CpuMs, 0.5);
    state.counters["layer_cpu_p99_ms"] = q(layer.CpuMs, 0.99);
    state.counters["plain_cpu_median_ms"] = q(plain.CpuMs, 0.5);
    state.counters["plain_cpu_p99_ms"] = q(plain.CpuMs, 0.99);
    state.counters["layer_over_plain_cpu"] = q(layer.CpuMs, 0.5) / q(plain.CpuMs, 0.5);
}

// ---- shaders, shared by both sides ---------------------------------------------------

#define BENCH_OBJECT_BLOCK \
    "layout(std140, row_major, binding = 0) uniform cbObject {\n" \
    "    mat4 g_mW;\n" \
    "    vec4 g_color;\n" \
    "    vec4 g_unused;\n" \
    "};\n"

// Vectors stand on the left of the matrices and the blocks are row_major, so a C++ array of 16
// floats is read row by row and the translation sits in elements 12 to 14. The normal goes through
// the world matrix itself, which keeps its direction right because the scale is uniform; the pixel
// shader restores its length.
constexpr char kLitVS[] = ZU_GLSL_VERSION ZU_GLSL_CAMERA_BLOCK BENCH_OBJECT_BLOCK R"(
layout(location = ZU_ATTR_POSITION) in vec4 POSITION;
layout(location = ZU_ATTR_TEXCOORD) in vec4 TEXCOORD;
layout(location = ZU_ATTR_NORMAL) in vec4 NORMAL;
out vec2 vUV;
out vec3 vNormal;
out vec3 vWorldPos;
void main() {
    vec4 world = vec4(POSITION.xyz, 1.0) * g_mW;
    vWorldPos = world.xyz;
    gl_Position = world * g_mV * g_mP;
    vUV = TEXCOORD.xy;
    vNormal = NORMAL.xyz * mat3(g_mW);
}
)";

// Point lights fade linearly to nothing at their radius: with radius 12, a point 3 units away gets
// 1 - 3/12 = 0.75. The loop bound is clamped to ZU_MAX_POINT_LIGHTS, so a larger count cannot
// index past the array. g_DL_Dir points the way the light travels, hence the minus sign in the dot
// product.
constexpr char kLitPS[] = ZU_GLSL_VERSION ZU_GLSL_CAMERA_BLOCK ZU_GLSL_LIGHT_BLOCK BENCH_OBJECT_BLOCK R"(
layout(binding = 0) uniform sampler2D g_tex;
in vec2 vUV;
in vec3 vNormal;
in vec3 vWorldPos;
layout(location = 0) out vec4 outColor;
void main() {
    vec4 albedo = texture(g_tex, vUV) * g_color;
    vec3 N = normalize(vNormal);
    vec3 colour = albedo.rgb * (g_AmbientLight + g_DL_Color * clamp(dot(-g_DL_Dir, N), 0.0, 1.0));
    for (int i = 0; i < min(g_PL_Num, ZU_MAX_POINT_LIGHTS); ++i) {
        vec3 d = g_PL[i].pos - vWorldPos;
        float attenuation = clamp(1.0 - length(d) / g_PL[i].radius, 0.0, 1.0);
        colour += albedo.rgb * g_PL[i].color * clamp(dot(N, normalize(d)), 0.0, 1.0) * attenuation;
    }
    outColor = vec4(colour, albedo.a);
}
)";

// The sprite shader's computation, for plain OpenGL (the layer draws through ZuSpriteShader).
#define BENCH_SPRITE_BLOCKS \
    "layout(std140, row_major, binding = 0) uniform cbSprite { mat4 g_mTransform; vec4 g_color; };\n" \
    "layout(std140, row_major, binding = 1) uniform cbProjection { mat4 g_mProj; };\n"

// Two matrices per vertex, sprite transform and then projection, even though PlainSprites puts the
// position into the vertices: the vertex work should match the layer's.
constexpr char kSpriteVS[] = ZU_GLSL_VERSION BENCH_SPRITE_BLOCKS R"(
layout(location = ZU_ATTR_POSITION) in vec4 POSITION;
layout(location = ZU_ATTR_TEXCOORD) in vec4 TEXCOORD;
out vec2 vUV;
void main() { gl_Position = vec4(POSITION.xyz, 1.0) * g_mTransform * g_mProj; vUV = TEXCOORD.xy; }
)";

// The discard threshold has no visible effect in this scene, since MakeTexels gives each texel an
// alpha of 255, but the test is still part of the shader's cost.
constexpr char kSpritePS[] = ZU_GLSL_VERSION BENCH_SPRITE_BLOCKS R"(
layout(binding = 0) uniform sampler2D g_inputTex;
in vec2 vUV;
layout(location = 0) out vec4 outColor;
void main() {
    vec4 t = texture(g_inputTex, vUV);
    if (t.a < 0.1) discard;
    outColor = t * g_color;
}
)";

// ---- scene data ---------------------------------------------------------------------

// The model vertex's layout: position, texture coordinate, normal, colour; 36 bytes.
struct LitVertex {
    // The fields start at bytes 0, 12, 20 and 32. Those offsets are written out as numbers in
    // LayerMeshes' input layout and in PlainMeshes' attribute pointers, so a change here has to be
    // made in both places.
    float Pos[3];
    float UV[2];
    float Normal[3];
    std::uint8_t Color[4];
};
static_assert(sizeof(LitVertex) == 36);

// Mirrors cbObject in BENCH_OBJECT_BLOCK under std140: 64 bytes of matrix and two 16-byte vectors
// make 96. It is copied to the uniform buffer as raw bytes, so order and size must agree with the
// GLSL text.
struct ObjectBlock {
    float World[16];
    float Color[4];
    float Unused[4];
};
static_assert(sizeof(ObjectBlock) == 96);

struct CameraBlock {
    float View[16];
    float Proj[16];
    // Three floats and the scalar after them fill one 16-byte std140 slot, here and again for
    // FogColor and FogDensity. The total is 64 + 64 + 16 + 16 = 160 bytes.
    float CamPos[3];
    int FogEnable;
    float FogColor[3];
    float FogDensity;
};
static_assert(sizeof(CameraBlock) == 160);

// 32 bytes, the std140 stride of the array element: colour and radius share the first 16 bytes,
// and the last float pads the position to the second 16.
struct PointLight {
    float Color[3];
    float Radius;
    float Pos[3];
    float Unused;
};
// Sizes add up as 3 * 16 for the vectors, 100 * 32 for the points and 16 for the count with its
// padding, 3264 in all. Changing the array length moves PointCount, which the shader would then
// read from the wrong offset.
struct LightBlock {
    float Ambient[4];
    float Direction[4];
    float DirectionalColor[4];
    PointLight Points[100];
    int PointCount;
    int Unused[3];
};
static_assert(sizeof(LightBlock) == 3264);

// 6 rings by 8 segments give 7 * 9 = 63 vertices and 6 * 8 * 6 = 288 indices, or 96 triangles a
// draw. The mesh is small, so the per-draw overhead carries weight in the frame time.
constexpr int kSphereRings = 6;
constexpr int kSphereSegments = 8;
constexpr float kSphereRadius = 0.4f; // world units; the view is 40 by 22.5 of them

struct Sphere {
    std::vector<LitVertex> Vertices;
    std::vector<std::uint16_t> Indices;
};

// Builds a sphere of radius 1, so that position and normal are the same vector; ObjectFor's matrix
// scales it to kSphereRadius.
Sphere MakeSphere()
{
    Sphere s;
    constexpr float kPi = 3.14159265f;
    for (int ring = 0; ring <= kSphereRings; ++ring) {
        // The loop runs to kSphereSegments inclusive: the last vertex of a ring lies on the first
        // one but has texture coordinate u = 1 instead of 0. Sharing one vertex would squeeze the
        // whole texture backwards into the last segment.
        for (int seg = 0; seg <= kSphereSegments; ++seg) {
            const float theta = kPi * static_cast<float>(ring) / kSphereRings;
            const float phi = 2.0f * kPi * static_cast<float>(seg) / kSphereSegments;
            const float n[3] = {std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
            s.Vertices.push_back({{n[0], n[1], n[2]},
                                  {static_cast<float>(seg) / kSphereSegments, static_cast<float>(ring) / kSphereRings},
                                  {n[0], n[1], n[2]},
                                  {255, 255, 255, 255}});
        }
    }
    for (int ring = 0; ring < kSphereRings; ++ring) {
        for (int seg = 0; seg < kSphereSegments; ++seg) {
            // a is a corner on this ring and b the one below it on the next, with 9 vertices to a
            // ring. For ring 1, segment 2, a = 1 * 9 + 2 = 11 and b = 20, which gives the
            // triangles 11, 20, 12 and 12, 20, 21. At the poles one triangle of each pair
            // collapses to no area. The highest index is 62, well within 16 bits.
            const auto a = static_cast<std::uint16_t>(ring * (kSphereSegments + 1) + seg);
            const auto b = static_cast<std::uint16_t>(a + kSphereSegments + 1);
            // The casts are needed because a + 1 is an int, and a braced list in a range for must
            // have a single element type.
            for (std::uint16_t i : {a, b, static_cast<std::uint16_t>(a + 1), static_cast<std::uint16_t>(a + 1), b,
                                    static_cast<std::uint16_t>(b + 1)})
                s.Indices.push_back(i);
        }
    }
    return s;
}

// Draw i's block: a sphere on a 20 by 15 grid, its colour changing with i.
ObjectBlock ObjectFor(int i)
{
    ObjectBlock o{};
    // Uniform scale on the diagonal; the elements not set here are zero from the initialisation
    // above.
    o.World[0] = o.World[5] = o.World[10] = kSphereRadius;
    // i % 20 is the column and i / 20 the row. Draw 47 is column 7, row 2, so x = -19 + 14 = -5
    // and y = -10.5 + 3 = -7.5. The spacing of 2 and 1.5 exceeds the 0.8 diameter, so the spheres
    // do not overlap, and for i up to 299 they stay inside the 40 by 22.5 view.
    o.World[12] = -19.0f + 2.0f * static_cast<float>(i % 20);
    o.World[13] = -10.5f + 1.5f * static_cast<float>(i / 20);
    o.World[14] = 50.0f;
    o.World[15] = 1.0f;
    // Red alternates between 0.5 and 1, and green steps through 0.5, 0.75 and 1. Together with the
    // position this makes each draw's block differ from the one before, so no upload could be
    // skipped as unchanged.
    o.Color[0] = 0.5f + 0.5f * static_cast<float>(i % 2);
    o.Color[1] = 0.5f + 0.5f * static_cast<float>(i % 3) / 2.0f;
    o.Color[2] = 1.0f;
    o.Color[3] = 1.0f;
    return o;
}

CameraBlock MakeCamera()
{
    CameraBlock c{};
    // The view is the identity, so world and view space coincide. Fog stays off because the block
    // starts zeroed.
    c.View[0] = c.View[5] = c.View[10] = c.View[15] = 1.0f;
    // Orthographic: x over 40 units, y over 22.5, depth 0 to 100 onto Direct3D's 0..1.
    c.Proj[0] = 1.0f / 20.0f;
    c.Proj[5] = 1.0f / 11.25f;
    // The spheres at z = 50 land at depth 0.5. Element 15 keeps w at 1, so there is no perspective
    // division to account for.
    c.Proj[10] = 1.0f / 100.0f;
    c.Proj[15] = 1.0f;
    return c;
}

LightBlock MakeLights()
{
    LightBlock l{};
    const float ambient[4] = {0.2f, 0.2f, 0.25f, 0.0f};
    const float direction[4] = {0.3f, -0.5f, 0.8f, 0.0f};
    const float colour[4] = {0.8f, 0.8f, 0.7f, 0.0f};
    std::memcpy(l.Ambient, ambient, sizeof ambient);
    std::memcpy(l.Direction, direction, sizeof direction);
    std::memcpy(l.DirectionalColor, colour, sizeof colour);
    // The lights stand at x = -15, -5, 5 and 15, 5 units in front of the spheres' plane. The
    // sphere at (-5, -7.5, 50) is about 9 units from the light at (-5, 0, 45), so that light
    // reaches its centre at about 1 - 9/12 = 0.25 strength. The remaining array elements stay zero
    // and lie beyond the shader's loop.
    l.PointCount = 4;
    for (int i = 0; i < l.PointCount; ++i)
        l.Points[i] = {{1.0f, 0.6f, 0.3f}, 12.0f, {-15.0f + 10.0f * static_cast<float>(i), 0.0f, 45.0f}, 0.0f};
    return l;
}

constexpr int kTextureSize = 64;

// A repeatable pattern, so both sides sample identical texels for a given seed: 0 for the meshes,
// 1 and 2 for the sprites. With seed 1, byte 5 is 5 * 37 + 91 = 276, which wraps to 20. Each
// fourth byte is alpha and is fixed at 255.
std::vector<std::uint8_t> MakeTexels(int seed)
{
    std::vector<std::uint8_t> texels(kTextureSize * kTextureSize * 4);
    for (std::size_t i = 0; i < texels.size(); ++i)
        texels[i] = (i % 4 == 3) ? 255 : static_cast<std::uint8_t>((i * 37 + static_cast<std::size_t>(seed) * 91) & 0xff);
    return texels;
}

// Sprite i of the frame: a 64-pixel square on a 10 by 5 grid, with its own colour.
struct SpritePlacement {
    // The centre of the sprite in pixels, measured from the middle of the screen with y upwards.
    int X, Y;
    float Color[4];
};

SpritePlacement SpriteFor(int i)
{
    // Sprite 13 is column 3, row 1: x = -576 + 384 = -192 and y = -256 + 128 = -128. The outermost
    // centres, 576 and 256, leave room for the 32-pixel half size within 640 and 360, so no sprite
    // is clipped. Green rises by 0.01 a sprite, which makes each colour distinct.
    return {-576 + 128 * (i % 10), -256 + 128 * (i / 10),
            {1.0f, 0.5f + 0.01f * static_cast<float>(i), 1.0f, 1.0f}};
}

// ---- the layer's side -------------------------------------------------------------------

void LayerClear()
{
    ZuDirect3D& d3d = ZuDirect3D::GetInstance();
    d3d.DeviceContext->ClearRenderTargetView(d3d.BackBuffer->RTV, kClearColor);
    // Depth goes to 1, the far end of the 0 to 1 range, so that geometry in front of it passes the
    // depth test.
    d3d.DeviceContext->ClearDepthStencilView(d3d.ZBuffer->DSV, D3D11_CLEAR_DEPTH | D3D11_CLEAR_STENCIL, 1.0f, 0);
}

// Holds the lit scene's resources on the layer's side. It takes the device from the ZuDirect3D
// singleton, so it has to be built after the GPU session has started and destroyed before the
// session ends.
class LayerMeshes {
public:
    LayerMeshes()
    {
        ZuDirect3D& d3d = ZuDirect3D::GetInstance();
        vs_ = CompileVertexShader(kLitVS);
        ps_ = CompilePixelShader(kLitPS);
        const D3D11_INPUT_ELEMENT_DESC layout[] = {
            {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
            {"TEXCOORD", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 12, D3D11_INPUT_PER_VERTEX_DATA, 0},
            {"NORMAL", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 20, D3D11_INPUT_PER_VERTEX_DATA, 0},
            {"COLOR", 0, DXGI_FORMAT_R8G8B8A8_UNORM, 0, 32, D3D11_INPUT_PER_VERTEX_DATA, 0},
        };
        // The layer is handed the GLSL source text where Direct3D takes compiled shader bytecode,
        // and the same text that vs_ was compiled from.
        d3d.Device->CreateInputLayout(layout, 4, kLitVS, sizeof kLitVS, &layout_);
        const Sphere sphere = MakeSphere();
        const D3D11_SUBRESOURCE_DATA vertices = {sphere.Vertices.data(), 0, 0};
        const D3D11_SUBRESOURCE_DATA indices = {sphere.Indices.data(), 0, 0};
        vertexBuffer_.Create(D3D11_BIND_VERTEX_BUFFER, static_cast<UINT>(sphere.Vertices.size() * sizeof(LitVertex)),
                             D3D11_USAGE_DEFAULT, &vertices);
        indexBuffer_.Create(D3D11_BIND_INDEX_BUFFER, static_cast<UINT>(sphere.Indices.size() * 2), D3D11_USAGE_DEFAULT,
                            &indices);
        indexCount_ = static_cast<UINT>(sphere.Indices.size());
        const std::vector<std::uint8_t> texels = MakeTexels(0);
        // The second value is the row pitch: 64 texels of 4 bytes, 256 bytes a row.
        const D3D11_SUBRESOURCE_DATA texture = {texels.data(), kTextureSize * 4, 0};
        texture_.CreateWithSize(kTextureSize, kTextureSize, DXGI_FORMAT_R8G8B8A8_UNORM, 1, &texture);
        object_.Create();
        const CameraBlock camera = MakeCamera();
        camera_.Create(&camera);
        const LightBlock lights = MakeLights();
        lights_.Create(&lights);
        sampler_ = d3d.CreateSamplerState(ZuSamplerFilter::Linear, 0, ZuSamplerAddress::Wrap, false);
    }
    ~LayerMeshes()
    {
        // The list type is spelled out because the four pointers have different types and meet
        // only in IUnknown. The null test covers a compile or create call that gave nothing, the
        // case Valid reports.
        for (IUnknown* object : std::initializer_list<IUnknown*>{vs_, ps_, layout_, sampler_})
            if (object)
                object->Release();
    }
    bool Valid() const { return vs_ && ps_ && layout_ && sampler_ && object_.Buffer.Buffer; }

    // Binds its whole pipeline again at the start of a frame, so it does not depend on what an
    // earlier frame left bound. The wait at the end belongs to the timed work.
    void Frame()
    {
        ID3D11DeviceContext* context = ZuDirect3D::GetInstance().DeviceContext;
        LayerClear();
        context->VSSetShader(vs_, nullptr, 0);
        context->PSSetShader(ps_, nullptr, 0);
        context->IASetInputLayout(layout_);
        const UINT stride = sizeof(LitVertex);
        const UINT offset = 0;
        context->IASetVertexBuffers(0, 1, &vertexBuffer_.Buffer, &stride, &offset);
        context->IASetIndexBuffer(indexBuffer_.Buffer, DXGI_FORMAT_R16_UINT, 0);
        context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
        ID3D11Buffer* const object = object_.Buffer.Buffer;
        // Slots 0, 7 and 8 hold the object, camera and light blocks, the same binding numbers
        // PlainMeshes gives its uniform buffers. The vertex shader does not use the lights, so
        // slot 8 is bound for the pixel stage alone.
        context->VSSetConstantBuffers(0, 1, &object);
        context->PSSetConstantBuffers(0, 1, &object);
        context->VSSetConstantBuffers(7, 1, &camera_.Buffer.Buffer);
        context->PSSetConstantBuffers(7, 1, &camera_.Buffer.Buffer);
        context->PSSetConstantBuffers(8, 1, &lights_.Buffer.Buffer);
        context->PSSetSamplers(0, 1, &sampler_);
        camera_.GetData(); // the camera goes up once a frame, as the game's does
        camera_.Write();
        for (int i = 0; i < kMeshDraws; ++i) {
            // Bound again for each draw although the texture never changes, because PlainMeshes
            // does the same with glBindTexture.
            context->PSSetShaderResources(0, 1, &texture_.SRV);
            object_.GetData() = ObjectFor(i);
            // The write has to come before the draw, which reads the block; the next pass of the
            // loop then overwrites the data for the following sphere.
            object_.Write();
            context->DrawIndexed(indexCount_, 0, 0);
        }
        // Without a wait the timer would stop while draws were still queued, and the remaining
        // work would fall into a later frame. PlainMeshes ends its frame with glFinish for the
        // same reason.
        d3d11_test::WaitForGpu();
    }

private:
    ID3D11VertexShader* vs_ = nullptr;
    ID3D11PixelShader* ps_ = nullptr;
    ID3D11InputLayout* layout_ = nullptr;
    ID3D11SamplerState* sampler_ = nullptr;
    ZuBuffer vertexBuffer_;
    ZuBuffer indexBuffer_;
    UINT indexCount_ = 0;
    ZuTexture texture_;
    ZuConstantBuffer<ObjectBlock> object_;
    ZuConstantBuffer<CameraBlock> camera_;
    ZuConstantBuffer<LightBlock> lights_;
};

class LayerSprites {
public:
    LayerSprites()
    {
        sprite_.Init();
        for (int i = 0; i < 2; ++i) {
            // Seeds 1 and 2, as in PlainSprites, so that sprite i uses the same picture on both
            // sides.
            const std::vector<std::uint8_t> texels = MakeTexels(i + 1);
            const D3D11_SUBRESOURCE_DATA data = {texels.data(), kTextureSize * 4, 0};
            textures_[i].CreateWithSize(kTextureSize, kTextureSize, DXGI_FORMAT_R8G8B8A8_UNORM, 1, &data);
        }
    }
    bool Valid() const { return textures_[1].SRV != nullptr; }

    // Separate from Frame because ComparePresent needs the sprites without the clear and the wait:
    // there the present ends the frame.
    void Draw()
    {
        sprite_.Begin(false, true);
        for (int i = 0; i < kSprites; ++i) {
            const SpritePlacement p = SpriteFor(i);
            const DirectX::SimpleMath::Color colour(p.Color[0], p.Color[1], p.Color[2], p.Color[3]);
            // The 0.5, 0.5 pivot centres the sprite on its position, the square that PlainSprites
            // works out by hand. Alternating the textures by i % 2 forces a texture change between
            // neighbouring sprites.
            sprite_.DrawTex(&textures_[i % 2], p.X, p.Y, kTextureSize, kTextureSize, nullptr, &colour,
                            DirectX::SimpleMath::Vector2(0.5f, 0.5f));
        }
        sprite_.End();
    }

    void Frame()
    {
        LayerClear();
        Draw();
        d3d11_test::WaitForGpu();
    }

private:
    ZuSpriteShader sprite_;
    ZuTexture textures_[2];
};

// ---- plain OpenGL's side ------------------------------------------------------------------

GLuint PlainProgram(const char* vsSource, const char* psSource)
{
    const GLuint program = glCreateProgram();
    for (const auto& [kind, source] : {std::pair{GL_VERTEX_SHADER, vsSource}, std::pair{GL_FRAGMENT_SHADER, psSource}}) {
        const GLuint shader = glCreateShader(kind);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
        // The shader is still attached, so GL only marks it for deletion and keeps it as long as
        // the program needs it.
        glDeleteShader(shader);
    }
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    // Compile status is not queried separately: a shader that failed to compile makes the link
    // fail too, and the 0 returned here is what the Valid methods test for.
    return linked ? program : 0;
}

GLuint PlainTexture(int seed)
{
    const std::vector<std::uint8_t> texels = MakeTexels(seed);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kTextureSize, kTextureSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    // The texture has one level. GL's default maximum level would make it incomplete under the
    // mipmap filters the samplers use, and it would then sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    return texture;
}

// Creates the buffer and attaches it to a numbered binding point, where it stays for later draws
// in this context. A null data pointer reserves storage with undefined contents, so the caller has
// to fill it before drawing.
GLuint PlainUniformBuffer(GLuint binding, std::size_t bytes, const void* data)
{
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_UNIFORM_BUFFER, buffer);
    glBufferData(GL_UNIFORM_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_DYNAMIC_DRAW);
    glBindBufferBase(GL_UNIFORM_BUFFER, binding, buffer);
    return buffer;
}

// A GL context of its own on a hidden window, drawing into a 1280x720 colour
// and depth texture pair with Direct3D's clip space, as the layer does.
class PlainContext {
public:
    PlainContext()
    {
        // Must be read first: creating a context below makes the new one current. The constructor
        // leaves its own context current, so the plain scene can be built straight after it, and
        // the caller hands GL back with Leave.
        layerWindow_ = SDL_GL_GetCurrentWindow();
        layerContext_ = SDL_GL_GetCurrentContext();
        window_ = SDL_CreateWindow("plain", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        context_ = window_ ? SDL_GL_CreateContext(window_) : nullptr;
        // After a failure the GL names stay 0, Valid returns false, and the destructor skips the
        // GL deletions but still gives the layer its context back.
        if (!context_)
            return;
        // Clip-space depth of 0 to 1 is what MakeCamera's projection produces; with GL's default
        // of -1 to 1 the same matrices would give different depths.
        glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
        glGenFramebuffers(1, &fbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glGenTextures(2, targets_);
        glBindTexture(GL_TEXTURE_2D, targets_[0]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, targets_[0], 0);
        glBindTexture(GL_TEXTURE_2D, targets_[1]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT32F, kWidth, kHeight, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, targets_[1], 0);
        glViewport(0, 0, kWidth, kHeight);
        glGenVertexArrays(1, &vao_);
        glBindVertexArray(vao_);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glGenSamplers(1, &sampler_);
        // A sampler object on unit 0 overrides the filter and wrap settings of the textures bound
        // there. That is why the scenes set their filters on Sampler() and not on each texture;
        // its default wrap mode already is repeat.
        glBindSampler(0, sampler_);
    }
    ~PlainContext()
    {
        if (context_) {
            // The names belong to this context, while CompareFrames leaves the layer's current
            // between blocks. Deleting without switching first would hit the layer's objects of
            // the same number.
            Use();
            glDeleteSamplers(1, &sampler_);
            glDeleteVertexArrays(1, &vao_);
            glDeleteTextures(2, targets_);
            glDeleteFramebuffers(1, &fbo_);
            SDL_GL_DeleteContext(context_);
        }
        if (window_)
            SDL_DestroyWindow(window_);
        // Comes last so that the layer's resources, destroyed after this object in CompareFrames,
        // find their own context current.
        Leave();
    }
    // Call it with this context current, since the framebuffer query goes to whichever context is
    // current. Without a context the first test stops before the query.
    bool Valid() const { return context_ && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE; }
    void Use() { SDL_GL_MakeCurrent(window_, context_); }
    // Hands GL back to the layer, where it was.
    void Leave() { SDL_GL_MakeCurrent(layerWindow_, layerContext_); }
    GLuint Vao() const { return vao_; }
    GLuint Sampler() const { return sampler_; }

    // Clears the framebuffer bound in the current context, so Use must have been called. The depth
    // clear also obeys the depth write mask.
    static void Clear()
    {
        const float depth = 1.0f;
        glClearBufferfv(GL_COLOR, 0, kClearColor);
        glClearBufferfv(GL_DEPTH, 0, &depth);
    }

private:
    SDL_Window* layerWindow_ = nullptr;
    SDL_GLContext layerContext_ = nullptr;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    GLuint fbo_ = 0;
    GLuint targets_[2] = {};
    GLuint vao_ = 0;
    GLuint sampler_ = 0;
};

// The plain counterpart of LayerMeshes. Its buffers, vertex array, sampler and uniform bindings
// are set up once in the constructor and stay bound in the context, so Frame sets only what it
// changes or depends on.
class PlainMeshes {
public:
    explicit PlainMeshes(PlainContext& gl)
    {
        program_ = PlainProgram(kLitVS, kLitPS);
        const Sphere sphere = MakeSphere();
        indexCount_ = static_cast<GLsizei>(sphere.Indices.size());
        // The vertex array has to be bound before the calls below: it records the index buffer
        // binding, the attribute pointers and their enabled state.
        glBindVertexArray(gl.Vao());
        glGenBuffers(2, buffers_);
        glBindBuffer(GL_ARRAY_BUFFER, buffers_[0]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sphere.Vertices.size() * sizeof(LitVertex)),
                     sphere.Vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(sphere.Indices.size() * 2), sphere.Indices.data(),
                     GL_STATIC_DRAW);
        const GLsizei stride = sizeof(LitVertex);
        // Each pointer call captures the buffer bound to GL_ARRAY_BUFFER at that moment, and the
        // last argument is a byte offset into it, not an address.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(12));
        glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(20));
        // GL_TRUE scales the bytes to 0 to 1, so 255 arrives as 1.0, the same as the UNORM format
        // in the layer's input layout.
        glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(32));
        for (GLuint location = 0; location < 4; ++location)
            glEnableVertexAttribArray(location);
        texture_ = PlainTexture(0);
        // Linear filtering with wrap, as the layer's side binds.
        glSamplerParameteri(gl.Sampler(), GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glSamplerParameteri(gl.Sampler(), GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        const ObjectBlock object = ObjectFor(0);
        const CameraBlock camera = MakeCamera();
        const LightBlock lights = MakeLights();
        object_ = PlainUniformBuffer(0, sizeof object, &object);
        camera_ = PlainUniformBuffer(7, sizeof camera, &camera);
        lights_ = PlainUniformBuffer(8, sizeof lights, &lights);
    }
    bool Valid() const { return program_ != 0; }

    void Frame()
    {
        PlainContext::Clear();
        glUseProgram(program_);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        const CameraBlock camera = MakeCamera();
        glBindBuffer(GL_UNIFORM_BUFFER, camera_);
        glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof camera, &camera);
        glActiveTexture(GL_TEXTURE0);
        // glBufferSubData writes to whatever is bound to the target, so this must follow the
        // camera upload. One bind outside the loop is enough because nothing in it binds another
        // uniform buffer.
        glBindBuffer(GL_UNIFORM_BUFFER, object_);
        for (int i = 0; i < kMeshDraws; ++i) {
            glBindTexture(GL_TEXTURE_2D, texture_);
            const ObjectBlock object = ObjectFor(i);
            glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof object, &object);
            // The null pointer is offset 0 in the index buffer that the vertex array recorded.
            glDrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_SHORT, nullptr);
        }
        glFinish();
    }

private:
    GLuint program_ = 0;
    GLuint buffers_[2] = {};
    GLsizei indexCount_ = 0;
    GLuint texture_ = 0;
    GLuint object_ = 0, camera_ = 0, lights_ = 0;
};

// The plain counterpart of LayerSprites: one four-vertex buffer and one sprite block, both
// rewritten before each draw.
class PlainSprites {
public:
    explicit PlainSprites(PlainContext& gl) : vao_(gl.Vao())
    {
        program_ = PlainProgram(kSpriteVS, kSpritePS);
        for (int i = 0; i < 2; ++i)
            textures_[i] = PlainTexture(i + 1);
        // The sprite pass's point sampler, wrap.
        glSamplerParameteri(gl.Sampler(), GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST);
        glSamplerParameteri(gl.Sampler(), GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindVertexArray(vao_);
        glGenBuffers(1, &vertices_);
        glBindBuffer(GL_ARRAY_BUFFER, vertices_);
        // Reserves room for one quad; Frame fills it before drawing.
        glBufferData(GL_ARRAY_BUFFER, sizeof(ZuSpriteVertex) * 4, nullptr, GL_DYNAMIC_DRAW);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ZuSpriteVertex), reinterpret_cast<const void*>(0));
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ZuSpriteVertex), reinterpret_cast<const void*>(12));
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        cbSprite block{};
        sprite_ = PlainUniformBuffer(0, sizeof block, &block);
        projection_ = PlainUniformBuffer(1, sizeof(cbProjection), nullptr);
    }
    bool Valid() const { return program_ != 0; }

    void Frame()
    {
        PlainContext::Clear();
        glUseProgram(program_);
        glDisable(GL_DEPTH_TEST);
        glBindBuffer(GL_ARRAY_BUFFER, vertices_);
        cbProjection projection{};
        // Scales pixels around the screen centre to clip space: x = -608 becomes -608 * 2 / 1280 =
        // -0.95, and y = 288 becomes 0.8.
        projection.g_mProj = DirectX::SimpleMath::Matrix(2.0f / kWidth, 0, 0, 0, 0, 2.0f / kHeight, 0, 0, 0, 0, 1, 0,
                                                         0, 0, 0, 1);
        glBindBuffer(GL_UNIFORM_BUFFER, projection_);
        glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof projection, &projection);
        glActiveTexture(GL_TEXTURE0);
        cbSprite block{};
        for (int i = 0; i < kSprites; ++i) {
            const SpritePlacement p = SpriteFor(i);
            block.g_color = DirectX::SimpleMath::Vector4(p.Color[0], p.Color[1], p.Color[2], p.Color[3]);
            // Needed for the first sprite at least, since the projection upload above left its own
            // buffer bound to this target.
            glBindBuffer(GL_UNIFORM_BUFFER, sprite_);
            glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof block, &block);
            // The sprite's edges around its centre: for sprite 0, at -576, -256, the quad runs
            // from -608 to -544 across and from -288 to -224 upwards.
            const float l = static_cast<float>(p.X - kTextureSize / 2), r = l + kTextureSize;
            const float b = static_cast<float>(p.Y - kTextureSize / 2), t = b + kTextureSize;
            // Strip order is bottom left, top left, bottom right, top right. The texture's v is 1
            // at the bottom, so its first row shows at the top of the sprite.
            const ZuSpriteVertex quad[4] = {{{l, b, 0}, {0, 1}}, {{l, t, 0}, {0, 0}}, {{r, b, 0}, {1, 1}}, {{r, t, 0}, {1, 0}}};
            // The same 4 vertices are overwritten for each sprite. GL keeps commands in order, so
            // draws already issued still use the data they were issued with.
            glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof quad, quad);
            glBindTexture(GL_TEXTURE_2D, textures_[i % 2]);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        }
        glFinish();
    }

private:
    GLuint vao_;
    GLuint program_ = 0;
    GLuint textures_[2] = {};
    GLuint vertices_ = 0;
    GLuint sprite_ = 0, projection_ = 0;
};

// ---- benchmarks --------------------------------------------------------------------------

// Alternates blocks of layer frames and plain frames, each side in its own context.
template <class Layer, class Plain>
void CompareFrames(benchmark::State& state)
{
    // Declaration order matters from here to the plain scene: destruction runs the other way, so
    // the plain side goes first and returns the layer's context, then the layer's resources go
    // while the session still exists.
    GpuSession gpu(kWidth, kHeight);
    if (!gpu.Started()) {
        state.SkipWithError("no GPU session");
        return;
    }
    Layer layer;
    PlainContext gl;
    Plain plain(gl);
    // Asked before Leave because gl.Valid() queries the plain context. The layer's own check only
    // looks at pointers and can wait until afterwards.
    const bool valid = gl.Valid() && plain.Valid();
    gl.Leave();
    if (!layer.Valid() || !valid) {
        state.SkipWithError("the scene cannot be made");
        return;
    }
    FrameTimes layerTimes;
    FrameTimes plainTimes;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            TimeBlock(layerTimes, [&] { layer.Frame(); });
            // The context switches lie outside the timed blocks, so their cost is not charged to a
            // frame. Leave has to follow each plain block, or the next layer block would issue its
            // calls in the plain context.
            gl.Use();
            TimeBlock(plainTimes, [&] { plain.Frame(); });
            gl.Leave();
        }
    }
    Report(state, layerTimes, plainTimes);
}

void BM_LitMeshFrame(benchmark::State& state)
{
    CompareFrames<LayerMeshes, PlainMeshes>(state);
}
// One iteration already holds 8 * 2 * 26 = 416 frames, counting the untimed ones. The time the
// library prints covers that whole loop; the per-frame figures are in the counters.
BENCHMARK(BM_LitMeshFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SpriteFrame(benchmark::State& state)
{
    CompareFrames<LayerSprites, PlainSprites>(state);
}
BENCHMARK(BM_SpriteFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

// A frame with its present against clearing and swapping the same window
// directly, in the same context, alternating.
void ComparePresent(benchmark::State& state, bool sprites)
{
    GpuSession gpu(kWidth, kHeight);
    LayerSprites scene;
    if (!gpu.Started() || !scene.Valid()) {
        state.SkipWithError("no GPU session");
        return;
    }
    ZuDirect3D& d3d = ZuDirect3D::GetInstance();
    SDL_Window* window = gpu.Window()->sdl;
    SDL_GLContext context = SDL_GL_GetCurrentContext();
    FrameTimes layerTimes;
    FrameTimes plainTimes;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            TimeBlock(layerTimes, [&] {
                // Events are pumped inside the timed frame on both sides, so that this cost
                // cancels out in the comparison.
                SDL_PumpEvents();
                LayerClear();
                if (sprites)
                    scene.Draw();
                // A sync interval of 0 asks for a present that does not wait for the vertical
                // blank, which would otherwise hide the layer's cost.
                d3d.SwapChain->Present(0, 0);
            });
            // Plain OpenGL into the window's own framebuffer; what the layer had
            // bound and current is put back afterwards.
            SDL_Window* layerWindow = SDL_GL_GetCurrentWindow();
            // The swap below acts on this window, while the layer may have had another one
            // current; the context stays the same, so its GL state carries over into the plain
            // block.
            SDL_GL_MakeCurrent(window, context);
            GLint layerFramebuffer = 0;
            GLboolean layerDepthWrites = GL_TRUE;
            glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &layerFramebuffer);
            glGetBooleanv(GL_DEPTH_WRITEMASK, &layerDepthWrites);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            // glClear leaves the depth buffer alone while depth writes are off, so a mask left off
            // by the layer would make the plain clear cheaper than it should be.
            glDepthMask(GL_TRUE);
            TimeBlock(plainTimes, [&] {
                SDL_PumpEvents();
                glClearColor(kClearColor[0], kClearColor[1], kClearColor[2], kClearColor[3]);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                SDL_GL_SwapWindow(window);
            });
            // The layer shares this context and is not told of the changes, so its framebuffer
            // binding and depth mask are restored before its next block, and the window it had
            // current comes last.
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(layerFramebuffer));
            glDepthMask(layerDepthWrites);
            SDL_GL_MakeCurrent(layerWindow, context);
        }
    }
    Report(state, layerTimes, plainTimes);
}

void BM_EmptyFramePresent(benchmark::State& state)
{
    ComparePresent(state, false);
}
BENCHMARK(BM_EmptyFramePresent)->Iterations(1)->Unit(benchmark::kMillisecond);

// The plain side draws no sprites here either, so the ratio includes the cost of the 50 sprites.
// Set it beside the empty frame's result to see what they add.
void BM_SpriteFramePresent(benchmark::State& state)
{
    ComparePresent(state, true);
}
BENCHMARK(BM_SpriteFramePresent)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
