// The immediate context: what is bound, per stage and slot, and how a draw or
// clear turns it into OpenGL calls. Each bound object holds a reference. What
// was last applied to GL is cached, across frames too, so a draw only issues
// the GL calls for what changed since the previous draw, and a clear of a bound
// target clears it where it is, in the same batch of work as the draws.
#include "platform/gpu/D3D11Objects.h"

#include <algorithm>
#include <cstring>

namespace d3d11gl {
namespace {

using d3d11_test::Step;

constexpr UINT kConstantSlots = D3D11_COMMONSHADER_CONSTANT_BUFFER_API_SLOT_COUNT;
constexpr UINT kResourceSlots = D3D11_COMMONSHADER_INPUT_RESOURCE_SLOT_COUNT;
constexpr UINT kSamplerSlots = D3D11_COMMONSHADER_SAMPLER_SLOT_COUNT;
constexpr UINT kVertexSlots = D3D11_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT;
constexpr UINT kTargets = D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT;
constexpr UINT kViewports = D3D11_VIEWPORT_AND_SCISSORRECT_OBJECT_COUNT_PER_PIPELINE;
constexpr UINT kTextureUnits = D3D11_GL_TEXTURE_SLOT_COUNT;
constexpr GLuint kAttributeLocations = 16;

enum Stage { VS, PS, GS, CS, StageCount };

// Direct3D's clockwise, as seen on the render target. GL judges facing before
// the upper-left clip origin turns the picture, so its clockwise is the same.
constexpr GLenum kClockwise = GL_CW;
constexpr GLenum kCounterClockwise = GL_CCW;

// The states Direct3D uses while none is bound.
constexpr D3D11_RASTERIZER_DESC kDefaultRasterizer = {
    D3D11_FILL_SOLID, D3D11_CULL_BACK, 0, 0, 0.0f, 0.0f, 1, 0, 0, 0};
constexpr D3D11_DEPTH_STENCIL_DESC kDefaultDepthStencil = {
    1, D3D11_DEPTH_WRITE_MASK_ALL, D3D11_COMPARISON_LESS, 0, 0xff, 0xff, {}, {}};
constexpr D3D11_RENDER_TARGET_BLEND_DESC kDefaultTargetBlend = {
    0, D3D11_BLEND_ONE, D3D11_BLEND_ZERO, D3D11_BLEND_OP_ADD, D3D11_BLEND_ONE, D3D11_BLEND_ZERO, D3D11_BLEND_OP_ADD,
    D3D11_COLOR_WRITE_ENABLE_ALL};

template <class T>
void Rebind(T*& slot, T* value)
{
    if (slot == value)
        return;
    if (value)
        value->AddRef();
    if (slot)
        slot->Release();
    slot = value;
}

// Hands out a bound object with a new reference, as every Get* does.
template <class Out, class T>
void GiveOut(T* bound, Out** out)
{
    if (!out)
        return;
    if (bound)
        bound->AddRef();
    *out = bound;
}

template <class T>
std::uint64_t SerialOf(const T* object)
{
    return object ? object->Serial : 0;
}

GLenum GlBlend(D3D11_BLEND blend)
{
    switch (blend) {
    case D3D11_BLEND_ZERO: return GL_ZERO;
    case D3D11_BLEND_ONE: return GL_ONE;
    case D3D11_BLEND_SRC_COLOR: return GL_SRC_COLOR;
    case D3D11_BLEND_INV_SRC_COLOR: return GL_ONE_MINUS_SRC_COLOR;
    case D3D11_BLEND_SRC_ALPHA: return GL_SRC_ALPHA;
    case D3D11_BLEND_INV_SRC_ALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case D3D11_BLEND_DEST_ALPHA: return GL_DST_ALPHA;
    case D3D11_BLEND_INV_DEST_ALPHA: return GL_ONE_MINUS_DST_ALPHA;
    case D3D11_BLEND_DEST_COLOR: return GL_DST_COLOR;
    case D3D11_BLEND_INV_DEST_COLOR: return GL_ONE_MINUS_DST_COLOR;
    case D3D11_BLEND_SRC_ALPHA_SAT: return GL_SRC_ALPHA_SATURATE;
    case D3D11_BLEND_BLEND_FACTOR: return GL_CONSTANT_COLOR;
    case D3D11_BLEND_INV_BLEND_FACTOR: return GL_ONE_MINUS_CONSTANT_COLOR;
    }
    return GL_ONE;
}

GLenum GlBlendOp(D3D11_BLEND_OP op)
{
    switch (op) {
    case D3D11_BLEND_OP_ADD: return GL_FUNC_ADD;
    case D3D11_BLEND_OP_SUBTRACT: return GL_FUNC_SUBTRACT;
    case D3D11_BLEND_OP_REV_SUBTRACT: return GL_FUNC_REVERSE_SUBTRACT;
    case D3D11_BLEND_OP_MIN: return GL_MIN;
    case D3D11_BLEND_OP_MAX: return GL_MAX;
    }
    return GL_FUNC_ADD;
}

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

void SetEnabled(GLenum capability, bool on)
{
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}

int ZeroIndexOf(GLenum target)
{
    return target == GL_TEXTURE_2D_ARRAY ? 1 : target == GL_TEXTURE_CUBE_MAP ? 2 : 0;
}

} // namespace

class Context final : public Child<ID3D11DeviceContext> {
public:
    explicit Context(Device* device) : Child(device) { device->Immediate = this; }

