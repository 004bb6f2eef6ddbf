// What the hit-point display tests share: the game's 1280 by 720 screen with
// blending off, so the back buffer shows exactly the colour and alpha handed to
// the sprite shader, and one-texel images put in the texture cache under the
// paths the displays ask for.
#pragma once

#include "framework/ZuTextureCache.h"
#include "tests/framework/ZuShaderTestSupport.h"

#include <algorithm>
#include <cstdint>
#include <memory>

class HitPointDisplayTest : public shadertest::ShaderTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Start(1280, 720));
        SetBlend(ZuBlendMode::NoBlend);
        // Earlier tests in this process may have cached the paths.
        ZuTextureCache::GetInstance().Entries.clear();
    }

    // The cache lives for the process; empty it so no texture outlives the device.
    void TearDown() override { ZuTextureCache::GetInstance().Entries.clear(); }

    void ProvideTexture(const char* path, shadertest::Pixel texel)
    {
        const std::uint8_t bytes[4] = {std::uint8_t(texel[0]), std::uint8_t(texel[1]), std::uint8_t(texel[2]),
                                       std::uint8_t(texel[3])};
        const D3D11_SUBRESOURCE_DATA data{bytes, 4, 0};
        auto texture = std::make_unique<ZuTexture>();
        ASSERT_TRUE(texture->CreateWithSize(1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, 1, &data));
        ZuTextureCache::GetInstance().Entries[path] = std::move(texture);
    }

    static bool AllBlack(const Image& image)
    {
        return std::all_of(image.Pixels.begin(), image.Pixels.end(), [](std::uint8_t byte) { return byte == 0; });
    }
};
