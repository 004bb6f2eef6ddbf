// ZuTexture: a 2D GPU texture as the pipeline uses it (shader-resource,
// render-target and depth-stencil views) with its description and the path it
// was loaded from. The views hold the texture; it goes away with the last view.
#pragma once

#include "platform/gpu/D3D11.h"

#include <string>

class ZuTexture {
public:
    // First field, so &texture->SRV is an array of one view for PSSetShaderResources.
    ID3D11ShaderResourceView* SRV = nullptr;
    ID3D11RenderTargetView* RTV = nullptr;
    ID3D11DepthStencilView* DSV = nullptr;
    D3D11_TEXTURE2D_DESC Desc{}; // as created; Width and Height are the texel size
    std::string FilePath;        // set only by a successful Load
    // Every texel samples alpha 1: found from the texels the texture was made
    // with (loaded or given), for a format of 8-bit alpha, and only when nothing
    // can draw into or write the texture afterwards.
    bool Opaque = false;

    ZuTexture() = default;
    ~ZuTexture() { Release(); }
    ZuTexture(const ZuTexture&) = delete;
    ZuTexture& operator=(const ZuTexture&) = delete;

    // Every making operation first empties the texture, so a failure leaves it empty.
    bool Create(const D3D11_TEXTURE2D_DESC& desc, const D3D11_SUBRESOURCE_DATA* initialData);
    // One mip level, default usage, shader-resource binding.
    bool CreateWithSize(UINT width, UINT height, DXGI_FORMAT format, UINT arraySize,
                        const D3D11_SUBRESOURCE_DATA* initialData);
    // Views of an existing texture; the caller keeps (and releases) its own reference.
    bool CreateFromResource(ID3D11Texture2D* texture);
    // Reads an image file (narrow path, code page 932) through ZuLoadTexture2DFromFile.
    bool Load(const std::string& path, bool renderTarget, bool depthStencil, bool generateMips);

    // Releases the views and clears FilePath and Opaque; Desc stays. Safe to repeat.
    void Release();
};

// Makes the views that the texture's bind flags allow, for each out-pointer
// given. False at the first view the device refuses; views made before it stay
// in their out-pointers for the caller to release.
bool ZuCreateViewsFromTexture2D(ID3D11Texture2D* texture, ID3D11ShaderResourceView** srv,
                                ID3D11RenderTargetView** rtv, ID3D11DepthStencilView** dsv);

// Reads an image file (WIC formats with all frames, then DDS, TGA, HDR) into a
// new texture; returns a new reference owned by the caller, or null. When
// `opaque` is given it says whether every texel of every image read has alpha
// 255 in an 8-bit RGBA or BGRA format.
ID3D11Resource* ZuLoadTexture2DFromFile(const std::string& path, UINT bindFlags, bool generateMips,
                                        D3D11_USAGE usage, UINT cpuAccessFlags, UINT miscFlags,
                                        bool* opaque = nullptr);

// Whether the `height` rows of `width` texels of `format` at `texels`, `rowPitch`
// bytes apart, all hold alpha 255; false for a format other than 8-bit RGBA or BGRA.
bool ZuTexelsOpaque(DXGI_FORMAT format, const void* texels, UINT width, UINT height, UINT rowPitch);

// Whether a texture of `desc` keeps the texels it was made with: nothing can
// render into it, and the CPU cannot write it.
bool ZuTexelsStayAsMade(const D3D11_TEXTURE2D_DESC& desc);
