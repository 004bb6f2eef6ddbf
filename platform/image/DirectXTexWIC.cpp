// The WIC family of readers: PNG through libpng, JPEG through libjpeg-turbo, BMP
// and GIF through our own decoders. The file's signature picks the decoder; anything else has no
// decoder here and is left to the other readers.
#include "platform/image/DirectXTex.h"
#include "platform/image/DirectXTexDetail.h"

#include <cstring>

namespace DirectX {

using namespace detail;

namespace {

bool StartsWith(const std::uint8_t* bytes, std::size_t size, const char* signature, std::size_t length)
{
    return size >= length && std::memcmp(bytes, signature, length) == 0;
}

// The decoder that the file's signature names.
HRESULT Decode(const std::uint8_t* bytes, std::size_t size, WIC_FLAGS flags, ScratchImage& image)
{
    if (StartsWith(bytes, size, "GIF87a", 6) || StartsWith(bytes, size, "GIF89a", 6))
        return DecodeGif(bytes, size, (flags & WIC_FLAGS_ALL_FRAMES) != 0, image);
    if (StartsWith(bytes, size, "\x89PNG\r\n\x1A\n", 8))
        return DecodePng(bytes, size, image);
    if (StartsWith(bytes, size, "\xFF\xD8\xFF", 3))
        return DecodeJpeg(bytes, size, image);
    if (StartsWith(bytes, size, "BM", 2))
        return DecodeBmp(bytes, size, image);
    return kNoDecoder;
}

} // namespace

HRESULT LoadFromWICMemory(const void* source, std::size_t size, WIC_FLAGS flags, TexMetadata* metadata,
                          ScratchImage& image)
{
    image.Release();
    if (!source || size == 0)
        return E_INVALIDARG;
    const HRESULT hr = Decode(static_cast<const std::uint8_t*>(source), size, flags, image);
    if (SUCCEEDED(hr) && metadata)
        *metadata = image.GetMetadata();
    return hr;
}

HRESULT LoadFromWICFile(LPCWSTR path, WIC_FLAGS flags, TexMetadata* metadata, ScratchImage& image)
{
    return LoadWholeFile(path, image, [&](const std::uint8_t* bytes, std::size_t size) {
        return LoadFromWICMemory(bytes, size, flags, metadata, image);
    });
}

} // namespace DirectX
