/*
 * Turns one node's merged triangles into GPU buffers and keeps CPU copies beside them. Create
 * first measures each subset against the incoming lists, then fills the vertex and index buffers.
 * To draw, SetToDevice has to run before DrawSubset, which binds nothing itself and relies on the
 * buffers still bound in the shared device context.
 */
#include "framework/ZuMesh.h"

#include "framework/ZuDirect3D.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::uint32_t OpaqueAlphaBits = 0xFF000000; // COLOR's alpha byte at 255

ZuMeshSubsetBounds BoundsOf(const ZuMeshSubset& subset, const std::vector<ZuMeshVertex>& vertices,
                            const std::vector<ZuMeshFace>& faces)
{
    ZuMeshSubsetBounds bounds;
    // Widened before the addition: in 32 bits a start of 0xFFFFFFFF plus a count of 2 would wrap
    // to 1 and pass the range test.
    const std::size_t end = static_cast<std::size_t>(subset.FaceStart) + subset.FaceCount;
    if (subset.FaceCount == 0 || end > faces.size())
        return bounds;
    bool opaque = true;
    bool first = true;
    for (std::size_t f = subset.FaceStart; f < end; ++f) {
        for (const std::uint32_t index : faces[f].Idx) {
            if (index >= vertices.size())
                return ZuMeshSubsetBounds{};
            const ZuMeshVertex& v = vertices[index];
            // The fresh result drops whatever box had grown so far, so a caller never sees
            // half-built limits.
            if (!std::isfinite(v.Pos[0]) || !std::isfinite(v.Pos[1]) || !std::isfinite(v.Pos[2]))
                return ZuMeshSubsetBounds{};
            const DirectX::SimpleMath::Vector3 p(v.Pos[0], v.Pos[1], v.Pos[2]);
            // The first vertex seeds both corners. Growing from the default zeros would pull the
            // origin in: x values 5 and 7 must give 5 to 7, not 0 to 7.
            if (first) {
                bounds.Min = bounds.Max = p;
                first = false;
            } else {
                bounds.Min = {std::min(bounds.Min.x, p.x), std::min(bounds.Min.y, p.y), std::min(bounds.Min.z, p.z)};
                bounds.Max = {std::max(bounds.Max.x, p.x), std::max(bounds.Max.y, p.y), std::max(bounds.Max.z, p.z)};
            }
            opaque = opaque && (v.Color & OpaqueAlphaBits) == OpaqueAlphaBits;
        }
    }
    bounds.Bounded = true;
    bounds.OpaqueColors = opaque;
    return bounds;
}

} // namespace

bool ZuMesh::Create(const std::vector<ZuMeshVertex>& vertices, const std::vector<ZuMeshFace>& faces,
                    const std::vector<ZuMeshSubset>& subsets)
{
    // The lists below are appended to, so a second Create must start with them empty.
    Release();
    Subsets = subsets;
    SubsetBounds.reserve(subsets.size());
    for (const ZuMeshSubset& subset : subsets)
        SubsetBounds.push_back(BoundsOf(subset, vertices, faces));
    if (!vertices.empty()) {
        const D3D11_SUBRESOURCE_DATA data = {vertices.data(), 0, 0};
        VertexBuffer.Create(D3D11_BIND_VERTEX_BUFFER, static_cast<UINT>(VertexStride * vertices.size()),
                            D3D11_USAGE_DEFAULT, &data);
        Positions.reserve(vertices.size());
        for (const ZuMeshVertex& v : vertices)
            Positions.emplace_back(v.Pos[0], v.Pos[1], v.Pos[2]);
    }
    // A mesh without faces still keeps its vertex buffer, positions and subsets.
    if (faces.empty())
        return true;
    const D3D11_SUBRESOURCE_DATA data = {faces.data(), 0, 0};
    IndexBuffer.Create(D3D11_BIND_INDEX_BUFFER, static_cast<UINT>(FaceBytes * faces.size()), D3D11_USAGE_DEFAULT,
                       &data);
    Faces = faces;
    return true;
}

void ZuMesh::SetToDevice()
{
    ID3D11DeviceContext* context = ZuDirect3D::GetInstance().DeviceContext;
    if (!context)
        return;
    const UINT stride = VertexStride;
    const UINT offset = 0;
    context->IASetVertexBuffers(0, 1, &VertexBuffer.Buffer, &stride, &offset);
    context->IASetIndexBuffer(IndexBuffer.Buffer, DXGI_FORMAT_R32_UINT, 0);
    context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
}

void ZuMesh::DrawSubset(int subset)
{
    ID3D11DeviceContext* context = ZuDirect3D::GetInstance().DeviceContext;
    if (!context || subset < 0 || static_cast<std::size_t>(subset) >= Subsets.size())
        return;
    const ZuMeshSubset& s = Subsets[static_cast<std::size_t>(subset)];
    if (s.FaceCount == 0)
        return;
    // Faces become indices, three each: FaceStart 10 and FaceCount 4 draw 12 indices from index
    // 30. The base vertex is 0 because the indices already count from the start of the whole
    // vertex list.
    context->DrawIndexed(s.FaceCount * 3, s.FaceStart * 3, 0);
}

// With Subsets empty, DrawSubset rejects every number until the next Create.
void ZuMesh::Release()
{
    VertexBuffer.Release();
    IndexBuffer.Release();
    Subsets.clear();
    SubsetBounds.clear();
    Positions.clear();
    Faces.clear();
}
