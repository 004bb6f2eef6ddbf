// Inside the GPU layer: the objects behind the Direct3D-shaped interfaces, the
// format table and the process-wide OpenGL context they share. Nothing outside
// platform/ includes this.
#pragma once

#include "platform/gpu/D3D11.h"
#include "platform/gpu/D3D11TestSeams.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace d3d11gl {

// ---- test seams, kept by the objects ----------------------------------------

bool ConsumeFailure(d3d11_test::Step step); // true: this call is to fail
void CountLiveObject(int delta);
d3d11_test::Counters& MutableCounters();
std::uint64_t NextSerial();
bool ApplyingAllState(); // the context forgets what it applied before every draw and clear
// Whether anisotropic samplers get a trilinear twin for textures of one mip
// level: on Mesa's software renderer, unless a test asks otherwise.
bool SingleLevelAnisotropyIsTrilinear();

// ---- formats ------------------------------------------------------------------

enum class FormatKind { Color, Depth, Typeless, Compressed };

struct FormatInfo {
    DXGI_FORMAT Format;
    FormatKind Kind;
    DXGI_FORMAT Family;    // the typeless format of its group, or itself
    GLenum InternalFormat; // GL storage when the texture is not bound as depth
    GLenum PixelFormat;    // GL upload format (unused for compressed)
    GLenum PixelType;      // GL upload type (unused for compressed)
    UINT Bytes;            // per texel, or per 4x4 block when compressed
    GLenum DepthStorage;   // typeless and depth formats: GL storage as a depth buffer; read
                           // formats of a depth group: the depth storage they can view
};

const FormatInfo* FindFormat(DXGI_FORMAT format);
// Bytes of one row (one block row when compressed) and rows of a w x h level.
UINT RowBytes(const FormatInfo& info, UINT width);
UINT RowCount(const FormatInfo& info, UINT height);

// ---- the shared GL context ------------------------------------------------------

// Constant space for constant buffers, renamed on every write the way Direct3D
// drivers rename a buffer mapped with discard: each write takes a fresh range of
// a ring of GL uniform buffers and draws bind that range, so a write never waits
// for, or flushes, the draws queued before it. The ring moves on a chunk at a
// time; a chunk is reused once the draws that read it are done (a fence set at
// the next present), and a buffer whose range lay in a reused chunk is written
// again from its CPU copy.
class GlConstantRing {
public:
    struct Range {
        GLuint Name = 0;
        GLintptr Offset = 0;
        std::uint32_t Chunk = 0;
        std::uint64_t Generation = 0; // of the chunk when the range was taken
    };

    explicit GlConstantRing(GLint alignment);
    ~GlConstantRing();
    GlConstantRing(const GlConstantRing&) = delete;
    GlConstantRing& operator=(const GlConstantRing&) = delete;

    // Copies `bytes` bytes (at most kChunkBytes) into a fresh range.
    Range Write(const void* data, std::size_t bytes);
    // The range still holds what was written there.
    bool Holds(const Range& range) const;
    // Puts a fence behind the chunks left since the last call; a presented
    // frame calls it (see MoveOn for why not sooner).
    void FenceLeftChunks();

    static constexpr std::size_t kChunkBytes = 256 * 1024; // a few frames of the game's constant writes

private:
    struct Chunk {
        GLuint Name = 0;
        // Set at the first present after the ring left the chunk: every chunk
        // but the current one without a fence is one left since then.
        GLsync Done = nullptr;
        std::uint64_t Generation = 1;
    };
    void MoveOn();
    void Fence(Chunk& chunk);

    std::vector<Chunk> chunks_;
    std::uint32_t current_ = 0;
    std::size_t head_ = 0; // next free byte of the current chunk
    const std::size_t alignment_;
};

// One GL context for every device of the process. Until a swap chain exists it
// is current on a hidden window of its own; from then on it stays current on the
// game window, since on a software renderer every change of drawable finishes
// the queued work and sets the window's buffers up anew. Devices hold it with
// Acquire/Release.
struct GlRuntime {
    SDL_Window* Window = nullptr;   // the hidden window
    SDL_Window* Drawable = nullptr; // the window the context is current on
    SDL_GLContext Context = nullptr;
    GLuint Vao = 0;
    GLuint DrawFbo = 0;        // the draw framebuffer whenever no layer call is under way
    GLuint ScratchFbo = 0;     // clears of unbound views and read-backs
    GLuint ZeroTextures[3] {}; // 2D, 2D array, cube: what an empty slot samples (transparent black)
    GLuint DefaultSampler = 0; // Direct3D's default sampler, for pixel sampler slot 0 left empty
    bool HasAnisotropy = false;
    bool SoftwareRenderer = false; // Mesa's llvmpipe or softpipe draws
    GLint ScratchUnit = 0;            // texture unit for uploads, never used by draws
    bool ScissorOn = false;           // GL_SCISSOR_TEST as last set
    const void* StateOwner = nullptr; // the context whose applied-state cache matches GL now
    GlConstantRing* Constants = nullptr;
};