    ~Context() override
    {
        ClearBindings();
        if (Runtime().StateOwner == this)
            ForgetAppliedState();
        Owner->Immediate = nullptr;
    }

    // ---- shaders ----
    void VSSetShader(ID3D11VertexShader* shader, ID3D11ClassInstance* const*, UINT) override
    {
        Rebind(vs_, static_cast<VertexShader*>(shader));
    }
    void PSSetShader(ID3D11PixelShader* shader, ID3D11ClassInstance* const*, UINT) override
    {
        Rebind(ps_, static_cast<PixelShader*>(shader));
    }
    void VSGetShader(ID3D11VertexShader** out, ID3D11ClassInstance**, UINT* count) override
    {
        GiveOut(vs_, out);
        if (count)
            *count = 0;
    }
    void PSGetShader(ID3D11PixelShader** out, ID3D11ClassInstance**, UINT* count) override
    {
        GiveOut(ps_, out);
        if (count)
            *count = 0;
    }

    // ---- per-stage slots ----
    void VSSetConstantBuffers(UINT start, UINT count, ID3D11Buffer* const* buffers) override
    {
        SetSlots(constants_[VS], kConstantSlots, start, count, buffers);
    }
    void PSSetConstantBuffers(UINT start, UINT count, ID3D11Buffer* const* buffers) override
    {
        SetSlots(constants_[PS], kConstantSlots, start, count, buffers);
    }
    void VSGetConstantBuffers(UINT start, UINT count, ID3D11Buffer** out) override
    {
        GetSlots(constants_[VS], kConstantSlots, start, count, out);
    }
    void PSGetConstantBuffers(UINT start, UINT count, ID3D11Buffer** out) override
    {
        GetSlots(constants_[PS], kConstantSlots, start, count, out);
    }
    void PSSetShaderResources(UINT start, UINT count, ID3D11ShaderResourceView* const* views) override
    {
        SetSlots(resources_, kResourceSlots, start, count, views);
    }
    void PSGetShaderResources(UINT start, UINT count, ID3D11ShaderResourceView** out) override
    {
        GetSlots(resources_, kResourceSlots, start, count, out);
    }
    void VSSetSamplers(UINT start, UINT count, ID3D11SamplerState* const* s) override
    {
        SetSlots(samplers_[VS], kSamplerSlots, start, count, s);
    }
    void PSSetSamplers(UINT start, UINT count, ID3D11SamplerState* const* s) override
    {
        SetSlots(samplers_[PS], kSamplerSlots, start, count, s);
    }
    void GSSetSamplers(UINT start, UINT count, ID3D11SamplerState* const* s) override
    {
        SetSlots(samplers_[GS], kSamplerSlots, start, count, s);
    }
    void CSSetSamplers(UINT start, UINT count, ID3D11SamplerState* const* s) override
    {
        SetSlots(samplers_[CS], kSamplerSlots, start, count, s);
    }
    void VSGetSamplers(UINT start, UINT count, ID3D11SamplerState** out) override
    {
        GetSlots(samplers_[VS], kSamplerSlots, start, count, out);
    }
    void PSGetSamplers(UINT start, UINT count, ID3D11SamplerState** out) override
    {
        GetSlots(samplers_[PS], kSamplerSlots, start, count, out);
    }
    void GSGetSamplers(UINT start, UINT count, ID3D11SamplerState** out) override
    {
        GetSlots(samplers_[GS], kSamplerSlots, start, count, out);
    }
    void CSGetSamplers(UINT start, UINT count, ID3D11SamplerState** out) override
    {
        GetSlots(samplers_[CS], kSamplerSlots, start, count, out);
    }

