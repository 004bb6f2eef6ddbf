// The device: creation and checking of buffers, textures, views, shaders,
// input layouts and state objects, with Direct3D 11's rules.
#include "platform/gpu/D3D11Objects.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace d3d11gl {
namespace {

using d3d11_test::Step;

template <class T>
HRESULT Hand(T* object, T** out)
{
    if (out)
        *out = object;
    else
        object->Release();
    return S_OK;
}

UINT FullMipCount(UINT width, UINT height)
{
    UINT levels = 1;
    for (UINT size = std::max(width, height); size > 1; size >>= 1)
        ++levels;
    return levels;
}

UINT MipSize(UINT size, UINT mip)
{
    return std::max(1u, size >> mip);
}

// Bind flags each format kind may carry.
bool BindFlagsFit(const FormatInfo& info, UINT bind)
{
    constexpr UINT kTextureBinds = D3D11_BIND_SHADER_RESOURCE | D3D11_BIND_RENDER_TARGET | D3D11_BIND_DEPTH_STENCIL;
    if (bind & ~kTextureBinds)
        return false;
    if ((bind & D3D11_BIND_RENDER_TARGET) && (bind & D3D11_BIND_DEPTH_STENCIL))
        return false;
    switch (info.Kind) {
    case FormatKind::Compressed: return !(bind & (D3D11_BIND_RENDER_TARGET | D3D11_BIND_DEPTH_STENCIL));
    case FormatKind::Depth: return !(bind & (D3D11_BIND_RENDER_TARGET | D3D11_BIND_SHADER_RESOURCE));
    case FormatKind::Typeless:
        return !(bind & D3D11_BIND_DEPTH_STENCIL) || info.DepthStorage != 0;
    case FormatKind::Color:
        return !(bind & D3D11_BIND_DEPTH_STENCIL) && info.InternalFormat != GL_DEPTH24_STENCIL8;
    }
    return false;
}

GLenum StorageFor(const FormatInfo& info, UINT bind)
{
    if (info.Kind == FormatKind::Typeless && (bind & D3D11_BIND_DEPTH_STENCIL))
        return info.DepthStorage;
    return info.InternalFormat;
}

// Upload format of a storage: depth storage takes depth texels.
void UploadFormat(const FormatInfo& info, GLenum storage, GLenum& format, GLenum& type)
{
    format = info.PixelFormat;
    type = info.PixelType;
    if (storage == GL_DEPTH_COMPONENT32F) {
        format = GL_DEPTH_COMPONENT;
        type = GL_FLOAT;
    } else if (storage == GL_DEPTH_COMPONENT16) {
        format = GL_DEPTH_COMPONENT;
        type = GL_UNSIGNED_SHORT;
    }
}

// Rows of one subresource, repacked tight when the caller's pitch is wider.
const void* TightRows(const FormatInfo& info, UINT width, UINT height, const D3D11_SUBRESOURCE_DATA& data,
                      std::vector<std::uint8_t>& scratch)
{
    const UINT rowBytes = RowBytes(info, width);
    const UINT rows = RowCount(info, height);
    if (data.SysMemPitch == rowBytes || rows == 1)
        return data.pSysMem;
    scratch.resize(static_cast<std::size_t>(rowBytes) * rows);
    const auto* source = static_cast<const std::uint8_t*>(data.pSysMem);
    for (UINT row = 0; row < rows; ++row)
        std::memcpy(scratch.data() + static_cast<std::size_t>(row) * rowBytes,
                    source + static_cast<std::size_t>(row) * data.SysMemPitch, rowBytes);
    return scratch.data();
}

// Allocates every level (and slice) of the texture and fills them from `init`.
void AllocateAndFill(const Texture2D& texture, const D3D11_SUBRESOURCE_DATA* init)
{
    const D3D11_TEXTURE2D_DESC& desc = texture.Desc;
    const FormatInfo& info = texture.Info;
    const bool compressed = info.Kind == FormatKind::Compressed;
    GLenum format = 0;
    GLenum type = 0;
    UploadFormat(info, texture.Storage, format, type);
    std::vector<std::uint8_t> scratch;
    for (UINT mip = 0; mip < desc.MipLevels; ++mip) {
        const UINT w = MipSize(desc.Width, mip);
        const UINT h = MipSize(desc.Height, mip);
        const GLsizei levelBytes = static_cast<GLsizei>(RowBytes(info, w) * RowCount(info, h));
        if (texture.Target == GL_TEXTURE_2D_ARRAY) {
            if (compressed)
                glCompressedTexImage3D(GL_TEXTURE_2D_ARRAY, mip, texture.Storage, w, h, desc.ArraySize, 0,
                                       levelBytes * desc.ArraySize, nullptr);
            else
                glTexImage3D(GL_TEXTURE_2D_ARRAY, mip, texture.Storage, w, h, desc.ArraySize, 0, format, type,
                             nullptr);
        }
        for (UINT slice = 0; slice < desc.ArraySize; ++slice) {
            const D3D11_SUBRESOURCE_DATA* sub = init ? &init[slice * desc.MipLevels + mip] : nullptr;
            const void* pixels = sub ? TightRows(info, w, h, *sub, scratch) : nullptr;
            if (texture.Target == GL_TEXTURE_2D_ARRAY) {
                if (!pixels)
                    continue;
                if (compressed)
                    glCompressedTexSubImage3D(GL_TEXTURE_2D_ARRAY, mip, 0, 0, slice, w, h, 1, texture.Storage,
                                              levelBytes, pixels);
                else
                    glTexSubImage3D(GL_TEXTURE_2D_ARRAY, mip, 0, 0, slice, w, h, 1, format, type, pixels);
                continue;
            }
            const GLenum target =
                texture.Target == GL_TEXTURE_CUBE_MAP ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + slice : GL_TEXTURE_2D;
            if (compressed)
                glCompressedTexImage2D(target, mip, texture.Storage, w, h, 0, levelBytes, pixels);
            else
                glTexImage2D(target, mip, texture.Storage, w, h, 0, format, type, pixels);
        }
    }
    glTexParameteri(texture.Target, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(texture.Target, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(desc.MipLevels) - 1);
    if (info.Format == DXGI_FORMAT_A8_UNORM) {
        const GLint alphaOnly[4] = {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED};
        glTexParameteriv(texture.Target, GL_TEXTURE_SWIZZLE_RGBA, alphaOnly);
    }
}

HRESULT CheckTextureDesc(const D3D11_TEXTURE2D_DESC& desc, const D3D11_SUBRESOURCE_DATA* init,
                         const FormatInfo*& info)
{
    constexpr UINT kMaxSize = 16384;
    constexpr UINT kMaxArraySize = 2048;
    info = FindFormat(desc.Format);
    if (!info || desc.Width == 0 || desc.Height == 0 || desc.Width > kMaxSize || desc.Height > kMaxSize ||
        desc.ArraySize == 0 || desc.ArraySize > kMaxArraySize || desc.SampleDesc.Count != 1 ||
        desc.SampleDesc.Quality != 0 || desc.MipLevels > FullMipCount(desc.Width, desc.Height) ||
        !BindFlagsFit(*info, desc.BindFlags) || desc.CPUAccessFlags != 0)
        return E_INVALIDARG;
    if (info->Kind == FormatKind::Compressed && (desc.Width % 4 != 0 || desc.Height % 4 != 0))
        return E_INVALIDARG;
    if (desc.MiscFlags & ~(D3D11_RESOURCE_MISC_TEXTURECUBE | D3D11_RESOURCE_MISC_GENERATE_MIPS))
        return E_INVALIDARG;
    if ((desc.MiscFlags & D3D11_RESOURCE_MISC_GENERATE_MIPS) &&
        (desc.BindFlags & (D3D11_BIND_RENDER_TARGET | D3D11_BIND_SHADER_RESOURCE)) !=
            (D3D11_BIND_RENDER_TARGET | D3D11_BIND_SHADER_RESOURCE))
        return E_INVALIDARG;
    if (desc.MiscFlags & D3D11_RESOURCE_MISC_TEXTURECUBE) {
        if (desc.ArraySize % 6 != 0 || desc.Width != desc.Height)
            return E_INVALIDARG;
        if (desc.ArraySize != 6)
            return E_NOTIMPL; // cube-map arrays are not served
    }
    switch (desc.Usage) {
    case D3D11_USAGE_DEFAULT: break;
    case D3D11_USAGE_IMMUTABLE:
        if (!init)
            return E_INVALIDARG;
        break;
    default: return E_NOTIMPL; // dynamic and staging textures are not served
    }
    return S_OK;
}

HRESULT CheckInitialData(const D3D11_TEXTURE2D_DESC& desc, const FormatInfo& info, const D3D11_SUBRESOURCE_DATA* init)
{
    if (!init)
        return S_OK;
    for (UINT slice = 0; slice < desc.ArraySize; ++slice) {
        for (UINT mip = 0; mip < desc.MipLevels; ++mip) {
            const D3D11_SUBRESOURCE_DATA& sub = init[slice * desc.MipLevels + mip];
            const UINT h = MipSize(desc.Height, mip);
            if (!sub.pSysMem || (RowCount(info, h) > 1 && sub.SysMemPitch < RowBytes(info, MipSize(desc.Width, mip))))
                return E_INVALIDARG;
        }
    }
    return S_OK;
}

bool IsViewFormatOf(const FormatInfo& view, const Texture2D& texture)
{
    if (view.Format == texture.Info.Format)
        return true;
    return texture.Info.Kind == FormatKind::Typeless && view.Family == texture.Info.Format;
}

// A shader can read `view` from the texture's GL storage.
bool Readable(const FormatInfo& view, const Texture2D& texture)
{
    if (view.Kind == FormatKind::Typeless || view.Kind == FormatKind::Depth || !IsViewFormatOf(view, texture))
        return false;
    const bool depthStorage = texture.Storage == view.DepthStorage && view.DepthStorage != 0;
    return depthStorage || view.InternalFormat == texture.Storage;
}

// A render-target or depth view: one mip of a 2D texture, or a run of slices of
// an array or cube. The two array descriptions share one layout.
template <class SliceRange>
bool TargetViewFits(const Texture2D& texture, bool single, bool array, const SliceRange& slices)
{
    const D3D11_TEXTURE2D_DESC& t = texture.Desc;
    if (single)
        return texture.Target == GL_TEXTURE_2D && slices.MipSlice < t.MipLevels; // MipSlice is the first field of both
    return array && texture.Target != GL_TEXTURE_2D && slices.MipSlice < t.MipLevels && slices.ArraySize >= 1 &&
           std::uint64_t(slices.FirstArraySlice) + slices.ArraySize <= t.ArraySize;
}

GLuint CompileShader(GLenum kind, const void* source, SIZE_T length)
{
    if (!source || length == 0 || length > 0x7fffffff)
        return 0;
    const GLuint shader = glCreateShader(kind);
    const auto* text = static_cast<const GLchar*>(source);
    const GLint size = static_cast<GLint>(length);
    glShaderSource(shader, 1, &text, &size);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE)
        return shader;
    GLint logSize = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &logSize);
    std::string log(static_cast<std::size_t>(std::max(logSize, 1)), '\0');
    glGetShaderInfoLog(shader, logSize, nullptr, log.data());
    std::fprintf(stderr, "GPU: %s shader does not compile:\n%s\n", kind == GL_VERTEX_SHADER ? "vertex" : "pixel",
                 log.c_str());
    glDeleteShader(shader);
    return 0;
}

