// The device: making it, and creating buffers and textures with Direct3D 11's
// rules. Views, shaders and input layouts, and the state objects are created in
// D3D11DeviceViews.cpp, D3D11DeviceShaders.cpp and D3D11DeviceStates.cpp.
#include "platform/gpu/D3D11Objects.h"

#include <algorithm>
#include <cstring>

namespace d3d11gl {
namespace {

using d3d11_test::Step;

// Counts halvings of the longer side down to 1: 256 by 64 gives 9 levels, and so does 300 by 20,
// as odd sizes round down.
UINT FullMipCount(UINT width, UINT height)
{
    UINT levels = 1;
    for (UINT size = std::max(width, height); size > 1; size >>= 1)
        ++levels;
    return levels;
}

// The shorter side reaches 1 first and stays there: 16 at mip 5 would shift to 0 but gives 1.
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
    // One texture cannot be both a color target and a depth target, whatever its format.
    if ((bind & D3D11_BIND_RENDER_TARGET) && (bind & D3D11_BIND_DEPTH_STENCIL))
        return false;
    switch (info.Kind) {
    case FormatKind::Compressed: return !(bind & (D3D11_BIND_RENDER_TARGET | D3D11_BIND_DEPTH_STENCIL));
    case FormatKind::Depth: return !(bind & (D3D11_BIND_RENDER_TARGET | D3D11_BIND_SHADER_RESOURCE));
    case FormatKind::Typeless:
        // A typeless format can become a depth target only if the format table names a depth
        // storage for it.
        return !(bind & D3D11_BIND_DEPTH_STENCIL) || info.DepthStorage != 0;
    case FormatKind::Color:
        // A color entry stored as GL_DEPTH24_STENCIL8 is refused with any bind flags, even none.
        return !(bind & D3D11_BIND_DEPTH_STENCIL) && info.InternalFormat != GL_DEPTH24_STENCIL8;
    }
    return false;
}

// GL fixes the storage when the texture is allocated, so a typeless texture must settle here, by
// its bind flags, whether it holds depth or color.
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
    // GL rejects a depth storage paired with a color pixel format even when no data is passed, so
    // the pair is swapped for allocation as well as upload.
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
    // Tight data is used in place without a copy, and a single row has no next row for the pitch
    // to reach. Otherwise the result points into scratch and lasts only until the next call with
    // the same vector.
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
        // The size of one slice at this level; the array allocation below multiplies it by the
        // number of slices.
        const GLsizei levelBytes = static_cast<GLsizei>(RowBytes(info, w) * RowCount(info, h));
        // An array level is allocated whole and filled slice by slice afterward. The 2D and cube
        // targets need no such step, as the image calls further down allocate and fill at once.
        if (texture.Target == GL_TEXTURE_2D_ARRAY) {
            if (compressed)
                glCompressedTexImage3D(GL_TEXTURE_2D_ARRAY, mip, texture.Storage, w, h, desc.ArraySize, 0,
                                       levelBytes * desc.ArraySize, nullptr);
            else
                glTexImage3D(GL_TEXTURE_2D_ARRAY, mip, texture.Storage, w, h, desc.ArraySize, 0, format, type,
                             nullptr);
        }
        for (UINT slice = 0; slice < desc.ArraySize; ++slice) {
            // The caller's data runs mip by mip within a slice, while these loops go the other way
            // round, so the index is computed: with 3 levels, slice 1 at mip 2 is entry 5.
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
    // GL's default maximum level is 1000, so a chain that stops before 1 by 1 would make the
    // texture incomplete under mipmap filtering. Three levels give a maximum of 2.
    glTexParameteri(texture.Target, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(desc.MipLevels) - 1);
    // The single channel is stored as red. The swizzle makes the shader read it as alpha, with
    // zero for the colors.
    if (info.Format == DXGI_FORMAT_A8_UNORM) {
        const GLint alphaOnly[4] = {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED};
        glTexParameteriv(texture.Target, GL_TEXTURE_SWIZZLE_RGBA, alphaOnly);
    }
}

// Checks the description as the caller gave it and hands back its format entry. Combinations that
// break a rule give E_INVALIDARG; valid ones that are not served give E_NOTIMPL.
HRESULT CheckTextureDesc(const D3D11_TEXTURE2D_DESC& desc, const D3D11_SUBRESOURCE_DATA* init,
                         const FormatInfo*& info)
{
    constexpr UINT kMaxSize = 16384;
    constexpr UINT kMaxArraySize = 2048;
    info = FindFormat(desc.Format);
    // The null test on info has to stay first, since BindFlagsFit dereferences it. MipLevels 0
    // passes here and means the full chain, which CreateTexture2D fills in.
    if (!info || desc.Width == 0 || desc.Height == 0 || desc.Width > kMaxSize || desc.Height > kMaxSize ||
        desc.ArraySize == 0 || desc.ArraySize > kMaxArraySize || desc.SampleDesc.Count != 1 ||
        desc.SampleDesc.Quality != 0 || desc.MipLevels > FullMipCount(desc.Width, desc.Height) ||
        !BindFlagsFit(*info, desc.BindFlags) || desc.CPUAccessFlags != 0)
        return E_INVALIDARG;
    // Only the top level must be made of whole blocks; its smaller mips may fall below 4 texels.
    if (info->Kind == FormatKind::Compressed && (desc.Width % 4 != 0 || desc.Height % 4 != 0))
        return E_INVALIDARG;
    if (desc.MiscFlags & ~(D3D11_RESOURCE_MISC_TEXTURECUBE | D3D11_RESOURCE_MISC_GENERATE_MIPS))
        return E_INVALIDARG;
    // Generating mips reads one level and renders into the next, so both bind flags are required.
    if ((desc.MiscFlags & D3D11_RESOURCE_MISC_GENERATE_MIPS) &&
        (desc.BindFlags & (D3D11_BIND_RENDER_TARGET | D3D11_BIND_SHADER_RESOURCE)) !=
            (D3D11_BIND_RENDER_TARGET | D3D11_BIND_SHADER_RESOURCE))
        return E_INVALIDARG;
    if (desc.MiscFlags & D3D11_RESOURCE_MISC_TEXTURECUBE) {
        // A cube needs square faces in sets of six: 7 slices are an error, while 12 are valid but
        // refused just below.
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

// Runs after MipLevels 0 has been replaced, as the inner loop would otherwise check nothing. It
// expects ArraySize times MipLevels entries. One bad entry fails the whole creation, which lets
// AllocateAndFill use the pointers and pitches unchecked.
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

} // namespace

// ---- the device ----------------------------------------------------------------------

Device::Device() = default;

Device::~Device()
{
    // Gives back what D3D11CreateDevice took with AcquireRuntime, so a Device may be constructed
    // only after that call succeeded.
    ReleaseRuntime();
}

HRESULT Device::CreateBuffer(const D3D11_BUFFER_DESC* pDesc, const D3D11_SUBRESOURCE_DATA* pInitialData,
                             ID3D11Buffer** ppBuffer)
{
    // Cleared before the checks, so the caller holds null after any failure.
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
    // A constant buffer lives in the ring and has no GL object of its own, so no other use can be
    // combined with it. Its size must be in 16-byte steps: 32 passes, 20 does not.
    if ((d.BindFlags & D3D11_BIND_CONSTANT_BUFFER) &&
        (d.BindFlags != D3D11_BIND_CONSTANT_BUFFER || d.ByteWidth % 16 != 0 || d.ByteWidth > kMaxConstantBytes))
        return E_INVALIDARG;
    // These access rules are what Map relies on later: dynamic buffers are write-only for the CPU,
    // staging ones have at least one access flag and no binding, and the other two have no CPU
    // access. Immutable buffers need their data now, as nothing can write them afterward.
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
        // The copy starts as zeros, so a staging or dynamic buffer made without data reads as
        // zeros when it is mapped.
        buffer->Cpu.assign(d.ByteWidth, 0);
        if (initial)
            std::memcpy(buffer->Cpu.data(), initial, d.ByteWidth);
    }
    if (constants) {
        buffer->Constants = Runtime().Constants->Write(buffer->Cpu.data(), buffer->Cpu.size());
    } else if (d.Usage != D3D11_USAGE_STAGING) {
        // Errors left by earlier calls are drained first, so the check after glBufferData speaks
        // for this allocation only.
        while (glGetError() != GL_NO_ERROR) {
        }
        glGenBuffers(1, &buffer->Name);
        // Bound to the copy target for the same reason as in Unmap: the vertex and index bindings
        // a context has recorded stay as they are.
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
    // A copy, because the texture must keep the real mip count: UpdateTexture divides by it and
    // would fail on 0.
    D3D11_TEXTURE2D_DESC desc = *pDesc;
    if (desc.MipLevels == 0)
        desc.MipLevels = FullMipCount(desc.Width, desc.Height);
    if (const HRESULT hr = CheckInitialData(desc, *info, pInitialData); FAILED(hr))
        return hr;
    if (ConsumeFailure(Step::CreateTexture2D))
        return E_FAIL;

    auto* texture = new Texture2D(this, desc, *info);
    // The cube flag is tested first, since a cube has 6 slices and would otherwise become a 2D
    // array. An array of one slice becomes a plain 2D texture. Target and Storage must both be set
    // before AllocateAndFill reads them.
    texture->Target = (desc.MiscFlags & D3D11_RESOURCE_MISC_TEXTURECUBE) ? GL_TEXTURE_CUBE_MAP
                      : desc.ArraySize > 1                               ? GL_TEXTURE_2D_ARRAY
                                                                         : GL_TEXTURE_2D;
    texture->Storage = StorageFor(*info, desc.BindFlags);
    while (glGetError() != GL_NO_ERROR) {
    }
    glGenTextures(1, &texture->Name);
    // The scratch unit keeps this bind, and the unbind after the upload, away from the units used
    // for drawing.
    glActiveTexture(GL_TEXTURE0 + Runtime().ScratchUnit);
    glBindTexture(texture->Target, texture->Name);
    AllocateAndFill(*texture, pInitialData);
    glBindTexture(texture->Target, 0);
    // One check covers every level and slice, because GL holds an error until it is read. On
    // failure the half-filled texture is released and the caller's pointer stays null.
    if (glGetError() != GL_NO_ERROR) {
        texture->Release();
        return E_OUTOFMEMORY;
    }
    return Hand<ID3D11Texture2D>(texture, ppTexture2D);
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
    // The default adapter is the only choice, so pAdapter must be null. A null level list is fine
    // and its count is then ignored, but a list with a count of 0 is an error. Of the flags, only
    // the debug one is accepted, and it changes nothing here.
    if (pAdapter || SDKVersion != D3D11_SDK_VERSION || (Flags & ~D3D11_CREATE_DEVICE_DEBUG) ||
        (pFeatureLevels && FeatureLevels == 0) ||
        (DriverType != D3D_DRIVER_TYPE_HARDWARE && DriverType != D3D_DRIVER_TYPE_WARP &&
         DriverType != D3D_DRIVER_TYPE_REFERENCE))
        return E_INVALIDARG;
    // Every level of Direct3D 11.1 and below is served; the first one asked for is had.
    D3D_FEATURE_LEVEL level = pFeatureLevels ? pFeatureLevels[0] : D3D_FEATURE_LEVEL_11_0;
    // Only the first entry is looked at: a list that starts above 11.1 fails even if lower levels
    // follow.
    if (level > D3D_FEATURE_LEVEL_11_1)
        return E_INVALIDARG;
    // The test hook is asked first, so a planned failure returns before the runtime is acquired
    // and there is nothing to give back.
    if (ConsumeFailure(d3d11_test::Step::D3D11CreateDevice) || !AcquireRuntime())
        return DXGI_ERROR_UNSUPPORTED;
    auto* device = new Device();
    // The context is made even when the caller did not ask for it, and its reference is then
    // dropped below, as is the device's. With both pointers null the call still succeeds and
    // reports the level.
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
