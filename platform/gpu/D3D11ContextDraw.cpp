// Draws, checked against the bound buffers before GL sees them, and clears.
#include "platform/gpu/D3D11Context.h"

#include <algorithm>
#include <cstring>

namespace d3d11gl {

namespace {

GLenum GlTopology(D3D11_PRIMITIVE_TOPOLOGY topology)
{
    switch (topology) {
    case D3D11_PRIMITIVE_TOPOLOGY_POINTLIST: return GL_POINTS;
    case D3D11_PRIMITIVE_TOPOLOGY_LINELIST: return GL_LINES;
    case D3D11_PRIMITIVE_TOPOLOGY_LINESTRIP: return GL_LINE_STRIP;
    case D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST: return GL_TRIANGLES;
    case D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP: return GL_TRIANGLE_STRIP;
    default: return GL_NONE;
    }
}

} // namespace

void Context::Draw(UINT vertexCount, UINT startVertex)
{
    if (vertexCount == 0 || !VerticesFit(std::uint64_t(startVertex) + vertexCount))
        return;
    const GLenum mode = GlTopology(topology_);
    if (mode == GL_NONE || !Prepare())
        return;
    glDrawArrays(mode, static_cast<GLint>(startVertex), static_cast<GLsizei>(vertexCount));
    ++MutableCounters().Draws;
}

void Context::DrawIndexed(UINT indexCount, UINT startIndex, INT baseVertex)
{
    const GLenum mode = GlTopology(topology_);
    // A buffer made without index binding (a staging one has no GL buffer at
    // all) is no index buffer, as Direct3D ignores such a binding.
    if (indexCount == 0 || mode == GL_NONE || !indexBuffer_ || !indexBuffer_->Name ||
        !(indexBuffer_->Desc.BindFlags & D3D11_BIND_INDEX_BUFFER) ||
        !IndicesFit(indexCount, startIndex, baseVertex) || !Prepare())
        return;
    const UINT indexBytes = indexFormat_ == DXGI_FORMAT_R16_UINT ? 2 : 4;
    const std::uintptr_t first = indexOffset_ + std::uintptr_t(startIndex) * indexBytes;
    glDrawElementsBaseVertex(mode, static_cast<GLsizei>(indexCount),
                             indexBytes == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                             reinterpret_cast<const void*>(first), baseVertex);
    ++MutableCounters().Draws;
}

// A bound target is cleared in the draw framebuffer as it stands; any other
// view is attached to the scratch framebuffer for its clear.
void Context::ClearRenderTargetView(ID3D11RenderTargetView* view, const FLOAT color[4])
{
    if (!view || !color)
        return;
    auto* rtv = static_cast<RenderTargetView*>(view);
    GlRuntime& rt = Runtime();
    ClaimCache();
    UnmaskForClear();
    const UINT bound = static_cast<UINT>(std::find(targets_, targets_ + kTargets, rtv) - targets_);
    if (bound < kTargets && ApplyTargets(rt)) {
        glClearBufferfv(GL_COLOR, static_cast<GLint>(bound), color);
        return;
    }
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, rt.ScratchFbo);
    rtv->Attach(GL_COLOR_ATTACHMENT0);
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glClearBufferfv(GL_COLOR, 0, color);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, rt.DrawFbo);
}

void Context::ClearDepthStencilView(ID3D11DepthStencilView* view, UINT flags, FLOAT depth, UINT8 stencil)
{
    if (!view || !(flags & (D3D11_CLEAR_DEPTH | D3D11_CLEAR_STENCIL)))
        return;
    auto* dsv = static_cast<DepthStencilView*>(view);
    GlRuntime& rt = Runtime();
    ClaimCache();
    UnmaskForClear();
    const bool inPlace = dsv == depthTarget_ && ApplyTargets(rt);
    if (!inPlace) {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, rt.ScratchFbo);
        dsv->Attach();
        glDrawBuffer(GL_NONE);
    }
    const bool hasStencil = dsv->Texture->Storage == GL_DEPTH24_STENCIL8;
    const GLfloat clearDepth = std::clamp(depth, 0.0f, 1.0f);
    const GLint clearStencil = stencil;
    if ((flags & D3D11_CLEAR_DEPTH) && (flags & D3D11_CLEAR_STENCIL) && hasStencil)
        glClearBufferfi(GL_DEPTH_STENCIL, 0, clearDepth, clearStencil);
    else if (flags & D3D11_CLEAR_DEPTH)
        glClearBufferfv(GL_DEPTH, 0, &clearDepth);
    else if (hasStencil)
        glClearBufferiv(GL_STENCIL, 0, &clearStencil);
    if (!inPlace) {
        glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, dsv->Attachment(), GL_TEXTURE_2D, 0, 0);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, rt.DrawFbo);
    }
}