// Semantic to attribute location, the table the shaders declare.
int AttributeLocation(const char* name, UINT index)
{
    struct Entry {
        const char* Name;
        UINT Index;
        int Location;
    };
    static constexpr Entry kTable[] = {
        {"POSITION", 0, 0}, {"TEXCOORD", 0, 1}, {"NORMAL", 0, 2},   {"COLOR", 0, 3}, {"TEXCOORD", 1, 4},
        {"TEXCOORD", 2, 5}, {"TEXCOORD", 3, 6}, {"COLOR", 1, 7},    {"TANGENT", 0, 8},
    };
    if (!name)
        return -1;
    for (const Entry& e : kTable)
        if (e.Index == index && strcasecmp(e.Name, name) == 0)
            return e.Location;
    return -1;
}

bool AttributeFormat(DXGI_FORMAT format, VertexAttribute& a)
{
    a.Normalized = GL_FALSE;
    a.Integer = false;
    switch (format) {
    case DXGI_FORMAT_R32G32B32A32_FLOAT: a.Components = 4, a.Type = GL_FLOAT, a.Bytes = 16; return true;
    case DXGI_FORMAT_R32G32B32_FLOAT: a.Components = 3, a.Type = GL_FLOAT, a.Bytes = 12; return true;
    case DXGI_FORMAT_R32G32_FLOAT: a.Components = 2, a.Type = GL_FLOAT, a.Bytes = 8; return true;
    case DXGI_FORMAT_R32_FLOAT: a.Components = 1, a.Type = GL_FLOAT, a.Bytes = 4; return true;
    case DXGI_FORMAT_R8G8B8A8_UNORM:
        a.Components = 4, a.Type = GL_UNSIGNED_BYTE, a.Normalized = GL_TRUE, a.Bytes = 4;
        return true;
    case DXGI_FORMAT_B8G8R8A8_UNORM:
        a.Components = GL_BGRA, a.Type = GL_UNSIGNED_BYTE, a.Normalized = GL_TRUE, a.Bytes = 4;
        return true;
    case DXGI_FORMAT_R32_UINT: a.Components = 1, a.Type = GL_UNSIGNED_INT, a.Integer = true, a.Bytes = 4; return true;
    default: return false;
    }
}