GlRuntime* AcquireRuntime(); // null when no GL 3.3 core context with clip control can be had
void ReleaseRuntime();
GlRuntime& Runtime();
// Makes the context current on `window` (the hidden one when null); false when it cannot be.
bool MakeCurrentOn(SDL_Window* window);
// The context whose cache describes GL's state; a user of GL that changes state
// the cache tracks calls this to make the next draw re-apply everything.
void ForgetAppliedState();
GLenum ZeroTextureTarget(int index);

// ---- objects ---------------------------------------------------------------------

template <class Interface>
class Object : public Interface {
public:
    Object() { CountLiveObject(+1); }
    virtual ~Object() { CountLiveObject(-1); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override
    {
        const ULONG left = --refs_;
        if (left == 0)
            delete this;
        return left;
    }

    // Tells apart objects that may reuse one another's address.
    const std::uint64_t Serial = NextSerial();

private:
    ULONG refs_ = 1;
};

class Device;
class Context;

// Every device child keeps its device (and so the GL context) alive.
template <class Interface>
class Child : public Object<Interface> {
public:
    explicit Child(Device* device);
    ~Child() override;
    void GetDevice(ID3D11Device** ppDevice) override;

    Device* const Owner;
};

class Buffer final : public Child<ID3D11Buffer> {
public:
    Buffer(Device* device, const D3D11_BUFFER_DESC& desc);
    ~Buffer() override;
    void GetType(D3D11_RESOURCE_DIMENSION* dimension) override { *dimension = D3D11_RESOURCE_DIMENSION_BUFFER; }
    void GetDesc(D3D11_BUFFER_DESC* desc) override { *desc = Desc; }

    D3D11_BUFFER_DESC Desc;
    GLuint Name = 0;                 // none for staging buffers
    std::vector<std::uint8_t> Cpu;   // staging and constant buffers: the contents; dynamic: what a map writes
    bool Mapped = false;
    // Constant buffers have no GL buffer of their own: their contents live in a
    // range of the constant ring, written anew at every change.
    GlConstantRing::Range Constants;

    // Index buffers: the lowest and highest index of each range drawn so far,
    // so a draw checks its indices once, not every frame; cleared when the
    // contents change.
    struct IndexRange {
        std::uint64_t Begin, End; // bytes
        UINT IndexBytes;
        std::uint32_t Low, High;
    };
    std::vector<IndexRange> IndexRanges;
};

class Texture2D final : public Child<ID3D11Texture2D> {
public:
    Texture2D(Device* device, const D3D11_TEXTURE2D_DESC& desc, const FormatInfo& info);
    ~Texture2D() override;
    void GetType(D3D11_RESOURCE_DIMENSION* dimension) override { *dimension = D3D11_RESOURCE_DIMENSION_TEXTURE2D; }
    void GetDesc(D3D11_TEXTURE2D_DESC* desc) override { *desc = Desc; }

    D3D11_TEXTURE2D_DESC Desc; // MipLevels resolved
    const FormatInfo& Info;
    GLenum Target = GL_TEXTURE_2D;
    GLenum Storage = 0; // GL internal format
    GLuint Name = 0;
};

class ShaderResourceView final : public Child<ID3D11ShaderResourceView> {
public:
    ShaderResourceView(Device* device, Texture2D* texture, const D3D11_SHADER_RESOURCE_VIEW_DESC& desc);
    ~ShaderResourceView() override;
    void GetResource(ID3D11Resource** resource) override;
    void GetDesc(D3D11_SHADER_RESOURCE_VIEW_DESC* desc) override { *desc = Desc; }

