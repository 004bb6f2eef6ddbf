// Scratch images, pitches, file reading, mip generation and texture creation.
#include "platform/image/DirectXTex.h"
#include "platform/image/DirectXTexDetail.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

namespace DirectX {

using namespace detail;

namespace {

// Halves rounding down and stops at 1: a size of 5 runs 5, 2, 1, 1. The short side of an oblong
// image thus stays at 1 while the long side goes on shrinking.
std::size_t MipSize(std::size_t size, std::size_t mip) { return std::max<std::size_t>(1, size >> mip); }

// Bytes per texel of the uncompressed formats, 0 for the others.
std::size_t BytesPerPixel(DXGI_FORMAT format)
{
    // The 4-byte formats listed here share a layout of four 8-bit channels, and GenerateMipMaps
    // relies on it: it picks AverageRgba8 for texels that are not 16 bytes. A format of another
    // layout added here needs its own average function there.
    switch (format) {
    case DXGI_FORMAT_R8G8B8A8_UNORM:
    case DXGI_FORMAT_R8G8B8A8_UNORM_SRGB:
    case DXGI_FORMAT_B8G8R8A8_UNORM:
    case DXGI_FORMAT_B8G8R8A8_UNORM_SRGB:
    case DXGI_FORMAT_B8G8R8X8_UNORM:
        return 4;
    case DXGI_FORMAT_R32G32B32A32_FLOAT:
        return 16;
    default:
        return 0;
    }
}

// Bytes per 4 x 4 block of the compressed formats, 0 for the others.
std::size_t BytesPerBlock(DXGI_FORMAT format)
{
    switch (format) {
    case DXGI_FORMAT_BC1_UNORM:
    case DXGI_FORMAT_BC1_UNORM_SRGB:
        return 8;
    case DXGI_FORMAT_BC2_UNORM:
    case DXGI_FORMAT_BC2_UNORM_SRGB:
    case DXGI_FORMAT_BC3_UNORM:
    case DXGI_FORMAT_BC3_UNORM_SRGB:
        return 16;
    default:
        return 0;
    }
}

} // namespace

// False also for a format neither table knows, so false alone does not mean that the format has a
// texel size.
bool IsCompressed(DXGI_FORMAT format) { return BytesPerBlock(format) != 0; }

// Gives the tightly packed row and slice sizes, in block rows for compressed formats. A 5 x 5 BC1
// image has 2 x 2 blocks: rowPitch 16, slicePitch 32. The two outputs are written on success
// alone; on failure they keep their old values.
HRESULT ComputePitch(DXGI_FORMAT format, std::size_t width, std::size_t height,
                     std::size_t& rowPitch, std::size_t& slicePitch)
{
    std::size_t unitBytes = BytesPerPixel(format);
    std::size_t columns = width;
    std::size_t rows = height;
    if (unitBytes == 0) {
        unitBytes = BytesPerBlock(format);
        if (unitBytes == 0)
            return kNotSupported;
        // Rounds up to whole blocks without adding first, since width + 3 could wrap for a huge
        // width and slip past the overflow check below.
        columns = width / 4 + (width % 4 != 0);
        rows = height / 4 + (height % 4 != 0);
        columns = std::max<std::size_t>(1, columns);
        rows = std::max<std::size_t>(1, rows);
    }
    std::size_t row = 0;
    std::size_t slice = 0;
    if (__builtin_mul_overflow(columns, unitBytes, &row) || __builtin_mul_overflow(row, rows, &slice))
        return kOverflow;
    rowPitch = row;
    slicePitch = slice;
    return S_OK;
}

HRESULT ScratchImage::Initialize2D(DXGI_FORMAT format, std::size_t width, std::size_t height,
                                   std::size_t arraySize, std::size_t mipLevels)
{
    TexMetadata metadata;
    metadata.width = width;
    metadata.height = height;
    metadata.depth = 1;
    metadata.arraySize = arraySize;
    metadata.mipLevels = mipLevels;
    metadata.format = format;
    metadata.dimension = TEX_DIMENSION_TEXTURE2D;
    return Initialize(metadata);
}

HRESULT ScratchImage::InitializeCube(DXGI_FORMAT format, std::size_t width, std::size_t height,
                                     std::size_t cubes, std::size_t mipLevels)
{
    // Dividing the limit, rather than multiplying cubes, keeps a huge count from wrapping to a
    // small one. Faces are stored as array items, six to a cube, so the second cube takes items 6
    // to 11.
    if (cubes == 0 || cubes > kMaxTextureArraySize / 6)
        return E_INVALIDARG;
    TexMetadata metadata;
    metadata.width = width;
    metadata.height = height;
    metadata.depth = 1;
    metadata.arraySize = cubes * 6;
    metadata.mipLevels = mipLevels;
    metadata.miscFlags = TEX_MISC_TEXTURECUBE;
    metadata.format = format;
    metadata.dimension = TEX_DIMENSION_TEXTURE2D;
    return Initialize(metadata);
}

// Lays out the images and allocates one zeroed block for them. The old contents go first, so a
// failure leaves the object empty, and the argument must not refer to this object's own metadata_,
// which Release resets before it is read.
HRESULT ScratchImage::Initialize(const TexMetadata& metadata)
{
    Release();
    if (metadata.width == 0 || metadata.height == 0 || metadata.width > kMaxTextureDimension ||
        metadata.height > kMaxTextureDimension || metadata.arraySize == 0 ||
        metadata.arraySize > kMaxTextureArraySize)
        return E_INVALIDARG;
    const std::size_t fullChain = FullMipChain(metadata.width, metadata.height);
    // Zero levels asks for the full chain; more levels than reach 1 x 1 are refused. An 8 x 4
    // image has at most 4: 8 x 4, 4 x 2, 2 x 1 and 1 x 1.
    const std::size_t mipLevels = metadata.mipLevels == 0 ? fullChain : metadata.mipLevels;
    if (mipLevels > fullChain)
        return E_INVALIDARG;

    std::vector<Image> images;
    images.reserve(metadata.arraySize * mipLevels);
    std::uint64_t total = 0;
    // Levels run inside items, the order GetImage indexes by and Direct3D numbers subresources in.
    // Changing it here means changing GetImage and ImagesMatch too.
    for (std::size_t item = 0; item < metadata.arraySize; ++item) {
        for (std::size_t mip = 0; mip < mipLevels; ++mip) {
            Image image;
            image.width = MipSize(metadata.width, mip);
            image.height = MipSize(metadata.height, mip);
            image.format = metadata.format;
            const HRESULT hr = ComputePitch(image.format, image.width, image.height, image.rowPitch, image.slicePitch);
            if (FAILED(hr))
                return hr;
            total += image.slicePitch; // each term is at most 16384^2 * 16, no overflow
            if (total > kMaxImageBytes)
                return E_OUTOFMEMORY;
            images.push_back(image);
        }
    }
    std::unique_ptr<std::uint8_t[]> pixels(new (std::nothrow) std::uint8_t[total]());
    if (!pixels)
        return E_OUTOFMEMORY;
    std::uint8_t* next = pixels.get();
    // Addresses can be set only once the total size is known, hence the second pass. The images
    // lie back to back in the block.
    for (Image& image : images) {
        image.pixels = next;
        next += image.slicePitch;
    }
    // Members change only after the last step that can return a failure. The resolved level count
    // is stored in place of a requested 0, as GetImage needs it for its index. Moving the
    // unique_ptr does not move the block, so the addresses set above stay valid.
    metadata_ = metadata;
    metadata_.depth = 1;
    metadata_.mipLevels = mipLevels;
    images_ = std::move(images);
    pixels_ = std::move(pixels);
    pixelsSize_ = total;
    return S_OK;
}

// Image pointers obtained from GetImage, and the pixels behind them, are no longer valid after
// this.
void ScratchImage::Release()
{
    metadata_ = TexMetadata{};
    images_.clear();
    pixels_.reset();
    pixelsSize_ = 0;
}

// With 4 levels per item, mip 1 of item 2 is image 2 * 4 + 1 = 9. Only slice 0 exists, as the
// depth is fixed at 1. The pointer belongs to this object and lasts until the next Initialize or
// Release.
const Image* ScratchImage::GetImage(std::size_t mip, std::size_t item, std::size_t slice) const
{
    if (mip >= metadata_.mipLevels || item >= metadata_.arraySize || slice != 0)
        return nullptr;
    return &images_[item * metadata_.mipLevels + mip];
}

namespace detail {

// Counts the halvings of the longer side, since MipSize holds the shorter one at 1. For 5 x 3 the
// sizes are 5, 2, 1, so 3 levels.
std::size_t FullMipChain(std::size_t width, std::size_t height)
{
    std::size_t levels = 1;
    for (std::size_t size = std::max(width, height); size > 1; size /= 2)
        ++levels;
    return levels;
}

// Leaves bytes empty on failure. An empty regular file succeeds with no bytes, so callers must
// check the size before they parse.
HRESULT ReadWholeFile(LPCWSTR path, std::vector<std::uint8_t>& bytes)
{
    bytes.clear();
    if (!path || !*path)
        return E_INVALIDARG;
    std::FILE* file = std::fopen(WideToUtf8(path).c_str(), "rb");
    if (!file)
        return kFileNotFound;
    struct stat info {};
    HRESULT hr = S_OK;
    // Opening a directory for reading can succeed on Linux, so the kind of file is checked as
    // well. Asking the open handle rather than the path makes the answer describe the very file
    // that is read.
    if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) {
        hr = kFileNotFound;
    } else if (static_cast<std::uint64_t>(info.st_size) > kMaxFileBytes) {
        hr = kFileTooLarge;
    } else {
        bytes.resize(static_cast<std::size_t>(info.st_size));
        // An empty vector may have a null data pointer, so the read is skipped for it. A short
        // count, from a read error or a file that shrank, counts as failure.
        if (!bytes.empty() && std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size())
            hr = kEndOfFile;
    }
    std::fclose(file);
    if (FAILED(hr))
        bytes.clear();
    return hr;
}

bool FitsLimits(std::size_t width, std::size_t height, std::size_t arraySize, std::size_t bytesPerPixel)
{
    if (width == 0 || height == 0 || width > kMaxTextureDimension || height > kMaxTextureDimension ||
        arraySize == 0 || arraySize > kMaxTextureArraySize)
        return false;
    // Counts the top level alone, without mips. The limits above come first to keep the 64-bit
    // product small.
    const std::uint64_t bytes = static_cast<std::uint64_t>(width) * height * bytesPerPixel * arraySize;
    return bytes <= kMaxImageBytes;
}

// A refusal by FitsLimits leaves the image's earlier contents in place; one from Initialize2D
// comes after they are released.
HRESULT InitializeRgba8(ScratchImage& image, std::size_t width, std::size_t height)
{
    constexpr std::size_t kRgbaBytes = 4;
    if (!FitsLimits(width, height, 1, kRgbaBytes))
        return E_INVALIDARG;
    return image.Initialize2D(DXGI_FORMAT_R8G8B8A8_UNORM, width, height, 1, 1);
}

} // namespace detail