bool ValidBlend(D3D11_BLEND b)
{
    return (b >= D3D11_BLEND_ZERO && b <= D3D11_BLEND_SRC_ALPHA_SAT) || b == D3D11_BLEND_BLEND_FACTOR ||
           b == D3D11_BLEND_INV_BLEND_FACTOR;
}

bool ValidBlendOp(D3D11_BLEND_OP op)
{
    return op >= D3D11_BLEND_OP_ADD && op <= D3D11_BLEND_OP_MAX;
}

bool ValidComparison(D3D11_COMPARISON_FUNC f)
{
    return f >= D3D11_COMPARISON_NEVER && f <= D3D11_COMPARISON_ALWAYS;
}

bool ValidAddress(D3D11_TEXTURE_ADDRESS_MODE m)
{
    return m >= D3D11_TEXTURE_ADDRESS_WRAP && m <= D3D11_TEXTURE_ADDRESS_MIRROR_ONCE;
}

GLenum GlAddress(D3D11_TEXTURE_ADDRESS_MODE mode)
{
    switch (mode) {
    case D3D11_TEXTURE_ADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
    case D3D11_TEXTURE_ADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
    case D3D11_TEXTURE_ADDRESS_BORDER: return GL_CLAMP_TO_BORDER;
    case D3D11_TEXTURE_ADDRESS_MIRROR_ONCE: return GL_MIRROR_CLAMP_TO_EDGE;
    default: return GL_REPEAT;
    }
}

} // namespace

void ApplySamplerDesc(GLuint sampler, const D3D11_SAMPLER_DESC& desc, bool hasAnisotropy)
{
    // Filter bits: 0x1 linear mip, 0x4 linear mag, 0x10 linear min, 0x40 anisotropic, 0x80 comparison.
    const UINT filter = desc.Filter;
    const bool anisotropic = (filter & 0x40) != 0;
    const bool minLinear = anisotropic || (filter & 0x10);
    const bool magLinear = anisotropic || (filter & 0x4);
    const bool mipLinear = anisotropic || (filter & 0x1);
    const GLenum minFilter = minLinear ? (mipLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST)
                                       : (mipLinear ? GL_NEAREST_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST);
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, minFilter);
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, magLinear ? GL_LINEAR : GL_NEAREST);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GlAddress(desc.AddressU));
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GlAddress(desc.AddressV));
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_R, GlAddress(desc.AddressW));
    glSamplerParameterf(sampler, GL_TEXTURE_LOD_BIAS, desc.MipLODBias);
    glSamplerParameterf(sampler, GL_TEXTURE_MIN_LOD, desc.MinLOD);
    glSamplerParameterf(sampler, GL_TEXTURE_MAX_LOD, desc.MaxLOD);
    glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, desc.BorderColor);
    if (filter & 0x80) {
        glSamplerParameteri(sampler, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glSamplerParameteri(sampler, GL_TEXTURE_COMPARE_FUNC, GlComparison(desc.ComparisonFunc));
    }
    if (hasAnisotropy && anisotropic)
        glSamplerParameterf(sampler, GL_TEXTURE_MAX_ANISOTROPY_EXT, static_cast<GLfloat>(desc.MaxAnisotropy));
}

