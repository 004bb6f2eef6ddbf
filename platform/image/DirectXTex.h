// The texture library of the platform layer: image files decoded into memory
// images with their metadata, and Direct3D textures made from those images.
//
// Readers: the WIC family (PNG, JPEG, BMP, and GIF with every frame as an array
// slice), DDS (uncompressed RGBA, BGRA and BGRX with the legacy masks that map to
// them, BC1 to BC3, mip chains, arrays and cube maps), TGA and Radiance HDR. Each
// has a file entry point taking a UTF-16 path and a memory entry point; the file
// entry point reads the whole file and hands it to the memory one.
//
// Every reader treats its input as hostile: it checks each header field against
// the bytes actually present, refuses dimensions and sizes beyond Direct3D's
// limits or the decode budget before allocating, and fails on a truncated file.
// On failure the scratch image is left empty.
#pragma once

#include "platform/gpu/D3D11.h"
#include "platform/os/WideString.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace DirectX {

// Limits of a decoded image. The first three are Direct3D 11's for a 2D texture;
// the byte budget keeps a hostile file from asking for gigabytes (the largest
// texture the game could sensibly ship, 8192 x 8192 RGBA8, is exactly 256 MiB).
inline constexpr std::size_t kMaxTextureDimension = 16384;  // texels, width or height
inline constexpr std::size_t kMaxTextureArraySize = 2048;   // array slices (cube faces count)
inline constexpr std::size_t kMaxMipLevels = 15;            // a full chain of 16384
inline constexpr std::uint64_t kMaxImageBytes = 256ull << 20; // all subresources together
// Files are read whole; anything larger than this cannot decode within the budget
// (an uncompressed DDS of kMaxImageBytes plus its headers is the largest).
inline constexpr std::uint64_t kMaxFileBytes = kMaxImageBytes + (1u << 20);

enum TEX_DIMENSION : std::uint32_t {
    TEX_DIMENSION_TEXTURE1D = 2,
    TEX_DIMENSION_TEXTURE2D = 3,
    TEX_DIMENSION_TEXTURE3D = 4,
};

enum TEX_MISC_FLAG : std::uint32_t {
    TEX_MISC_TEXTURECUBE = 0x4, // the array holds whole cubes of six faces
};

enum WIC_FLAGS : std::uint32_t {
    WIC_FLAGS_NONE = 0,
    WIC_FLAGS_ALL_FRAMES = 0x10, // every frame of a multi-frame file, as array slices
};

enum DDS_FLAGS : std::uint32_t {
    DDS_FLAGS_NONE = 0,
};

enum TEX_FILTER_FLAGS : std::uint32_t {
    TEX_FILTER_DEFAULT = 0,
};

enum CREATETEX_FLAGS : std::uint32_t {
    CREATETEX_DEFAULT = 0, // the texture takes the format the reader reported
};

struct TexMetadata {
    std::size_t width = 0;
    std::size_t height = 0;
    std::size_t depth = 0;
    std::size_t arraySize = 0; // for a cube map, 6 per cube
    std::size_t mipLevels = 0;
    std::uint32_t miscFlags = 0; // TEX_MISC_FLAG
    std::uint32_t miscFlags2 = 0;
    DXGI_FORMAT format = DXGI_FORMAT_UNKNOWN;
    TEX_DIMENSION dimension = TEX_DIMENSION_TEXTURE2D;

    bool IsCubemap() const { return (miscFlags & TEX_MISC_TEXTURECUBE) != 0; }
};

// One 2D subresource: a mip level of one array slice. Rows are top first.
struct Image {
    std::size_t width = 0;
    std::size_t height = 0;
    DXGI_FORMAT format = DXGI_FORMAT_UNKNOWN;
    std::size_t rowPitch = 0;   // bytes per row (per row of 4x4 blocks when compressed)
    std::size_t slicePitch = 0; // bytes of the whole image
    std::uint8_t* pixels = nullptr;
};

// Owns the pixels of every subresource in one block. Images are ordered slice by
// slice, each slice's mip levels from the largest down, which is Direct3D's
// subresource order.
class ScratchImage {
public:
    ScratchImage() = default;
    ScratchImage(ScratchImage&&) noexcept = default;
    ScratchImage& operator=(ScratchImage&&) noexcept = default;
    ScratchImage(const ScratchImage&) = delete;
    ScratchImage& operator=(const ScratchImage&) = delete;

