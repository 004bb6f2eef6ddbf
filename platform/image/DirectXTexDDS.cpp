// DDS: the "DDS " magic, a 124-byte header with its 32-byte pixel format, an
// optional 20-byte DX10 header, then every subresource slice by slice, each
// slice's mip levels from the largest down.
//
// Formats: RGBA8, BGRA8 and BGRX8 (and their sRGB forms in a DX10 header), the
// legacy 32-bit masks that are those layouts, 24-bit BGR (expanded to RGBA8),
// BC1 to BC3 (DXT1 to DXT5), and 32-bit float RGBA. 2D textures, arrays and
// complete cube maps; 1D and volume textures are refused.
#include "platform/image/DirectXTex.h"
#include "platform/image/DirectXTexDetail.h"

#include <algorithm>
#include <cstring>

namespace DirectX {

using namespace detail;

namespace {

constexpr std::uint32_t kMagic = 0x20534444; // "DDS "
constexpr std::size_t kMagicBytes = 4;
constexpr std::size_t kHeaderBytes = 124;
constexpr std::size_t kPixelFormatBytes = 32;
constexpr std::size_t kDx10Bytes = 20;

// Header offsets, counted from the start of the header (after the magic).
constexpr std::size_t kOffsetSize = 0;
constexpr std::size_t kOffsetFlags = 4;
constexpr std::size_t kOffsetHeight = 8;
constexpr std::size_t kOffsetWidth = 12;
constexpr std::size_t kOffsetMipCount = 24;
constexpr std::size_t kOffsetPixelFormat = 72;
constexpr std::size_t kOffsetCaps2 = 108;

constexpr std::uint32_t kHeaderFlagDepth = 0x800000;
constexpr std::uint32_t kCaps2Cubemap = 0x200;
constexpr std::uint32_t kCaps2AllFaces = 0xFC00;
constexpr std::uint32_t kCaps2Volume = 0x200000;

constexpr std::uint32_t kPixelFourCC = 0x4; // DDPF_FOURCC
constexpr std::uint32_t kPixelRgb = 0x40;   // DDPF_RGB

constexpr std::uint32_t kDx10Texture2D = 3; // D3D10_RESOURCE_DIMENSION_TEXTURE2D
constexpr std::uint32_t kDx10MiscCube = 0x4;

constexpr std::uint32_t FourCC(char a, char b, char c, char d)
{
    return static_cast<std::uint32_t>(a) | (static_cast<std::uint32_t>(b) << 8) |
           (static_cast<std::uint32_t>(c) << 16) | (static_cast<std::uint32_t>(d) << 24);
}

// How the file's texels become the image's.
enum class Conversion {
    None,     // copied as they are
    Expand24, // 24-bit B, G, R bytes become R, G, B, 255
    OpaqueAlpha, // the unused fourth byte of an X8B8G8R8 texel becomes 255
};

struct FileFormat {
    DXGI_FORMAT format = DXGI_FORMAT_UNKNOWN;
    Conversion conversion = Conversion::None;
};

// DXGI format numbers as a DX10 header stores them.
DXGI_FORMAT FromDxgiNumber(std::uint32_t number)
{
    switch (number) {
    case 2: return DXGI_FORMAT_R32G32B32A32_FLOAT;
    case 28: return DXGI_FORMAT_R8G8B8A8_UNORM;
    case 29: return DXGI_FORMAT_R8G8B8A8_UNORM_SRGB;
    case 71: return DXGI_FORMAT_BC1_UNORM;
    case 72: return DXGI_FORMAT_BC1_UNORM_SRGB;
    case 74: return DXGI_FORMAT_BC2_UNORM;
    case 75: return DXGI_FORMAT_BC2_UNORM_SRGB;
    case 77: return DXGI_FORMAT_BC3_UNORM;
    case 78: return DXGI_FORMAT_BC3_UNORM_SRGB;
    case 87: return DXGI_FORMAT_B8G8R8A8_UNORM;
    case 88: return DXGI_FORMAT_B8G8R8X8_UNORM;
    case 91: return DXGI_FORMAT_B8G8R8A8_UNORM_SRGB;
    default: return DXGI_FORMAT_UNKNOWN;
    }
}

// The pixel format of a file without a DX10 header.
FileFormat FromLegacyPixelFormat(const std::uint8_t* pf)
{
    const std::uint32_t flags = ReadU32(pf + 4);
    const std::uint32_t fourCC = ReadU32(pf + 8);
    const std::uint32_t bits = ReadU32(pf + 12);
    const std::uint32_t r = ReadU32(pf + 16);
    const std::uint32_t g = ReadU32(pf + 20);
    const std::uint32_t b = ReadU32(pf + 24);
    const std::uint32_t a = ReadU32(pf + 28);
    if (flags & kPixelFourCC) {
        switch (fourCC) {
        case FourCC('D', 'X', 'T', '1'): return {DXGI_FORMAT_BC1_UNORM};
        case FourCC('D', 'X', 'T', '2'): // premultiplied alpha, same blocks
        case FourCC('D', 'X', 'T', '3'): return {DXGI_FORMAT_BC2_UNORM};
        case FourCC('D', 'X', 'T', '4'):
        case FourCC('D', 'X', 'T', '5'): return {DXGI_FORMAT_BC3_UNORM};
        case 116: return {DXGI_FORMAT_R32G32B32A32_FLOAT}; // D3DFMT_A32B32G32R32F
        default: return {};
        }
    }
    if (!(flags & kPixelRgb))
        return {};
    // The masks decide, the alpha mask included: writers do not all set the
    // alpha-pixels flag beside it.
    const bool rgbOrder = r == 0x000000FF && g == 0x0000FF00 && b == 0x00FF0000;
    const bool bgrOrder = r == 0x00FF0000 && g == 0x0000FF00 && b == 0x000000FF;
    if (bits == 32 && rgbOrder && a == 0xFF000000)
        return {DXGI_FORMAT_R8G8B8A8_UNORM};
    if (bits == 32 && rgbOrder && a == 0)
        return {DXGI_FORMAT_R8G8B8A8_UNORM, Conversion::OpaqueAlpha};
    if (bits == 32 && bgrOrder && a == 0xFF000000)
        return {DXGI_FORMAT_B8G8R8A8_UNORM};
    if (bits == 32 && bgrOrder && a == 0)
        return {DXGI_FORMAT_B8G8R8X8_UNORM};
    if (bits == 24 && bgrOrder && a == 0)
        return {DXGI_FORMAT_R8G8B8A8_UNORM, Conversion::Expand24};
    return {};
}

// Bytes one subresource takes in the file.
HRESULT FilePitch(const FileFormat& format, std::size_t width, std::size_t height, std::size_t& slicePitch)
{
    std::size_t rowPitch = 0;
    if (format.conversion == Conversion::Expand24) {
        slicePitch = width * 3 * height; // at most 16384^2 * 3
        return S_OK;
    }
    return ComputePitch(format.format, width, height, rowPitch, slicePitch);
}

void CopyImage(const std::uint8_t* source, const Image& image, Conversion conversion)
{
    switch (conversion) {
    case Conversion::None:
        std::memcpy(image.pixels, source, image.slicePitch);
        return;
    case Conversion::Expand24:
        for (std::size_t i = 0, n = image.width * image.height; i < n; ++i) {
            image.pixels[i * 4 + 0] = source[i * 3 + 2];
            image.pixels[i * 4 + 1] = source[i * 3 + 1];
            image.pixels[i * 4 + 2] = source[i * 3 + 0];
            image.pixels[i * 4 + 3] = 255;
        }
        return;
    case Conversion::OpaqueAlpha:
        std::memcpy(image.pixels, source, image.slicePitch);
        for (std::size_t i = 3; i < image.slicePitch; i += 4)
            image.pixels[i] = 255;
        return;
    }
}

} // namespace

HRESULT LoadFromDDSMemory(const void* source, std::size_t size, DDS_FLAGS, TexMetadata* metadata,
                          ScratchImage& image)
{
    image.Release();
    if (!source || size == 0)
        return E_INVALIDARG;
    const auto* bytes = static_cast<const std::uint8_t*>(source);
    if (size < kMagicBytes || ReadU32(bytes) != kMagic)
        return E_FAIL;
    if (size - kMagicBytes < kHeaderBytes)
        return kEndOfFile;
    const std::uint8_t* header = bytes + kMagicBytes;
    const std::uint8_t* pixelFormat = header + kOffsetPixelFormat;
    if (ReadU32(header + kOffsetSize) != kHeaderBytes || ReadU32(pixelFormat) != kPixelFormatBytes)
        return kInvalidData;

    const std::uint32_t headerFlags = ReadU32(header + kOffsetFlags);
    const std::size_t width = ReadU32(header + kOffsetWidth);
    const std::size_t height = ReadU32(header + kOffsetHeight);
    std::size_t mipLevels = ReadU32(header + kOffsetMipCount);
    if (mipLevels == 0)
        mipLevels = 1;
    std::size_t offset = kMagicBytes + kHeaderBytes;

    FileFormat format;
    std::size_t arraySize = 1;
    bool cube = false;
    if ((ReadU32(pixelFormat + 4) & kPixelFourCC) && ReadU32(pixelFormat + 8) == FourCC('D', 'X', '1', '0')) {
        if (size - offset < kDx10Bytes)
            return kEndOfFile;
        const std::uint8_t* dx10 = bytes + offset;
        offset += kDx10Bytes;
        format.format = FromDxgiNumber(ReadU32(dx10));
        if (ReadU32(dx10 + 4) != kDx10Texture2D)
            return kNotSupported;
        arraySize = ReadU32(dx10 + 12);
        if (arraySize == 0)
            return kInvalidData;
        cube = (ReadU32(dx10 + 8) & kDx10MiscCube) != 0;
        if (cube) {
            if (arraySize > kMaxTextureArraySize / 6)
                return E_INVALIDARG;
            arraySize *= 6;
        }
    } else {
        format = FromLegacyPixelFormat(pixelFormat);
        const std::uint32_t caps2 = ReadU32(header + kOffsetCaps2);
        if ((headerFlags & kHeaderFlagDepth) && (caps2 & kCaps2Volume))
            return kNotSupported;
        if (caps2 & kCaps2Cubemap) {
            // A cube map missing faces cannot be a Direct3D cube texture.
            if ((caps2 & kCaps2AllFaces) != kCaps2AllFaces)
                return kNotSupported;
            cube = true;
            arraySize = 6;
        }
    }
    if (format.format == DXGI_FORMAT_UNKNOWN)
        return kNotSupported;
    if (width == 0 || height == 0 || width > kMaxTextureDimension || height > kMaxTextureDimension ||
        arraySize > kMaxTextureArraySize || mipLevels > kMaxMipLevels)
        return E_INVALIDARG;

    if (mipLevels > FullMipChain(width, height))
        return E_INVALIDARG;

    // Every subresource must be present before anything is allocated.
    std::uint64_t needed = 0;
    for (std::size_t mip = 0; mip < mipLevels; ++mip) {
        std::size_t filePitch = 0;
        if (FAILED(FilePitch(format, std::max<std::size_t>(1, width >> mip), std::max<std::size_t>(1, height >> mip),
                             filePitch)))
            return kNotSupported;
        needed += filePitch; // at most 15 levels of 16384^2 * 16 bytes
    }
    if (needed > (size - offset) / arraySize)
        return kEndOfFile;

    const HRESULT hr = cube ? image.InitializeCube(format.format, width, height, arraySize / 6, mipLevels)
                            : image.Initialize2D(format.format, width, height, arraySize, mipLevels);
    if (FAILED(hr))
        return hr; // beyond the byte budget
    for (std::size_t i = 0; i < image.GetImageCount(); ++i) {
        const Image& sub = image.GetImages()[i];
        std::size_t filePitch = 0;
        FilePitch(format, sub.width, sub.height, filePitch);
        CopyImage(bytes + offset, sub, format.conversion);
        offset += filePitch;
    }
    if (metadata)
        *metadata = image.GetMetadata();
    return S_OK;
}

HRESULT LoadFromDDSFile(LPCWSTR path, DDS_FLAGS flags, TexMetadata* metadata, ScratchImage& image)
{
    return LoadWholeFile(path, image, [&](const std::uint8_t* bytes, std::size_t size) {
        return LoadFromDDSMemory(bytes, size, flags, metadata, image);
    });
}

} // namespace DirectX