namespace {

void AverageRgba8(const std::uint8_t* a, const std::uint8_t* b, const std::uint8_t* c, const std::uint8_t* d,
                  std::uint8_t* out)
{
    // The sum is formed as int, so four bytes cannot overflow it. Adding 2 rounds to nearest: 0,
    // 0, 1, 1 gives 4 / 4 = 1. Channels are treated alike, so RGBA and BGRA order both work.
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<std::uint8_t>((a[i] + b[i] + c[i] + d[i] + 2) / 4);
}

void AverageFloat4(const std::uint8_t* a, const std::uint8_t* b, const std::uint8_t* c, const std::uint8_t* d,
                   std::uint8_t* out)
{
    // Copied through memcpy because the byte pointers need not be aligned for float.
    float fa[4], fb[4], fc[4], fd[4], fo[4];
    std::memcpy(fa, a, 16);
    std::memcpy(fb, b, 16);
    std::memcpy(fc, c, 16);
    std::memcpy(fd, d, 16);
    for (int i = 0; i < 4; ++i)
        fo[i] = (fa[i] + fb[i] + fc[i] + fd[i]) * 0.25f;
    std::memcpy(out, fo, 16);
}

// One level from the level above it: a 2 x 2 box, the last row or column
// standing in for its missing neighbour when the size above is odd.
void Downsample(const Image& src, const Image& dst, std::size_t texelBytes,
                void (*average)(const std::uint8_t*, const std::uint8_t*, const std::uint8_t*,
                                const std::uint8_t*, std::uint8_t*))
{
    for (std::size_t y = 0; y < dst.height; ++y) {
        // The target height is half the source height rounded down, so the clamp takes effect when
        // the source is 1 high and row 0 serves as both rows. A source of 5 rows gives 2, from
        // rows 0 and 1 and rows 2 and 3. Columns work the same way.
        const std::size_t y0 = std::min(2 * y, src.height - 1);
        const std::size_t y1 = std::min(2 * y + 1, src.height - 1);
        const std::uint8_t* row0 = src.pixels + y0 * src.rowPitch;
        const std::uint8_t* row1 = src.pixels + y1 * src.rowPitch;
        std::uint8_t* out = dst.pixels + y * dst.rowPitch;
        for (std::size_t x = 0; x < dst.width; ++x) {
            const std::size_t x0 = std::min(2 * x, src.width - 1) * texelBytes;
            const std::size_t x1 = std::min(2 * x + 1, src.width - 1) * texelBytes;
            average(row0 + x0, row0 + x1, row1 + x0, row1 + x1, out + x * texelBytes);
        }
    }
}

// True when `images` are exactly the subresources `metadata` describes.
bool ImagesMatch(const Image* images, std::size_t imageCount, const TexMetadata& metadata)
{
    // The count must match before the loop, which indexes images by item and level without further
    // checks.
    if (!images || metadata.mipLevels == 0 || metadata.arraySize == 0 ||
        imageCount != metadata.arraySize * metadata.mipLevels)
        return false;
    for (std::size_t item = 0; item < metadata.arraySize; ++item) {
        for (std::size_t mip = 0; mip < metadata.mipLevels; ++mip) {
            const Image& image = images[item * metadata.mipLevels + mip];
            std::size_t rowPitch = 0;
            std::size_t slicePitch = 0;
            // ComputePitch has to run before the pitch tests that use its results. Pitches larger
            // than the packed ones pass, so readers must step by rowPitch and not by the width.
            if (!image.pixels || image.format != metadata.format ||
                image.width != MipSize(metadata.width, mip) || image.height != MipSize(metadata.height, mip) ||
                FAILED(ComputePitch(image.format, image.width, image.height, rowPitch, slicePitch)) ||
                image.rowPitch < rowPitch || image.slicePitch < slicePitch)
                return false;
        }
    }
    return true;
}

} // namespace

