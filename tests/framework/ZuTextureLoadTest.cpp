/*
 * Builds small image files in memory, writes them to temporary paths, loads them through
 * ZuTexture::Load and checks the description, views, texels and path that result. The fixture
 * starts a 4 by 4 GPU session before a test body runs and clears injected device failures after
 * it. What the device really holds is read back through the shader view, by way of the texture or
 * the view description behind it. Two tests go beyond loading: one draws a loaded picture to the
 * back buffer, and the last also makes textures from texels in memory to check the Opaque flag.
 */
#include "framework/ZuTexture.h"
#include "platform/gpu/D3D11TestSeams.h"
#include "tests/platform/image/DirectXTexTestFiles.h"
#include "tests/support/GpuTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace texture_test;

namespace {

// 2 x 2: red, green / blue, white.
const std::vector<std::uint8_t> kQuad = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};

// Hands the path back so that writing a file and loading it can stand in one expression.
std::string WriteTemp(const std::string& name, const Bytes& bytes)
{
    const std::string path = TempPath(name);
    WriteFile(path, bytes);
    return path;
}

// The texture behind a loaded texture's shader view, with one reference the
// caller releases.
ID3D11Texture2D* TextureOf(const ZuTexture& texture)
{
    ID3D11Resource* resource = nullptr;
    texture.SRV->GetResource(&resource);
    // The cast is unchecked: it holds only for a view over a 2D texture, and SRV must not be null.
    return static_cast<ID3D11Texture2D*>(resource);
}

// Asks the view itself, so a test sees the dimension and slice count the device was given rather
// than what ZuTexture recorded. SRV must exist.
D3D11_SHADER_RESOURCE_VIEW_DESC ViewOf(const ZuTexture& texture)
{
    D3D11_SHADER_RESOURCE_VIEW_DESC desc{};
    texture.SRV->GetDesc(&desc);
    return desc;
}

// Empty means no view of the three kinds and no remembered path; Desc is not looked at.
void ExpectEmpty(const ZuTexture& texture)
{
    EXPECT_EQ(texture.SRV, nullptr);
    EXPECT_EQ(texture.RTV, nullptr);
    EXPECT_EQ(texture.DSV, nullptr);
    EXPECT_TRUE(texture.FilePath.empty());
}

// GoogleTest builds a new fixture, and with it a new session, for each test, so no texture or
// binding is carried over in the fixture.
class ZuTextureLoadTest : public ::testing::Test {
protected:
    // A fatal failure here keeps GoogleTest from running the test body, so no test goes on without
    // a started session.
    void SetUp() override { ASSERT_TRUE(gpu_.Started()); }
    // Runs even when a fatal assertion leaves a test early, so a failure armed with FailStep does
    // not reach the next test.
    void TearDown() override { d3d11_test::ClearFailures(); }

    // The draw test depends on this size: its 4 by 4 picture must cover the back buffer with one
    // texel per pixel.
    GpuSession gpu_{4, 4};
};

} // namespace

TEST_F(ZuTextureLoadTest, PngGivesAShaderViewOfOneDefaultLevel)
{
    const std::string path = WriteTemp("load-quad.png", Png(2, 2, kQuad));
    ZuTexture texture;
    // With the flags off the texture is only for shaders to read: the first flag would ask for a
    // render target, the last for generated mip levels.
    ASSERT_TRUE(texture.Load(path, false, false, false));
    EXPECT_NE(texture.SRV, nullptr);
    EXPECT_EQ(texture.RTV, nullptr);
    EXPECT_EQ(texture.DSV, nullptr);
    EXPECT_EQ(texture.Desc.BindFlags, static_cast<UINT>(D3D11_BIND_SHADER_RESOURCE));
    EXPECT_EQ(texture.Desc.Usage, D3D11_USAGE_DEFAULT);
    // A full chain for 2 by 2 would have two levels, so 1 shows that none was generated.
    EXPECT_EQ(texture.Desc.MipLevels, 1u);
    EXPECT_EQ(texture.Desc.ArraySize, 1u);
    EXPECT_EQ(texture.Desc.Width, 2u);
    EXPECT_EQ(texture.Desc.Height, 2u);
    EXPECT_EQ(texture.Desc.Format, DXGI_FORMAT_R8G8B8A8_UNORM);
    EXPECT_EQ(texture.FilePath, path);
    EXPECT_EQ(ViewOf(texture).ViewDimension, D3D11_SRV_DIMENSION_TEXTURE2D);
    ID3D11Texture2D* gpuTexture = TextureOf(texture);
    // Compares all 16 bytes, so swapped rows or swapped red and blue would both show.
    EXPECT_EQ(d3d11_test::ReadTextureRGBA8(gpuTexture), kQuad);
    gpuTexture->Release();
}

