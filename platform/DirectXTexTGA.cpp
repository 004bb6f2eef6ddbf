// TGA: true-colour, grey and colour-mapped images, plain or run-length encoded,
// decoded by stb_image. A TGA file has no signature, so the header is checked
// here first: that keeps other formats out of stb's TGA path.
#include "platform/DirectXTex.h"
#include "platform/DirectXTexDetail.h"

namespace DirectX {

using namespace detail;

namespace {

constexpr std::size_t kTgaHeaderBytes = 18;

bool PlausibleTgaHeader(const std::uint8_t* bytes, std::size_t size)
{
    if (size < kTgaHeaderBytes)
        return false;
    const std::uint8_t colorMapType = bytes[1];
    const std::uint8_t imageType = bytes[2];
    const bool mapped = imageType == 1 || imageType == 9;
    const bool unmapped = imageType == 2 || imageType == 3 || imageType == 10 || imageType == 11;
    if (colorMapType > 1 || (!mapped && !unmapped) || (mapped && colorMapType != 1))
        return false;
    return ReadU16(bytes + 12) != 0 && ReadU16(bytes + 14) != 0;
}

} // namespace

HRESULT LoadFromTGAMemory(const void* source, std::size_t size, TexMetadata* metadata, ScratchImage& image)
{
    image.Release();
    if (!source || size == 0)
        return E_INVALIDARG;
    const auto* bytes = static_cast<const std::uint8_t*>(source);
    if (!PlausibleTgaHeader(bytes, size))
        return E_FAIL;
    return DecodeWithStb(bytes, size, metadata, image);
}

HRESULT LoadFromTGAFile(LPCWSTR path, TexMetadata* metadata, ScratchImage& image)
{
    return LoadWholeFile(path, image, [&](const std::uint8_t* bytes, std::size_t size) {
        return LoadFromTGAMemory(bytes, size, metadata, image);
    });
}

} // namespace DirectX