HRESULT GenerateMipMaps(const Image* images, std::size_t imageCount, const TexMetadata& metadata,
                        TEX_FILTER_FLAGS, std::size_t levels, ScratchImage& mipChain)
{
    // Frees the chain's old pixels at once, so images must not point into mipChain.
    mipChain.Release();
    if (metadata.dimension != TEX_DIMENSION_TEXTURE2D || !ImagesMatch(images, imageCount, metadata))
        return E_INVALIDARG;
    const std::size_t texelBytes = BytesPerPixel(metadata.format);
    if (texelBytes == 0)
        return kNotSupported;
    const auto average = texelBytes == 16 ? AverageFloat4 : AverageRgba8;

    // InitializeCube takes whole cubes: 8 faces would divide down to 1 cube, and GetImage would
    // return null for item 6 in the loop below.
    if (metadata.IsCubemap() && metadata.arraySize % 6 != 0)
        return E_INVALIDARG;
    const HRESULT hr = metadata.IsCubemap()
                     ? mipChain.InitializeCube(metadata.format, metadata.width, metadata.height,
                                               metadata.arraySize / 6, levels)
                     : mipChain.Initialize2D(metadata.format, metadata.width, metadata.height,
                                             metadata.arraySize, levels);
    if (FAILED(hr))
        return hr;
    // Read back from the chain because levels may be 0, which Initialize turns into the full
    // count.
    const std::size_t chainLevels = mipChain.GetMetadata().mipLevels;
    for (std::size_t item = 0; item < metadata.arraySize; ++item) {
        const Image& top = images[item * metadata.mipLevels];
        const Image* dstTop = mipChain.GetImage(0, item, 0);
        const std::size_t rowBytes = top.width * texelBytes;
        // Source rows may be padded while the chain's are packed, so they are copied one by one.
        // Lower levels in the input are ignored and built anew from the top.
        for (std::size_t y = 0; y < top.height; ++y)
            std::memcpy(dstTop->pixels + y * dstTop->rowPitch, top.pixels + y * top.rowPitch, rowBytes);
        // Must go upwards, since each level is averaged from the one just written.
        for (std::size_t mip = 1; mip < chainLevels; ++mip)
            Downsample(*mipChain.GetImage(mip - 1, item, 0), *mipChain.GetImage(mip, item, 0), texelBytes, average);
    }
    return S_OK;
}

