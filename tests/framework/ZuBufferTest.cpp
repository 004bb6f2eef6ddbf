/*
 * Checks how ZuBuffer turns a usage into a Direct3D 11 buffer and writes to it, and when
 * ZuConstantBuffer uploads its data. The device comes from a GpuSession and is reached through the
 * ZuDirect3D singleton. Results are read from the buffer's description, from bytes mapped back out
 * of a staging buffer, or from pixels drawn to the back buffer. Injected failures and the counters
 * of live objects and uploads cover what none of these would show.
 */
#include "framework/ZuBuffer.h"

#include "framework/ZuDirect3D.h"
#include "platform/gpu/D3D11TestSeams.h"
#include "tests/support/GpuTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

class ZuBufferTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so every test gets its own session. The pixel
    // positions read below rely on this 16 by 16 size.
    GpuSession gpu{16, 16};
    void SetUp() override { ASSERT_TRUE(gpu.Started()); }
};

TEST_F(ZuBufferTest, ConstantBuffersMustBeWholeMultiplesOfSixteenBytes)
{
    ZuBuffer buffer;
    // 100 bytes are six blocks of 16 and 4 left over, so Create refuses and the buffer stays
    // empty; 96 is exactly six blocks.
    EXPECT_FALSE(buffer.Create(D3D11_BIND_CONSTANT_BUFFER, 100, D3D11_USAGE_DYNAMIC, nullptr));
    EXPECT_EQ(buffer.Buffer, nullptr);
    EXPECT_EQ(buffer.Size, 0u);
    ASSERT_TRUE(buffer.Create(D3D11_BIND_CONSTANT_BUFFER, 96, D3D11_USAGE_DYNAMIC, nullptr));
    EXPECT_EQ(buffer.Size, 96u);
    EXPECT_EQ(buffer.Usage, D3D11_USAGE_DYNAMIC);
    D3D11_BUFFER_DESC desc{};
    buffer.Buffer->GetDesc(&desc);
    EXPECT_EQ(desc.CPUAccessFlags, UINT(D3D11_CPU_ACCESS_WRITE));
}

TEST_F(ZuBufferTest, UsageDecidesCpuAccessAndStagingDropsBindFlags)
{
    // Every case asks for a vertex buffer binding. The staging row expects none, because Direct3D
    // 11 allows no bind flags on a staging resource.
    struct Case {
        D3D11_USAGE Usage;
        UINT ExpectedBind;
        UINT ExpectedCpu;
    };
    const Case cases[] = {
        {D3D11_USAGE_DEFAULT, D3D11_BIND_VERTEX_BUFFER, 0},
        {D3D11_USAGE_DYNAMIC, D3D11_BIND_VERTEX_BUFFER, D3D11_CPU_ACCESS_WRITE},
        {D3D11_USAGE_STAGING, 0, D3D11_CPU_ACCESS_READ | D3D11_CPU_ACCESS_WRITE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Usage);
        ZuBuffer buffer;
        ASSERT_TRUE(buffer.Create(D3D11_BIND_VERTEX_BUFFER, 64, c.Usage, nullptr));
        D3D11_BUFFER_DESC desc{};
        buffer.Buffer->GetDesc(&desc);
        EXPECT_EQ(desc.BindFlags, c.ExpectedBind);
        EXPECT_EQ(desc.CPUAccessFlags, c.ExpectedCpu);
        EXPECT_EQ(desc.ByteWidth, 64u);
    }
}

TEST_F(ZuBufferTest, FailedCreateLeavesItEmptyAndReleaseRepeats)
{
    ZuBuffer buffer;
    ASSERT_TRUE(buffer.Create(D3D11_BIND_VERTEX_BUFFER, 64, D3D11_USAGE_DEFAULT, nullptr));
    // Counted while the first buffer is alive. Create lets the old buffer go even when making the
    // new one fails, so a caller cannot fall back on the earlier contents.
    const int live = d3d11_test::LiveObjectCount();
    d3d11_test::FailStep(d3d11_test::Step::CreateBuffer);
    EXPECT_FALSE(buffer.Create(D3D11_BIND_VERTEX_BUFFER, 64, D3D11_USAGE_DEFAULT, nullptr));
    EXPECT_EQ(buffer.Buffer, nullptr);
    EXPECT_EQ(buffer.Size, 0u);
    EXPECT_EQ(buffer.Usage, D3D11_USAGE_DEFAULT);
    EXPECT_EQ(d3d11_test::LiveObjectCount(), live - 1); // the old buffer is gone
    buffer.Release();
    buffer.Release();
    buffer.WriteData("x", 1); // an empty buffer is not written
}

