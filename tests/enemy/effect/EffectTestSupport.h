// What the tests of the boar's effects share: the device and shaders started,
// the working directory moved to an empty scratch folder of the test's own (so
// every Data/ file the effects load is missing until the test writes it), an
// orthographic camera of 8 pixels per world unit, and the textures the pictures
// are read from.
#pragma once

#include "framework/ZuModelCache.h"
#include "framework/ZuTextureCache.h"
#include "tests/framework/ZuShaderTestSupport.h"
#include "tests/support/GltfTestFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace effecttest {

using DirectX::SimpleMath::Matrix;
using DirectX::SimpleMath::Vector3;

inline constexpr int ScreenPixels = 64;
inline constexpr float PixelsPerUnit = 8.0f;

// Red, green, blue and white quadrants, as a texture shows them when drawn the
// right way up and the right way round.
inline constexpr shadertest::Pixel TopLeft{255, 0, 0, 255};
inline constexpr shadertest::Pixel TopRight{0, 255, 0, 255};
inline constexpr shadertest::Pixel BottomLeft{0, 0, 255, 255};
inline constexpr shadertest::Pixel BottomRight{255, 255, 255, 255};
inline constexpr shadertest::Pixel Nothing{0, 0, 0, 0};

// An RGBA image of `width` x `height` texels, yellow except for a square of
// `cellSize` texels at (`cellLeft`, `cellTop`) split into the four quadrants.
inline void WriteQuadrantPng(const std::string& path, int width, int height, int cellLeft, int cellTop, int cellSize)
{
    std::vector<std::uint8_t> rgba;
    rgba.reserve(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            shadertest::Pixel c{255, 255, 0, 255};
            if (x >= cellLeft && x < cellLeft + cellSize && y >= cellTop && y < cellTop + cellSize) {
                const bool left = x < cellLeft + cellSize / 2;
                const bool top = y < cellTop + cellSize / 2;
                c = top ? (left ? TopLeft : TopRight) : (left ? BottomLeft : BottomRight);
            }
            for (int channel : c)
                rgba.push_back(static_cast<std::uint8_t>(channel));
        }
    }
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    gltftest::WritePng(path, width, height, rgba);
}

