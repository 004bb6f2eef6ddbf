/*
 * Checks that a mesh keeps CPU copies of its geometry, puts vertices and indices in GPU buffers
 * and draws by subset. The tests build small vertex and face lists, pass them with a subset list
 * to Create, then inspect the mesh's fields directly or bind it and draw. Drawing tests bind a
 * colour pipeline first, then the mesh's buffers, and judge the result by the draw counter and by
 * pixels read back. Tests that need a device share a fixture that starts a 64 x 64 GPU session;
 * the vertex default and bounds tests run without one.
 */
#include "framework/ZuMesh.h"

#include "framework/ZuDirect3D.h"
#include "platform/gpu/D3D11TestSeams.h"
#include "tests/support/GpuTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

constexpr int kSize = 64;
constexpr int kStrips = 16; // faces, each over its own column strip of 4 pixels

// ZuMeshVertex as the colour pipeline reads it: position as clip space, colour drawn unchanged.
constexpr D3D11_INPUT_ELEMENT_DESC kMeshLayout[] = {
    {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
    {"TEXCOORD", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 12, D3D11_INPUT_PER_VERTEX_DATA, 0},
    {"NORMAL", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 20, D3D11_INPUT_PER_VERTEX_DATA, 0},
    {"COLOR", 0, DXGI_FORMAT_R8G8B8A8_UNORM, 0, 32, D3D11_INPUT_PER_VERTEX_DATA, 0},
};

// Face i covers the top-left half of column strip i, in default (white) vertex colour.
void StripMesh(std::vector<ZuMeshVertex>& vertices, std::vector<ZuMeshFace>& faces)
{
    // Clip space is 2 wide, so a strip is 2 / 16 = 0.125 wide, or 4 of the 64 pixels. Strip 10
    // runs from x = 0.25 to 0.375, pixel columns 40 to 43.
    for (int i = 0; i < kStrips; ++i) {
        const float x0 = -1.0f + 2.0f * i / kStrips;
        const float x1 = -1.0f + 2.0f * (i + 1) / kStrips;
        const auto base = static_cast<std::uint32_t>(vertices.size());
        // Top left, top right, bottom left: clockwise on screen, which Direct3D treats as
        // front-facing by default.
        for (const auto& [x, y] : {std::pair{x0, 1.0f}, std::pair{x1, 1.0f}, std::pair{x0, -1.0f}}) {
            ZuMeshVertex v;
            v.Pos[0] = x;
            v.Pos[1] = y;
            v.Pos[2] = 0.5f;
            vertices.push_back(v);
        }
        // Indices are absolute within the shared vertex list, so each face starts from the list's
        // size before its own three vertices went in.
        faces.push_back({{base, base + 1, base + 2}});
    }
}

// Samples the second pixel of the strip in the second row, near the triangle's top-left corner and
// clear of its slanted edge. For strip 10 that is pixel (41, 1). An exact match works because the
// vertex colour is drawn unchanged.
bool StripLit(const Image& frame, int strip)
{
    return frame.At(strip * 4 + 1, 1) == Rgba{255, 255, 255, 255};
}

class ZuMeshTest : public ::testing::Test {
protected:
    GpuSession gpu{kSize, kSize};
    void SetUp() override { ASSERT_TRUE(gpu.Started()); }
};

TEST(ZuMeshVertex, DefaultsToOpaqueWhite)
{
    // The raw bytes are checked because the input layout reads the colour at byte offset 32;
    // moving the field would break drawing even if its value stayed white.
    const ZuMeshVertex v;
    std::uint8_t bytes[sizeof v];
    std::memcpy(bytes, &v, sizeof v);
    EXPECT_EQ(bytes[32], 0xFF);
    EXPECT_EQ(bytes[33], 0xFF);
    EXPECT_EQ(bytes[34], 0xFF);
    EXPECT_EQ(bytes[35], 0xFF);
    EXPECT_EQ(v.Pos[0], 0.0f);
    EXPECT_EQ(v.Normal[2], 0.0f);
}

TEST_F(ZuMeshTest, VerticesWithoutFacesMakeNoIndexBuffer)
{
    std::vector<ZuMeshVertex> vertices(3);
    vertices[1].Pos[0] = 2.0f;
    vertices[2].Pos[1] = -3.5f;
    ZuMesh mesh;
    EXPECT_TRUE(mesh.Create(vertices, {}, {{0, 0, 0}}));
    EXPECT_NE(mesh.VertexBuffer.Buffer, nullptr);
    // 3 vertices of 36 bytes each: 12 position, 8 texture coordinates, 12 normal, 4 colour.
    EXPECT_EQ(mesh.VertexBuffer.Size, 108u);
    EXPECT_EQ(mesh.VertexBuffer.Usage, D3D11_USAGE_DEFAULT);
    EXPECT_EQ(mesh.IndexBuffer.Buffer, nullptr);
    EXPECT_TRUE(mesh.Faces.empty());
    ASSERT_EQ(mesh.Positions.size(), 3u);
    EXPECT_EQ(mesh.Positions[1].x, 2.0f);
    EXPECT_EQ(mesh.Positions[2].y, -3.5f);
    EXPECT_EQ(mesh.Subsets.size(), 1u);

    mesh.Release();
    EXPECT_EQ(mesh.VertexBuffer.Buffer, nullptr);
    EXPECT_TRUE(mesh.Positions.empty());
    EXPECT_TRUE(mesh.Subsets.empty());
}

TEST_F(ZuMeshTest, CpuCopiesAreMadeEvenWhenTheBuffersAreRefused)
{
    std::vector<ZuMeshVertex> vertices;
    std::vector<ZuMeshFace> faces;
    StripMesh(vertices, faces);
    d3d11_test::FailStep(d3d11_test::Step::CreateBuffer);
    d3d11_test::FailStep(d3d11_test::Step::CreateBuffer); // both: one pending failure per step...
    ZuMesh mesh;
    // Create still reports success when a buffer is refused, so its result does not prove that the
    // buffers exist. The vertex buffer is asked for first and uses up the single pending failure.
    EXPECT_TRUE(mesh.Create(vertices, faces, {}));
    EXPECT_EQ(mesh.VertexBuffer.Buffer, nullptr);
    EXPECT_NE(mesh.IndexBuffer.Buffer, nullptr); // ...so only the vertex buffer failed
    EXPECT_EQ(mesh.IndexBuffer.Size, 12u * kStrips);
    EXPECT_EQ(mesh.Positions.size(), vertices.size());
    EXPECT_EQ(mesh.Faces.size(), faces.size());
}

TEST_F(ZuMeshTest, SubsetsDrawTheirRangeOfFaces)
{
    std::vector<ZuMeshVertex> vertices;
    std::vector<ZuMeshFace> faces;
    StripMesh(vertices, faces);
    ZuMesh mesh;
    // Each subset is a material index, a first face and a face count, counted in faces rather than
    // indices.
    ASSERT_TRUE(mesh.Create(vertices, faces, {{0, 0, 0}, {1, 0, 2}, {2, 10, 4}}));
    ASSERT_EQ(mesh.Faces.size(), std::size_t(kStrips));
    ColorPipeline pipeline(kMeshLayout, 4);
    ASSERT_TRUE(pipeline.Valid());
    pipeline.Bind();
    mesh.SetToDevice();

    ZuDirect3D& d3d = ZuDirect3D::GetInstance();
    const float black[4] = {0, 0, 0, 1};
    // Black makes undrawn strips differ from the white faces, and a depth of 1 lets faces at 0.5
    // pass the depth test.
    d3d.DeviceContext->ClearRenderTargetView(d3d.BackBuffer->RTV, black);
    d3d.DeviceContext->ClearDepthStencilView(d3d.ZBuffer->DSV, D3D11_CLEAR_DEPTH, 1.0f, 0);
    const std::uint64_t draws = d3d11_test::GetCounters().Draws;
    mesh.DrawSubset(0);  // no faces: no draw
    mesh.DrawSubset(-1); // outside the list
    mesh.DrawSubset(3);
    EXPECT_EQ(d3d11_test::GetCounters().Draws, draws);

    mesh.DrawSubset(2); // 12 indices from index 30: faces 10 to 13
    EXPECT_EQ(d3d11_test::GetCounters().Draws, draws + 1);
    Image frame = ReadBackBuffer();
    for (int strip = 0; strip < kStrips; ++strip)
        EXPECT_EQ(StripLit(frame, strip), strip >= 10 && strip < 14) << "strip " << strip;

    // Nothing is cleared in between, so strips 10 to 13 stay lit from the previous draw; only
    // strips 0 to 2 are checked here.
    mesh.DrawSubset(1);
    frame = ReadBackBuffer();
    EXPECT_TRUE(StripLit(frame, 0));
    EXPECT_TRUE(StripLit(frame, 1));
    EXPECT_FALSE(StripLit(frame, 2));

    ID3D11Buffer* index = nullptr;
    DXGI_FORMAT format = DXGI_FORMAT_UNKNOWN;
    // Starts at 1 so that the check for 0 below proves the call wrote it.
    UINT offset = 1;
    d3d.DeviceContext->IAGetIndexBuffer(&index, &format, &offset);
    EXPECT_EQ(index, mesh.IndexBuffer.Buffer);
    EXPECT_EQ(format, DXGI_FORMAT_R32_UINT);
    EXPECT_EQ(offset, 0u);
    // IAGetIndexBuffer adds a reference to the buffer it returns, which the caller has to give
    // back.
    index->Release();
}

TEST_F(ZuMeshTest, IndicesOutsideTheVerticesDrawNothing)
{
    // A face naming vertex 3 of a three-vertex mesh, as a broken model file might.
    std::vector<ZuMeshVertex> vertices(3);
    ZuMesh mesh;
    // Valid indices are 0 to 2, so 3 is one too far. Create accepts the face all the same; it is
    // the draw that is refused.
    ASSERT_TRUE(mesh.Create(vertices, {{{0, 1, 3}}}, {{0, 0, 1}}));
    ColorPipeline pipeline(kMeshLayout, 4);
    pipeline.Bind();
    mesh.SetToDevice();
    const std::uint64_t draws = d3d11_test::GetCounters().Draws;
    mesh.DrawSubset(0);
    EXPECT_EQ(d3d11_test::GetCounters().Draws, draws);
    // A subset reaching past the last face likewise.
    ZuMesh beyond;
    // Five faces need 15 indices where the buffer holds 3. The whole subset is skipped, including
    // its one valid face.
    ASSERT_TRUE(beyond.Create(vertices, {{{0, 1, 2}}}, {{0, 0, 5}}));
    beyond.SetToDevice();
    beyond.DrawSubset(0);
    EXPECT_EQ(d3d11_test::GetCounters().Draws, draws);
}

// Each subset's box holds exactly the positions its own faces use (a vertex no
// face of it names stays out), and says nothing where a face is broken.
TEST(ZuMeshBounds, EachSubsetBoundsTheVerticesItsFacesUse)
{
    const auto vertex = [](float x, float y, float z, std::uint32_t color = 0xFFFFFFFF) {
        ZuMeshVertex v;
        v.Pos[0] = x;
        v.Pos[1] = y;
        v.Pos[2] = z;
        v.Color = color;
        return v;
    };
    const std::vector<ZuMeshVertex> vertices = {
        vertex(-1.0f, 2.0f, 3.0f), vertex(4.0f, -5.0f, 0.5f), vertex(0.0f, 0.0f, -6.0f),
        vertex(100.0f, 100.0f, 100.0f),                                 // used by no subset
        vertex(7.0f, 7.0f, 7.0f, 0xFEFFFFFF), vertex(8.0f, 7.0f, 7.0f), // alpha 254, then opaque
        vertex(NAN, 0.0f, 0.0f),
    };
    // There are 7 vertices, so index 9 in the third face is out of range, while index 6 in the
    // last is valid but names the NaN position.
    const std::vector<ZuMeshFace> faces = {{{0, 1, 2}}, {{4, 5, 5}}, {{0, 1, 9}}, {{0, 1, 6}}};
    ZuMesh mesh;
    ASSERT_TRUE(mesh.Create(vertices, faces, {{0, 0, 1}, {0, 1, 1}, {0, 2, 1}, {0, 0, 0}, {0, 3, 1}, {0, 3, 4}}));
    // Bounds run parallel to Subsets, one entry for each at the same index, including those that
    // could not be bounded.
    ASSERT_EQ(mesh.SubsetBounds.size(), mesh.Subsets.size());

    const ZuMeshSubsetBounds& first = mesh.SubsetBounds[0];
    EXPECT_TRUE(first.Bounded);
    EXPECT_TRUE(first.OpaqueColors);
    // Each axis is taken separately, so the corner need not be a vertex: x comes from vertex 0, y
    // from vertex 1 and z from vertex 2.
    EXPECT_EQ(first.Min, DirectX::SimpleMath::Vector3(-1.0f, -5.0f, -6.0f));
    EXPECT_EQ(first.Max, DirectX::SimpleMath::Vector3(4.0f, 2.0f, 3.0f));
    const ZuMeshSubsetBounds& second = mesh.SubsetBounds[1];
    EXPECT_TRUE(second.Bounded);
    // One vertex with alpha 254 is enough to make the whole subset count as not opaque.
    EXPECT_FALSE(second.OpaqueColors);
    EXPECT_EQ(second.Min, DirectX::SimpleMath::Vector3(7.0f, 7.0f, 7.0f));
    EXPECT_EQ(second.Max, DirectX::SimpleMath::Vector3(8.0f, 7.0f, 7.0f));
    // Labels are looked up by subset index, so they have to keep the order of the list given to
    // Create.
    const char* unbounded[] = {"", "", "an index past the vertices", "no faces", "a position not finite",
                               "faces past the index buffer"};
    for (std::size_t i = 2; i < mesh.SubsetBounds.size(); ++i)
        EXPECT_FALSE(mesh.SubsetBounds[i].Bounded) << unbounded[i];

    mesh.Release();
    EXPECT_TRUE(mesh.SubsetBounds.empty());
}

} // namespace