// A staging buffer's contents can be read back through a read-write map.
std::vector<std::uint8_t> StagingBytes(ZuBuffer& buffer)
{
    D3D11_MAPPED_SUBRESOURCE mapped{};
    ID3D11DeviceContext* context = ZuDirect3D::GetInstance().DeviceContext;
    // A failed map gives an empty vector, which fails the caller's comparison instead of reading
    // through a null pointer.
    if (FAILED(context->Map(buffer.Buffer, 0, D3D11_MAP_READ_WRITE, 0, &mapped)))
        return {};
    const auto* bytes = static_cast<const std::uint8_t*>(mapped.pData);
    std::vector<std::uint8_t> out(bytes, bytes + buffer.Size);
    // The bytes are copied out first, since the mapped pointer is valid only until Unmap.
    context->Unmap(buffer.Buffer, 0);
    return out;
}

TEST_F(ZuBufferTest, MappedWritesCopyAtMostTheBuffersSize)
{
    ZuBuffer buffer;
    ASSERT_TRUE(buffer.Create(0, 8, D3D11_USAGE_STAGING, nullptr));
    const std::array<std::uint8_t, 16> source = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    buffer.WriteData(source.data(), 3);
    // A short write touches only its own bytes: three are copied and the other five stay zero.
    EXPECT_EQ(StagingBytes(buffer), (std::vector<std::uint8_t>{1, 2, 3, 0, 0, 0, 0, 0}));
    buffer.WriteData(source.data(), 16); // more than Size: cut to 8 bytes
    EXPECT_EQ(StagingBytes(buffer), (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(ZuBufferTest, DefaultUsageReplacesTheWholeBufferWhateverTheCount)
{
    ColorPipeline colors;
    colors.Bind();
    // A quad on the left half, then the same buffer rewritten with one on the right
    // half and a count of one byte.
    const ColorVertex left[4] = {{-1, -1, 0, 1, 0, 0, 1}, {-1, 1, 0, 1, 0, 0, 1}, {0, -1, 0, 1, 0, 0, 1}, {0, 1, 0, 1, 0, 0, 1}};
    const ColorVertex right[4] = {{0, -1, 0, 0, 1, 0, 1}, {0, 1, 0, 0, 1, 0, 1}, {1, -1, 0, 0, 1, 0, 1}, {1, 1, 0, 0, 1, 0, 1}};
    const D3D11_SUBRESOURCE_DATA data = {left, 0, 0};
    ZuBuffer buffer;
    ASSERT_TRUE(buffer.Create(D3D11_BIND_VERTEX_BUFFER, sizeof left, D3D11_USAGE_DEFAULT, &data));
    // With default usage the count is ignored and the whole buffer is read from the source, so the
    // source must be at least as large as the buffer. Here both arrays hold four vertices.
    buffer.WriteData(right, 1);

    ZuDirect3D& d3d = ZuDirect3D::GetInstance();
    const float black[4] = {0, 0, 0, 1};
    d3d.DeviceContext->ClearRenderTargetView(d3d.BackBuffer->RTV, black);
    const UINT stride = sizeof(ColorVertex);
    const UINT offset = 0;
    d3d.DeviceContext->IASetVertexBuffers(0, 1, &buffer.Buffer, &stride, &offset);
    d3d.DeviceContext->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);
    d3d.DeviceContext->Draw(4, 0);
    const Image frame = ReadBackBuffer();
    // The left half covers x 0 to 7 and the right half 8 to 15. Had one byte been copied, the red
    // quad would still be at x 3; instead that pixel is black and x 12 is green.
    EXPECT_EQ(frame.At(3, 8), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(frame.At(12, 8), (Rgba{0, 255, 0, 255}));
}

TEST_F(ZuBufferTest, FailedMapWritesNothing)
{
    ZuBuffer buffer;
    ASSERT_TRUE(buffer.Create(D3D11_BIND_VERTEX_BUFFER, 64, D3D11_USAGE_DYNAMIC, nullptr));
    const std::uint64_t uploads = d3d11_test::GetCounters().BufferUploads;
    d3d11_test::FailStep(d3d11_test::Step::Map);
    buffer.WriteData("abcd", 4);
    EXPECT_EQ(d3d11_test::GetCounters().BufferUploads, uploads);
    // The injected failure is used up by one Map, so the same write now goes through and counts as
    // one upload.
    buffer.WriteData("abcd", 4);
    EXPECT_EQ(d3d11_test::GetCounters().BufferUploads, uploads + 1);
}

// One block of four floats, 16 bytes, the smallest size a constant buffer can have. The alignment
// keeps the size a multiple of 16 if fields are added.
struct alignas(16) TestBlock {
    float Color[4] = {0.0f, 0.0f, 0.0f, 1.0f};
};

TEST_F(ZuBufferTest, ConstantBufferUploadsOnceWhenDirtyAndAgainAfterARead)
{
    ZuConstantBuffer<TestBlock> block;
    EXPECT_TRUE(block.Dirty);
    const TestBlock initial{{0.25f, 0.5f, 0.75f, 1.0f}};
    ASSERT_TRUE(block.Create(&initial));
    EXPECT_EQ(block.Data.Color[1], 0.5f);
    EXPECT_EQ(block.Buffer.Size, 16u);
    const auto uploads = [] { return d3d11_test::GetCounters().BufferUploads; };

    const std::uint64_t start = uploads();
    // Create has already been given the initial values, yet the block is still marked dirty, so
    // the first Write uploads once more.
    block.Write();
    EXPECT_EQ(uploads() - start, 1u); // dirty since construction
    block.Write();
    EXPECT_EQ(uploads() - start, 1u); // clean: nothing mapped
    EXPECT_FALSE(block.Dirty);

    // GetData hands out writable access and cannot tell a read from a change, so it marks the
    // block dirty. Reading Data directly, as above, does not cost an upload.
    const float red = block.GetData().Color[0]; // a read counts as a change
    EXPECT_EQ(red, 0.25f);
    EXPECT_TRUE(block.Dirty);
    block.Write();
    EXPECT_EQ(uploads() - start, 2u);

    block.Release();
    // Release marks the block dirty again, so a buffer created later is filled by its first Write.
    EXPECT_TRUE(block.Dirty);
    EXPECT_EQ(block.Buffer.Buffer, nullptr);
}

TEST_F(ZuBufferTest, ConstantBufferContentsReachTheShader)
{
    constexpr char kVS[] = R"(#version 330 core
layout(location = 0) in vec3 POSITION;
void main() { gl_Position = vec4(POSITION, 1.0); }
)";
    // The binding number 3 must match the slot given to PSSetConstantBuffers below, and the
    // block's one vec4 matches TestBlock's Color.
    constexpr char kPS[] = R"(#version 330 core
#extension GL_ARB_shading_language_420pack : require
layout(std140, binding = 3) uniform cbTest { vec4 g_color; };
layout(location = 0) out vec4 outColor;
void main() { outColor = g_color; }
)";
    ID3D11VertexShader* vs = CompileVertexShader(kVS);
    ID3D11PixelShader* ps = CompilePixelShader(kPS);
    ASSERT_NE(vs, nullptr);
    ASSERT_NE(ps, nullptr);
    // Three floats for each vertex, 12 bytes, which is the stride handed to DrawVertices.
    const D3D11_INPUT_ELEMENT_DESC element = {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0,
                                              D3D11_INPUT_PER_VERTEX_DATA, 0};
    ID3D11InputLayout* layout = nullptr;
    ZuDirect3D& d3d = ZuDirect3D::GetInstance();
    // The layout is given the vertex shader's source text where Direct3D 11 normally takes
    // compiled bytecode.
    ASSERT_EQ(d3d.Device->CreateInputLayout(&element, 1, kVS, sizeof kVS, &layout), S_OK);
    d3d.DeviceContext->VSSetShader(vs);
    d3d.DeviceContext->PSSetShader(ps);
    d3d.DeviceContext->IASetInputLayout(layout);

    ZuConstantBuffer<TestBlock> block;
    block.Data = TestBlock{{1.0f, 0.0f, 0.0f, 1.0f}};
    ASSERT_TRUE(block.Create()); // starts with what Data holds
    d3d.DeviceContext->PSSetConstantBuffers(3, 1, &block.Buffer.Buffer);
    const float quad[12] = {-1, -1, 0, -1, 1, 0, 1, -1, 0, 1, 1, 0};
    d3d.DrawVertices(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP, 4, quad, 12);
    EXPECT_EQ(ReadBackBuffer().At(8, 8), (Rgba{255, 0, 0, 255}));

    // This changes only the copy in Data, so the next draw is still red. After Write the shader
    // sees red 1 and green 1, which reads back as 255, 255, 0.
    block.GetData().Color[1] = 1.0f;
    d3d.DrawVertices(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP, 4, quad, 12);
    EXPECT_EQ(ReadBackBuffer().At(8, 8), (Rgba{255, 0, 0, 255})); // not written yet
    block.Write();
    d3d.DrawVertices(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP, 4, quad, 12);
    EXPECT_EQ(ReadBackBuffer().At(8, 8), (Rgba{255, 255, 0, 255}));

    vs->Release();
    ps->Release();
    layout->Release();
}

} // namespace
