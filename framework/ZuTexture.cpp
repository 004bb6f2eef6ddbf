/*
 * Makes a texture's views from its bind flags and works out whether its texels are fully opaque.
 * Create builds a new GPU texture and CreateFromResource takes an existing one; both empty the
 * object first, then go through ZuCreateViewsFromTexture2D and copy the description back from the
 * texture. CreateWithSize only fills in a description for Create. The device comes from the
 * ZuDirect3D singleton, so it must exist before anything here can succeed.
 */
#include "framework/ZuTexture.h"

#include "framework/ZuDirect3D.h"

#include <cstddef>
#include <cstdint>

namespace {

template <class T>
void ReleaseAndClear(T*& object)
{
    if (object) {
        object->Release();
        object = nullptr;
    }
}

// The view formats of a depth texture's typeless storage; every other format
// gives no view format (DXGI_FORMAT_UNKNOWN).
DXGI_FORMAT DepthReadFormat(DXGI_FORMAT format)
{
    // A typeless texture needs a typed format per view: R24G8_TYPELESS is sampled as
    // R24_UNORM_X8_TYPELESS here and written as D24_UNORM_S8_UINT through DepthViewFormat. The two
    // switches must cover the same formats.
    switch (format) {
    case DXGI_FORMAT_R32_TYPELESS: return DXGI_FORMAT_R32_FLOAT;
    case DXGI_FORMAT_R24G8_TYPELESS: return DXGI_FORMAT_R24_UNORM_X8_TYPELESS;
    case DXGI_FORMAT_R16_TYPELESS: return DXGI_FORMAT_R16_UNORM;
    default: return DXGI_FORMAT_UNKNOWN;
    }
}

DXGI_FORMAT DepthViewFormat(DXGI_FORMAT format)
{
    switch (format) {
    case DXGI_FORMAT_R32_TYPELESS: return DXGI_FORMAT_D32_FLOAT;
    case DXGI_FORMAT_R24G8_TYPELESS: return DXGI_FORMAT_D24_UNORM_S8_UINT;
    case DXGI_FORMAT_R16_TYPELESS: return DXGI_FORMAT_D16_UNORM;
    default: return DXGI_FORMAT_UNKNOWN;
    }
}

} // namespace

// An out-pointer whose bind flag is absent is left untouched and is no failure, so callers pass
// pointers that are already null.
bool ZuCreateViewsFromTexture2D(ID3D11Texture2D* texture, ID3D11ShaderResourceView** srv,
                                ID3D11RenderTargetView** rtv, ID3D11DepthStencilView** dsv)
{
    if (!texture)
        return false;
    ID3D11Device* device = ZuDirect3D::GetInstance().Device;
    if (!device)
        return false;
    D3D11_TEXTURE2D_DESC desc{};
    texture->GetDesc(&desc);

    if (rtv && (desc.BindFlags & D3D11_BIND_RENDER_TARGET)) {
        D3D11_RENDER_TARGET_VIEW_DESC view{};
        view.Format = desc.Format;
        if (desc.ArraySize == 1) {
            view.ViewDimension = D3D11_RTV_DIMENSION_TEXTURE2D;
            view.Texture2D.MipSlice = 0;
        } else {
            // The view spans all slices of mip 0, so ArraySize 6 gives one view of six slices.
            view.ViewDimension = D3D11_RTV_DIMENSION_TEXTURE2DARRAY;
            view.Texture2DArray = {0, 0, desc.ArraySize};
        }
        if (FAILED(device->CreateRenderTargetView(texture, &view, rtv)))
            return false;
    }

    if (srv && (desc.BindFlags & D3D11_BIND_SHADER_RESOURCE)) {
        D3D11_SHADER_RESOURCE_VIEW_DESC view{};
        // Only a texture that is also a depth target has its format translated; a colour format
        // would come back as UNKNOWN.
        view.Format = (desc.BindFlags & D3D11_BIND_DEPTH_STENCIL) ? DepthReadFormat(desc.Format) : desc.Format;
        if (desc.ArraySize == 1) {
            view.ViewDimension = D3D11_SRV_DIMENSION_TEXTURE2D;
            view.Texture2D.MostDetailedMip = 0;
            view.Texture2D.MipLevels = desc.MipLevels == 0 ? UINT(-1) : desc.MipLevels;
        } else {
            // A cube texture is an array of faces, so only the misc flag tells it from a plain
            // array.
            view.ViewDimension = (desc.MiscFlags & D3D11_RESOURCE_MISC_TEXTURECUBE) ? D3D11_SRV_DIMENSION_TEXTURECUBE
                                                                                   : D3D11_SRV_DIMENSION_TEXTURE2DARRAY;
            // The cube and array views share their first two fields.
            view.Texture2DArray = {0, desc.MipLevels, 0, desc.ArraySize};
        }
        if (FAILED(device->CreateShaderResourceView(texture, &view, srv)))
            return false;
    }

    if (dsv && (desc.BindFlags & D3D11_BIND_DEPTH_STENCIL)) {
        D3D11_DEPTH_STENCIL_VIEW_DESC view{};
        view.Format = DepthViewFormat(desc.Format);
        view.Flags = 0;
        if (desc.ArraySize == 1) {
            view.ViewDimension = D3D11_DSV_DIMENSION_TEXTURE2D;
            view.Texture2D.MipSlice = 0;
        } else {
            view.ViewDimension = D3D11_DSV_DIMENSION_TEXTURE2DARRAY;
            view.Texture2DArray = {0, 0, desc.ArraySize};
        }
        if (FAILED(device->CreateDepthStencilView(texture, &view, dsv)))
            return false;
    }
    return true;
}