TEST_F(ZuTextureLoadTest, EveryReaderOfTheChainReachesTheTexture)
{
    struct Case {
        const char* name;
        Bytes file;
        DXGI_FORMAT format;
    };
    // The colours of kQuad with three bytes a texel, since the JPEG gets no alpha.
    std::vector<std::uint8_t> rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    // The three-channel JPEG must gain a fourth channel, and the .hdr file, also given three
    // values a texel, must become four floats instead of 8-bit channels.
    const Case cases[] = {
        {"load.bmp", Bmp(2, 2, kQuad), DXGI_FORMAT_R8G8B8A8_UNORM},
        {"load.jpg", Jpeg(2, 2, rgb), DXGI_FORMAT_R8G8B8A8_UNORM},
        {"load.tga", Tga(2, 2, kQuad, true), DXGI_FORMAT_R8G8B8A8_UNORM},
        {"load.hdr", Hdr(2, 2, {1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 1, 1}), DXGI_FORMAT_R32G32B32A32_FLOAT},
        {"load.dds", Dds(DdsHeader{.width = 2, .height = 2}, Bytes(kQuad.begin(), kQuad.end())),
         DXGI_FORMAT_R8G8B8A8_UNORM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZuTexture texture;
        ASSERT_TRUE(texture.Load(WriteTemp(c.name, c.file), false, false, false));
        // Texels are not compared here: JPEG is lossy, so its bytes need not come back equal.
        EXPECT_EQ(texture.Desc.Format, c.format);
        EXPECT_EQ(texture.Desc.Width, 2u);
    }
}

TEST_F(ZuTextureLoadTest, FailuresLeaveTheTextureEmpty)
{
    const std::string good = WriteTemp("load-good.png", Png(2, 2, kQuad));
    // The file exists and can be opened, so this failure has to come from the readers and not from
    // a missing path.
    const std::string garbage = WriteTemp("load-garbage.png", Bytes(64, 0x5A));
    // Counted before the loop makes its first texture, so an object leaked by either load of a
    // case raises the count compared at the end.
    const int liveBefore = d3d11_test::LiveObjectCount();
    struct Case {
        const char* name;
        std::string path;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"missing file", TempPath("load-missing.png"), [] {}},
        {"empty path", "", [] {}},
        {"no reader accepts it", garbage, [] {}},
        {"device refuses the texture", good, [] { d3d11_test::FailStep(d3d11_test::Step::CreateTexture2D); }},
        {"device refuses the view", good,
         [] { d3d11_test::FailStep(d3d11_test::Step::CreateShaderResourceView); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZuTexture texture;
        ASSERT_TRUE(texture.Load(good, false, false, false)); // a failed remake drops the old views
        // Must come after the good load above, which an armed step would make fail instead.
        c.arrange();
        EXPECT_FALSE(texture.Load(c.path, false, false, false));
        ExpectEmpty(texture);
        // Needed inside the loop as well as in TearDown, because the next case begins with a load
        // that has to succeed.
        d3d11_test::ClearFailures();
    }
    EXPECT_EQ(d3d11_test::LiveObjectCount(), liveBefore);
}

TEST_F(ZuTextureLoadTest, DdsMipChainIsKeptAndSingleLevelsGrowOneOnRequest)
{
    DdsHeader header{.width = 4, .height = 4, .mipCount = 3};
    // Levels of 4 by 4, 2 by 2 and 1 by 1 at four bytes a texel, largest first: bytes 0 to 63, 64
    // to 79 and 80 to 83.
    const Bytes payload = Counting(64 + 16 + 4);
    const std::string dds = WriteTemp("load-mips.dds", Dds(header, payload));
    // Asking for generation must not replace levels the file brings: the same count and the same
    // bytes are expected either way.
    for (bool generate : {false, true}) {
        ZuTexture texture;
        ASSERT_TRUE(texture.Load(dds, false, false, generate));
        EXPECT_EQ(texture.Desc.MipLevels, 3u);
        ID3D11Texture2D* gpuTexture = TextureOf(texture);
        EXPECT_EQ(d3d11_test::ReadTextureRGBA8(gpuTexture, 1), Bytes(payload.begin() + 64, payload.begin() + 80));
        EXPECT_EQ(d3d11_test::ReadTextureRGBA8(gpuTexture, 2), Bytes(payload.begin() + 80, payload.end()));
        gpuTexture->Release();
    }
    const std::string png = WriteTemp("load-mips.png", Png(2, 2, kQuad));
    ZuTexture generated;
    ASSERT_TRUE(generated.Load(png, false, false, true));
    // 2 by 2 halves once, to 1 by 1, which makes two levels.
    EXPECT_EQ(generated.Desc.MipLevels, 2u);
}

TEST_F(ZuTextureLoadTest, CubeMapsGetCubeViewsAndGifFramesArrayViews)
{
    // 24 bytes give each of the six faces four, the size of one RGBA texel.
    const std::string cube = WriteTemp("load-cube.dds", Dds(DdsHeader{.caps2 = kDdsCubeAllFaces}, Counting(24)));
    ZuTexture cubeTexture;
    ASSERT_TRUE(cubeTexture.Load(cube, false, false, false));
    EXPECT_EQ(cubeTexture.Desc.ArraySize, 6u);
    EXPECT_TRUE(cubeTexture.Desc.MiscFlags & D3D11_RESOURCE_MISC_TEXTURECUBE);
    EXPECT_EQ(ViewOf(cubeTexture).ViewDimension, D3D11_SRV_DIMENSION_TEXTURECUBE);

    // The second frame covers only one pixel of the 2 by 1 canvas, so its slice shows whether
    // frames are laid over what came before.
    const std::string gif = WriteTemp("load-frames.gif", Gif(2, 1, {{.width = 2, .height = 1, .indices = {0, 1}},
                                                                    {.width = 1, .height = 1, .indices = {2}}}));
    ZuTexture frames;
    ASSERT_TRUE(frames.Load(gif, false, false, false));
    EXPECT_EQ(frames.Desc.ArraySize, 2u);
    EXPECT_EQ(ViewOf(frames).ViewDimension, D3D11_SRV_DIMENSION_TEXTURE2DARRAY);
    EXPECT_EQ(ViewOf(frames).Texture2DArray.ArraySize, 2u);
    ID3D11Texture2D* gpuTexture = TextureOf(frames);
    // Slice 1 is the composed picture: blue on the left from the second frame, green on the right
    // kept from the first.
    EXPECT_EQ(d3d11_test::ReadTextureRGBA8(gpuTexture, 1), (Bytes{0, 0, 255, 255, 0, 255, 0, 255}));
    gpuTexture->Release();
}

TEST_F(ZuTextureLoadTest, Cp932PathReachesTheReaders)
{
    // "テクスチャ.png": UTF-8 on disk, code page 932 in the game's narrow path.
    WriteFile(TempPath("\xE3\x83\x86\xE3\x82\xAF\xE3\x82\xB9\xE3\x83\x81\xE3\x83\xA3.png"), Png(2, 2, kQuad));
    const std::string cp932 = TempPath("\x83\x65\x83\x4E\x83\x58\x83\x60\x83\x83.png");
    ZuTexture texture;
    ASSERT_TRUE(texture.Load(cp932, false, false, false));
    // FilePath keeps the bytes the caller passed, not a converted form of them.
    EXPECT_EQ(texture.FilePath, cp932);
}

TEST_F(ZuTextureLoadTest, TexelZeroZeroIsDrawnAtTheTopLeft)
{
    // A 4 x 4 picture whose texels all differ, drawn texel for pixel over the
    // 4 x 4 back buffer with texture coordinate (0, 0) at the top-left corner.
    std::vector<std::uint8_t> picture;
    // Red tells the column and green the row: texel (2, 1) is 160, 100, 90. A mirrored or
    // transposed picture therefore cannot compare equal.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            picture.insert(picture.end(), {static_cast<std::uint8_t>(40 + 60 * x), static_cast<std::uint8_t>(40 + 60 * y), 90, 255});
    ZuTexture texture;
    ASSERT_TRUE(texture.Load(WriteTemp("load-draw.png", Png(4, 4, picture)), false, false, false));
    TexturePipeline pipeline;
    ASSERT_TRUE(pipeline.Valid());
    pipeline.Bind();
    ZuDirect3D& d3d = ZuDirect3D::GetInstance();
    d3d.DeviceContext->PSSetShaderResources(0, 1, &texture.SRV);
    // Point sampling, so that each pixel shows exactly one texel.
    ID3D11SamplerState* sampler = d3d.CreateSamplerState(ZuSamplerFilter::Point, 1, ZuSamplerAddress::Clamp, false);
    ASSERT_NE(sampler, nullptr);
    d3d.DeviceContext->PSSetSamplers(0, 1, &sampler);
    // The context holds its own reference to a bound sampler, so this one can go before the draw.
    sampler->Release();
    // Strip order is top-left, top-right, bottom-left, bottom-right. Clip space has y up while the
    // texture's second coordinate grows downward, so y = 1 goes with 0 and y = -1 with 1.
    const TexturedVertex quad[4] = {
        {-1, 1, 0, 0, 0}, {1, 1, 0, 1, 0}, {-1, -1, 0, 0, 1}, {1, -1, 0, 1, 1}};
    d3d.DrawVertices(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP, 4, quad, sizeof(TexturedVertex));
    const Image frame = ReadBackBuffer();
    ASSERT_EQ(frame.Width, 4);
    EXPECT_EQ(frame.At(0, 0), (Rgba{40, 40, 90, 255}));
    EXPECT_EQ(frame.Pixels, picture);
}

// A texture knows once, when it is made, whether every texel's alpha is 255; a
// texture that could be drawn into, or whose format has no 8-bit alpha, is not
// taken for opaque.
TEST_F(ZuTextureLoadTest, OpacityIsFoundFromTheTexelsTheTextureIsMadeWith)
{
    std::vector<std::uint8_t> oneTranslucent = kQuad;
    // Byte 15 is the alpha of the fourth texel (3 * 4 + 3). Alpha comes fourth in BGRA as well, so
    // the same bytes serve both channel orders.
    oneTranslucent[15] = 254;
    struct Case {
        const char* name;
        // Returns whether the texture was made, so loading, creating from texels and creating
        // without them can share one loop.
        std::function<bool(ZuTexture&)> make;
        bool opaque;
    };
    // Returns a maker for a 2 by 2 texture. The inner lambda captures by value, texels included,
    // because it is called after this one has returned.
    const auto given = [](DXGI_FORMAT format, const std::vector<std::uint8_t>& texels, UINT bind) {
        return [=](ZuTexture& texture) {
            D3D11_TEXTURE2D_DESC desc{};
            desc.Width = 2;
            desc.Height = 2;
            desc.MipLevels = 1;
            desc.ArraySize = 1;
            desc.Format = format;
            desc.SampleDesc = {1, 0};
            desc.Usage = D3D11_USAGE_DEFAULT;
            desc.BindFlags = bind;
            // A row is two texels of four bytes, hence a pitch of 8. R16G16 also takes four bytes
            // a texel, so kQuad fits that case too.
            const D3D11_SUBRESOURCE_DATA data{texels.data(), 8, 0};
            return texture.Create(desc, &data);
        };
    };
    const Case cases[] = {
        {"loaded, every alpha 255", [&](ZuTexture& t) { return t.Load(WriteTemp("opaque.png", Png(2, 2, kQuad)), false, false, false); }, true},
        {"loaded, one alpha 254", [&](ZuTexture& t) { return t.Load(WriteTemp("translucent.png", Png(2, 2, oneTranslucent)), false, false, false); }, false},
        {"loaded as a render target", [&](ZuTexture& t) { return t.Load(WriteTemp("target.png", Png(2, 2, kQuad)), true, false, false); }, false},
        {"given RGBA", given(DXGI_FORMAT_R8G8B8A8_UNORM, kQuad, D3D11_BIND_SHADER_RESOURCE), true},
        {"given BGRA, one alpha 254", given(DXGI_FORMAT_B8G8R8A8_UNORM, oneTranslucent, D3D11_BIND_SHADER_RESOURCE), false},
        {"given, a render target", given(DXGI_FORMAT_R8G8B8A8_UNORM, kQuad, D3D11_BIND_SHADER_RESOURCE | D3D11_BIND_RENDER_TARGET), false},
        {"given, another format", given(DXGI_FORMAT_R16G16_UNORM, kQuad, D3D11_BIND_SHADER_RESOURCE), false},
        {"without texels", [](ZuTexture& t) { return t.CreateWithSize(2, 2, DXGI_FORMAT_R8G8B8A8_UNORM, 1, nullptr); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZuTexture texture;
        ASSERT_TRUE(c.make(texture));
        EXPECT_EQ(texture.Opaque, c.opaque);
        texture.Release();
        // Release must take the answer back along with the views, or a reused object could still
        // pass for opaque.
        EXPECT_FALSE(texture.Opaque);
    }
}
