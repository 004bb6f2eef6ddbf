// stb_image, compiled here for PNG, JPEG, BMP and TGA only, so that it carries
// our limits and runs under the sanitizers and the fuzzer like our own code.
//
// stb reads through callbacks over the file's bytes. It pads a short file with
// zeros and decodes on, so the callbacks note any read past the end, and such a
// decode counts as a truncated file.
#include "platform/DirectXTexDetail.h"

#include <algorithm>
#include <climits>
#include <cstring>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_FAILURE_STRINGS
#define STBI_MAX_DIMENSIONS 16384 // kMaxTextureDimension

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wtype-limits"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace DirectX::detail {

namespace {

static_assert(STBI_MAX_DIMENSIONS == kMaxTextureDimension);

struct ByteSource {
    const std::uint8_t* bytes;
    std::size_t size;
    std::size_t position = 0;
    bool readPastEnd = false;
};

int ReadBytes(void* user, char* out, int count)
{
    auto* source = static_cast<ByteSource*>(user);
    if (count <= 0)
        return 0;
    const std::size_t left = source->size - source->position;
    if (left == 0) {
        source->readPastEnd = true;
        return 0;
    }
    const std::size_t taken = std::min(left, static_cast<std::size_t>(count));
    std::memcpy(out, source->bytes + source->position, taken);
    source->position += taken;
    return static_cast<int>(taken);
}

void SkipBytes(void* user, int count)
{
    auto* source = static_cast<ByteSource*>(user);
    if (count < 0) {
        const std::size_t back = std::min(source->position, static_cast<std::size_t>(-static_cast<long long>(count)));
        source->position -= back;
        return;
    }
    const std::size_t left = source->size - source->position;
    if (static_cast<std::size_t>(count) > left) {
        source->readPastEnd = true;
        source->position = source->size;
        return;
    }
    source->position += static_cast<std::size_t>(count);
}

int AtEnd(void* user)
{
    const auto* source = static_cast<const ByteSource*>(user);
    return source->position >= source->size;
}

constexpr stbi_io_callbacks kCallbacks{ReadBytes, SkipBytes, AtEnd};
constexpr int kRgba = 4;

} // namespace

HRESULT DecodeWithStb(const std::uint8_t* bytes, std::size_t size, TexMetadata* metadata, ScratchImage& image)
{
    image.Release();
    if (!bytes || size == 0 || size > static_cast<std::size_t>(INT_MAX))
        return E_INVALIDARG;

    // The header alone first, so that the size is checked before stb allocates.
    int width = 0;
    int height = 0;
    int components = 0;
    ByteSource header{bytes, size};
    if (!stbi_info_from_callbacks(&kCallbacks, &header, &width, &height, &components))
        return kInvalidData;
    if (width <= 0 || height <= 0 || !FitsLimits(static_cast<std::size_t>(width), static_cast<std::size_t>(height), 1, kRgba))
        return E_INVALIDARG;

    ByteSource body{bytes, size};
    int decodedWidth = 0;
    int decodedHeight = 0;
    stbi_uc* pixels = stbi_load_from_callbacks(&kCallbacks, &body, &decodedWidth, &decodedHeight, &components, kRgba);
    if (!pixels)
        return kInvalidData;
    HRESULT hr = S_OK;
    if (body.readPastEnd)
        hr = kEndOfFile;
    else if (decodedWidth != width || decodedHeight != height)
        hr = kInvalidData;
    else
        hr = image.Initialize2D(DXGI_FORMAT_R8G8B8A8_UNORM, static_cast<std::size_t>(width),
                                static_cast<std::size_t>(height), 1, 1);
    if (SUCCEEDED(hr)) {
        // stb's rows are packed, as are an RGBA8 image's.
        std::memcpy(image.GetPixels(), pixels, image.GetPixelsSize());
        if (metadata)
            *metadata = image.GetMetadata();
    }
    stbi_image_free(pixels);
    return hr;
}

} // namespace DirectX::detail