Texture2D* AsTexture(ID3D11Resource* resource)
{
    if (!resource)
        return nullptr;
    D3D11_RESOURCE_DIMENSION dimension = D3D11_RESOURCE_DIMENSION_UNKNOWN;
    resource->GetType(&dimension);
    return dimension == D3D11_RESOURCE_DIMENSION_TEXTURE2D
               ? static_cast<Texture2D*>(static_cast<ID3D11Texture2D*>(resource))
               : nullptr;
}

Buffer* AsBuffer(ID3D11Resource* resource)
{
    if (!resource)
        return nullptr;
    D3D11_RESOURCE_DIMENSION dimension = D3D11_RESOURCE_DIMENSION_UNKNOWN;
    resource->GetType(&dimension);
    return dimension == D3D11_RESOURCE_DIMENSION_BUFFER ? static_cast<Buffer*>(static_cast<ID3D11Buffer*>(resource))
                                                        : nullptr;
}

// ---- resources and views ---------------------------------------------------------

Buffer::Buffer(Device* device, const D3D11_BUFFER_DESC& desc) : Child(device), Desc(desc) {}

Buffer::~Buffer()
{
    if (Name)
        glDeleteBuffers(1, &Name);
}

Texture2D::Texture2D(Device* device, const D3D11_TEXTURE2D_DESC& desc, const FormatInfo& info)
    : Child(device), Desc(desc), Info(info)
{
}

Texture2D::~Texture2D()
{
    if (Name)
        glDeleteTextures(1, &Name);
}

ShaderResourceView::ShaderResourceView(Device* device, Texture2D* texture, const D3D11_SHADER_RESOURCE_VIEW_DESC& desc)
    : Child(device), Texture(texture), Desc(desc)
{
    Texture->AddRef();
}

ShaderResourceView::~ShaderResourceView()
{
    Texture->Release();
}

void ShaderResourceView::GetResource(ID3D11Resource** resource)
{
    Texture->AddRef();
    *resource = Texture;
}

void AttachColor(GLenum attachment, Texture2D* texture, UINT mip, UINT firstSlice, UINT slices)
{
    if (texture->Target == GL_TEXTURE_2D)
        glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture->Name, mip);
    else if (slices == 1 && texture->Target == GL_TEXTURE_CUBE_MAP)
        glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, attachment, GL_TEXTURE_CUBE_MAP_POSITIVE_X + firstSlice,
                               texture->Name, mip);
    else if (slices == 1)
        glFramebufferTextureLayer(GL_DRAW_FRAMEBUFFER, attachment, texture->Name, mip, firstSlice);
    else
        glFramebufferTexture(GL_DRAW_FRAMEBUFFER, attachment, texture->Name, mip); // every slice; draws go to 0
}

RenderTargetView::RenderTargetView(Device* device, Texture2D* texture, const D3D11_RENDER_TARGET_VIEW_DESC& desc)
    : Child(device), Texture(texture), Desc(desc)
{
    Texture->AddRef();
}

RenderTargetView::~RenderTargetView()
{
    Texture->Release();
}

void RenderTargetView::GetResource(ID3D11Resource** resource)
{
    Texture->AddRef();
    *resource = Texture;
}

void RenderTargetView::Attach(GLenum attachment) const
{
    if (Desc.ViewDimension == D3D11_RTV_DIMENSION_TEXTURE2D)
        AttachColor(attachment, Texture, Desc.Texture2D.MipSlice, 0, 1);
    else
        AttachColor(attachment, Texture, Desc.Texture2DArray.MipSlice, Desc.Texture2DArray.FirstArraySlice,
                    Desc.Texture2DArray.ArraySize);
}

DepthStencilView::DepthStencilView(Device* device, Texture2D* texture, const D3D11_DEPTH_STENCIL_VIEW_DESC& desc)
    : Child(device), Texture(texture), Desc(desc)
{
    Texture->AddRef();
}

DepthStencilView::~DepthStencilView()
{
    Texture->Release();
}

void DepthStencilView::GetResource(ID3D11Resource** resource)
{
    Texture->AddRef();
    *resource = Texture;
}

GLenum DepthStencilView::Attachment() const
{
    return Texture->Storage == GL_DEPTH24_STENCIL8 ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
}

void DepthStencilView::Attach() const
{
    if (Desc.ViewDimension == D3D11_DSV_DIMENSION_TEXTURE2D)
        AttachColor(Attachment(), Texture, Desc.Texture2D.MipSlice, 0, 1);
    else
        AttachColor(Attachment(), Texture, Desc.Texture2DArray.MipSlice, Desc.Texture2DArray.FirstArraySlice,
                    Desc.Texture2DArray.ArraySize);
}

// ---- shaders and states -------------------------------------------------------------

PixelShader::~PixelShader()
{
    glDeleteShader(Shader);
}

VertexShader::~VertexShader()
{
    for (const Linked& linked : programs_)
        if (linked.Program)
            glDeleteProgram(linked.Program);
    glDeleteShader(Shader);
}

GLuint VertexShader::ProgramWith(const PixelShader& ps)
{
    for (const Linked& linked : programs_)
        if (linked.PixelShaderSerial == ps.Serial)
            return linked.Program;
    GLuint program = glCreateProgram();
    glAttachShader(program, Shader);
    glAttachShader(program, ps.Shader);
    glLinkProgram(program);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint logSize = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &logSize);
        std::string log(static_cast<std::size_t>(std::max(logSize, 1)), '\0');
        glGetProgramInfoLog(program, logSize, nullptr, log.data());
        std::fprintf(stderr, "GPU: shaders do not link:\n%s\n", log.c_str());
        glDeleteProgram(program);
        program = 0; // remembered, so a broken pair is not linked again every draw
    } else {
        glDetachShader(program, Shader);
        glDetachShader(program, ps.Shader);
    }
    programs_.push_back({ps.Serial, program});
    return program;
}

