// The immediate context: what is bound, per stage and slot, and how a draw or
// clear turns it into OpenGL calls. Each bound object holds a reference. What
// was last applied to GL is cached, across frames too, so a draw only issues
// the GL calls for what changed since the previous draw, and a clear of a bound
// target clears it where it is, in the same batch of work as the draws.
//
// Its code lies in one file per stage, in the order a frame uses them:
// D3D11Context.cpp (making the context, the cache and applying it at a draw),
// D3D11ContextInput.cpp, D3D11ContextShaders.cpp, D3D11ContextOutput.cpp,
// D3D11ContextDraw.cpp and D3D11ContextUpdate.cpp. Nothing outside the GPU
// layer includes this.
#pragma once

#include "platform/gpu/D3D11Objects.h"

#include <cstdint>

namespace d3d11gl {

constexpr UINT kConstantSlots = D3D11_COMMONSHADER_CONSTANT_BUFFER_API_SLOT_COUNT;
constexpr UINT kResourceSlots = D3D11_COMMONSHADER_INPUT_RESOURCE_SLOT_COUNT;
constexpr UINT kSamplerSlots = D3D11_COMMONSHADER_SAMPLER_SLOT_COUNT;
constexpr UINT kVertexSlots = D3D11_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT;
constexpr UINT kTargets = D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT;
constexpr UINT kViewports = D3D11_VIEWPORT_AND_SCISSORRECT_OBJECT_COUNT_PER_PIPELINE;
constexpr UINT kTextureUnits = D3D11_GL_TEXTURE_SLOT_COUNT;
constexpr GLuint kAttributeLocations = 16;

enum Stage { VS, PS, GS, CS, StageCount };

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

