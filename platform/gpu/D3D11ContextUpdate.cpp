// Writes into resources: mapping dynamic and staging buffers, and updating
// default buffers and textures.
#include "platform/gpu/D3D11Context.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace d3d11gl {

using d3d11_test::Step;

HRESULT Context::Map(ID3D11Resource* resource, UINT subresource, D3D11_MAP type, UINT flags,
                     D3D11_MAPPED_SUBRESOURCE* mapped)
{
    // Cleared before any check, so a failed call leaves a null data pointer and zero pitches.
    if (mapped)
        *mapped = {};
    Buffer* buffer = AsBuffer(resource);
    // Only buffers can be mapped, and only one mapping at a time: a second Map before Unmap fails
    // and leaves the first in force.
    if (!buffer || subresource != 0 || flags != 0 || !mapped || buffer->Mapped)
        return E_INVALIDARG;
    const D3D11_BUFFER_DESC& d = buffer->Desc;
    // Dynamic buffers take the two write modes only. A staging buffer must have been created with
    // the access asked for: one with just read access accepts D3D11_MAP_READ and refuses the write
    // and read-write modes.
    bool allowed = false;
    if (d.Usage == D3D11_USAGE_DYNAMIC)
        allowed = type == D3D11_MAP_WRITE_DISCARD || type == D3D11_MAP_WRITE_NO_OVERWRITE;
    else if (d.Usage == D3D11_USAGE_STAGING)
        allowed = (type == D3D11_MAP_READ && (d.CPUAccessFlags & D3D11_CPU_ACCESS_READ)) ||
                  (type == D3D11_MAP_WRITE && (d.CPUAccessFlags & D3D11_CPU_ACCESS_WRITE)) ||
                  (type == D3D11_MAP_READ_WRITE &&
                   d.CPUAccessFlags == (D3D11_CPU_ACCESS_READ | D3D11_CPU_ACCESS_WRITE));
    if (!allowed)
        return E_INVALIDARG;
    // The test hook comes after the checks, so only a valid call uses up a planned failure, and
    // before Mapped is set, so the buffer stays unmapped.
    if (ConsumeFailure(Step::Map))
        return E_FAIL;
    buffer->Mapped = true;
    // The caller writes straight into the CPU copy, so that vector must not be resized while
    // mapped. Discard and no-overwrite get the same memory, with the earlier bytes still in it.
    mapped->pData = buffer->Cpu.data();
    mapped->RowPitch = d.ByteWidth;
    mapped->DepthPitch = d.ByteWidth;
    return S_OK;
}

void Context::Unmap(ID3D11Resource* resource, UINT subresource)
{
    Buffer* buffer = AsBuffer(resource);
    if (!buffer || subresource != 0 || !buffer->Mapped)
        return;
    buffer->Mapped = false;
    // A staging buffer has no GL object; its CPU copy is the data, so there is nothing to send.
    if (buffer->Desc.Usage != D3D11_USAGE_DYNAMIC)
        return;
    if (buffer->Desc.BindFlags & D3D11_BIND_CONSTANT_BUFFER) {
        // The write gives the buffer a new place in the ring, which ApplyConstants sees as a
        // changed key and binds.
        buffer->Constants = Runtime().Constants->Write(buffer->Cpu.data(), buffer->Cpu.size());
    } else {
        // GL_COPY_WRITE_BUFFER is used so that the array and element bindings recorded in applied_
        // stay true. The whole buffer is sent because Unmap is not told which bytes changed.
        glBindBuffer(GL_COPY_WRITE_BUFFER, buffer->Name);
        glBufferSubData(GL_COPY_WRITE_BUFFER, 0, buffer->Desc.ByteWidth, buffer->Cpu.data());
    }
    // The ranges belong to the old bytes, so every write to a buffer's contents drops them, here
    // and in UpdateBuffer.
    buffer->IndexRanges.clear();
    ++MutableCounters().BufferUploads;
}

void Context::UpdateSubresource(ID3D11Resource* resource, UINT subresource, const D3D11_BOX* box, const void* source,
                                UINT rowPitch, UINT)
{
    if (!source)
        return;
    if (Buffer* buffer = AsBuffer(resource))
        UpdateBuffer(*buffer, subresource, box, source);
    else if (Texture2D* texture = AsTexture(resource))
        UpdateTexture(*texture, subresource, box, source, rowPitch);
}

