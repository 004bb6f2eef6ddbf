/*
 * Uploads a node's vertex and face lists to GPU buffers, keeps CPU copies, and draws by subset;
 * DrawSubset binds no buffers itself, so SetToDevice must come first, and again after another mesh
 * was bound.
 */
#include "framework/ZuMesh.h"

#include "framework/ZuDirect3D.h"

bool ZuMesh::Create(const std::vector<ZuMeshVertex>& vertices, const std::vector<ZuMeshFace>& faces,
                    const std::vector<ZuMeshSubset>& subsets)
{
    // Positions is appended to below, so a second Create without this would keep the old mesh's
    // points in front.
    Release();
    Subsets = subsets;
    if (!vertices.empty()) {
        const D3D11_SUBRESOURCE_DATA data = {vertices.data(), 0, 0};
        VertexBuffer.Create(D3D11_BIND_VERTEX_BUFFER, static_cast<UINT>(VertexStride * vertices.size()),
                            D3D11_USAGE_DEFAULT, &data);
        Positions.reserve(vertices.size());
        for (const ZuMeshVertex& v : vertices)
            Positions.emplace_back(v.Pos[0], v.Pos[1], v.Pos[2]);
    }
    // Without faces the index buffer and Faces stay empty, but vertices, positions and subsets are
    // kept.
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
    // Subsets count faces, the draw call counts indices: FaceStart 10 and FaceCount 4 draw 12
    // indices from index 30. The base vertex is 0 because faces index the whole vertex buffer.
    context->DrawIndexed(s.FaceCount * 3, s.FaceStart * 3, 0);
}

void ZuMesh::Release()
{
    VertexBuffer.Release();
    IndexBuffer.Release();
    Subsets.clear();
    Positions.clear();
    Faces.clear();
}
