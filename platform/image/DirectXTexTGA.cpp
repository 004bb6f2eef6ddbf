// TGA: true-colour (15, 16, 24 and 32 bits), grey (8 bits, or 16 with alpha) and
// colour-mapped images (8- or 16-bit indices into a map of 8-, 15/16-, 24- or
// 32-bit entries), plain or run-length encoded; rows bottom first unless the
// descriptor says top first. 15- and 16-bit colours are 5-5-5 and opaque.
//
// A TGA file has no signature, so the header is checked field by field first:
// that keeps other formats out of this reader.
#include "platform/image/DirectXTex.h"
#include "platform/image/DirectXTexDetail.h"

#include <array>

namespace DirectX {

using namespace detail;

namespace {

constexpr std::size_t kHeaderBytes = 18;
constexpr std::uint8_t kTopFirst = 0x20;  // descriptor bit: rows stored from the top
constexpr std::uint8_t kRunLength = 8;    // image type bit
constexpr std::uint8_t kRepeatPacket = 0x80;
constexpr std::uint8_t kPacketCount = 0x7F;
constexpr std::uint8_t kOpaque = 255;
constexpr int kFiveBitMax = 31;

enum class Texel { Grey, GreyAlpha, Rgb555, Bgr, Bgra };

std::size_t BytesOf(Texel texel)
{
    switch (texel) {
    case Texel::Grey: return 1;
    case Texel::GreyAlpha:
    case Texel::Rgb555: return 2;
    case Texel::Bgr: return 3;
    case Texel::Bgra: return 4;
    }
    return 0;
}

// The stored layout of `bits` bits; false for a depth no TGA writer uses.
bool TexelOf(int bits, bool grey, Texel& texel)
{
    switch (bits) {
    case 8: texel = Texel::Grey; return true;
    case 16: texel = grey ? Texel::GreyAlpha : Texel::Rgb555; return true;
    case 15: texel = Texel::Rgb555; return true;
    case 24: texel = Texel::Bgr; return true;
    case 32: texel = Texel::Bgra; return true;
    default: return false;
    }
}

std::array<std::uint8_t, 4> ToRgba(const std::uint8_t* p, Texel texel)
{
    switch (texel) {
    case Texel::Grey: return {p[0], p[0], p[0], kOpaque};
    case Texel::GreyAlpha: return {p[0], p[0], p[0], p[1]};
    case Texel::Rgb555: {
        const std::uint16_t v = ReadU16(p);
        auto widen = [](int c) { return static_cast<std::uint8_t>(c * 255 / kFiveBitMax); };
        return {widen((v >> 10) & kFiveBitMax), widen((v >> 5) & kFiveBitMax), widen(v & kFiveBitMax), kOpaque};
    }
    case Texel::Bgr: return {p[2], p[1], p[0], kOpaque};
    case Texel::Bgra: return {p[2], p[1], p[0], p[3]};
    }
    return {};
}

struct TgaHeader {
    std::size_t Width = 0;
    std::size_t Height = 0;
    bool Mapped = false;
    bool RunLength = false;
    bool TopFirst = false;
    Texel Stored = Texel::Grey;  // a pixel's colour, or a map entry's for a mapped image
    std::size_t IndexBytes = 0;  // mapped images: 1 or 2
    std::size_t MapFirst = 0;    // index of the map's first entry
    std::size_t MapLength = 0;
    std::size_t DataAt = 0;      // the map, if any, then the pixels
};

bool ParseHeader(const std::uint8_t* bytes, std::size_t size, TgaHeader& h)
{
    if (size < kHeaderBytes)
        return false;
    const std::uint8_t mapType = bytes[1];
    const std::uint8_t imageType = bytes[2];
    const int bits = bytes[16];
    h.Mapped = mapType == 1;
    h.RunLength = (imageType & kRunLength) != 0;
    const std::uint8_t kind = imageType & ~kRunLength;
    if (mapType > 1 || imageType > 11 || (h.Mapped ? kind != 1 : kind != 2 && kind != 3))
        return false;
    h.Width = ReadU16(bytes + 12);
    h.Height = ReadU16(bytes + 14);
    h.TopFirst = (bytes[17] & kTopFirst) != 0;
    h.DataAt = kHeaderBytes + bytes[0];
    if (h.Width == 0 || h.Height == 0)
        return false;
    if (h.Mapped) {
        h.MapFirst = ReadU16(bytes + 3);
        h.MapLength = ReadU16(bytes + 5);
        if ((bits != 8 && bits != 16) || h.MapLength == 0)
            return false;
        h.IndexBytes = static_cast<std::size_t>(bits) / 8;
        return TexelOf(bytes[7], false, h.Stored);
    }
    return TexelOf(bits, kind == 3, h.Stored);
}

// Reads the pixels in stored order, run-length packets free to run across rows.
class PixelReader {
public:
    PixelReader(const std::uint8_t* bytes, std::size_t size, std::size_t at, std::size_t pixelBytes, bool runLength)
        : Bytes(bytes), Size(size), At(at), PixelBytes(pixelBytes), RunLength(runLength)
    {
    }

