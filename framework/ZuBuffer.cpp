#include "framework/ZuBuffer.h"

#include "framework/ZuDirect3D.h"

#include <algorithm>
#include <cstring>

bool ZuBuffer::Create(UINT bindFlags, UINT size, D3D11_USAGE usage, const D3D11_SUBRESOURCE_DATA* initialData)
{
    Release();
    constexpr UINT kConstantAlignment = 16; // bytes; Direct3D's rule for constant buffers
    if (bindFlags == D3D11_BIND_CONSTANT_BUFFER && size % kConstantAlignment != 0)
        return false;
    ID3D11Device* device = ZuDirect3D::GetInstance().Device;
    if (!device)
        return false;

    D3D11_BUFFER_DESC desc{};
    desc.ByteWidth = size;
    desc.Usage = usage;
    desc.BindFlags = bindFlags;
    switch (usage) {
    case D3D11_USAGE_DYNAMIC: desc.CPUAccessFlags = D3D11_CPU_ACCESS_WRITE; break;
    case D3D11_USAGE_STAGING:
        desc.CPUAccessFlags = D3D11_CPU_ACCESS_READ | D3D11_CPU_ACCESS_WRITE;
        desc.BindFlags = 0; // a staging buffer cannot be bound to the pipeline
        break;
    default: break;
    }
    if (FAILED(device->CreateBuffer(&desc, initialData, &Buffer)))
        return false;
    Size = size;
    Usage = usage;
    return true;
}

void ZuBuffer::WriteData(const void* source, UINT bytes)
{
    if (!Buffer || !source)
        return;
    ID3D11DeviceContext* context = ZuDirect3D::GetInstance().DeviceContext;
    if (!context)
        return;
    switch (Usage) {
    case D3D11_USAGE_DEFAULT:
        // The whole buffer, whatever the count: the source holds Size bytes.
        context->UpdateSubresource(Buffer, 0, nullptr, source, 0, 0);
        break;
    case D3D11_USAGE_DYNAMIC:
    case D3D11_USAGE_STAGING: {
        D3D11_MAPPED_SUBRESOURCE mapped{};
        const D3D11_MAP mode = Usage == D3D11_USAGE_DYNAMIC ? D3D11_MAP_WRITE_DISCARD : D3D11_MAP_READ_WRITE;
        if (FAILED(context->Map(Buffer, 0, mode, 0, &mapped)))
            return;
        // A count beyond the buffer is cut to the buffer, never written past it.
        std::memcpy(mapped.pData, source, std::min(bytes, Size));
        context->Unmap(Buffer, 0);
        break;
    }
    default: break; // immutable: cannot be written
    }
}

void ZuBuffer::Release()
{
    if (Buffer) {
        Buffer->Release();
        Buffer = nullptr;
    }
    Size = 0;
    Usage = D3D11_USAGE_DEFAULT;
}
