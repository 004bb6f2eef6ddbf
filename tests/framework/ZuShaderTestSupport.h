// What the shader tests share: a headless device with the shader manager
// started on it, the back buffer read back as RGBA bytes, small textures, and a
// camera that maps world x and y from -1 to 1 straight onto the screen.
#pragma once

#include "framework/ZuDirect3D.h"
#include "framework/ZuEffectObject.h"
#include "framework/ZuMesh.h"
#include "framework/ZuModel.h"
#include "framework/ZuShaderManager.h"
#include "framework/ZuTexture.h"
#include "platform/gpu/D3D11TestSeams.h"
#include "platform/math/SimpleMath.h"
#include "tests/support/FreshFramework.h"
#include "tests/support/GpuTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace shadertest {

using Pixel = std::array<int, 4>;

// A 1 by 1 texture of one RGBA colour in bytes.
inline std::shared_ptr<ZuTexture> MakeTexture(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
{
    const std::uint8_t texel[4] = {r, g, b, a};
    const D3D11_SUBRESOURCE_DATA data{texel, 4, 0};
    auto texture = std::make_shared<ZuTexture>();
    EXPECT_TRUE(texture->CreateWithSize(1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, 1, &data));
    return texture;
}

// A full-screen quad in strip order, every vertex of one colour.
inline std::array<ZuEffectVertex, 4> FullScreenQuad(float r = 1.0f, float g = 1.0f, float b = 1.0f, float a = 1.0f)
{
    return {{
        {{-1.0f, 1.0f, 0.5f}, {0.0f, 0.0f}, {r, g, b, a}},
        {{1.0f, 1.0f, 0.5f}, {1.0f, 0.0f}, {r, g, b, a}},
        {{-1.0f, -1.0f, 0.5f}, {0.0f, 1.0f}, {r, g, b, a}},
        {{1.0f, -1.0f, 0.5f}, {1.0f, 1.0f}, {r, g, b, a}},
    }};
}

// Model quads stand at this depth.
inline constexpr float QuadZ = 0.5f;

// Two triangles covering x0..x1, y0..y1 at depth QuadZ, texture coordinates
// from (0, 0) at the top left to (1, 1), all with one normal.
inline void AppendQuad(std::vector<ZuMeshVertex>& vertices, std::vector<ZuMeshFace>& faces, float x0, float y0,
                       float x1, float y1, const DirectX::SimpleMath::Vector3& normal = {0.0f, 0.0f, -1.0f})
{
    const std::uint32_t first = static_cast<std::uint32_t>(vertices.size());
    struct Corner {
        float x, y, u, v;
    };
    for (const Corner& c : {Corner{x0, y1, 0.0f, 0.0f}, Corner{x1, y1, 1.0f, 0.0f}, Corner{x0, y0, 0.0f, 1.0f},
                            Corner{x1, y0, 1.0f, 1.0f}}) {
        ZuMeshVertex v;
        v.Pos[0] = c.x;
        v.Pos[1] = c.y;
        v.Pos[2] = QuadZ;
        v.UV[0] = c.u;
        v.UV[1] = c.v;
        v.Normal[0] = normal.x;
        v.Normal[1] = normal.y;
        v.Normal[2] = normal.z;
        vertices.push_back(v);
    }
    faces.push_back({{first, first + 1, first + 2}});
    faces.push_back({{first + 2, first + 1, first + 3}});
}

inline std::shared_ptr<ZuMesh> MakeMesh(const std::vector<ZuMeshVertex>& vertices, const std::vector<ZuMeshFace>& faces,
                                        const std::vector<ZuMeshSubset>& subsets)
{
    auto mesh = std::make_shared<ZuMesh>();
    mesh->Create(vertices, faces, subsets);
    return mesh;
}

// One node, one material of `colour`: the whole mesh in a single subset.
inline std::unique_ptr<ZuModel> OneColourModel(const std::vector<ZuMeshVertex>& vertices,
                                               const std::vector<ZuMeshFace>& faces,
                                               const DirectX::SimpleMath::Vector4& colour)
{
    auto model = std::make_unique<ZuModel>();
    model->Materials.resize(1);
    model->Materials[0].BaseColor = colour;
    model->Nodes.resize(1);
    model->Nodes[0].Mesh = MakeMesh(vertices, faces, {{0, 0, 2}});
    return model;
}

class ShaderTest : public testing::Test {
protected:
    // The device at the given back-buffer size, the shader manager on it,
    // everything cleared to transparent black.
    void Start(int width, int height)
    {
        gpu = std::make_unique<GpuSession>(width, height);
        ASSERT_TRUE(gpu->Started());
        this->width = width;
        this->height = height;
        // The session has put the shared blocks' copies back to their defaults.
        ZuShaderManager::GetInstance().Init();
        Clear();
    }

    // Runs after the derived fixture's members are gone, so every texture and
    // buffer a test made has been dropped: nothing may be left on the GPU.
    ~ShaderTest() override
    {
        ZuShaderManager::GetInstance().Release();
        gpu.reset();
        EXPECT_EQ(d3d11_test::LiveObjectCount(), 0) << "GPU objects left alive";
    }

    ID3D11DeviceContext* Context() { return ZuDirect3D::GetInstance().DeviceContext; }
    ZuShaderManager& Shaders() { return ZuShaderManager::GetInstance(); }

    void Clear()
    {
        const float black[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        ZuDirect3D& d3d = ZuDirect3D::GetInstance();
        Context()->ClearRenderTargetView(d3d.BackBuffer->RTV, black);
        Context()->ClearDepthStencilView(d3d.ZBuffer->DSV, D3D11_CLEAR_DEPTH, 1.0f, 0);
    }

    // Binds a blend state by its code; NoBlend shows exactly what a shader wrote.
    void SetBlend(int mode)
    {
        ID3D11BlendState* state = ZuDirect3D::GetInstance().CreateBlendState(mode);
        const float factor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        Context()->OMSetBlendState(state, factor, 0xffffffff);
        state->Release();
    }

    // Half ambient light and no directional light: a lit material shows at half
    // its colour whatever way it faces.
    void SetHalfAmbientLight()
    {
        cbLight& light = Shaders().CBLight.GetData();
        light.g_AmbientLight = {0.5f, 0.5f, 0.5f};
        light.g_DL_Color = {0.0f, 0.0f, 0.0f};
        Shaders().CBLight.Write();
    }

    // Point filtering in pixel sampler 0, so that each pixel shows one texel.
    void SamplePoints()
    {
        ID3D11SamplerState* sampler =
            ZuDirect3D::GetInstance().CreateSamplerState(ZuSamplerFilter::Point, 0, ZuSamplerAddress::Wrap, false);
        Context()->PSSetSamplers(0, 1, &sampler);
        sampler->Release();
    }

    // World x and y from -1 to 1 fill the screen (identity view and projection),
    // seen from far down -z, so every pixel of a quad facing -z sees the camera
    // straight ahead.
    void SetScreenCamera()
    {
        cbCamera& camera = Shaders().CBCamera.GetData();
        camera.g_mV = DirectX::SimpleMath::Matrix();
        camera.g_mP = DirectX::SimpleMath::Matrix();
        camera.g_CamPos = {0.0f, 0.0f, -100000.0f};
        Shaders().CBCamera.Write();
    }

    Image ReadBack() { return ReadBackBuffer(); }

    // The camera placed at `world` (its inverse as the view) with no projection:
    // a piece drawn under the same matrix fills the middle of the screen.
    void LookThrough(const DirectX::SimpleMath::Matrix& world)
    {
        cbCamera& camera = Shaders().CBCamera.GetData();
        camera.g_mV = world.Invert();
        camera.g_mP = DirectX::SimpleMath::Matrix::Identity;
        Shaders().CBCamera.Write();
    }

    // The picture after one call, and the draws it issued.
    Image DrawCounted(const std::function<void()>& draw, std::uint64_t* draws)
    {
        const std::uint64_t before = d3d11_test::GetCounters().Draws;
        draw();
        *draws = d3d11_test::GetCounters().Draws - before;
        return ReadBack();
    }

    // The pixel at column x and row y (row 0 at the top of the screen).
    static Pixel At(const Image& image, int x, int y)
    {
        const Rgba c = image.At(x, y);
        return {c.r, c.g, c.b, c.a};
    }

    Pixel Centre() { return At(ReadBack(), width / 2, height / 2); }

    FreshFramework fresh; // what earlier tests set or fed is gone before the session starts
    std::unique_ptr<GpuSession> gpu;
    int width = 0;
    int height = 0;
};

// The effect pass on the screen camera with blending off, and one effect
// vertex buffer that the fixture releases.
class EffectTest : public ShaderTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Start(64, 64));
        SetBlend(ZuBlendMode::NoBlend);
        SetScreenCamera();
        Shaders().EffectShader.SetToDevice();
    }

    void TearDown() override { ZuReleaseEffectVertexBuffer(vertexBuffer); }

    ZuTexture* White() { return ZuDirect3D::GetInstance().WhiteTexture.get(); }

    ZuBuffer* vertexBuffer = nullptr;
};

// Each channel within `tolerance` of the expected byte.
inline testing::AssertionResult Near(const Pixel& actual, const Pixel& expected, int tolerance = 1)
{
    for (int c = 0; c < 4; ++c) {
        if (std::abs(actual[c] - expected[c]) > tolerance) {
            return testing::AssertionFailure() << "pixel (" << actual[0] << ", " << actual[1] << ", " << actual[2]
                                               << ", " << actual[3] << ") expected (" << expected[0] << ", "
                                               << expected[1] << ", " << expected[2] << ", " << expected[3] << ")";
        }
    }
    return testing::AssertionSuccess();
}

// The pixels at the given columns and rows, each exactly as expected.
struct Probe {
    int x, y;
    Pixel expected;
};
inline void ExpectPixels(const Image& image, std::initializer_list<Probe> probes)
{
    for (const Probe& p : probes) {
        const Rgba c = image.At(p.x, p.y);
        EXPECT_TRUE(Near({c.r, c.g, c.b, c.a}, p.expected, 0)) << "at column " << p.x << ", row " << p.y;
    }
}

// A colour channel in [0, 1] as the byte a render target stores.
inline int Byte(float value)
{
    return static_cast<int>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

} // namespace shadertest