    // The next pixel's bytes, or null when the file ends first.
    const std::uint8_t* Next()
    {
        if (RunLength && Left == 0) {
            if (At >= Size)
                return nullptr;
            const std::uint8_t packet = Bytes[At++];
            Left = 1 + (packet & kPacketCount);
            Repeat = (packet & kRepeatPacket) != 0;
            Fresh = true;
        }
        if (RunLength)
            --Left;
        if (RunLength && Repeat && !Fresh)
            return Current;
        Fresh = false;
        if (PixelBytes > Size - At)
            return nullptr;
        Current = Bytes + At;
        At += PixelBytes;
        return Current;
    }

private:
    const std::uint8_t* Bytes;
    std::size_t Size;
    std::size_t At;
    std::size_t PixelBytes;
    bool RunLength;
    std::size_t Left = 0;  // pixels left in the current packet
    bool Repeat = false;
    bool Fresh = false;    // the packet's first pixel is still to be read
    const std::uint8_t* Current = nullptr;
};

HRESULT DecodeTga(const std::uint8_t* bytes, std::size_t size, TexMetadata* metadata, ScratchImage& image)
{
    image.Release();
    TgaHeader h;
    if (!bytes || !ParseHeader(bytes, size, h))
        return E_FAIL;
    if (h.DataAt > size)
        return kEndOfFile;
    const std::size_t entryBytes = BytesOf(h.Stored);
    std::size_t pixelsAt = h.DataAt;
    if (h.Mapped) {
        if (h.MapLength * entryBytes > size - h.DataAt)
            return kEndOfFile;
        pixelsAt += h.MapLength * entryBytes;
    }
    HRESULT hr = InitializeRgba8(image, h.Width, h.Height);
    if (FAILED(hr))
        return hr;

    std::vector<std::array<std::uint8_t, 4>> map;
    for (std::size_t i = 0; i < h.MapLength; ++i)
        map.push_back(ToRgba(bytes + h.DataAt + i * entryBytes, h.Stored));
    const Image& out = *image.GetImage(0, 0, 0);
    PixelReader reader(bytes, size, pixelsAt, h.Mapped ? h.IndexBytes : entryBytes, h.RunLength);
    for (std::size_t row = 0; row < h.Height; ++row) {
        std::uint8_t* texel = out.pixels + (h.TopFirst ? row : h.Height - 1 - row) * out.rowPitch;
        for (std::size_t x = 0; x < h.Width; ++x, texel += 4) {
            const std::uint8_t* pixel = reader.Next();
            if (!pixel) {
                image.Release();
                return kEndOfFile;
            }
            std::array<std::uint8_t, 4> rgba;
            if (h.Mapped) {
                // An index outside the map shows the map's first entry.
                const std::size_t index = h.IndexBytes == 1 ? pixel[0] : ReadU16(pixel);
                rgba = index >= h.MapFirst && index - h.MapFirst < map.size() ? map[index - h.MapFirst] : map[0];
            } else {
                rgba = ToRgba(pixel, h.Stored);
            }
            std::copy(rgba.begin(), rgba.end(), texel);
        }
    }
    if (metadata)
        *metadata = image.GetMetadata();
    return S_OK;
}

} // namespace

HRESULT LoadFromTGAMemory(const void* source, std::size_t size, TexMetadata* metadata, ScratchImage& image)
{
    image.Release();
    if (!source || size == 0)
        return E_INVALIDARG;
    return DecodeTga(static_cast<const std::uint8_t*>(source), size, metadata, image);
}

HRESULT LoadFromTGAFile(LPCWSTR path, TexMetadata* metadata, ScratchImage& image)
{
    return LoadWholeFile(path, image, [&](const std::uint8_t* bytes, std::size_t size) {
        return LoadFromTGAMemory(bytes, size, metadata, image);
    });
}

} // namespace DirectX