    Texture2D* const Texture;
    D3D11_SHADER_RESOURCE_VIEW_DESC Desc;
};

// Attaches a render-target or depth view to the bound draw framebuffer.
void AttachColor(GLenum attachment, Texture2D* texture, UINT mip, UINT firstSlice, UINT slices);

class RenderTargetView final : public Child<ID3D11RenderTargetView> {
public:
    RenderTargetView(Device* device, Texture2D* texture, const D3D11_RENDER_TARGET_VIEW_DESC& desc);
    ~RenderTargetView() override;
    void GetResource(ID3D11Resource** resource) override;
    void GetDesc(D3D11_RENDER_TARGET_VIEW_DESC* desc) override { *desc = Desc; }
    void Attach(GLenum attachment) const;

    Texture2D* const Texture;
    D3D11_RENDER_TARGET_VIEW_DESC Desc;
};

class DepthStencilView final : public Child<ID3D11DepthStencilView> {
public:
    DepthStencilView(Device* device, Texture2D* texture, const D3D11_DEPTH_STENCIL_VIEW_DESC& desc);
    ~DepthStencilView() override;
    void GetResource(ID3D11Resource** resource) override;
    void GetDesc(D3D11_DEPTH_STENCIL_VIEW_DESC* desc) override { *desc = Desc; }
    GLenum Attachment() const;
    void Attach() const;

    Texture2D* const Texture;
    D3D11_DEPTH_STENCIL_VIEW_DESC Desc;
};

class PixelShader final : public Child<ID3D11PixelShader> {
public:
    PixelShader(Device* device, GLuint shader) : Child(device), Shader(shader) {}
    ~PixelShader() override;
    const GLuint Shader;
};

class VertexShader final : public Child<ID3D11VertexShader> {
public:
    VertexShader(Device* device, GLuint shader) : Child(device), Shader(shader) {}
    ~VertexShader() override;
    // The linked program of this vertex shader with `ps`, linked on first use;
    // 0 when the pair does not link.
    GLuint ProgramWith(const PixelShader& ps);

    const GLuint Shader;

private:
    struct Linked {
        std::uint64_t PixelShaderSerial;
        GLuint Program;
    };
    std::vector<Linked> programs_;
};

struct VertexAttribute {
    GLuint Location;
    UINT Slot;
    UINT Offset;
    GLint Components; // GL_BGRA for B8G8R8A8
    GLenum Type;
    GLboolean Normalized;
    bool Integer;
    UINT Divisor; // 0 per vertex
    UINT Bytes;
};

class InputLayout final : public Child<ID3D11InputLayout> {
public:
    InputLayout(Device* device, std::vector<VertexAttribute> attributes)
        : Child(device), Attributes(std::move(attributes)) {}
    const std::vector<VertexAttribute> Attributes;
};

class BlendState final : public Child<ID3D11BlendState> {
public:
    BlendState(Device* device, const D3D11_BLEND_DESC& desc) : Child(device), Desc(desc) {}
    void GetDesc(D3D11_BLEND_DESC* desc) override { *desc = Desc; }
    const D3D11_BLEND_DESC Desc;
};

class DepthStencilState final : public Child<ID3D11DepthStencilState> {
public:
    DepthStencilState(Device* device, const D3D11_DEPTH_STENCIL_DESC& desc) : Child(device), Desc(desc) {}
    void GetDesc(D3D11_DEPTH_STENCIL_DESC* desc) override { *desc = Desc; }
    const D3D11_DEPTH_STENCIL_DESC Desc;
};

class RasterizerState final : public Child<ID3D11RasterizerState> {
public:
    RasterizerState(Device* device, const D3D11_RASTERIZER_DESC& desc) : Child(device), Desc(desc) {}
    void GetDesc(D3D11_RASTERIZER_DESC* desc) override { *desc = Desc; }
    const D3D11_RASTERIZER_DESC Desc;
};

class SamplerState final : public Child<ID3D11SamplerState> {
public:
    SamplerState(Device* device, const D3D11_SAMPLER_DESC& desc, GLuint name, GLuint singleLevelName)
        : Child(device), Desc(desc), Name(name), SingleLevelName(singleLevelName) {}
    ~SamplerState() override;
    void GetDesc(D3D11_SAMPLER_DESC* desc) override { *desc = Desc; }
    // The GL sampler for a texture of the given mip count.
    GLuint NameFor(UINT mipLevels) const { return mipLevels == 1 && SingleLevelName ? SingleLevelName : Name; }
    const D3D11_SAMPLER_DESC Desc;
    const GLuint Name;
    // An anisotropic sampler's twin without anisotropy, for textures of one mip
    // level, made only on Mesa's software renderer: there the footprint can only
    // spread within the top level, which that renderer walks texel by texel (a
    // frame of the field took seconds). Elsewhere, and for a sampler that is not
    // anisotropic, zero: the sampler is honoured.
    const GLuint SingleLevelName;
};

// Direct3D comparison codes run in GL's order from GL_NEVER.
inline GLenum GlComparison(D3D11_COMPARISON_FUNC f)
{
    return GL_NEVER + (static_cast<GLenum>(f) - D3D11_COMPARISON_NEVER);
}

// Writes a sampler description into a GL sampler object.
void ApplySamplerDesc(GLuint sampler, const D3D11_SAMPLER_DESC& desc, bool hasAnisotropy);

class Device final : public Object<ID3D11Device> {
public:
    Device();
    ~Device() override;

