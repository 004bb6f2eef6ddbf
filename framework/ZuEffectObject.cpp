/*
 * Creates, draws and frees the vertex buffers behind effect geometry. The draw binds the buffer,
 * topology and texture and uploads the world matrix, but leaves shaders, input layout and constant
 * buffer slots alone, so ZuEffectShader::SetToDevice must have bound those first.
 */
#include "framework/ZuEffectObject.h"

#include "framework/ZuBuffer.h"
#include "framework/ZuDirect3D.h"
#include "framework/ZuShaderManager.h"
#include "framework/ZuTexture.h"

ZuBuffer* ZuCreateEffectVertexBuffer(const ZuEffectVertex* vertices, UINT vertexCount)
{
    auto* buffer = new ZuBuffer;
    D3D11_SUBRESOURCE_DATA initial{};
    initial.pSysMem = vertices;
    buffer->Create(D3D11_BIND_VERTEX_BUFFER, vertexCount * static_cast<UINT>(sizeof(ZuEffectVertex)),
                   D3D11_USAGE_DEFAULT, vertices ? &initial : nullptr);
    return buffer;
}

void ZuDrawEffectObject(ZuBuffer* vertexBuffer, ZuTexture* texture, const DirectX::SimpleMath::Matrix& world)
{
    if (!vertexBuffer) {
        return;
    }
    ID3D11DeviceContext* context = ZuDirect3D::GetInstance().DeviceContext;
    const UINT stride = sizeof(ZuEffectVertex);
    const UINT offset = 0;
    context->IASetVertexBuffers(0, 1, &vertexBuffer->Buffer, &stride, &offset);
    context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);
    ID3D11ShaderResourceView* view = texture ? texture->SRV : nullptr;
    context->PSSetShaderResources(0, 1, &view);

    // This block is shared by the effects drawn here. Only g_mW is replaced, so a changed UV
    // offset, tiling or alpha threshold would carry over into later draws.
    ZuConstantBuffer<cbPerObject>& perObject = ZuShaderManager::GetInstance().EffectShader.CBPerObject;
    perObject.GetData().g_mW = world;
    perObject.Write();

    // The vertex count comes from the byte size: 144 bytes / 36 gives a quad's 4 vertices.
    context->Draw(vertexBuffer->Size / stride, 0);
}

void ZuReleaseEffectVertexBuffer(ZuBuffer*& vertexBuffer)
{
    if (vertexBuffer) {
        vertexBuffer->Release();
        delete vertexBuffer;
        vertexBuffer = nullptr;
    }
}