// Number of vertices every per-vertex attribute can fetch from its buffer.
bool Context::VerticesFit(std::uint64_t vertexEnd) const
{
    if (!layout_)
        return true;
    for (const VertexAttribute& a : layout_->Attributes) {
        const Buffer* buffer = vertexBuffers_[a.Slot];
        if (!buffer)
            continue;
        const std::uint64_t fetched = a.Divisor ? 1 : vertexEnd;
        const std::uint64_t last = std::uint64_t(offsets_[a.Slot]) + (fetched - 1) * strides_[a.Slot] + a.Offset + a.Bytes;
        if (last > buffer->Desc.ByteWidth)
            return false;
    }
    return true;
}

// The index range lies in the index buffer and every index it holds, plus
// the base vertex, names a vertex the vertex buffers have.
bool Context::IndicesFit(UINT indexCount, UINT startIndex, INT baseVertex) const
{
    const UINT indexBytes = indexFormat_ == DXGI_FORMAT_R16_UINT ? 2 : 4;
    if ((indexFormat_ != DXGI_FORMAT_R16_UINT && indexFormat_ != DXGI_FORMAT_R32_UINT) ||
        indexBuffer_->Cpu.empty())
        return false;
    const std::uint64_t begin = indexOffset_ + std::uint64_t(startIndex) * indexBytes;
    const std::uint64_t end = begin + std::uint64_t(indexCount) * indexBytes;
    if (end > indexBuffer_->Cpu.size())
        return false;
    const Buffer::IndexRange range = IndexRangeOf(*indexBuffer_, begin, end, indexBytes);
    if (std::int64_t(range.Low) + baseVertex < 0)
        return false;
    return VerticesFit(static_cast<std::uint64_t>(std::int64_t(range.High) + baseVertex) + 1);
}

Buffer::IndexRange Context::IndexRangeOf(Buffer& buffer, std::uint64_t begin, std::uint64_t end, UINT indexBytes)
{
    for (const Buffer::IndexRange& known : buffer.IndexRanges)
        if (known.Begin == begin && known.End == end && known.IndexBytes == indexBytes)
            return known;
    Buffer::IndexRange range = {begin, end, indexBytes, UINT32_MAX, 0};
    for (std::uint64_t at = begin; at < end; at += indexBytes) {
        std::uint32_t index = 0;
        if (indexBytes == 2) {
            std::uint16_t small = 0;
            std::memcpy(&small, buffer.Cpu.data() + at, 2);
            index = small;
        } else {
            std::memcpy(&index, buffer.Cpu.data() + at, 4);
        }
        range.Low = std::min(range.Low, index);
        range.High = std::max(range.High, index);
    }
    constexpr std::size_t kRangesKept = 64; // far more than a model's subsets
    if (buffer.IndexRanges.size() >= kRangesKept)
        buffer.IndexRanges.clear();
    buffer.IndexRanges.push_back(range);
    return range;
}

// Clears write every channel and ignore the scissor, whatever the states say;
// the states are applied again by the next draw only where the clear changed them.
void Context::UnmaskForClear()
{
    GlRuntime& rt = Runtime();
    if (!applied_.BlendKnown || applied_.ColorMask != D3D11_COLOR_WRITE_ENABLE_ALL) {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        applied_.BlendKnown = false;
    }
    if (!applied_.DepthKnown || !applied_.DepthWrites) {
        glDepthMask(GL_TRUE);
        applied_.DepthKnown = false;
    }
    if (!applied_.RasterizerKnown || rt.ScissorOn) {
        glDisable(GL_SCISSOR_TEST);
        rt.ScissorOn = false;
        applied_.RasterizerKnown = false;
    }
}

} // namespace d3d11gl