    HRESULT CreateBuffer(const D3D11_BUFFER_DESC* pDesc, const D3D11_SUBRESOURCE_DATA* pInitialData,
                         ID3D11Buffer** ppBuffer) override;
    HRESULT CreateTexture2D(const D3D11_TEXTURE2D_DESC* pDesc, const D3D11_SUBRESOURCE_DATA* pInitialData,
                            ID3D11Texture2D** ppTexture2D) override;
    HRESULT CreateShaderResourceView(ID3D11Resource* pResource, const D3D11_SHADER_RESOURCE_VIEW_DESC* pDesc,
                                     ID3D11ShaderResourceView** ppSRView) override;
    HRESULT CreateRenderTargetView(ID3D11Resource* pResource, const D3D11_RENDER_TARGET_VIEW_DESC* pDesc,
                                   ID3D11RenderTargetView** ppRTView) override;
    HRESULT CreateDepthStencilView(ID3D11Resource* pResource, const D3D11_DEPTH_STENCIL_VIEW_DESC* pDesc,
                                   ID3D11DepthStencilView** ppDepthStencilView) override;
    HRESULT CreateInputLayout(const D3D11_INPUT_ELEMENT_DESC* pInputElementDescs, UINT NumElements,
                              const void* pShaderBytecodeWithInputSignature, SIZE_T BytecodeLength,
                              ID3D11InputLayout** ppInputLayout) override;
    HRESULT CreateVertexShader(const void* pShaderBytecode, SIZE_T BytecodeLength, ID3D11ClassLinkage* pClassLinkage,
                               ID3D11VertexShader** ppVertexShader) override;
    HRESULT CreatePixelShader(const void* pShaderBytecode, SIZE_T BytecodeLength, ID3D11ClassLinkage* pClassLinkage,
                              ID3D11PixelShader** ppPixelShader) override;
    HRESULT CreateBlendState(const D3D11_BLEND_DESC* pBlendStateDesc, ID3D11BlendState** ppBlendState) override;
    HRESULT CreateDepthStencilState(const D3D11_DEPTH_STENCIL_DESC* pDepthStencilDesc,
                                    ID3D11DepthStencilState** ppDepthStencilState) override;
    HRESULT CreateRasterizerState(const D3D11_RASTERIZER_DESC* pRasterizerDesc,
                                  ID3D11RasterizerState** ppRasterizerState) override;
    HRESULT CreateSamplerState(const D3D11_SAMPLER_DESC* pSamplerDesc, ID3D11SamplerState** ppSamplerState) override;
    void GetImmediateContext(ID3D11DeviceContext** ppImmediateContext) override;

    // The immediate context, while one exists (it holds the device, not the reverse).
    Context* Immediate = nullptr;
};

// Makes the immediate context of `device` (one reference, the caller's).
ID3D11DeviceContext* CreateContext(Device* device);

template <class Interface>
Child<Interface>::Child(Device* device) : Owner(device)
{
    Owner->AddRef();
}

template <class Interface>
Child<Interface>::~Child()
{
    Owner->Release();
}

template <class Interface>
void Child<Interface>::GetDevice(ID3D11Device** ppDevice)
{
    Owner->AddRef();
    *ppDevice = Owner;
}

// Downcasts that check the object came from this layer.
Texture2D* AsTexture(ID3D11Resource* resource);
Buffer* AsBuffer(ID3D11Resource* resource);

// Gives a newly made object to the caller, or releases it when no pointer was given.
template <class T>
HRESULT Hand(T* object, T** out)
{
    if (out)
        *out = object;
    else
        object->Release();
    return S_OK;
}

} // namespace d3d11gl