SamplerState::~SamplerState()
{
    glDeleteSamplers(1, &Name);
    if (SingleLevelName)
        glDeleteSamplers(1, &SingleLevelName);
}

// ---- the device ----------------------------------------------------------------------

Device::Device() = default;

Device::~Device()
{
    ReleaseRuntime();
}

HRESULT Device::CreateBuffer(const D3D11_BUFFER_DESC* pDesc, const D3D11_SUBRESOURCE_DATA* pInitialData,
                             ID3D11Buffer** ppBuffer)
{
    if (ppBuffer)
        *ppBuffer = nullptr;
    if (!pDesc || pDesc->ByteWidth == 0)
        return E_INVALIDARG;
    const D3D11_BUFFER_DESC& d = *pDesc;
    constexpr UINT kBufferBinds = D3D11_BIND_VERTEX_BUFFER | D3D11_BIND_INDEX_BUFFER | D3D11_BIND_CONSTANT_BUFFER |
                                  D3D11_BIND_SHADER_RESOURCE | D3D11_BIND_STREAM_OUTPUT;
    constexpr UINT kMaxConstantBytes = 65536;
    if (d.BindFlags & ~kBufferBinds)
        return E_INVALIDARG;
    if ((d.BindFlags & D3D11_BIND_CONSTANT_BUFFER) &&
        (d.BindFlags != D3D11_BIND_CONSTANT_BUFFER || d.ByteWidth % 16 != 0 || d.ByteWidth > kMaxConstantBytes))
        return E_INVALIDARG;
    switch (d.Usage) {
    case D3D11_USAGE_DEFAULT:
        if (d.CPUAccessFlags != 0)
            return E_INVALIDARG;
        break;
    case D3D11_USAGE_IMMUTABLE:
        if (d.CPUAccessFlags != 0 || !pInitialData)
            return E_INVALIDARG;
        break;
    case D3D11_USAGE_DYNAMIC:
        if (d.CPUAccessFlags != D3D11_CPU_ACCESS_WRITE || d.BindFlags == 0)
            return E_INVALIDARG;
        break;
    case D3D11_USAGE_STAGING:
        if (d.BindFlags != 0 || d.CPUAccessFlags == 0 ||
            (d.CPUAccessFlags & ~(D3D11_CPU_ACCESS_READ | D3D11_CPU_ACCESS_WRITE)))
            return E_INVALIDARG;
        break;
    default: return E_INVALIDARG;
    }
    if (pInitialData && !pInitialData->pSysMem)
        return E_INVALIDARG;
    if (ConsumeFailure(Step::CreateBuffer))
        return E_FAIL;

    auto* buffer = new Buffer(this, d);
    const void* initial = pInitialData ? pInitialData->pSysMem : nullptr;
    // Staging buffers live on the CPU, dynamic ones are written there and sent
    // at Unmap, index buffers keep a copy so draws can check their indices, and
    // constant buffers one that each write sends whole to the constant ring.
    const bool constants = (d.BindFlags & D3D11_BIND_CONSTANT_BUFFER) != 0;
    if (d.Usage == D3D11_USAGE_STAGING || d.Usage == D3D11_USAGE_DYNAMIC || constants ||
        (d.BindFlags & D3D11_BIND_INDEX_BUFFER)) {
        buffer->Cpu.assign(d.ByteWidth, 0);
        if (initial)
            std::memcpy(buffer->Cpu.data(), initial, d.ByteWidth);
    }
    if (constants) {
        buffer->Constants = Runtime().Constants->Write(buffer->Cpu.data(), buffer->Cpu.size());
    } else if (d.Usage != D3D11_USAGE_STAGING) {
        while (glGetError() != GL_NO_ERROR) {
        }
        glGenBuffers(1, &buffer->Name);
        glBindBuffer(GL_COPY_WRITE_BUFFER, buffer->Name);
        glBufferData(GL_COPY_WRITE_BUFFER, d.ByteWidth, initial,
                     d.Usage == D3D11_USAGE_DYNAMIC ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
        if (glGetError() != GL_NO_ERROR) {
            buffer->Release();
            return E_OUTOFMEMORY;
        }
    }
    return Hand<ID3D11Buffer>(buffer, ppBuffer);
}

HRESULT Device::CreateTexture2D(const D3D11_TEXTURE2D_DESC* pDesc, const D3D11_SUBRESOURCE_DATA* pInitialData,
                                ID3D11Texture2D** ppTexture2D)
{
    if (ppTexture2D)
        *ppTexture2D = nullptr;
    if (!pDesc)
        return E_INVALIDARG;
    const FormatInfo* info = nullptr;
    if (const HRESULT hr = CheckTextureDesc(*pDesc, pInitialData, info); FAILED(hr))
        return hr;
    D3D11_TEXTURE2D_DESC desc = *pDesc;
    if (desc.MipLevels == 0)
        desc.MipLevels = FullMipCount(desc.Width, desc.Height);
    if (const HRESULT hr = CheckInitialData(desc, *info, pInitialData); FAILED(hr))
        return hr;
    if (ConsumeFailure(Step::CreateTexture2D))
        return E_FAIL;

    auto* texture = new Texture2D(this, desc, *info);
    texture->Target = (desc.MiscFlags & D3D11_RESOURCE_MISC_TEXTURECUBE) ? GL_TEXTURE_CUBE_MAP
                      : desc.ArraySize > 1                               ? GL_TEXTURE_2D_ARRAY
                                                                         : GL_TEXTURE_2D;
    texture->Storage = StorageFor(*info, desc.BindFlags);
    while (glGetError() != GL_NO_ERROR) {
    }
    glGenTextures(1, &texture->Name);
    glActiveTexture(GL_TEXTURE0 + Runtime().ScratchUnit);
    glBindTexture(texture->Target, texture->Name);
    AllocateAndFill(*texture, pInitialData);
    glBindTexture(texture->Target, 0);
    if (glGetError() != GL_NO_ERROR) {
        texture->Release();
        return E_OUTOFMEMORY;
    }
    return Hand<ID3D11Texture2D>(texture, ppTexture2D);
}

HRESULT Device::CreateShaderResourceView(ID3D11Resource* pResource, const D3D11_SHADER_RESOURCE_VIEW_DESC* pDesc,
                                         ID3D11ShaderResourceView** ppSRView)
{
    if (ppSRView)
        *ppSRView = nullptr;
    Texture2D* texture = AsTexture(pResource);
    if (!texture || !(texture->Desc.BindFlags & D3D11_BIND_SHADER_RESOURCE))
        return E_INVALIDARG;
    const D3D11_TEXTURE2D_DESC& t = texture->Desc;
    D3D11_SHADER_RESOURCE_VIEW_DESC desc{};
    if (pDesc) {
        desc = *pDesc;
    } else {
        desc.Format = t.Format;
        desc.ViewDimension = texture->Target == GL_TEXTURE_CUBE_MAP   ? D3D11_SRV_DIMENSION_TEXTURECUBE
                             : texture->Target == GL_TEXTURE_2D_ARRAY ? D3D11_SRV_DIMENSION_TEXTURE2DARRAY
                                                                      : D3D11_SRV_DIMENSION_TEXTURE2D;
        desc.Texture2DArray = {0, t.MipLevels, 0, t.ArraySize};
    }
    const FormatInfo* view = FindFormat(desc.Format);
    if (!view || !Readable(*view, *texture))
        return E_INVALIDARG;
    const auto mipsFit = [&](UINT most, UINT levels) {
        return most < t.MipLevels && (levels == UINT(-1) || (levels >= 1 && most + levels <= t.MipLevels));
    };
    bool fits = false;
    switch (desc.ViewDimension) {
    case D3D11_SRV_DIMENSION_TEXTURE2D:
        fits = texture->Target == GL_TEXTURE_2D && mipsFit(desc.Texture2D.MostDetailedMip, desc.Texture2D.MipLevels);
        break;
    case D3D11_SRV_DIMENSION_TEXTURE2DARRAY:
        fits = texture->Target == GL_TEXTURE_2D_ARRAY &&
               mipsFit(desc.Texture2DArray.MostDetailedMip, desc.Texture2DArray.MipLevels) &&
               desc.Texture2DArray.FirstArraySlice == 0 && desc.Texture2DArray.ArraySize == t.ArraySize;
        break;
    case D3D11_SRV_DIMENSION_TEXTURECUBE:
        fits = texture->Target == GL_TEXTURE_CUBE_MAP &&
               mipsFit(desc.TextureCube.MostDetailedMip, desc.TextureCube.MipLevels);
        break;
    default: break;
    }
    if (!fits)
        return E_INVALIDARG;
    if (ConsumeFailure(Step::CreateShaderResourceView))
        return E_FAIL;
    return Hand<ID3D11ShaderResourceView>(new ShaderResourceView(this, texture, desc), ppSRView);
}

HRESULT Device::CreateRenderTargetView(ID3D11Resource* pResource, const D3D11_RENDER_TARGET_VIEW_DESC* pDesc,
                                       ID3D11RenderTargetView** ppRTView)
{
    if (ppRTView)
        *ppRTView = nullptr;
    Texture2D* texture = AsTexture(pResource);
    if (!texture || !(texture->Desc.BindFlags & D3D11_BIND_RENDER_TARGET))
        return E_INVALIDARG;
    const D3D11_TEXTURE2D_DESC& t = texture->Desc;
    D3D11_RENDER_TARGET_VIEW_DESC desc{};
    if (pDesc) {
        desc = *pDesc;
    } else {
        desc.Format = t.Format;
        desc.ViewDimension = t.ArraySize > 1 ? D3D11_RTV_DIMENSION_TEXTURE2DARRAY : D3D11_RTV_DIMENSION_TEXTURE2D;
        desc.Texture2DArray = {0, 0, t.ArraySize};
    }
    const FormatInfo* view = FindFormat(desc.Format);
    if (!view || view->Kind != FormatKind::Color || !IsViewFormatOf(*view, *texture) ||
        view->InternalFormat != texture->Storage)
        return E_INVALIDARG;
    if (!TargetViewFits(*texture, desc.ViewDimension == D3D11_RTV_DIMENSION_TEXTURE2D,
                        desc.ViewDimension == D3D11_RTV_DIMENSION_TEXTURE2DARRAY, desc.Texture2DArray))
        return E_INVALIDARG;
    if (ConsumeFailure(Step::CreateRenderTargetView))
        return E_FAIL;
    return Hand<ID3D11RenderTargetView>(new RenderTargetView(this, texture, desc), ppRTView);
}

HRESULT Device::CreateDepthStencilView(ID3D11Resource* pResource, const D3D11_DEPTH_STENCIL_VIEW_DESC* pDesc,
                                       ID3D11DepthStencilView** ppDepthStencilView)
{
    if (ppDepthStencilView)
        *ppDepthStencilView = nullptr;
    Texture2D* texture = AsTexture(pResource);
    if (!texture || !(texture->Desc.BindFlags & D3D11_BIND_DEPTH_STENCIL))
        return E_INVALIDARG;
    const D3D11_TEXTURE2D_DESC& t = texture->Desc;
    D3D11_DEPTH_STENCIL_VIEW_DESC desc{};
    if (pDesc) {
        desc = *pDesc;
    } else {
        desc.Format = t.Format;
        desc.ViewDimension = t.ArraySize > 1 ? D3D11_DSV_DIMENSION_TEXTURE2DARRAY : D3D11_DSV_DIMENSION_TEXTURE2D;
        desc.Texture2DArray = {0, 0, t.ArraySize};
    }
    const FormatInfo* view = FindFormat(desc.Format);
    if (!view || view->Kind != FormatKind::Depth || !IsViewFormatOf(*view, *texture) ||
        view->DepthStorage != texture->Storage || desc.Flags != 0)
        return E_INVALIDARG;
    if (!TargetViewFits(*texture, desc.ViewDimension == D3D11_DSV_DIMENSION_TEXTURE2D,
                        desc.ViewDimension == D3D11_DSV_DIMENSION_TEXTURE2DARRAY, desc.Texture2DArray))
        return E_INVALIDARG;
    if (ConsumeFailure(Step::CreateDepthStencilView))
        return E_FAIL;
    return Hand<ID3D11DepthStencilView>(new DepthStencilView(this, texture, desc), ppDepthStencilView);
}

HRESULT Device::CreateInputLayout(const D3D11_INPUT_ELEMENT_DESC* pInputElementDescs, UINT NumElements,
                                  const void* pShaderBytecodeWithInputSignature, SIZE_T BytecodeLength,
                                  ID3D11InputLayout** ppInputLayout)
{
    if (ppInputLayout)
        *ppInputLayout = nullptr;
    if ((!pInputElementDescs && NumElements > 0) || !pShaderBytecodeWithInputSignature || BytecodeLength == 0)
        return E_INVALIDARG;
    std::vector<VertexAttribute> attributes;
    UINT nextOffset[D3D11_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT] = {};
    for (UINT i = 0; i < NumElements; ++i) {
        const D3D11_INPUT_ELEMENT_DESC& e = pInputElementDescs[i];
        VertexAttribute a{};
        const int location = AttributeLocation(e.SemanticName, e.SemanticIndex);
        if (location < 0 || e.InputSlot >= D3D11_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT || !AttributeFormat(e.Format, a))
            return E_INVALIDARG;
        for (const VertexAttribute& other : attributes)
            if (other.Location == static_cast<GLuint>(location))
                return E_INVALIDARG;
        a.Location = static_cast<GLuint>(location);
        a.Slot = e.InputSlot;
        a.Offset = e.AlignedByteOffset == D3D11_APPEND_ALIGNED_ELEMENT ? nextOffset[e.InputSlot] : e.AlignedByteOffset;
        a.Divisor = e.InputSlotClass == D3D11_INPUT_PER_INSTANCE_DATA ? std::max(1u, e.InstanceDataStepRate) : 0;
        nextOffset[e.InputSlot] = a.Offset + a.Bytes;
        attributes.push_back(a);
    }
    if (ConsumeFailure(Step::CreateInputLayout))
        return E_FAIL;
    return Hand<ID3D11InputLayout>(new InputLayout(this, std::move(attributes)), ppInputLayout);
}

HRESULT Device::CreateVertexShader(const void* pShaderBytecode, SIZE_T BytecodeLength, ID3D11ClassLinkage*,
                                   ID3D11VertexShader** ppVertexShader)
{
    if (ppVertexShader)
        *ppVertexShader = nullptr;
    if (ConsumeFailure(Step::CreateVertexShader))
        return E_FAIL;
    const GLuint shader = CompileShader(GL_VERTEX_SHADER, pShaderBytecode, BytecodeLength);
    if (!shader)
        return E_FAIL;
    return Hand<ID3D11VertexShader>(new VertexShader(this, shader), ppVertexShader);
}

HRESULT Device::CreatePixelShader(const void* pShaderBytecode, SIZE_T BytecodeLength, ID3D11ClassLinkage*,
                                  ID3D11PixelShader** ppPixelShader)
{
    if (ppPixelShader)
        *ppPixelShader = nullptr;
    if (ConsumeFailure(Step::CreatePixelShader))
        return E_FAIL;
    const GLuint shader = CompileShader(GL_FRAGMENT_SHADER, pShaderBytecode, BytecodeLength);
    if (!shader)
        return E_FAIL;
    return Hand<ID3D11PixelShader>(new PixelShader(this, shader), ppPixelShader);
}

HRESULT Device::CreateBlendState(const D3D11_BLEND_DESC* pBlendStateDesc, ID3D11BlendState** ppBlendState)
{
    if (ppBlendState)
        *ppBlendState = nullptr;
    if (!pBlendStateDesc)
        return E_INVALIDARG;
    const UINT targets = pBlendStateDesc->IndependentBlendEnable ? 8 : 1;
    for (UINT i = 0; i < targets; ++i) {
        const D3D11_RENDER_TARGET_BLEND_DESC& rt = pBlendStateDesc->RenderTarget[i];
        if (rt.BlendEnable && (!ValidBlend(rt.SrcBlend) || !ValidBlend(rt.DestBlend) || !ValidBlendOp(rt.BlendOp) ||
                               !ValidBlend(rt.SrcBlendAlpha) || !ValidBlend(rt.DestBlendAlpha) ||
                               !ValidBlendOp(rt.BlendOpAlpha)))
            return E_INVALIDARG;
        if (rt.RenderTargetWriteMask & ~D3D11_COLOR_WRITE_ENABLE_ALL)
            return E_INVALIDARG;
    }
    if (ConsumeFailure(Step::CreateBlendState))
        return E_FAIL;
    return Hand<ID3D11BlendState>(new BlendState(this, *pBlendStateDesc), ppBlendState);
}

HRESULT Device::CreateDepthStencilState(const D3D11_DEPTH_STENCIL_DESC* pDepthStencilDesc,
                                        ID3D11DepthStencilState** ppDepthStencilState)
{
    if (ppDepthStencilState)
        *ppDepthStencilState = nullptr;
    if (!pDepthStencilDesc)
        return E_INVALIDARG;
    const D3D11_DEPTH_STENCIL_DESC& d = *pDepthStencilDesc;
    if (!ValidComparison(d.DepthFunc) || d.DepthWriteMask > D3D11_DEPTH_WRITE_MASK_ALL)
        return E_INVALIDARG;
    if (d.StencilEnable)
        return E_NOTIMPL;
    if (ConsumeFailure(Step::CreateDepthStencilState))
        return E_FAIL;
    return Hand<ID3D11DepthStencilState>(new DepthStencilState(this, d), ppDepthStencilState);
}

HRESULT Device::CreateRasterizerState(const D3D11_RASTERIZER_DESC* pRasterizerDesc,
                                      ID3D11RasterizerState** ppRasterizerState)
{
    if (ppRasterizerState)
        *ppRasterizerState = nullptr;
    if (!pRasterizerDesc)
        return E_INVALIDARG;
    const D3D11_RASTERIZER_DESC& d = *pRasterizerDesc;
    if ((d.FillMode != D3D11_FILL_SOLID && d.FillMode != D3D11_FILL_WIREFRAME) ||
        d.CullMode < D3D11_CULL_NONE || d.CullMode > D3D11_CULL_BACK)
        return E_INVALIDARG;
    if (ConsumeFailure(Step::CreateRasterizerState))
        return E_FAIL;
    return Hand<ID3D11RasterizerState>(new RasterizerState(this, d), ppRasterizerState);
}

HRESULT Device::CreateSamplerState(const D3D11_SAMPLER_DESC* pSamplerDesc, ID3D11SamplerState** ppSamplerState)
{
    if (ppSamplerState)
        *ppSamplerState = nullptr;
    if (!pSamplerDesc)
        return E_INVALIDARG;
    const D3D11_SAMPLER_DESC& d = *pSamplerDesc;
    constexpr UINT kMaxAnisotropy = 16;
    const bool anisotropic = (d.Filter & 0x40) != 0;
    if (!ValidAddress(d.AddressU) || !ValidAddress(d.AddressV) || !ValidAddress(d.AddressW) ||
        (d.Filter & ~0xD5u) != 0 || (anisotropic && (d.MaxAnisotropy < 1 || d.MaxAnisotropy > kMaxAnisotropy)) ||
        ((d.Filter & 0x80) && !ValidComparison(d.ComparisonFunc)) || d.MinLOD > d.MaxLOD)
        return E_INVALIDARG;
    if (ConsumeFailure(Step::CreateSamplerState))
        return E_FAIL;
    GLuint name = 0;
    glGenSamplers(1, &name);
    ApplySamplerDesc(name, d, Runtime().HasAnisotropy);
    GLuint singleLevelName = 0;
    if (anisotropic && Runtime().HasAnisotropy) {
        glGenSamplers(1, &singleLevelName);
        ApplySamplerDesc(singleLevelName, d, false);
    }
    return Hand<ID3D11SamplerState>(new SamplerState(this, d, name, singleLevelName), ppSamplerState);
}

} // namespace d3d11gl