    // ---- input assembler ----
    void IASetInputLayout(ID3D11InputLayout* layout) override
    {
        auto* value = static_cast<InputLayout*>(layout);
        if (value == layout_)
            return;
        Rebind(layout_, value);
        vertexInputDirty_ = true;
    }
    void IAGetInputLayout(ID3D11InputLayout** out) override { GiveOut(layout_, out); }
    void IASetVertexBuffers(UINT start, UINT count, ID3D11Buffer* const* buffers, const UINT* strides,
                            const UINT* offsets) override
    {
        if (start >= kVertexSlots || count > kVertexSlots - start || (count > 0 && (!strides || !offsets)))
            return;
        for (UINT i = 0; i < count; ++i) {
            const UINT slot = start + i;
            Buffer* buffer = buffers ? static_cast<Buffer*>(buffers[i]) : nullptr;
            if (buffer == vertexBuffers_[slot] && strides[i] == strides_[slot] && offsets[i] == offsets_[slot])
                continue;
            Rebind(vertexBuffers_[slot], buffer);
            strides_[slot] = strides[i];
            offsets_[slot] = offsets[i];
            vertexInputDirty_ = true;
        }
    }
    void IAGetVertexBuffers(UINT start, UINT count, ID3D11Buffer** out, UINT* strides, UINT* offsets) override
    {
        if (start >= kVertexSlots || count > kVertexSlots - start)
            return;
        for (UINT i = 0; i < count; ++i) {
            GiveOut(vertexBuffers_[start + i], out ? &out[i] : nullptr);
            if (strides)
                strides[i] = strides_[start + i];
            if (offsets)
                offsets[i] = offsets_[start + i];
        }
    }
    void IASetIndexBuffer(ID3D11Buffer* buffer, DXGI_FORMAT format, UINT offset) override
    {
        Rebind(indexBuffer_, static_cast<Buffer*>(buffer));
        indexFormat_ = format;
        indexOffset_ = offset;
    }
    void IAGetIndexBuffer(ID3D11Buffer** out, DXGI_FORMAT* format, UINT* offset) override
    {
        GiveOut(indexBuffer_, out);
        if (format)
            *format = indexFormat_;
        if (offset)
            *offset = indexOffset_;
    }
    void IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY topology) override { topology_ = topology; }
    void IAGetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY* out) override
    {
        if (out)
            *out = topology_;
    }

    // ---- output merger and rasterizer ----
    void OMSetRenderTargets(UINT count, ID3D11RenderTargetView* const* views, ID3D11DepthStencilView* depth) override
    {
        if (count > kTargets)
            return;
        for (UINT i = 0; i < kTargets; ++i)
            Rebind(targets_[i], i < count && views ? static_cast<RenderTargetView*>(views[i]) : nullptr);
        Rebind(depthTarget_, static_cast<DepthStencilView*>(depth));
    }
    void OMGetRenderTargets(UINT count, ID3D11RenderTargetView** views, ID3D11DepthStencilView** depth) override
    {
        for (UINT i = 0; views && i < count && i < kTargets; ++i)
            GiveOut(targets_[i], &views[i]);
        GiveOut(depthTarget_, depth);
    }
    void OMSetBlendState(ID3D11BlendState* state, const FLOAT factor[4], UINT sampleMask) override
    {
        Rebind(blend_, static_cast<BlendState*>(state));
        for (int i = 0; i < 4; ++i)
            blendFactor_[i] = factor ? factor[i] : 1.0f;
        sampleMask_ = sampleMask;
    }
    void OMGetBlendState(ID3D11BlendState** out, FLOAT factor[4], UINT* sampleMask) override
    {
        GiveOut(blend_, out);
        if (factor)
            std::copy(blendFactor_, blendFactor_ + 4, factor);
        if (sampleMask)
            *sampleMask = sampleMask_;
    }
    void OMSetDepthStencilState(ID3D11DepthStencilState* state, UINT stencilRef) override
    {
        Rebind(depthStencil_, static_cast<DepthStencilState*>(state));
        stencilRef_ = stencilRef;
    }
    void OMGetDepthStencilState(ID3D11DepthStencilState** out, UINT* stencilRef) override
    {
        GiveOut(depthStencil_, out);
        if (stencilRef)
            *stencilRef = stencilRef_;
    }
    void RSSetState(ID3D11RasterizerState* state) override { Rebind(rasterizer_, static_cast<RasterizerState*>(state)); }
    void RSGetState(ID3D11RasterizerState** out) override { GiveOut(rasterizer_, out); }
    void RSSetViewports(UINT count, const D3D11_VIEWPORT* viewports) override
    {
        if (count > kViewports || (count > 0 && !viewports))
            return;
        std::copy(viewports, viewports + count, viewports_);
        viewportCount_ = count;
    }
    void RSGetViewports(UINT* count, D3D11_VIEWPORT* viewports) override
    {
        if (!count)
            return;
        if (viewports) {
            const UINT n = std::min(*count, kViewports);
            for (UINT i = 0; i < n; ++i)
                viewports[i] = i < viewportCount_ ? viewports_[i] : D3D11_VIEWPORT{};
        }
        *count = viewportCount_;
    }

    // ---- resource access ----
    HRESULT Map(ID3D11Resource* resource, UINT subresource, D3D11_MAP type, UINT flags,
                D3D11_MAPPED_SUBRESOURCE* mapped) override
    {
        if (mapped)
            *mapped = {};
        Buffer* buffer = AsBuffer(resource);
        if (!buffer || subresource != 0 || flags != 0 || !mapped || buffer->Mapped)
            return E_INVALIDARG;
        const D3D11_BUFFER_DESC& d = buffer->Desc;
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
        if (ConsumeFailure(Step::Map))
            return E_FAIL;
        buffer->Mapped = true;
        mapped->pData = buffer->Cpu.data();
        mapped->RowPitch = d.ByteWidth;
        mapped->DepthPitch = d.ByteWidth;
        return S_OK;
    }

    void Unmap(ID3D11Resource* resource, UINT subresource) override
    {
        Buffer* buffer = AsBuffer(resource);
        if (!buffer || subresource != 0 || !buffer->Mapped)
            return;
        buffer->Mapped = false;
        if (buffer->Desc.Usage != D3D11_USAGE_DYNAMIC)
            return;
        if (buffer->Desc.BindFlags & D3D11_BIND_CONSTANT_BUFFER) {
            buffer->Constants = Runtime().Constants->Write(buffer->Cpu.data(), buffer->Cpu.size());
        } else {
            glBindBuffer(GL_COPY_WRITE_BUFFER, buffer->Name);
            glBufferSubData(GL_COPY_WRITE_BUFFER, 0, buffer->Desc.ByteWidth, buffer->Cpu.data());
        }
        buffer->IndexRanges.clear();
        ++MutableCounters().BufferUploads;
    }

    void UpdateSubresource(ID3D11Resource* resource, UINT subresource, const D3D11_BOX* box, const void* source,
                           UINT rowPitch, UINT) override
    {
        if (!source)
            return;
        if (Buffer* buffer = AsBuffer(resource))
            UpdateBuffer(*buffer, subresource, box, source);
        else if (Texture2D* texture = AsTexture(resource))
            UpdateTexture(*texture, subresource, box, source, rowPitch);
    }

    // ---- drawing ----
    void Draw(UINT vertexCount, UINT startVertex) override
    {
        if (vertexCount == 0 || !VerticesFit(std::uint64_t(startVertex) + vertexCount))
            return;
        const GLenum mode = GlTopology(topology_);
        if (mode == GL_NONE || !Prepare())
            return;
        glDrawArrays(mode, static_cast<GLint>(startVertex), static_cast<GLsizei>(vertexCount));
        ++MutableCounters().Draws;
    }

    void DrawIndexed(UINT indexCount, UINT startIndex, INT baseVertex) override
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
    void ClearRenderTargetView(ID3D11RenderTargetView* view, const FLOAT color[4]) override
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

    void ClearDepthStencilView(ID3D11DepthStencilView* view, UINT flags, FLOAT depth, UINT8 stencil) override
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