    // ---- input assembler (D3D11ContextInput.cpp) ----
    void IASetInputLayout(ID3D11InputLayout* layout) override;
    void IAGetInputLayout(ID3D11InputLayout** out) override;
    void IASetVertexBuffers(UINT start, UINT count, ID3D11Buffer* const* buffers, const UINT* strides,
                            const UINT* offsets) override;
    void IAGetVertexBuffers(UINT start, UINT count, ID3D11Buffer** out, UINT* strides, UINT* offsets) override;
    void IASetIndexBuffer(ID3D11Buffer* buffer, DXGI_FORMAT format, UINT offset) override;
    void IAGetIndexBuffer(ID3D11Buffer** out, DXGI_FORMAT* format, UINT* offset) override;
    void IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY topology) override;
    void IAGetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY* out) override;

    // ---- shader stages and their resources (D3D11ContextShaders.cpp) ----
    void VSSetShader(ID3D11VertexShader* shader, ID3D11ClassInstance* const*, UINT) override;
    void PSSetShader(ID3D11PixelShader* shader, ID3D11ClassInstance* const*, UINT) override;
    void VSGetShader(ID3D11VertexShader** out, ID3D11ClassInstance**, UINT* count) override;
    void PSGetShader(ID3D11PixelShader** out, ID3D11ClassInstance**, UINT* count) override;
    void VSSetConstantBuffers(UINT start, UINT count, ID3D11Buffer* const* buffers) override;
    void PSSetConstantBuffers(UINT start, UINT count, ID3D11Buffer* const* buffers) override;
    void VSGetConstantBuffers(UINT start, UINT count, ID3D11Buffer** out) override;
    void PSGetConstantBuffers(UINT start, UINT count, ID3D11Buffer** out) override;
    void PSSetShaderResources(UINT start, UINT count, ID3D11ShaderResourceView* const* views) override;
    void PSGetShaderResources(UINT start, UINT count, ID3D11ShaderResourceView** out) override;
    void VSSetSamplers(UINT start, UINT count, ID3D11SamplerState* const* s) override;
    void PSSetSamplers(UINT start, UINT count, ID3D11SamplerState* const* s) override;
    void GSSetSamplers(UINT start, UINT count, ID3D11SamplerState* const* s) override;
    void CSSetSamplers(UINT start, UINT count, ID3D11SamplerState* const* s) override;
    void VSGetSamplers(UINT start, UINT count, ID3D11SamplerState** out) override;
    void PSGetSamplers(UINT start, UINT count, ID3D11SamplerState** out) override;
    void GSGetSamplers(UINT start, UINT count, ID3D11SamplerState** out) override;
    void CSGetSamplers(UINT start, UINT count, ID3D11SamplerState** out) override;

    // ---- rasterizer and output merger (D3D11ContextOutput.cpp) ----
    void RSSetState(ID3D11RasterizerState* state) override;
    void RSGetState(ID3D11RasterizerState** out) override;
    void RSSetViewports(UINT count, const D3D11_VIEWPORT* viewports) override;
    void RSGetViewports(UINT* count, D3D11_VIEWPORT* viewports) override;
    void OMSetRenderTargets(UINT count, ID3D11RenderTargetView* const* views, ID3D11DepthStencilView* depth) override;
    void OMGetRenderTargets(UINT count, ID3D11RenderTargetView** views, ID3D11DepthStencilView** depth) override;
    void OMSetBlendState(ID3D11BlendState* state, const FLOAT factor[4], UINT sampleMask) override;
    void OMGetBlendState(ID3D11BlendState** out, FLOAT factor[4], UINT* sampleMask) override;
    void OMSetDepthStencilState(ID3D11DepthStencilState* state, UINT stencilRef) override;
    void OMGetDepthStencilState(ID3D11DepthStencilState** out, UINT* stencilRef) override;

    // ---- draws and clears (D3D11ContextDraw.cpp) ----
    void Draw(UINT vertexCount, UINT startVertex) override;
    void DrawIndexed(UINT indexCount, UINT startIndex, INT baseVertex) override;
    void ClearRenderTargetView(ID3D11RenderTargetView* view, const FLOAT color[4]) override;
    void ClearDepthStencilView(ID3D11DepthStencilView* view, UINT flags, FLOAT depth, UINT8 stencil) override;

    // ---- map and update (D3D11ContextUpdate.cpp) ----
    HRESULT Map(ID3D11Resource* resource, UINT subresource, D3D11_MAP type, UINT flags,
                D3D11_MAPPED_SUBRESOURCE* mapped) override;
    void Unmap(ID3D11Resource* resource, UINT subresource) override;
    void UpdateSubresource(ID3D11Resource* resource, UINT subresource, const D3D11_BOX* box, const void* source,
                           UINT rowPitch, UINT) override;

private:
    // the state cache (D3D11Context.cpp)
    void ClearBindings();
    void ClaimCache();
    bool Prepare();

    // input assembler (D3D11ContextInput.cpp)
    void ApplyVertexInput();

    // shader stages and their resources (D3D11ContextShaders.cpp)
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
    void ApplyConstants();
    void ApplyTextures(GlRuntime& rt);

    // rasterizer and output merger (D3D11ContextOutput.cpp)
    bool ApplyTargets(GlRuntime& rt);
    void ApplyViewport();
    void ApplyRasterizer();
    void ApplyDepthStencil();
    void ApplyBlend();

    // draws and clears (D3D11ContextDraw.cpp)
    bool VerticesFit(std::uint64_t vertexEnd) const;
    bool IndicesFit(UINT indexCount, UINT startIndex, INT baseVertex) const;
    static Buffer::IndexRange IndexRangeOf(Buffer& buffer, std::uint64_t begin, std::uint64_t end, UINT indexBytes);
    void UnmaskForClear();

    // map and update (D3D11ContextUpdate.cpp)
    void UpdateBuffer(Buffer& buffer, UINT subresource, const D3D11_BOX* box, const void* source);
    void UpdateTexture(Texture2D& texture, UINT subresource, const D3D11_BOX* box, const void* source, UINT rowPitch);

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

} // namespace d3d11gl