// Stops at the first texel whose alpha is not 255. With no rows or no columns nothing fails the
// test and the result is true.
bool ZuTexelsOpaque(DXGI_FORMAT format, const void* texels, UINT width, UINT height, UINT rowPitch)
{
    constexpr std::size_t TexelBytes = 4;
    constexpr std::size_t AlphaByte = 3; // in RGBA and BGRA alike
    switch (format) {
    case DXGI_FORMAT_R8G8B8A8_UNORM:
    case DXGI_FORMAT_R8G8B8A8_UNORM_SRGB:
    case DXGI_FORMAT_B8G8R8A8_UNORM:
    case DXGI_FORMAT_B8G8R8A8_UNORM_SRGB:
        break;
    default:
        return false;
    }
    // A pitch shorter than a row would make the scan read into the next row: 100 texels need at
    // least 400 bytes.
    if (!texels || rowPitch < width * TexelBytes)
        return false;
    const auto* bytes = static_cast<const std::uint8_t*>(texels);
    for (UINT y = 0; y < height; ++y) {
        // Rows are stepped by pitch, not width, because they may be padded. With width 2 and pitch
        // 256, row 1 has its alpha at bytes 259 and 263.
        const std::uint8_t* row = bytes + static_cast<std::size_t>(y) * rowPitch;
        for (UINT x = 0; x < width; ++x)
            if (row[x * TexelBytes + AlphaByte] != 0xFF)
                return false;
    }
    return true;
}

bool ZuTexelsStayAsMade(const D3D11_TEXTURE2D_DESC& desc)
{
    return (desc.BindFlags & (D3D11_BIND_RENDER_TARGET | D3D11_BIND_DEPTH_STENCIL | D3D11_BIND_UNORDERED_ACCESS)) == 0 &&
           (desc.Usage == D3D11_USAGE_DEFAULT || desc.Usage == D3D11_USAGE_IMMUTABLE) && desc.CPUAccessFlags == 0;
}

bool ZuTexture::Create(const D3D11_TEXTURE2D_DESC& desc, const D3D11_SUBRESOURCE_DATA* initialData)
{
    // Also resets Opaque and FilePath, so neither describes the former texture if a step below
    // fails.
    Release();
    ID3D11Device* device = ZuDirect3D::GetInstance().Device;
    ID3D11Texture2D* texture = nullptr;
    if (!device || FAILED(device->CreateTexture2D(&desc, initialData, &texture)))
        return false;
    // A refusal can come after some views were made; Release drops those, and the creation
    // reference is dropped separately.
    if (!ZuCreateViewsFromTexture2D(texture, &SRV, &RTV, &DSV)) {
        Release();
        texture->Release();
        return false;
    }
    texture->GetDesc(&Desc);
    texture->Release(); // the views hold it
    // One image of given texels is checked; a chain or an array would need every level.
    Opaque = initialData && desc.MipLevels == 1 && desc.ArraySize == 1 && ZuTexelsStayAsMade(Desc) &&
             ZuTexelsOpaque(desc.Format, initialData->pSysMem, desc.Width, desc.Height, initialData->SysMemPitch);
    return true;
}

// The description passes ZuTexelsStayAsMade, so given texels with a single slice can set Opaque.
bool ZuTexture::CreateWithSize(UINT width, UINT height, DXGI_FORMAT format, UINT arraySize,
                               const D3D11_SUBRESOURCE_DATA* initialData)
{
    D3D11_TEXTURE2D_DESC desc{};
    desc.Width = width;
    desc.Height = height;
    desc.MipLevels = 1;
    desc.ArraySize = arraySize;
    desc.Format = format;
    desc.SampleDesc = {1, 0};
    desc.Usage = D3D11_USAGE_DEFAULT;
    desc.BindFlags = D3D11_BIND_SHADER_RESOURCE;
    return Create(desc, initialData);
}

bool ZuTexture::CreateFromResource(ID3D11Texture2D* texture)
{
    // Runs before the null check, so a null argument still empties this object. The caller's own
    // reference must keep `texture` alive if these views held it too.
    Release();
    if (!texture)
        return false;
    if (!ZuCreateViewsFromTexture2D(texture, &SRV, &RTV, &DSV)) {
        Release();
        return false;
    }
    // Opaque stays false, as the texels of a texture made elsewhere are not looked at.
    texture->GetDesc(&Desc);
    return true;
}

void ZuTexture::Release()
{
    ReleaseAndClear(SRV);
    ReleaseAndClear(RTV);
    ReleaseAndClear(DSV);
    FilePath.clear();
    Opaque = false;
}