HRESULT D3D11CreateDevice(IDXGIAdapter* pAdapter, D3D_DRIVER_TYPE DriverType, HMODULE, UINT Flags,
                          const D3D_FEATURE_LEVEL* pFeatureLevels, UINT FeatureLevels, UINT SDKVersion,
                          ID3D11Device** ppDevice, D3D_FEATURE_LEVEL* pFeatureLevel,
                          ID3D11DeviceContext** ppImmediateContext)
{
    using namespace d3d11gl;
    if (ppDevice)
        *ppDevice = nullptr;
    if (ppImmediateContext)
        *ppImmediateContext = nullptr;
    if (pAdapter || SDKVersion != D3D11_SDK_VERSION || (Flags & ~D3D11_CREATE_DEVICE_DEBUG) ||
        (pFeatureLevels && FeatureLevels == 0) ||
        (DriverType != D3D_DRIVER_TYPE_HARDWARE && DriverType != D3D_DRIVER_TYPE_WARP &&
         DriverType != D3D_DRIVER_TYPE_REFERENCE))
        return E_INVALIDARG;
    // Every level of Direct3D 11.1 and below is served; the first one asked for is had.
    D3D_FEATURE_LEVEL level = pFeatureLevels ? pFeatureLevels[0] : D3D_FEATURE_LEVEL_11_0;
    if (level > D3D_FEATURE_LEVEL_11_1)
        return E_INVALIDARG;
    if (ConsumeFailure(d3d11_test::Step::D3D11CreateDevice) || !AcquireRuntime())
        return DXGI_ERROR_UNSUPPORTED;
    auto* device = new Device();
    ID3D11DeviceContext* context = CreateContext(device);
    if (pFeatureLevel)
        *pFeatureLevel = level;
    if (ppImmediateContext)
        *ppImmediateContext = context;
    else
        context->Release();
    if (ppDevice)
        *ppDevice = device;
    else
        device->Release();
    return S_OK;
}