private:
    template <class T, class I>
    void SetSlots(T** slots, UINT slotCount, UINT start, UINT count, I* const* objects)
    {
        if (start >= slotCount || count > slotCount - start)
            return;
        for (UINT i = 0; i < count; ++i)
            Rebind(slots[start + i], objects ? static_cast<T*>(objects[i]) : nullptr);
    }

    template <class T, class I>
    void GetSlots(T* const* slots, UINT slotCount, UINT start, UINT count, I** out)
    {
        if (!out || start >= slotCount || count > slotCount - start)
            return;
        for (UINT i = 0; i < count; ++i)
            GiveOut(slots[start + i], &out[i]);
    }

    void ClearBindings()
    {
        Rebind(vs_, static_cast<VertexShader*>(nullptr));
        Rebind(ps_, static_cast<PixelShader*>(nullptr));
        for (auto& stage : constants_)
            for (auto& slot : stage)
                Rebind(slot, static_cast<Buffer*>(nullptr));
        for (auto& slot : resources_)
            Rebind(slot, static_cast<ShaderResourceView*>(nullptr));
        for (auto& stage : samplers_)
            for (auto& slot : stage)
                Rebind(slot, static_cast<SamplerState*>(nullptr));
        Rebind(layout_, static_cast<InputLayout*>(nullptr));
        for (auto& slot : vertexBuffers_)
            Rebind(slot, static_cast<Buffer*>(nullptr));
        Rebind(indexBuffer_, static_cast<Buffer*>(nullptr));
        for (auto& slot : targets_)
            Rebind(slot, static_cast<RenderTargetView*>(nullptr));
        Rebind(depthTarget_, static_cast<DepthStencilView*>(nullptr));
        Rebind(blend_, static_cast<BlendState*>(nullptr));
        Rebind(depthStencil_, static_cast<DepthStencilState*>(nullptr));
        Rebind(rasterizer_, static_cast<RasterizerState*>(nullptr));
    }

    void UpdateBuffer(Buffer& buffer, UINT subresource, const D3D11_BOX* box, const void* source)
    {
        if (buffer.Desc.Usage != D3D11_USAGE_DEFAULT || subresource != 0)
            return;
        UINT begin = 0;
        UINT end = buffer.Desc.ByteWidth;
        if (box) {
            if (box->left >= box->right || box->right > end)
                return;
            begin = box->left;
            end = box->right;
        }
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

    void UpdateTexture(Texture2D& texture, UINT subresource, const D3D11_BOX* box, const void* source, UINT rowPitch)
    {
        const D3D11_TEXTURE2D_DESC& d = texture.Desc;
        if (d.Usage != D3D11_USAGE_DEFAULT || subresource >= d.MipLevels * d.ArraySize ||
            (d.BindFlags & D3D11_BIND_DEPTH_STENCIL))
            return;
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
        if (compressed && (region.left % 4 || region.top % 4))
            return;
        const UINT rowBytes = RowBytes(info, w);
        if (RowCount(info, h) > 1 && rowPitch < rowBytes)
            return;
        // Repack to tight rows so one GL upload takes them.
        const UINT rows = RowCount(info, h);
        std::vector<std::uint8_t> tight(static_cast<std::size_t>(rowBytes) * rows);
        for (UINT row = 0; row < rows; ++row)
            std::memcpy(tight.data() + std::size_t(row) * rowBytes,
                        static_cast<const std::uint8_t*>(source) + std::size_t(row) * rowPitch, rowBytes);
        glActiveTexture(GL_TEXTURE0 + Runtime().ScratchUnit);
        glBindTexture(texture.Target, texture.Name);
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

    // Number of vertices every per-vertex attribute can fetch from its buffer.
    bool VerticesFit(std::uint64_t vertexEnd) const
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
    bool IndicesFit(UINT indexCount, UINT startIndex, INT baseVertex) const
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

    static Buffer::IndexRange IndexRangeOf(Buffer& buffer, std::uint64_t begin, std::uint64_t end, UINT indexBytes)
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

    // Makes the cache this context's; what another user of GL left is unknown.
    void ClaimCache()
    {
        GlRuntime& rt = Runtime();
        if (rt.StateOwner == this && !ApplyingAllState())
            return;
        applied_ = Applied{};
        vertexInputDirty_ = true;
        rt.StateOwner = this;
    }

    // Clears write every channel and ignore the scissor, whatever the states say;
    // the states are applied again by the next draw only where the clear changed them.
    void UnmaskForClear()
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

    // Applies everything bound to GL; false when nothing can be drawn.
    bool Prepare()
    {
        if (!vs_ || !ps_)
            return false;
        GlRuntime& rt = Runtime();
        ClaimCache();
        const GLuint program = vs_->ProgramWith(*ps_);
        if (!program)
            return false;
        if (program != applied_.Program) {
            glUseProgram(program);
            applied_.Program = program;
        }
        return ApplyTargets(rt) && (ApplyViewport(), ApplyRasterizer(), ApplyDepthStencil(), ApplyBlend(),
                                    ApplyVertexInput(), ApplyConstants(), ApplyTextures(rt), true);
    }

    bool ApplyTargets(GlRuntime& rt)
    {
        std::uint64_t serials[kTargets + 1];
        for (UINT i = 0; i < kTargets; ++i)
            serials[i] = SerialOf(targets_[i]);
        serials[kTargets] = SerialOf(depthTarget_);
        if (applied_.TargetsKnown && std::equal(serials, serials + kTargets + 1, applied_.Targets))
            return applied_.TargetsComplete;
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, rt.DrawFbo);
        GLenum drawBuffers[kTargets];
        for (UINT i = 0; i < kTargets; ++i) {
            const GLenum attachment = GL_COLOR_ATTACHMENT0 + i;
            if (targets_[i]) {
                targets_[i]->Attach(attachment);
                drawBuffers[i] = attachment;
            } else {
                glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, attachment, GL_TEXTURE_2D, 0, 0);
                drawBuffers[i] = GL_NONE;
            }
        }
        glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, 0, 0);
        if (depthTarget_)
            depthTarget_->Attach();
        glDrawBuffers(kTargets, drawBuffers);
        std::copy(serials, serials + kTargets + 1, applied_.Targets);
        applied_.TargetsKnown = true;
        applied_.TargetsComplete = glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        return applied_.TargetsComplete;
    }

    void ApplyViewport()
    {
        const D3D11_VIEWPORT vp = viewportCount_ ? viewports_[0] : D3D11_VIEWPORT{};
        if (applied_.ViewportKnown && std::memcmp(&vp, &applied_.Viewport, sizeof vp) == 0)
            return;
        // Row 0 of the target is the top, so Direct3D's top-left corner is GL's origin.
        glViewport(static_cast<GLint>(vp.TopLeftX), static_cast<GLint>(vp.TopLeftY), static_cast<GLsizei>(vp.Width),
                   static_cast<GLsizei>(vp.Height));
        glDepthRange(vp.MinDepth, vp.MaxDepth);
        applied_.Viewport = vp;
        applied_.ViewportKnown = true;
    }

    void ApplyRasterizer()
    {
        const std::uint64_t serial = SerialOf(rasterizer_);
        if (applied_.RasterizerKnown && applied_.Rasterizer == serial)
            return;
        const D3D11_RASTERIZER_DESC& d = rasterizer_ ? rasterizer_->Desc : kDefaultRasterizer;
        SetEnabled(GL_CULL_FACE, d.CullMode != D3D11_CULL_NONE);
        glCullFace(d.CullMode == D3D11_CULL_FRONT ? GL_FRONT : GL_BACK);
        glFrontFace(d.FrontCounterClockwise ? kCounterClockwise : kClockwise);
        glPolygonMode(GL_FRONT_AND_BACK, d.FillMode == D3D11_FILL_WIREFRAME ? GL_LINE : GL_FILL);
        SetEnabled(GL_DEPTH_CLAMP, !d.DepthClipEnable);
        // No scissor rectangles are set, and Direct3D's default one is empty.
        SetEnabled(GL_SCISSOR_TEST, d.ScissorEnable);
        Runtime().ScissorOn = d.ScissorEnable;
        glScissor(0, 0, 0, 0);
        const bool bias = d.DepthBias != 0 || d.SlopeScaledDepthBias != 0.0f;
        SetEnabled(GL_POLYGON_OFFSET_FILL, bias);
        SetEnabled(GL_POLYGON_OFFSET_LINE, bias);
        glPolygonOffset(d.SlopeScaledDepthBias, static_cast<GLfloat>(d.DepthBias));
        applied_.Rasterizer = serial;
        applied_.RasterizerKnown = true;
    }

    void ApplyDepthStencil()
    {
        const std::uint64_t serial = SerialOf(depthStencil_);
        if (applied_.DepthKnown && applied_.Depth == serial)
            return;
        const D3D11_DEPTH_STENCIL_DESC& d = depthStencil_ ? depthStencil_->Desc : kDefaultDepthStencil;
        SetEnabled(GL_DEPTH_TEST, d.DepthEnable);
        glDepthFunc(GlComparison(d.DepthFunc));
        applied_.DepthWrites = d.DepthWriteMask == D3D11_DEPTH_WRITE_MASK_ALL;
        glDepthMask(applied_.DepthWrites ? GL_TRUE : GL_FALSE);
        glDisable(GL_STENCIL_TEST);
        applied_.Depth = serial;
        applied_.DepthKnown = true;
    }

    void ApplyBlend()
    {
        const std::uint64_t serial = SerialOf(blend_);
        if (applied_.BlendKnown && applied_.Blend == serial &&
            std::equal(blendFactor_, blendFactor_ + 4, applied_.BlendFactor))
            return;
        const D3D11_RENDER_TARGET_BLEND_DESC& rt = blend_ ? blend_->Desc.RenderTarget[0] : kDefaultTargetBlend;
        SetEnabled(GL_BLEND, rt.BlendEnable);
        if (rt.BlendEnable) {
            glBlendFuncSeparate(GlBlend(rt.SrcBlend), GlBlend(rt.DestBlend), GlBlend(rt.SrcBlendAlpha),
                                GlBlend(rt.DestBlendAlpha));
            glBlendEquationSeparate(GlBlendOp(rt.BlendOp), GlBlendOp(rt.BlendOpAlpha));
        }
        const BYTE mask = rt.RenderTargetWriteMask;
        glColorMask(mask & D3D11_COLOR_WRITE_ENABLE_RED, mask & D3D11_COLOR_WRITE_ENABLE_GREEN,
                    mask & D3D11_COLOR_WRITE_ENABLE_BLUE, mask & D3D11_COLOR_WRITE_ENABLE_ALPHA);
        applied_.ColorMask = mask;
        SetEnabled(GL_SAMPLE_ALPHA_TO_COVERAGE, blend_ && blend_->Desc.AlphaToCoverageEnable);
        glBlendColor(blendFactor_[0], blendFactor_[1], blendFactor_[2], blendFactor_[3]);
        applied_.Blend = serial;
        std::copy(blendFactor_, blendFactor_ + 4, applied_.BlendFactor);
        applied_.BlendKnown = true;
    }

    // Re-specifies only the attribute locations whose buffer, stride, offset or
    // format changed, and turns off only the ones that were on; a location left
    // off reads zeros, as an empty Direct3D input does.
    void ApplyVertexInput()
    {
        const std::uint64_t indexSerial = SerialOf(indexBuffer_);
        if (!applied_.IndexKnown || applied_.Index != indexSerial) {
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_ ? indexBuffer_->Name : 0);
            applied_.Index = indexSerial;
            applied_.IndexKnown = true;
        }
        if (!vertexInputDirty_)
            return;
        vertexInputDirty_ = false;
        if (!applied_.AttributesKnown) {
            for (GLuint location = 0; location < kAttributeLocations; ++location) {
                glDisableVertexAttribArray(location);
                glVertexAttrib4f(location, 0.0f, 0.0f, 0.0f, 0.0f);
            }
            applied_.EnabledAttributes = 0;
            applied_.ArrayBuffer = 0;
            glBindBuffer(GL_ARRAY_BUFFER, 0);
            applied_.AttributesKnown = true;
        }
        std::uint32_t enabled = 0;
        if (layout_) {
            for (const VertexAttribute& a : layout_->Attributes) {
                const Buffer* buffer = vertexBuffers_[a.Slot];
                if (!buffer || !buffer->Name || a.Location >= kAttributeLocations)
                    continue;
                const std::uint32_t bit = 1u << a.Location;
                enabled |= bit;
                const AppliedAttribute wanted = {buffer->Serial, strides_[a.Slot], offsets_[a.Slot] + a.Offset,
                                                 a.Components, a.Type, a.Normalized, a.Integer, a.Divisor};
                AppliedAttribute& current = applied_.Attributes[a.Location];
                const bool on = (applied_.EnabledAttributes & bit) != 0;
                if (on && current == wanted)
                    continue;
                if (applied_.ArrayBuffer != buffer->Name) {
                    glBindBuffer(GL_ARRAY_BUFFER, buffer->Name);
                    applied_.ArrayBuffer = buffer->Name;
                }
                const auto* pointer = reinterpret_cast<const void*>(std::uintptr_t(wanted.Offset));
                const auto stride = static_cast<GLsizei>(wanted.Stride);
                if (a.Integer)
                    glVertexAttribIPointer(a.Location, a.Components, a.Type, stride, pointer);
                else
                    glVertexAttribPointer(a.Location, a.Components, a.Type, a.Normalized, stride, pointer);
                if (!on || current.Divisor != a.Divisor)
                    glVertexAttribDivisor(a.Location, a.Divisor);
                if (!on)
                    glEnableVertexAttribArray(a.Location);
                current = wanted;
            }
        }
        for (GLuint location = 0; location < kAttributeLocations; ++location) {
            const std::uint32_t bit = 1u << location;
            if (!(applied_.EnabledAttributes & bit) || (enabled & bit))
                continue;
            glDisableVertexAttribArray(location);
            glVertexAttrib4f(location, 0.0f, 0.0f, 0.0f, 0.0f);
        }
        applied_.EnabledAttributes = enabled;
    }

    void ApplyConstants()
    {
        GlConstantRing& ring = *Runtime().Constants;
        for (UINT slot = 0; slot < kConstantSlots; ++slot) {
            Buffer* buffer = constants_[VS][slot] ? constants_[VS][slot] : constants_[PS][slot];
            if (buffer && !(buffer->Desc.BindFlags & D3D11_BIND_CONSTANT_BUFFER))
                buffer = nullptr;
            if (buffer && !ring.Holds(buffer->Constants))
                buffer->Constants = ring.Write(buffer->Cpu.data(), buffer->Cpu.size());
            const AppliedConstants wanted = {SerialOf(buffer), buffer ? buffer->Constants.Name : 0,
                                             buffer ? buffer->Constants.Offset : 0};
            if (applied_.ConstantsKnown && applied_.Constants[slot] == wanted)
                continue;
            if (buffer)
                glBindBufferRange(GL_UNIFORM_BUFFER, slot, wanted.Name, wanted.Offset, buffer->Desc.ByteWidth);
            else
                glBindBufferBase(GL_UNIFORM_BUFFER, slot, 0);
            applied_.Constants[slot] = wanted;
        }
        applied_.ConstantsKnown = true;
    }

    // Binds a unit's texture only when it changed; the zero texture goes back on a
    // target only when the unit's texture moves to another target.
    void ApplyTextures(GlRuntime& rt)
    {
        for (UINT unit = 0; unit < kTextureUnits; ++unit) {
            const ShaderResourceView* view = resources_[unit];
            const Texture2D* texture = view ? view->Texture : nullptr;
            const std::uint64_t serial = SerialOf(texture);
            if (applied_.TexturesKnown && applied_.Textures[unit] == serial)
                continue;
            glActiveTexture(GL_TEXTURE0 + unit);
            const GLenum target = texture ? texture->Target : GL_NONE;
            if (!applied_.TexturesKnown) {
                for (int i = 0; i < 3; ++i)
                    glBindTexture(ZeroTextureTarget(i), rt.ZeroTextures[i]);
            } else {
                const GLenum previous = applied_.TextureTargets[unit];
                if (previous != GL_NONE && previous != target)
                    glBindTexture(previous, rt.ZeroTextures[ZeroIndexOf(previous)]);
            }
            if (texture)
                glBindTexture(target, texture->Name);
            applied_.Textures[unit] = serial;
            applied_.TextureTargets[unit] = target;
        }
        applied_.TexturesKnown = true;
        // Every texture reads through pixel sampler 0, in the form its mip count asks for.
        const SamplerState* sampler = samplers_[PS][0];
        for (UINT unit = 0; unit < kTextureUnits; ++unit) {
            const ShaderResourceView* view = resources_[unit];
            const UINT mipLevels = view ? view->Texture->Desc.MipLevels : 0;
            const GLuint name = sampler ? sampler->NameFor(mipLevels) : rt.DefaultSampler;
            const std::uint64_t key = SerialOf(sampler) * 2 + (sampler && name != sampler->Name ? 1 : 0);
            if (applied_.SamplersKnown && applied_.Samplers[unit] == key)
                continue;
            glBindSampler(unit, name);
            applied_.Samplers[unit] = key;
        }
        applied_.SamplersKnown = true;
    }

    // Bound objects.
    VertexShader* vs_ = nullptr;
    PixelShader* ps_ = nullptr;
    Buffer* constants_[2][kConstantSlots] = {};
    ShaderResourceView* resources_[kResourceSlots] = {};
    SamplerState* samplers_[StageCount][kSamplerSlots] = {};
    InputLayout* layout_ = nullptr;
    Buffer* vertexBuffers_[kVertexSlots] = {};
    UINT strides_[kVertexSlots] = {};
    UINT offsets_[kVertexSlots] = {};
    Buffer* indexBuffer_ = nullptr;
    DXGI_FORMAT indexFormat_ = DXGI_FORMAT_UNKNOWN;
    UINT indexOffset_ = 0;
    D3D11_PRIMITIVE_TOPOLOGY topology_ = D3D11_PRIMITIVE_TOPOLOGY_UNDEFINED;
    RenderTargetView* targets_[kTargets] = {};
    DepthStencilView* depthTarget_ = nullptr;
    BlendState* blend_ = nullptr;
    FLOAT blendFactor_[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    UINT sampleMask_ = D3D11_DEFAULT_SAMPLE_MASK;
    DepthStencilState* depthStencil_ = nullptr;
    UINT stencilRef_ = 0;
    RasterizerState* rasterizer_ = nullptr;
    D3D11_VIEWPORT viewports_[kViewports] = {};
    UINT viewportCount_ = 0;
    bool vertexInputDirty_ = true;

    // What GL holds now, by object serial; valid while this context owns the cache.
    struct AppliedAttribute {
        std::uint64_t Buffer;
        UINT Stride;
        UINT Offset; // of the slot plus the element's
        GLint Components;
        GLenum Type;
        GLboolean Normalized;
        bool Integer;
        UINT Divisor;
        bool operator==(const AppliedAttribute&) const = default;
    };
    struct AppliedConstants {
        std::uint64_t Buffer;
        GLuint Name;
        GLintptr Offset;
        bool operator==(const AppliedConstants&) const = default;
    };
    struct Applied {
        GLuint Program = 0;
        std::uint64_t Targets[kTargets + 1] = {};
        bool TargetsKnown = false, TargetsComplete = false;
        D3D11_VIEWPORT Viewport = {};
        bool ViewportKnown = false;
        std::uint64_t Rasterizer = 0, Depth = 0, Blend = 0, Index = 0;
        bool RasterizerKnown = false, DepthKnown = false, BlendKnown = false, IndexKnown = false;
        FLOAT BlendFactor[4] = {};
        BYTE ColorMask = 0;
        bool DepthWrites = false;
        AppliedConstants Constants[kConstantSlots] = {};
        bool ConstantsKnown = false;
        AppliedAttribute Attributes[kAttributeLocations] = {};
        std::uint32_t EnabledAttributes = 0;
        GLuint ArrayBuffer = 0;
        bool AttributesKnown = false;
        std::uint64_t Textures[kTextureUnits] = {};
        GLenum TextureTargets[kTextureUnits] = {};
        bool TexturesKnown = false;
        // Per unit: the sampler's serial, doubled, plus one for its single-level form.
        std::uint64_t Samplers[kTextureUnits] = {};
        bool SamplersKnown = false;
    } applied_;
};

ID3D11DeviceContext* CreateContext(Device* device)
{
    return new Context(device);
}

void Device::GetImmediateContext(ID3D11DeviceContext** ppImmediateContext)
{
    if (!ppImmediateContext)
        return;
    if (Immediate) {
        Immediate->AddRef();
        *ppImmediateContext = Immediate;
    } else {
        *ppImmediateContext = CreateContext(this);
    }
}

} // namespace d3d11gl
