// ZuBuffer: one GPU buffer (vertex, index or constant) with its byte size and
// usage, refilled the way its usage allows. ZuConstantBuffer: a constant block's
// CPU copy with a dirty flag, uploaded at most once per change.
#pragma once

#include "platform/gpu/D3D11.h"

class ZuBuffer {
public:
    // First field, so &buffer.Buffer is an array of one buffer for the IA/VS/PS setters.
    ID3D11Buffer* Buffer = nullptr;
    UINT Size = 0;                          // bytes; 0 while empty
    D3D11_USAGE Usage = D3D11_USAGE_DEFAULT; // 0 while empty

    ZuBuffer() = default;
    ~ZuBuffer() { Release(); }
    ZuBuffer(const ZuBuffer&) = delete;
    ZuBuffer& operator=(const ZuBuffer&) = delete;

    // Replaces the buffer (the old one is released first, so a failure leaves it
    // empty). False for a constant buffer whose size is not a multiple of 16 and
    // when the device refuses the buffer.
    bool Create(UINT bindFlags, UINT size, D3D11_USAGE usage, const D3D11_SUBRESOURCE_DATA* initialData);

    // Default usage: the whole buffer is replaced from `source` (which must hold
    // Size bytes; `bytes` is not used). Dynamic: mapped with discard; staging:
    // mapped read-write; then min(bytes, Size) bytes are copied. Immutable or
    // empty buffers are not written.
    void WriteData(const void* source, UINT bytes);

    void Release();
};

template <class T>
class ZuConstantBuffer {
public:
    static_assert(sizeof(T) % 16 == 0, "constant blocks are whole multiples of 16 bytes");

    ZuBuffer Buffer;
    T Data{};          // the owner's constructor sets the block's defaults
    bool Dirty = true; // Data differs from what the GPU holds

    ZuConstantBuffer() = default;
    ~ZuConstantBuffer() { Release(); }

    // Copies `initial` into Data when given, then makes a dynamic constant buffer
    // holding Data.
    bool Create(const T* initial = nullptr)
    {
        if (initial)
            Data = *initial;
        const D3D11_SUBRESOURCE_DATA init{&Data, 0, 0};
        return Buffer.Create(D3D11_BIND_CONSTANT_BUFFER, sizeof(T), D3D11_USAGE_DYNAMIC, &init);
    }

    // The block for reading or writing; any access counts as a change.
    T& GetData()
    {
        Dirty = true;
        return Data;
    }

    // Uploads the block when it changed since the last upload.
    void Write()
    {
        if (!Dirty)
            return;
        Buffer.WriteData(&Data, Buffer.Size);
        Dirty = false;
    }

    void Release()
    {
        Buffer.Release();
        Dirty = true;
    }
};
