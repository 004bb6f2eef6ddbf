// Radiance HDR (RGBE): a text header, the resolution line "-Y height +X width"
// (rows top first, the layout every HDR writer uses; others are refused), then
// each scanline flat or run-length encoded per channel. Texels become
// 32-bit float RGBA with alpha 1.
#include "platform/image/DirectXTex.h"
#include "platform/image/DirectXTexDetail.h"

#include <cmath>
#include <cstring>
#include <string_view>

namespace DirectX {

using namespace detail;

namespace {

constexpr std::size_t kFloatRgbaBytes = 16;
constexpr int kExponentBias = 128 + 8; // RGBE: value = mantissa * 2^(exponent - 136)
constexpr std::size_t kMinRunLengthWidth = 8;
constexpr std::size_t kMaxRunLengthWidth = 0x7FFF;

class TextReader {
public:
    TextReader(const std::uint8_t* bytes, std::size_t size) : bytes_(bytes), size_(size) {}

    // The next line without its '\n'; false when the file ends before one.
    bool Line(std::string_view& line)
    {
        const void* end = std::memchr(bytes_ + pos_, '\n', size_ - pos_);
        if (!end)
            return false;
        const std::size_t length = static_cast<const std::uint8_t*>(end) - (bytes_ + pos_);
        line = std::string_view(reinterpret_cast<const char*>(bytes_ + pos_), length);
        pos_ += length + 1;
        return true;
    }

    std::size_t Position() const { return pos_; }

private:
    const std::uint8_t* bytes_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// Reads a decimal number of at most kMaxTextureDimension at the front of `text`.
bool TakeDimension(std::string_view& text, std::size_t& value)
{
    std::size_t digits = 0;
    value = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
        value = value * 10 + static_cast<std::size_t>(text[digits] - '0');
        if (value > kMaxTextureDimension)
            return false;
        ++digits;
    }
    text.remove_prefix(digits);
    return digits > 0 && value > 0;
}

bool TakePrefix(std::string_view& text, std::string_view prefix)
{
    if (text.substr(0, prefix.size()) != prefix)
        return false;
    text.remove_prefix(prefix.size());
    return true;
}

HRESULT ParseHeader(TextReader& reader, std::size_t& width, std::size_t& height)
{
    std::string_view line;
    if (!reader.Line(line))
        return E_FAIL;
    if (line != "#?RADIANCE" && line != "#?RGBE")
        return E_FAIL;
    // Variables up to the blank line; only the pixel format matters, and RGBE is
    // the format when none is named.
    for (;;) {
        if (!reader.Line(line))
            return kEndOfFile;
        if (line.empty())
            break;
        if (TakePrefix(line, "FORMAT=") && line != "32-bit_rle_rgbe")
            return kNotSupported;
    }
    if (!reader.Line(line))
        return kEndOfFile;
    if (!TakePrefix(line, "-Y ") || !TakeDimension(line, height) || !TakePrefix(line, " +X ") ||
        !TakeDimension(line, width) || !line.empty())
        return kNotSupported;
    return S_OK;
}

void ToFloat(const std::uint8_t* rgbe, float* out)
{
    if (rgbe[3] == 0) {
        out[0] = out[1] = out[2] = 0.0f;
    } else {
        const float scale = std::ldexp(1.0f, rgbe[3] - kExponentBias);
        out[0] = rgbe[0] * scale;
        out[1] = rgbe[1] * scale;
        out[2] = rgbe[2] * scale;
    }
    out[3] = 1.0f;
}

// One scanline of RGBE texels into `rgbe` (4 bytes per texel).
HRESULT ReadScanline(const std::uint8_t* bytes, std::size_t size, std::size_t& pos, std::size_t width,
                     std::uint8_t* rgbe)
{
    if (size - pos < 4)
        return kEndOfFile;
    const std::uint8_t* p = bytes + pos;
    const bool runLength = width >= kMinRunLengthWidth && width <= kMaxRunLengthWidth && p[0] == 2 &&
                           p[1] == 2 && (p[2] & 0x80) == 0;
    if (!runLength) {
        if ((size - pos) / 4 < width)
            return kEndOfFile;
        std::memcpy(rgbe, p, width * 4);
        pos += width * 4;
        return S_OK;
    }
    if ((static_cast<std::size_t>(p[2]) << 8 | p[3]) != width)
        return kInvalidData;
    pos += 4;
    // Each channel in turn: a count above 128 is a run of (count - 128) copies
    // of the next byte, otherwise that many literal bytes follow.
    for (std::size_t channel = 0; channel < 4; ++channel) {
        std::size_t x = 0;
        while (x < width) {
            if (pos >= size)
                return kEndOfFile;
            std::size_t count = bytes[pos++];
            const bool run = count > 128;
            if (run)
                count -= 128;
            if (count == 0 || count > width - x)
                return kInvalidData;
            if (run) {
                if (pos >= size)
                    return kEndOfFile;
                const std::uint8_t value = bytes[pos++];
                for (std::size_t i = 0; i < count; ++i)
                    rgbe[(x++) * 4 + channel] = value;
            } else {
                if (count > size - pos)
                    return kEndOfFile;
                for (std::size_t i = 0; i < count; ++i)
                    rgbe[(x++) * 4 + channel] = bytes[pos++];
            }
        }
    }
    return S_OK;
}

} // namespace

HRESULT LoadFromHDRMemory(const void* source, std::size_t size, TexMetadata* metadata, ScratchImage& image)
{
    image.Release();
    if (!source || size == 0)
        return E_INVALIDARG;
    const auto* bytes = static_cast<const std::uint8_t*>(source);
    TextReader reader(bytes, size);
    std::size_t width = 0;
    std::size_t height = 0;
    HRESULT hr = ParseHeader(reader, width, height);
    if (FAILED(hr))
        return hr;
    if (!FitsLimits(width, height, 1, kFloatRgbaBytes))
        return E_INVALIDARG;
    hr = image.Initialize2D(DXGI_FORMAT_R32G32B32A32_FLOAT, width, height, 1, 1);
    if (FAILED(hr))
        return hr;

    std::vector<std::uint8_t> scanline(width * 4);
    std::size_t pos = reader.Position();
    const Image& out = *image.GetImage(0, 0, 0);
    for (std::size_t y = 0; y < height; ++y) {
        hr = ReadScanline(bytes, size, pos, width, scanline.data());
        if (FAILED(hr)) {
            image.Release();
            return hr;
        }
        float* row = reinterpret_cast<float*>(out.pixels + y * out.rowPitch);
        for (std::size_t x = 0; x < width; ++x)
            ToFloat(&scanline[x * 4], row + x * 4);
    }
    if (metadata)
        *metadata = image.GetMetadata();
    return S_OK;
}

HRESULT LoadFromHDRFile(LPCWSTR path, TexMetadata* metadata, ScratchImage& image)
{
    return LoadWholeFile(path, image, [&](const std::uint8_t* bytes, std::size_t size) {
        return LoadFromHDRMemory(bytes, size, metadata, image);
    });
}

} // namespace DirectX