// Checks the images against the metadata, then has the device create the texture from them. On
// success the caller owns the reference in *texture; on a failure past the first check it is null.
HRESULT CreateTextureEx(ID3D11Device* device, const Image* images, std::size_t imageCount,
                        const TexMetadata& metadata, D3D11_USAGE usage, UINT bindFlags,
                        UINT cpuAccessFlags, UINT miscFlags, CREATETEX_FLAGS, ID3D11Resource** texture)
{
    if (!texture)
        return E_INVALIDARG;
    *texture = nullptr;
    if (!device)
        return E_INVALIDARG;
    // The game's textures are all 2D; a 1D or volume texture is refused.
    if (metadata.dimension != TEX_DIMENSION_TEXTURE2D || metadata.depth > 1)
        return kNotSupported;
    if (metadata.width > kMaxTextureDimension || metadata.height > kMaxTextureDimension ||
        metadata.arraySize > kMaxTextureArraySize || metadata.mipLevels > kMaxMipLevels ||
        (metadata.IsCubemap() && metadata.arraySize % 6 != 0) || !ImagesMatch(images, imageCount, metadata))
        return E_INVALIDARG;

    // Holds pointers, not copies, so the images must stay alive until CreateTexture2D returns.
    // ImagesMatch has already established the item and level order that Direct3D expects here.
    std::vector<D3D11_SUBRESOURCE_DATA> initial(imageCount);
    for (std::size_t i = 0; i < imageCount; ++i) {
        initial[i].pSysMem = images[i].pixels;
        initial[i].SysMemPitch = static_cast<UINT>(images[i].rowPitch);
        initial[i].SysMemSlicePitch = static_cast<UINT>(images[i].slicePitch);
    }
    D3D11_TEXTURE2D_DESC desc{};
    desc.Width = static_cast<UINT>(metadata.width);
    desc.Height = static_cast<UINT>(metadata.height);
    desc.MipLevels = static_cast<UINT>(metadata.mipLevels);
    desc.ArraySize = static_cast<UINT>(metadata.arraySize);
    desc.Format = metadata.format;
    desc.SampleDesc.Count = 1;
    desc.SampleDesc.Quality = 0;
    desc.Usage = usage;
    desc.BindFlags = bindFlags;
    desc.CPUAccessFlags = cpuAccessFlags;
    // The metadata alone decides whether this is a cube map; the caller's own cube bit is added or
    // removed to agree, and its other flags pass through.
    desc.MiscFlags = metadata.IsCubemap() ? (miscFlags | D3D11_RESOURCE_MISC_TEXTURECUBE)
                                          : (miscFlags & ~static_cast<UINT>(D3D11_RESOURCE_MISC_TEXTURECUBE));
    ID3D11Texture2D* created = nullptr;
    const HRESULT hr = device->CreateTexture2D(&desc, initial.data(), &created);
    if (FAILED(hr))
        return hr;
    if (!created)
        return E_FAIL;
    *texture = created;
    return S_OK;
}

} // namespace DirectX
