// Creating shader-resource, render-target and depth-stencil views, with the
// formats and ranges each may take.
#include "platform/gpu/D3D11Objects.h"

namespace d3d11gl {
namespace {

using d3d11_test::Step;

// Creates the three kinds of texture view after checking that the texture allows the use, that the
// view's format matches its GL storage and that the requested mips and slices exist. Each creator
// follows the same path: clear the output, resolve the resource with AsTexture, take the given
// description or build one covering the texture, look up the format, check the range, then
// construct. IsViewFormatOf is the shared format rule, and TargetViewFits the shared range rule
// for render-target and depth views. The finished view holds a reference to its texture.
bool IsViewFormatOf(const FormatInfo& view, const Texture2D& texture)
{
    if (view.Format == texture.Info.Format)
        return true;
    // A typeless texture accepts the formats whose Family names it; a typed texture accepts only
    // its own format.
    return texture.Info.Kind == FormatKind::Typeless && view.Family == texture.Info.Format;
}

// A shader can read `view` from the texture's GL storage.
bool Readable(const FormatInfo& view, const Texture2D& texture)
{
    // Depth formats are refused for reading, so a depth texture meant for sampling has to be
    // typeless and viewed through a color format of its family.
    if (view.Kind == FormatKind::Typeless || view.Kind == FormatKind::Depth || !IsViewFormatOf(view, texture))
        return false;
    // Lets a color format read a texture stored as depth. The nonzero test keeps formats without a
    // depth counterpart from matching a texture whose Storage is 0.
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
    // The sum is done in 64 bits because first slice 0xffffffff plus one slice would wrap to 0 in
    // 32 bits and seem to fit.
    return array && texture.Target != GL_TEXTURE_2D && slices.MipSlice < t.MipLevels && slices.ArraySize >= 1 &&
           std::uint64_t(slices.FirstArraySlice) + slices.ArraySize <= t.ArraySize;
}

} // namespace

HRESULT Device::CreateShaderResourceView(ID3D11Resource* pResource, const D3D11_SHADER_RESOURCE_VIEW_DESC* pDesc,
                                         ID3D11ShaderResourceView** ppSRView)
{
    if (ppSRView)
        *ppSRView = nullptr;
    Texture2D* texture = AsTexture(pResource);
    // AsTexture gives null for a null resource as well as for a buffer, so both end here.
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
        // The description's dimensions share a union in which the first mip and mip count come
        // first in the 2D, array and cube forms, so this one assignment fills whichever was chosen
        // above.
        desc.Texture2DArray = {0, t.MipLevels, 0, t.ArraySize};
    }
    const FormatInfo* view = FindFormat(desc.Format);
    // A typeless texture needs an explicit description: the default copies its typeless format,
    // which Readable refuses.
    if (!view || !Readable(*view, *texture))
        return E_INVALIDARG;
    // A level count of -1 means all mips from the first one down. With 10 mips and a first mip of
    // 3, a count of 7 fits and 8 does not.
    const auto mipsFit = [&](UINT most, UINT levels) {
        return most < t.MipLevels && (levels == UINT(-1) || (levels >= 1 && most + levels <= t.MipLevels));
    };
    bool fits = false;
    switch (desc.ViewDimension) {
    case D3D11_SRV_DIMENSION_TEXTURE2D:
        fits = texture->Target == GL_TEXTURE_2D && mipsFit(desc.Texture2D.MostDetailedMip, desc.Texture2D.MipLevels);
        break;
    case D3D11_SRV_DIMENSION_TEXTURE2DARRAY:
        // An array view must cover all slices from 0; a partial range is refused. Render-target
        // and depth views do accept partial ranges.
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
        // Cube faces count as slices here, so a cube map's default view is an array view over its
        // faces.
        desc.ViewDimension = t.ArraySize > 1 ? D3D11_RTV_DIMENSION_TEXTURE2DARRAY : D3D11_RTV_DIMENSION_TEXTURE2D;
        desc.Texture2DArray = {0, 0, t.ArraySize};
    }
    const FormatInfo* view = FindFormat(desc.Format);
    // The view must have exactly the internal format the texture was stored with, so a family
    // member that would need reinterpretation is refused.
    if (!view || view->Kind != FormatKind::Color || !IsViewFormatOf(*view, *texture) ||
        view->InternalFormat != texture->Storage)
        return E_INVALIDARG;
    // The array form can be passed even for a single 2D view, since only its MipSlice is read
    // then. Any other view dimension makes both flags false and fails.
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
    // Flags must be 0, so read-only depth views are refused. The storage comparison uses
    // DepthStorage here, where color views use InternalFormat.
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

} // namespace d3d11gl