// Each coordinate within 1e-4 of the expected one.
inline void ExpectNear(const Vector3& actual, const Vector3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// Each element within `tolerance` of the expected matrix's.
inline void ExpectNear(const Matrix& actual, const Matrix& expected, float tolerance = 1e-4f)
{
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_NEAR(actual.m[row][column], expected.m[row][column], tolerance) << "row " << row << ", column " << column;
}

// A solid-colour image of 4 x 4 texels.
inline void WriteSolidPng(const std::string& path, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    std::vector<std::uint8_t> rgba;
    for (int texel = 0; texel < 16; ++texel)
        rgba.insert(rgba.end(), {r, g, b, 255});
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    gltftest::WritePng(path, 4, 4, rgba);
}

// An effect held by a test the way its owner holds it: released, then deleted.
template <class Effect>
struct ReleaseAndDelete {
    void operator()(Effect* effect) const
    {
        effect->Release();
        delete effect;
    }
};
template <class Effect>
using Owned = std::unique_ptr<Effect, ReleaseAndDelete<Effect>>;

// Every fourth pixel of the picture in each direction is untouched.
inline void ExpectNothingDrawn(const Image& image)
{
    for (int y = 0; y < image.Height; y += 4)
        for (int x = 0; x < image.Width; x += 4)
            ASSERT_EQ(image.At(x, y), Rgba{}) << "at column " << x << ", row " << y;
}

class EffectTest : public shadertest::ShaderTest {
protected:
    void SetUp() override
    {
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        const std::filesystem::path folder =
            gltftest::TestPath(std::string("enemy/") + test->test_suite_name() + "/" + test->name() + "/");
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(folder);

        ASSERT_NO_FATAL_FAILURE(Start(ScreenPixels, ScreenPixels));
        SetBlend(ZuBlendMode::NoBlend);
        SamplePoints();
    }

    // The caches keep what the effects loaded until the process ends; empty them
    // so that the next test loads its own files and nothing stays on the GPU.
    void TearDown() override
    {
        ZuTextureCache::GetInstance().Entries.clear();
        ZuModelCache::GetInstance().Entries.clear();
        std::filesystem::current_path(previousFolder);
    }

    // Views from `eye` toward `focus` with an orthographic projection 8 units
    // across, so a point on the line of sight lands at the centre of the screen
    // and one unit to the camera's right 8 pixels right of it.
    void LookFrom(const Vector3& eye, const Vector3& focus, const Vector3& up = {0.0f, 1.0f, 0.0f})
    {
        cbCamera& camera = Shaders().CBCamera.GetData();
        camera.g_mV = DirectX::XMMatrixLookAtLH(eye, focus, up);
        camera.g_mP = DirectX::XMMatrixOrthographicLH(ScreenPixels / PixelsPerUnit, ScreenPixels / PixelsPerUnit,
                                                      0.1f, 100.0f);
        camera.g_CamPos = eye;
        Shaders().CBCamera.Write();
    }

    // The four quadrants around (x, y), `inset` pixels in from it, and nothing
    // `outside` pixels away to the left, right, top and bottom.
    static void ExpectQuadrants(const Image& image, int x, int y, int inset, int outside)
    {
        shadertest::ExpectPixels(image, {{x - inset, y - inset, TopLeft},
                                         {x + inset, y - inset, TopRight},
                                         {x - inset, y + inset, BottomLeft},
                                         {x + inset, y + inset, BottomRight},
                                         {x - outside, y, Nothing},
                                         {x + outside, y, Nothing},
                                         {x, y - outside, Nothing},
                                         {x, y + outside, Nothing}});
    }

    // The context keeps the last vertex buffer drawn alive while it is bound;
    // let go of it before counting what a release freed.
    void UnbindVertexBuffer()
    {
        ID3D11Buffer* none = nullptr;
        const UINT stride = 0, offset = 0;
        Context()->IASetVertexBuffers(0, 1, &none, &stride, &offset);
    }

    // No blending and depth writes off: the opposite of what an effect
    // manager leaves.
    void BindOtherStates()
    {
        SetBlend(ZuBlendMode::NoBlend);
        ID3D11DepthStencilState* state = ZuDirect3D::GetInstance().CreateDepthStencilState(true, false);
        Context()->OMSetDepthStencilState(state, 0);
        state->Release();
    }

    ID3D11BlendState* BoundBlend()
    {
        ID3D11BlendState* state = nullptr;
        FLOAT factor[4];
        UINT mask = 0;
        Context()->OMGetBlendState(&state, factor, &mask);
        if (state)
            state->Release(); // the context keeps it bound
        return state;
    }

    D3D11_DEPTH_STENCIL_DESC BoundDepth()
    {
        ID3D11DepthStencilState* state = nullptr;
        UINT reference = 0;
        Context()->OMGetDepthStencilState(&state, &reference);
        D3D11_DEPTH_STENCIL_DESC desc{};
        if (state) {
            state->GetDesc(&desc);
            state->Release();
        }
        return desc;
    }

    // `alphaBlend` bound, with depth testing and depth writes on.
    void ExpectAlphaAndDepthWritesBound(ID3D11BlendState* alphaBlend)
    {
        EXPECT_EQ(BoundBlend(), alphaBlend);
        const D3D11_DEPTH_STENCIL_DESC depth = BoundDepth();
        EXPECT_TRUE(depth.DepthEnable);
        EXPECT_EQ(depth.DepthWriteMask, D3D11_DEPTH_WRITE_MASK_ALL);
    }

    // Drops the context's hold on the states and the last vertex buffer, so
    // the live objects count only what their owners keep.
    void UnbindEverything()
    {
        UnbindVertexBuffer();
        Context()->OMSetBlendState(nullptr, nullptr, 0xffffffff);
        Context()->OMSetDepthStencilState(nullptr, 0);
    }

    float DepthAt(int x, int y)
    {
        ID3D11Resource* resource = nullptr;
        ZuDirect3D::GetInstance().ZBuffer->DSV->GetResource(&resource);
        resource->Release(); // the view keeps it
        const std::vector<float> depth = d3d11_test::ReadTextureFloats(static_cast<ID3D11Texture2D*>(resource));
        return depth[static_cast<std::size_t>(y) * ScreenPixels + x];
    }

    // The depth buffer cleared and the back buffer filled with one opaque colour.
    void ClearTo(float r, float g, float b)
    {
        Clear();
        const float colour[4] = {r, g, b, 1.0f};
        Context()->ClearRenderTargetView(ZuDirect3D::GetInstance().BackBuffer->RTV, colour);
    }

    std::filesystem::path previousFolder;
};

} // namespace effecttest
