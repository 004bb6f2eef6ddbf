// Textures from image files: the readers are tried in a fixed order (the WIC
// formats with every frame, then DDS, TGA and HDR), and the first that accepts
// the file gives the images and metadata the texture is created from.
#include "framework/ZuDirect3D.h"
#include "framework/ZuString.h"
#include "framework/ZuTexture.h"
#include "platform/image/DirectXTex.h"

ID3D11Resource* ZuLoadTexture2DFromFile(const std::string& path, UINT bindFlags, bool generateMips,
                                        D3D11_USAGE usage, UINT cpuAccessFlags, UINT miscFlags, bool* opaque)
{
    if (opaque)
        *opaque = false;
    const WideString widePath = ZuMultiByteToWide(path, CP_SHIFT_JIS);
    DirectX::TexMetadata metadata;
    DirectX::ScratchImage image;
    HRESULT hr = DirectX::LoadFromWICFile(widePath.c_str(), DirectX::WIC_FLAGS_ALL_FRAMES, &metadata, image);
    if (FAILED(hr))
        hr = DirectX::LoadFromDDSFile(widePath.c_str(), DirectX::DDS_FLAGS_NONE, &metadata, image);
    if (FAILED(hr))
        hr = DirectX::LoadFromTGAFile(widePath.c_str(), &metadata, image);
    if (FAILED(hr))
        hr = DirectX::LoadFromHDRFile(widePath.c_str(), &metadata, image);
    if (FAILED(hr))
        return nullptr;

    // A file that stores its own mip levels keeps them; a failed generation keeps
    // the single level.
    if (metadata.mipLevels == 1 && generateMips) {
        DirectX::ScratchImage chain;
        if (SUCCEEDED(DirectX::GenerateMipMaps(image.GetImages(), image.GetImageCount(), image.GetMetadata(),
                                               DirectX::TEX_FILTER_DEFAULT, 0, chain))) {
            image = std::move(chain);
            metadata = image.GetMetadata();
        }
    }

    ID3D11Resource* resource = nullptr;
    hr = DirectX::CreateTextureEx(ZuDirect3D::GetInstance().Device, image.GetImages(), image.GetImageCount(),
                                  metadata, usage, bindFlags, cpuAccessFlags, miscFlags,
                                  DirectX::CREATETEX_DEFAULT, &resource);
    if (FAILED(hr))
        return nullptr;
    if (opaque) {
        bool all = image.GetImageCount() > 0;
        for (std::size_t i = 0; all && i < image.GetImageCount(); ++i) {
            const DirectX::Image& level = image.GetImages()[i];
            all = ZuTexelsOpaque(level.format, level.pixels, static_cast<UINT>(level.width),
                                 static_cast<UINT>(level.height), static_cast<UINT>(level.rowPitch));
        }
        *opaque = all;
    }
    return resource;
}

bool ZuTexture::Load(const std::string& path, bool renderTarget, bool depthStencil, bool generateMips)
{
    Release();
    if (path.empty())
        return false;

    UINT bindFlags = D3D11_BIND_SHADER_RESOURCE;
    if (renderTarget)
        bindFlags |= D3D11_BIND_RENDER_TARGET;
    if (depthStencil)
        bindFlags |= D3D11_BIND_DEPTH_STENCIL;
    bool opaque = false;
    ID3D11Resource* resource =
        ZuLoadTexture2DFromFile(path, bindFlags, generateMips, D3D11_USAGE_DEFAULT, 0, 0, &opaque);
    if (!resource)
        return false;

    // The loader makes only 2D textures; the check keeps the cast honest.
    D3D11_RESOURCE_DIMENSION dimension = D3D11_RESOURCE_DIMENSION_UNKNOWN;
    resource->GetType(&dimension);
    auto* texture = dimension == D3D11_RESOURCE_DIMENSION_TEXTURE2D ? static_cast<ID3D11Texture2D*>(resource)
                                                                      : nullptr;
    if (!texture || !ZuCreateViewsFromTexture2D(texture, &SRV, &RTV, &DSV)) {
        resource->Release();
        Release();
        return false;
    }
    texture->GetDesc(&Desc);
    resource->Release();
    FilePath = path;
    Opaque = opaque && ZuTexelsStayAsMade(Desc);
    return true;
}
