/*
 * Makes textures from descriptions, from initial texels and from an existing D3D11 texture, then
 * checks which views come out and in which format and dimension. Where contents matter, a test
 * clears through one view or supplies texels, then reads the texture behind a view back. Ownership
 * is checked by counting: live objects after a failed creation, and references on a texture the
 * test made itself. A session started by the fixture supplies the device that the tests reach
 * through ZuDirect3D.
 */
#include "framework/ZuTexture.h"

#include "framework/ZuDirect3D.h"
#include "platform/gpu/D3D11TestSeams.h"
#include "tests/support/GpuTestSupport.h"

#include <gtest/gtest.h>

namespace {

// The parameters put the array size before the mip count, while the structure wants mips first.
// Desc(4, 4, format, bind, 6, 3) thus means six slices of three levels, with one sample and
// default usage.
D3D11_TEXTURE2D_DESC Desc(UINT width, UINT height, DXGI_FORMAT format, UINT bind, UINT arraySize = 1,
                          UINT mips = 1, UINT misc = 0)
{
    return {width, height, mips, arraySize, format, {1, 0}, D3D11_USAGE_DEFAULT, bind, 0, misc};
}

// The pointer is borrowed: it is good only while the view lives, and callers must not release it.
ID3D11Texture2D* TextureOf(ID3D11View* view)
{
    ID3D11Resource* resource = nullptr;
    view->GetResource(&resource);
    resource->Release(); // the view keeps it
    return static_cast<ID3D11Texture2D*>(resource);
}

class ZuTextureTest : public ::testing::Test {
protected:
    GpuSession gpu{16, 16};
    // The session member is built with the fixture, before SetUp; if it did not start, the test
    // body is not run.
    void SetUp() override { ASSERT_TRUE(gpu.Started()); }
};

TEST_F(ZuTextureTest, DepthFormatsGetTheirReadableAndDepthViews)
{
    struct Case {
        DXGI_FORMAT Texture, ShaderView, DepthView;
    };
    // Typeless storage lets two views interpret the same bits, one in a format shaders can read
    // and one in a depth format.
    const Case cases[] = {
        {DXGI_FORMAT_R32_TYPELESS, DXGI_FORMAT_R32_FLOAT, DXGI_FORMAT_D32_FLOAT},
        {DXGI_FORMAT_R24G8_TYPELESS, DXGI_FORMAT_R24_UNORM_X8_TYPELESS, DXGI_FORMAT_D24_UNORM_S8_UINT},
        {DXGI_FORMAT_R16_TYPELESS, DXGI_FORMAT_R16_UNORM, DXGI_FORMAT_D16_UNORM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Texture);
        ZuTexture texture;
        ASSERT_TRUE(texture.Create(Desc(8, 8, c.Texture, D3D11_BIND_DEPTH_STENCIL | D3D11_BIND_SHADER_RESOURCE), nullptr));
        ASSERT_NE(texture.SRV, nullptr);
        ASSERT_NE(texture.DSV, nullptr);
        EXPECT_EQ(texture.RTV, nullptr);
        D3D11_SHADER_RESOURCE_VIEW_DESC srv{};
        texture.SRV->GetDesc(&srv);
        EXPECT_EQ(srv.Format, c.ShaderView);
        EXPECT_EQ(srv.ViewDimension, D3D11_SRV_DIMENSION_TEXTURE2D);
        EXPECT_EQ(srv.Texture2D.MipLevels, 1u);
        D3D11_DEPTH_STENCIL_VIEW_DESC dsv{};
        texture.DSV->GetDesc(&dsv);
        EXPECT_EQ(dsv.Format, c.DepthView);
        EXPECT_EQ(dsv.ViewDimension, D3D11_DSV_DIMENSION_TEXTURE2D);
        // The description keeps the typeless format of the texture, not that of either view.
        EXPECT_EQ(texture.Desc.Format, c.Texture);
        // The depth view clears and the shader view reads what it holds.
        ZuDirect3D::GetInstance().DeviceContext->ClearDepthStencilView(texture.DSV, D3D11_CLEAR_DEPTH, 0.25f, 0);
        const std::vector<float> depth = d3d11_test::ReadTextureFloats(TextureOf(texture.DSV));
        // 8 by 8 texels, one float each; fatal because the next check reads the last of them.
        ASSERT_EQ(depth.size(), 64u);
        // The tolerance covers rounding in the stored formats: 16 bits hold 0.25 as 16384 / 65535,
        // about 0.250004.
        EXPECT_NEAR(depth[63], 0.25f, 1e-4f);
    }
}

// The depth binding makes the difference: the same R32 format succeeds with it in the test above,
// where the shader view gets R32_FLOAT.
TEST_F(ZuTextureTest, ATypelessTextureWithoutDepthBindingGetsNoViewOfItsOwnFormat)
{
    // The view would have the typeless format itself, which no view may have.
    const int live = d3d11_test::LiveObjectCount();
    ZuTexture texture;
    EXPECT_FALSE(texture.Create(Desc(8, 8, DXGI_FORMAT_R32_TYPELESS, D3D11_BIND_SHADER_RESOURCE), nullptr));
    EXPECT_EQ(texture.SRV, nullptr);
    EXPECT_TRUE(texture.FilePath.empty());
    EXPECT_EQ(d3d11_test::LiveObjectCount(), live); // nothing of the failed texture is left alive
    // Its readable format is a view it can have.
    ZuTexture readable;
    ASSERT_TRUE(readable.Create(Desc(8, 8, DXGI_FORMAT_R32_FLOAT, D3D11_BIND_SHADER_RESOURCE), nullptr));
}

TEST_F(ZuTextureTest, ArraysCubesAndRenderTargetsGetTheirViewKinds)
{
    ZuTexture array;
    // Three slices with both bindings: the shader view and the render target view must each cover
    // the whole array.
    ASSERT_TRUE(array.Create(Desc(4, 4, DXGI_FORMAT_R8G8B8A8_UNORM, D3D11_BIND_SHADER_RESOURCE | D3D11_BIND_RENDER_TARGET, 3), nullptr));
    D3D11_SHADER_RESOURCE_VIEW_DESC srv{};
    array.SRV->GetDesc(&srv);
    EXPECT_EQ(srv.ViewDimension, D3D11_SRV_DIMENSION_TEXTURE2DARRAY);
    EXPECT_EQ(srv.Texture2DArray.ArraySize, 3u);
    EXPECT_EQ(srv.Texture2DArray.FirstArraySlice, 0u);
    D3D11_RENDER_TARGET_VIEW_DESC rtv{};
    array.RTV->GetDesc(&rtv);
    EXPECT_EQ(rtv.ViewDimension, D3D11_RTV_DIMENSION_TEXTURE2DARRAY);
    EXPECT_EQ(rtv.Texture2DArray.ArraySize, 3u);

    ZuTexture cube;
    // A cube is a 2D texture of six slices with the cube flag; its three levels are 4, 2 and 1
    // texels wide.
    ASSERT_TRUE(cube.Create(Desc(4, 4, DXGI_FORMAT_R8G8B8A8_UNORM, D3D11_BIND_SHADER_RESOURCE, 6, 3,
                                 D3D11_RESOURCE_MISC_TEXTURECUBE),
                            nullptr));
    cube.SRV->GetDesc(&srv);
    EXPECT_EQ(srv.ViewDimension, D3D11_SRV_DIMENSION_TEXTURECUBE);
    EXPECT_EQ(srv.TextureCube.MipLevels, 3u);

    ZuTexture target;
    ASSERT_TRUE(target.Create(Desc(4, 4, DXGI_FORMAT_R8G8B8A8_UNORM, D3D11_BIND_SHADER_RESOURCE | D3D11_BIND_RENDER_TARGET), nullptr));
    target.RTV->GetDesc(&rtv);
    EXPECT_EQ(rtv.ViewDimension, D3D11_RTV_DIMENSION_TEXTURE2D);
    EXPECT_EQ(rtv.Format, DXGI_FORMAT_R8G8B8A8_UNORM);
    const float green[4] = {0, 1, 0, 1};
    ZuDirect3D::GetInstance().DeviceContext->ClearRenderTargetView(target.RTV, green);
    // Reads the corner farthest from the origin, and through the render target's own texture, so
    // the view must reach the storage it was made for.
    EXPECT_EQ(ReadTexture(TextureOf(target.RTV)).At(3, 3), (Rgba{0, 255, 0, 255}));
}

TEST_F(ZuTextureTest, EverySubresourceTakesItsOwnInitialData)
{
    // Two slices of three mip levels, each filled with its own subresource number.
    constexpr UINT kSlices = 2;
    constexpr UINT kMips = 3;
    std::vector<std::vector<std::uint8_t>> levels;
    std::vector<D3D11_SUBRESOURCE_DATA> init;
    for (UINT slice = 0; slice < kSlices; ++slice) {
        // Inner loop over mips, because D3D11 numbers all levels of one slice before the next
        // slice: slice 1, mip 0 is 1 * 3 + 0 = 3.
        for (UINT mip = 0; mip < kMips; ++mip) {
            const UINT size = 4u >> mip;
            const auto tag = static_cast<std::uint8_t>(slice * kMips + mip);
            std::vector<std::uint8_t> texels;
            for (UINT i = 0; i < size * size; ++i)
                texels.insert(texels.end(), {tag, 0, 0, 255});
            levels.push_back(std::move(texels));
        }
    }
    // The pitch is the level's width in bytes: subresource 4 is mip 1 (4 % 3), 2 texels wide, so
    // 8. The entries point into levels, which must stay alive until Create returns.
    for (UINT sub = 0; sub < kSlices * kMips; ++sub)
        init.push_back({levels[sub].data(), (4u >> (sub % kMips)) * 4, 0});
    ZuTexture texture;
    ASSERT_TRUE(texture.Create(Desc(4, 4, DXGI_FORMAT_R8G8B8A8_UNORM, D3D11_BIND_SHADER_RESOURCE, kSlices, kMips),
                               init.data()));
    EXPECT_EQ(texture.Desc.MipLevels, kMips);
    for (UINT sub = 0; sub < kSlices * kMips; ++sub) {
        const std::vector<std::uint8_t> texels = d3d11_test::ReadTextureRGBA8(TextureOf(texture.SRV), sub);
        // Fatal, since an empty result would put texels[0] out of range.
        ASSERT_FALSE(texels.empty()) << sub;
        EXPECT_EQ(texels[0], sub) << sub;
        // The byte count shows that the level has the expected size: 64, 16 or 4 bytes.
        EXPECT_EQ(texels.size(), levels[sub].size()) << sub;
    }
}

TEST_F(ZuTextureTest, MakingOperationsStartEmptyAndReleaseKeepsTheDescription)
{
    const std::uint8_t white[4] = {255, 255, 255, 255};
    const D3D11_SUBRESOURCE_DATA data = {white, 4, 0};
    ZuTexture texture;
    ASSERT_TRUE(texture.CreateWithSize(1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, 1, &data));
    EXPECT_EQ(texture.Desc.BindFlags, UINT(D3D11_BIND_SHADER_RESOURCE));
    EXPECT_EQ(texture.Desc.Usage, D3D11_USAGE_DEFAULT);
    EXPECT_EQ(texture.Desc.MipLevels, 1u);
    // Set by hand so that the failing call below has a path to clear.
    texture.FilePath = "Data/Texture/x.png";

    // A failed remake leaves it empty, not holding the old views.
    EXPECT_FALSE(texture.CreateWithSize(0, 1, DXGI_FORMAT_R8G8B8A8_UNORM, 1, &data));
    EXPECT_EQ(texture.SRV, nullptr);
    EXPECT_TRUE(texture.FilePath.empty());
    // A null resource is reported as a failure and is not dereferenced.
    EXPECT_FALSE(texture.CreateFromResource(nullptr));

    // Initial data is optional: a null pointer still makes the texture.
    ASSERT_TRUE(texture.CreateWithSize(2, 1, DXGI_FORMAT_R8G8B8A8_UNORM, 1, nullptr));
    texture.Release();
    // A second Release finds no views left and must do no harm.
    texture.Release();
    EXPECT_EQ(texture.SRV, nullptr);
    // The width is that of the last successful creation; Release drops the views but not Desc.
    EXPECT_EQ(texture.Desc.Width, 2u);
}

TEST_F(ZuTextureTest, ViewsOfAnExistingTextureLeaveTheCallersReference)
{
    ID3D11Texture2D* raw = nullptr;
    const D3D11_TEXTURE2D_DESC desc = Desc(4, 2, DXGI_FORMAT_B8G8R8A8_UNORM, D3D11_BIND_SHADER_RESOURCE | D3D11_BIND_RENDER_TARGET);
    ASSERT_EQ(ZuDirect3D::GetInstance().Device->CreateTexture2D(&desc, nullptr, &raw), S_OK);
    {
        // The inner scope destroys the texture before the last count is read.
        ZuTexture texture;
        ASSERT_TRUE(texture.CreateFromResource(raw));
        EXPECT_NE(texture.SRV, nullptr);
        EXPECT_NE(texture.RTV, nullptr);
        EXPECT_EQ(texture.Desc.Width, 4u);
        // AddRef returns the new count. A reference kept by the ZuTexture itself, beside those of
        // its views, would make it 5.
        EXPECT_EQ(raw->AddRef(), 4u); // ours, two views, and this one
        raw->Release();
    }
    EXPECT_EQ(raw->Release(), 0u); // the views are gone with the ZuTexture
}

TEST_F(ZuTextureTest, AFailingViewLeavesTheEarlierViewsForTheCaller)
{
    ID3D11Texture2D* raw = nullptr;
    const D3D11_TEXTURE2D_DESC desc = Desc(4, 4, DXGI_FORMAT_R8G8B8A8_UNORM, D3D11_BIND_SHADER_RESOURCE | D3D11_BIND_RENDER_TARGET);
    ASSERT_EQ(ZuDirect3D::GetInstance().Device->CreateTexture2D(&desc, nullptr, &raw), S_OK);
    ID3D11ShaderResourceView* srv = nullptr;
    ID3D11RenderTargetView* rtv = nullptr;
    // Armed after the texture is made, so only a view creation can meet it.
    d3d11_test::FailStep(d3d11_test::Step::CreateShaderResourceView);
    EXPECT_FALSE(ZuCreateViewsFromTexture2D(raw, &srv, &rtv, nullptr));
    EXPECT_NE(rtv, nullptr); // made before the failing step
    EXPECT_EQ(srv, nullptr);
    // After a failure the views already made belong to the caller, who has to release them.
    rtv->Release();
    EXPECT_FALSE(ZuCreateViewsFromTexture2D(nullptr, &srv, &rtv, nullptr));
    // Out-pointers left null ask for no view.
    EXPECT_TRUE(ZuCreateViewsFromTexture2D(raw, nullptr, nullptr, nullptr));
    raw->Release();
}

} // namespace
