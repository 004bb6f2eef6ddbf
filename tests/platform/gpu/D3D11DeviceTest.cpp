// The device and context keep Direct3D 11's rules: what may be created, what
// may be mapped, and how references and bindings keep objects alive.
#include "platform/gpu/D3D11TestSeams.h"
#include "tests/support/GpuTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Starts a 16 by 16 GPU session for each test. The device and context pointers are borrowed from
// ZuDirect3D without taking a reference, so the tests must not release them.
class D3D11Device : public ::testing::Test {
protected:
    GpuSession gpu{16, 16};
    ID3D11Device* device = nullptr;
    ID3D11DeviceContext* context = nullptr;
    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the test body, which would otherwise use null
        // pointers.
        ASSERT_TRUE(gpu.Started());
        device = ZuDirect3D::GetInstance().Device;
        context = ZuDirect3D::GetInstance().DeviceContext;
    }
};

TEST_F(D3D11Device, BufferDescriptionsFollowTheUsageRules)
{
    const std::uint8_t bytes[64] = {};
    const D3D11_SUBRESOURCE_DATA data = {bytes, 0, 0};
    struct Case {
        const char* What;
        D3D11_BUFFER_DESC Desc;
        bool WithData;
        bool Accepted;
    };
    // The rules behind the rows: default usage takes no CPU access, dynamic needs write access,
    // staging cannot be bound to the pipeline and immutable must get its contents at creation. A
    // constant buffer's size must be a multiple of 16, and 100 is 6 * 16 + 4. Constant buffers
    // also cannot share their memory with another kind of binding.
    const Case cases[] = {
        {"default vertex", {64, D3D11_USAGE_DEFAULT, D3D11_BIND_VERTEX_BUFFER, 0, 0, 0}, false, true},
        {"default with CPU access", {64, D3D11_USAGE_DEFAULT, D3D11_BIND_VERTEX_BUFFER, D3D11_CPU_ACCESS_WRITE, 0, 0}, false, false},
        {"dynamic with write access", {64, D3D11_USAGE_DYNAMIC, D3D11_BIND_VERTEX_BUFFER, D3D11_CPU_ACCESS_WRITE, 0, 0}, false, true},
        {"dynamic without access", {64, D3D11_USAGE_DYNAMIC, D3D11_BIND_VERTEX_BUFFER, 0, 0, 0}, false, false},
        {"staging bound", {64, D3D11_USAGE_STAGING, D3D11_BIND_VERTEX_BUFFER, D3D11_CPU_ACCESS_READ, 0, 0}, false, false},
        {"staging", {64, D3D11_USAGE_STAGING, 0, D3D11_CPU_ACCESS_READ | D3D11_CPU_ACCESS_WRITE, 0, 0}, false, true},
        {"immutable without data", {64, D3D11_USAGE_IMMUTABLE, D3D11_BIND_INDEX_BUFFER, 0, 0, 0}, false, false},
        {"immutable with data", {64, D3D11_USAGE_IMMUTABLE, D3D11_BIND_INDEX_BUFFER, 0, 0, 0}, true, true},
        {"constant of 100 bytes", {100, D3D11_USAGE_DYNAMIC, D3D11_BIND_CONSTANT_BUFFER, D3D11_CPU_ACCESS_WRITE, 0, 0}, false, false},
        {"constant and vertex", {64, D3D11_USAGE_DEFAULT, D3D11_BIND_CONSTANT_BUFFER | D3D11_BIND_VERTEX_BUFFER, 0, 0, 0}, false, false},
        {"empty", {0, D3D11_USAGE_DEFAULT, D3D11_BIND_VERTEX_BUFFER, 0, 0, 0}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // Starts as a non-null dummy, so that finding null after a refusal proves that the call
        // wrote it.
        ID3D11Buffer* buffer = reinterpret_cast<ID3D11Buffer*>(1);
        const HRESULT hr = device->CreateBuffer(&c.Desc, c.WithData ? &data : nullptr, &buffer);
        EXPECT_EQ(SUCCEEDED(hr), c.Accepted);
        EXPECT_EQ(buffer != nullptr, c.Accepted); // a refused buffer writes null
        if (buffer)
            buffer->Release();
    }
}

TEST_F(D3D11Device, MapsFollowTheUsage)
{
    // Creates a 16-byte buffer that the caller must release. It checks with EXPECT because
    // GoogleTest's ASSERT macros return without a value, which a lambda returning a pointer does
    // not allow.
    const auto make = [&](D3D11_USAGE usage, UINT bind, UINT cpu) {
        const D3D11_BUFFER_DESC desc = {16, usage, bind, cpu, 0, 0};
        ID3D11Buffer* buffer = nullptr;
        EXPECT_EQ(device->CreateBuffer(&desc, nullptr, &buffer), S_OK);
        return buffer;
    };
    ID3D11Buffer* dynamic = make(D3D11_USAGE_DYNAMIC, D3D11_BIND_VERTEX_BUFFER, D3D11_CPU_ACCESS_WRITE);
    ID3D11Buffer* staging = make(D3D11_USAGE_STAGING, 0, D3D11_CPU_ACCESS_READ | D3D11_CPU_ACCESS_WRITE);
    ID3D11Buffer* plain = make(D3D11_USAGE_DEFAULT, D3D11_BIND_VERTEX_BUFFER, 0);
    D3D11_MAPPED_SUBRESOURCE mapped{};
    EXPECT_EQ(context->Map(dynamic, 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped), S_OK);
    EXPECT_NE(mapped.pData, nullptr);
    {
        D3D11_MAPPED_SUBRESOURCE again{};
        EXPECT_TRUE(FAILED(context->Map(dynamic, 0, D3D11_MAP_WRITE_DISCARD, 0, &again))); // already mapped
    }
    // Without this unmap the next Map would fail for being mapped already, and would say nothing
    // about its mode.
    context->Unmap(dynamic, 0);
    // Reading needs CPU read access, and this buffer was created with write access only.
    EXPECT_TRUE(FAILED(context->Map(dynamic, 0, D3D11_MAP_READ_WRITE, 0, &mapped)));
    // Default usage has no CPU access, so it cannot be mapped in this mode.
    EXPECT_TRUE(FAILED(context->Map(plain, 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped)));
    // Discarding belongs to dynamic buffers. Staging is refused here even though it has both read
    // and write access.
    EXPECT_TRUE(FAILED(context->Map(staging, 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped)));

    // Staging memory keeps what was written.
    ASSERT_EQ(context->Map(staging, 0, D3D11_MAP_READ_WRITE, 0, &mapped), S_OK);
    static_cast<std::uint8_t*>(mapped.pData)[5] = 42;
    context->Unmap(staging, 0);
    // Unmapping and mapping again makes the byte come from the buffer itself, not from a pointer
    // that is still open.
    ASSERT_EQ(context->Map(staging, 0, D3D11_MAP_READ_WRITE, 0, &mapped), S_OK);
    EXPECT_EQ(static_cast<std::uint8_t*>(mapped.pData)[5], 42);
    context->Unmap(staging, 0);

    dynamic->Release();
    staging->Release();
    plain->Release();
}

TEST_F(D3D11Device, ABindingKeepsItsObjectAlive)
{
    // The session owns objects of its own, so the test compares with this starting count and not
    // with zero.
    const int live = d3d11_test::LiveObjectCount();
    ID3D11SamplerState* sampler = ZuDirect3D::GetInstance().CreateSamplerState(ZuSamplerFilter::Linear, 0, ZuSamplerAddress::Wrap, false);
    ASSERT_NE(sampler, nullptr);
    // Binding takes a second reference beside the one from creation.
    context->PSSetSamplers(3, 1, &sampler);
    sampler->Release(); // the binding holds it now
    EXPECT_EQ(d3d11_test::LiveObjectCount(), live + 1);

    ID3D11SamplerState* bound = nullptr;
    context->PSGetSamplers(3, 1, &bound);
    EXPECT_EQ(bound, sampler); // with a new reference
    D3D11_SAMPLER_DESC desc{};
    bound->GetDesc(&desc);
    EXPECT_EQ(desc.Filter, D3D11_FILTER_MIN_MAG_MIP_LINEAR);
    // Gives back the reference that PSGetSamplers added. If it were kept, the sampler would
    // outlive the unbinding below and the count would stay at live + 1.
    bound->Release();

    ID3D11SamplerState* none = nullptr;
    // Binding null empties slot 3 and drops the last reference, which destroys the sampler.
    context->PSSetSamplers(3, 1, &none);
    EXPECT_EQ(d3d11_test::LiveObjectCount(), live);
    // Slots outside the stage's range are not touched.
    context->PSSetSamplers(D3D11_COMMONSHADER_SAMPLER_SLOT_COUNT, 1, &sampler);
    EXPECT_EQ(d3d11_test::LiveObjectCount(), live);
}

TEST_F(D3D11Device, ViewsKeepTheirTextureAndChildrenTheirDevice)
{
    const D3D11_TEXTURE2D_DESC desc = {4, 4, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D11_USAGE_DEFAULT,
                                       D3D11_BIND_SHADER_RESOURCE, 0, 0};
    ID3D11Texture2D* texture = nullptr;
    ASSERT_EQ(device->CreateTexture2D(&desc, nullptr, &texture), S_OK);
    ID3D11ShaderResourceView* view = nullptr;
    ASSERT_EQ(device->CreateShaderResourceView(texture, nullptr, &view), S_OK);
    // Counted while the test still holds both the texture and the view, so the expectations below
    // are relative to two living objects.
    const int live = d3d11_test::LiveObjectCount();
    texture->Release();
    EXPECT_EQ(d3d11_test::LiveObjectCount(), live); // still held by the view
    ID3D11Resource* resource = nullptr;
    view->GetResource(&resource);
    EXPECT_EQ(resource, static_cast<ID3D11Resource*>(texture));
    // GetResource adds a reference. Left in place, it would keep the texture alive after the view
    // is gone.
    resource->Release();
    ID3D11Device* owner = nullptr;
    view->GetDevice(&owner);
    EXPECT_EQ(owner, device);
    // GetDevice adds a reference too, unlike the borrowed pointer in the fixture, so this one must
    // be released.
    owner->Release();
    view->Release();
    // Releasing the view destroys it and, with it, the last reference to the texture: two objects
    // fewer.
    EXPECT_EQ(d3d11_test::LiveObjectCount(), live - 2);
}

TEST_F(D3D11Device, TexturesRefuseWhatTheirFormatCannotBe)
{
    struct Case {
        const char* What;
        D3D11_TEXTURE2D_DESC Desc;
        HRESULT Expected;
    };
    // Fills in what the rows have in common: one mip level, one sample per pixel, default usage
    // and no CPU access.
    const auto desc = [](UINT w, UINT h, DXGI_FORMAT format, UINT bind, UINT arraySize = 1, UINT misc = 0) {
        return D3D11_TEXTURE2D_DESC{w, h, 1, arraySize, format, {1, 0}, D3D11_USAGE_DEFAULT, bind, 0, misc};
    };
    // BC formats store blocks of 4 by 4 texels, so a width of 6 is refused while 8 by 4 makes two
    // whole blocks. They cannot be drawn into either. A cube needs its array size to be a multiple
    // of 6, one slice per face. D32_FLOAT can only be a depth buffer, and a depth buffer needs a
    // depth format.
    const Case cases[] = {
        {"compressed render target", desc(4, 4, DXGI_FORMAT_BC3_UNORM, D3D11_BIND_RENDER_TARGET), E_INVALIDARG},
        {"compressed of 6 by 4", desc(6, 4, DXGI_FORMAT_BC1_UNORM, D3D11_BIND_SHADER_RESOURCE), E_INVALIDARG},
        {"colour depth buffer", desc(4, 4, DXGI_FORMAT_R8G8B8A8_UNORM, D3D11_BIND_DEPTH_STENCIL), E_INVALIDARG},
        {"readable D32", desc(4, 4, DXGI_FORMAT_D32_FLOAT, D3D11_BIND_SHADER_RESOURCE), E_INVALIDARG},
        {"cube of 5 faces", desc(4, 4, DXGI_FORMAT_R8G8B8A8_UNORM, D3D11_BIND_SHADER_RESOURCE, 5, D3D11_RESOURCE_MISC_TEXTURECUBE), E_INVALIDARG},
        {"zero width", desc(0, 4, DXGI_FORMAT_R8G8B8A8_UNORM, D3D11_BIND_SHADER_RESOURCE), E_INVALIDARG},
        {"unknown format", desc(4, 4, DXGI_FORMAT_UNKNOWN, D3D11_BIND_SHADER_RESOURCE), E_INVALIDARG},
        {"float HDR", desc(4, 4, DXGI_FORMAT_R32G32B32A32_FLOAT, D3D11_BIND_SHADER_RESOURCE), S_OK},
        {"D24 depth buffer", desc(4, 4, DXGI_FORMAT_D24_UNORM_S8_UINT, D3D11_BIND_DEPTH_STENCIL), S_OK},
        {"BC2", desc(8, 4, DXGI_FORMAT_BC2_UNORM, D3D11_BIND_SHADER_RESOURCE), S_OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        ID3D11Texture2D* texture = nullptr;
        EXPECT_EQ(device->CreateTexture2D(&c.Desc, nullptr, &texture), c.Expected);
        if (texture)
            texture->Release();
    }
    // A mip chain of 0 levels is the full chain.
    D3D11_TEXTURE2D_DESC full = desc(8, 2, DXGI_FORMAT_R8G8B8A8_UNORM, D3D11_BIND_SHADER_RESOURCE);
    // Halving 8 by 2 gives 4 by 1, 2 by 1 and 1 by 1, which makes 4 levels with the first.
    full.MipLevels = 0;
    ID3D11Texture2D* texture = nullptr;
    ASSERT_EQ(device->CreateTexture2D(&full, nullptr, &texture), S_OK);
    // Overwrites the request with the description of the created texture, so the 0 is replaced by
    // the real number of levels.
    texture->GetDesc(&full);
    EXPECT_EQ(full.MipLevels, 4u);
    texture->Release();
}

TEST_F(D3D11Device, FloatTexturesKeepTheirValues)
{
    // Two RGBA texels. The values 2, -1 and 1e6 lie outside 0 to 1 and would be lost if the
    // texture clamped or stored normalized integers.
    const float texels[8] = {0.5f, 2.0f, -1.0f, 1.0f, 1e6f, 0.0f, 0.25f, 0.75f};
    // The row pitch is 2 texels * 4 channels * 4 bytes = 32. The slice pitch matters only for 3D
    // textures.
    const D3D11_SUBRESOURCE_DATA data = {texels, 32, 0};
    const D3D11_TEXTURE2D_DESC desc = {2, 1, 1, 1, DXGI_FORMAT_R32G32B32A32_FLOAT, {1, 0}, D3D11_USAGE_DEFAULT,
                                       D3D11_BIND_SHADER_RESOURCE, 0, 0};
    ID3D11Texture2D* texture = nullptr;
    ASSERT_EQ(device->CreateTexture2D(&desc, &data, &texture), S_OK);
    // Compared exactly: 32-bit floats must pass through the texture without any rounding.
    EXPECT_EQ(d3d11_test::ReadTextureFloats(texture), std::vector<float>(texels, texels + 8));
    texture->Release();
}

TEST_F(D3D11Device, ShadersThatDoNotCompileAreRefused)
{
    constexpr char kBroken[] = "#version 330 core\nvoid main() { this is not GLSL }\n";
    // A non-null start shows that the refused call itself writes null.
    ID3D11VertexShader* vs = reinterpret_cast<ID3D11VertexShader*>(1);
    // The length leaves out the terminating zero of the string.
    EXPECT_EQ(device->CreateVertexShader(kBroken, sizeof kBroken - 1, nullptr, &vs), E_FAIL);
    EXPECT_EQ(vs, nullptr);
    ID3D11PixelShader* ps = nullptr;
    // Missing shader code must give an error code as well, not a crash.
    EXPECT_EQ(device->CreatePixelShader(nullptr, 0, nullptr, &ps), E_FAIL);
    // An unknown semantic has no attribute location.
    const D3D11_INPUT_ELEMENT_DESC element = {"BLENDWEIGHT", 0, DXGI_FORMAT_R32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0};
    ID3D11InputLayout* layout = nullptr;
    EXPECT_EQ(device->CreateInputLayout(&element, 1, kBroken, sizeof kBroken, &layout), E_INVALIDARG);
}

TEST_F(D3D11Device, DrawsReadingPastTheirBuffersAreDropped)
{
    ColorPipeline colors;
    colors.Bind();
    const ColorVertex three[3] = {};
    const D3D11_SUBRESOURCE_DATA data = {three, 0, 0};
    const D3D11_BUFFER_DESC desc = {sizeof three, D3D11_USAGE_DEFAULT, D3D11_BIND_VERTEX_BUFFER, 0, 0, 0};
    ID3D11Buffer* buffer = nullptr;
    ASSERT_EQ(device->CreateBuffer(&desc, &data, &buffer), S_OK);
    const UINT stride = sizeof(ColorVertex);
    const UINT offset = 0;
    context->IASetVertexBuffers(0, 1, &buffer, &stride, &offset);
    context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    // Binding may already have been preceded by other draws, so the checks count from here.
    const std::uint64_t draws = d3d11_test::GetCounters().Draws;
    // Reads vertices 0 to 2, which is exactly what the buffer holds.
    context->Draw(3, 0);
    EXPECT_EQ(d3d11_test::GetCounters().Draws, draws + 1);
    // Starting at vertex 1 reads up to vertex 3, one past the end. The next call asks for vertices
    // 0 to 5. Neither may raise the counter.
    context->Draw(3, 1);
    context->Draw(6, 0);
    EXPECT_EQ(d3d11_test::GetCounters().Draws, draws + 1);

    // Indexed: the indices are checked against the vertices, again after a rewrite.
    const std::uint32_t good[3] = {0, 1, 2};
    // Index 3 lies inside the index buffer but names a fourth vertex, which does not exist.
    const std::uint32_t bad[3] = {0, 1, 3};
    const D3D11_SUBRESOURCE_DATA indexData = {good, 0, 0};
    const D3D11_BUFFER_DESC indexDesc = {sizeof good, D3D11_USAGE_DEFAULT, D3D11_BIND_INDEX_BUFFER, 0, 0, 0};
    ID3D11Buffer* indices = nullptr;
    ASSERT_EQ(device->CreateBuffer(&indexDesc, &indexData, &indices), S_OK);
    context->IASetIndexBuffer(indices, DXGI_FORMAT_R32_UINT, 0);
    context->DrawIndexed(3, 0, 0);
    EXPECT_EQ(d3d11_test::GetCounters().Draws, draws + 2);
    context->DrawIndexed(3, 0, 1); // base vertex 1 reaches vertex 3
    context->DrawIndexed(4, 0, 0); // past the index buffer
    EXPECT_EQ(d3d11_test::GetCounters().Draws, draws + 2);
    // A null box replaces the whole buffer. The draw after it has the same arguments as the one
    // that was accepted, so a result remembered from the old indices would wrongly let it through.
    context->UpdateSubresource(indices, 0, nullptr, bad, 0, 0);
    context->DrawIndexed(3, 0, 0);
    EXPECT_EQ(d3d11_test::GetCounters().Draws, draws + 2);

    // A staging buffer is no index buffer.
    const D3D11_BUFFER_DESC stagingDesc = {sizeof good, D3D11_USAGE_STAGING, 0, D3D11_CPU_ACCESS_WRITE, 0, 0};
    ID3D11Buffer* staging = nullptr;
    // Filled with the good indices, so its contents give no reason to drop the draw.
    ASSERT_EQ(device->CreateBuffer(&stagingDesc, &indexData, &staging), S_OK);
    context->IASetIndexBuffer(staging, DXGI_FORMAT_R32_UINT, 0);
    context->DrawIndexed(3, 0, 0);
    EXPECT_EQ(d3d11_test::GetCounters().Draws, draws + 2);
    staging->Release();
    indices->Release();
    buffer->Release();
}

} // namespace