    // A 2D texture of `arraySize` slices; `mipLevels` 0 asks for the full chain.
    // The pixels start zeroed. Fails on sizes beyond the limits above.
    HRESULT Initialize2D(DXGI_FORMAT format, std::size_t width, std::size_t height,
                         std::size_t arraySize, std::size_t mipLevels);
    // `cubes` whole cube maps: 6 x `cubes` slices with the cube flag.
    HRESULT InitializeCube(DXGI_FORMAT format, std::size_t width, std::size_t height,
                           std::size_t cubes, std::size_t mipLevels);
    void Release();

    const TexMetadata& GetMetadata() const { return metadata_; }
    // Null when the mip, slice or depth slice does not exist (2D images have
    // only depth slice 0).
    const Image* GetImage(std::size_t mip, std::size_t item, std::size_t slice) const;
    const Image* GetImages() const { return images_.empty() ? nullptr : images_.data(); }
    std::size_t GetImageCount() const { return images_.size(); }
    std::uint8_t* GetPixels() const { return pixels_.get(); }
    std::size_t GetPixelsSize() const { return pixelsSize_; }

private:
    HRESULT Initialize(const TexMetadata& metadata);

    TexMetadata metadata_;
    std::vector<Image> images_;
    std::unique_ptr<std::uint8_t[]> pixels_;
    std::size_t pixelsSize_ = 0;
};

// Bytes per row and per image of `format` at a size; fails for formats the
// library does not handle and for products that overflow.
HRESULT ComputePitch(DXGI_FORMAT format, std::size_t width, std::size_t height,
                     std::size_t& rowPitch, std::size_t& slicePitch);
bool IsCompressed(DXGI_FORMAT format);

// The metadata pointer may be null. WIC_FLAGS_ALL_FRAMES makes every GIF frame
// an array slice, composited onto the canvas as a GIF player shows them; without
// it only the first frame is read.
HRESULT LoadFromWICFile(LPCWSTR path, WIC_FLAGS flags, TexMetadata* metadata, ScratchImage& image);
HRESULT LoadFromWICMemory(const void* source, std::size_t size, WIC_FLAGS flags,
                          TexMetadata* metadata, ScratchImage& image);
HRESULT LoadFromDDSFile(LPCWSTR path, DDS_FLAGS flags, TexMetadata* metadata, ScratchImage& image);
HRESULT LoadFromDDSMemory(const void* source, std::size_t size, DDS_FLAGS flags,
                          TexMetadata* metadata, ScratchImage& image);
HRESULT LoadFromTGAFile(LPCWSTR path, TexMetadata* metadata, ScratchImage& image);
HRESULT LoadFromTGAMemory(const void* source, std::size_t size, TexMetadata* metadata, ScratchImage& image);
// Radiance RGBE files become DXGI_FORMAT_R32G32B32A32_FLOAT with alpha 1.
HRESULT LoadFromHDRFile(LPCWSTR path, TexMetadata* metadata, ScratchImage& image);
HRESULT LoadFromHDRMemory(const void* source, std::size_t size, TexMetadata* metadata, ScratchImage& image);

// Builds `levels` mip levels (0: the full chain) for every slice from its top
// level, each texel the average of the 2 x 2 texels above it (the last row or
// column repeated where a size is odd). Uncompressed 8-bit RGBA/BGRA/BGRX and
// 32-bit float RGBA only.
HRESULT GenerateMipMaps(const Image* images, std::size_t imageCount, const TexMetadata& metadata,
                        TEX_FILTER_FLAGS filter, std::size_t levels, ScratchImage& mipChain);

// A 2D texture (an array, or a cube map when the metadata says so) holding every
// image as its initial data. `images` must be the `imageCount` images of a
// scratch image described by `metadata`. On success *texture holds one new
// reference; on failure it is null.
HRESULT CreateTextureEx(ID3D11Device* device, const Image* images, std::size_t imageCount,
                        const TexMetadata& metadata, D3D11_USAGE usage, UINT bindFlags,
                        UINT cpuAccessFlags, UINT miscFlags, CREATETEX_FLAGS flags,
                        ID3D11Resource** texture);

} // namespace DirectX