void Context::UpdateBuffer(Buffer& buffer, UINT subresource, const D3D11_BOX* box, const void* source)
{
    // Dynamic buffers are written through Map and immutable ones not at all, so anything but
    // default usage is ignored.
    if (buffer.Desc.Usage != D3D11_USAGE_DEFAULT || subresource != 0)
        return;
    UINT begin = 0;
    UINT end = buffer.Desc.ByteWidth;
    // For a buffer the box counts bytes, and source points at the box's first byte, not the
    // buffer's. A box from 16 to 32 copies source bytes 0 to 15 to offset 16. An empty or overlong
    // box writes nothing.
    if (box) {
        if (box->left >= box->right || box->right > end)
            return;
        begin = box->left;
        end = box->right;
    }
    // Among default buffers only index and constant ones have a CPU copy. It must follow each
    // write: ApplyConstants may send it to the ring again, and draws check indices against it.
    if (!buffer.Cpu.empty())
        std::memcpy(buffer.Cpu.data() + begin, source, end - begin);
    if (buffer.Desc.BindFlags & D3D11_BIND_CONSTANT_BUFFER) {
        // The bytes outside the box keep their values: the whole copy goes to fresh space.
        buffer.Constants = Runtime().Constants->Write(buffer.Cpu.data(), buffer.Cpu.size());
    } else {
        glBindBuffer(GL_COPY_WRITE_BUFFER, buffer.Name);
        glBufferSubData(GL_COPY_WRITE_BUFFER, begin, end - begin, source);
    }
    buffer.IndexRanges.clear();
    ++MutableCounters().BufferUploads;
}

void Context::UpdateTexture(Texture2D& texture, UINT subresource, const D3D11_BOX* box, const void* source,
                            UINT rowPitch)
{
    const D3D11_TEXTURE2D_DESC& d = texture.Desc;
    if (d.Usage != D3D11_USAGE_DEFAULT || subresource >= d.MipLevels * d.ArraySize ||
        (d.BindFlags & D3D11_BIND_DEPTH_STENCIL))
        return;
    // Subresources run through all mips of one slice before the next. With 4 mips, number 6 is mip
    // 2 of slice 1. MipLevels cannot be 0 here, since CreateTexture2D replaces 0 with the full
    // count.
    const UINT mip = subresource % d.MipLevels;
    const UINT slice = subresource / d.MipLevels;
    const UINT width = std::max(1u, d.Width >> mip);
    const UINT height = std::max(1u, d.Height >> mip);
    D3D11_BOX region = {0, 0, 0, width, height, 1};
    if (box)
        region = *box;
    if (region.left >= region.right || region.top >= region.bottom || region.right > width ||
        region.bottom > height)
        return;
    const FormatInfo& info = texture.Info;
    const UINT w = region.right - region.left;
    const UINT h = region.bottom - region.top;
    const bool compressed = info.Kind == FormatKind::Compressed;
    // Compressed data comes in blocks of 4 by 4 texels, so the region has to begin on a block
    // corner.
    if (compressed && (region.left % 4 || region.top % 4))
        return;
    const UINT rowBytes = RowBytes(info, w);
    // The pitch matters only from the second row on, so a single row may come with any pitch, even
    // 0.
    if (RowCount(info, h) > 1 && rowPitch < rowBytes)
        return;
    // Repack to tight rows so one GL upload takes them.
    const UINT rows = RowCount(info, h);
    std::vector<std::uint8_t> tight(static_cast<std::size_t>(rowBytes) * rows);
    // Only rowBytes are read from each source row, so the last one need not be padded to the
    // pitch. With 12-byte rows and a pitch of 16, row 2 is read at byte 32 and stored at 24. Rows
    // without padding need GL's unpack alignment at 1.
    for (UINT row = 0; row < rows; ++row)
        std::memcpy(tight.data() + std::size_t(row) * rowBytes,
                    static_cast<const std::uint8_t*>(source) + std::size_t(row) * rowPitch, rowBytes);
    // The scratch unit is used so that the texture bindings ApplyTextures has recorded for the
    // drawing units are not disturbed.
    glActiveTexture(GL_TEXTURE0 + Runtime().ScratchUnit);
    glBindTexture(texture.Target, texture.Name);
    // The six face targets are consecutive and in Direct3D's slice order, +X, -X, +Y, -Y, +Z, -Z,
    // so slice 3 lands on -Y.
    const GLenum face = texture.Target == GL_TEXTURE_CUBE_MAP ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + slice : texture.Target;
    if (texture.Target == GL_TEXTURE_2D_ARRAY) {
        if (compressed)
            glCompressedTexSubImage3D(GL_TEXTURE_2D_ARRAY, mip, region.left, region.top, slice, w, h, 1,
                                      texture.Storage, static_cast<GLsizei>(tight.size()), tight.data());
        else
            glTexSubImage3D(GL_TEXTURE_2D_ARRAY, mip, region.left, region.top, slice, w, h, 1, info.PixelFormat,
                            info.PixelType, tight.data());
    } else if (compressed) {
        glCompressedTexSubImage2D(face, mip, region.left, region.top, w, h, texture.Storage,
                                  static_cast<GLsizei>(tight.size()), tight.data());
    } else {
        glTexSubImage2D(face, mip, region.left, region.top, w, h, info.PixelFormat, info.PixelType, tight.data());
    }
    glBindTexture(texture.Target, 0);
}

} // namespace d3d11gl
