// BMP: the OS/2 core header and the Windows headers of 40, 56, 108 and 124 bytes;
// 1-, 4- and 8-bit palettes, 24-bit BGR, and 16- and 32-bit pixels through colour
// masks (5-5-5 and 8-8-8-8 with alpha when the file gives none). Rows are stored
// bottom first unless the height is negative. Run-length and embedded JPEG or PNG
// compression are not read.
//
// Every field is checked against the bytes present before the image is made.
#include "platform/image/DirectXTexDetail.h"

#include <algorithm>
#include <array>
#include <bit>

namespace DirectX::detail {

namespace {

// Decoding runs in two stages. ParseHeader turns the headers into a BmpHeader whose offsets and
// sizes are proven to lie inside the input, and DecodeRows then reads palette and pixels through
// those fields with no bounds checks of its own. DecodeBmp joins the two, allocating the RGBA
// image in between, so a malformed header fails before any image is made.
constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::uint32_t kCoreHeaderBytes = 12;  // OS/2: 16-bit sizes, 3-byte palette entries
constexpr std::uint32_t kInfoHeaderBytes = 40;
constexpr std::size_t kMaskBytes = 3 * 4;       // after a 40-byte header with bit fields
constexpr std::size_t kMasksInHeader = kFileHeaderBytes + kInfoHeaderBytes;  // where longer headers keep them
constexpr std::uint32_t kUncompressed = 0;   // BI_RGB
constexpr std::uint32_t kBitFields = 3;      // BI_BITFIELDS
constexpr std::size_t kMaxPaletteEntries = 256;
constexpr std::uint8_t kOpaque = 255;

bool KnownHeaderSize(std::uint32_t size)
{
    return size == kCoreHeaderBytes || size == kInfoHeaderBytes || size == 56 || size == 108 || size == 124;
}

// One colour channel of a masked pixel, widened to 8 bits by repeating its bits
// (a 5-bit 31 becomes 255).
struct Channel {
    std::uint32_t Mask = 0;
    int Shift = 0;  // right shift that puts the mask's top bit at bit 7
    int Bits = 0;

    // A zero mask leaves Bits at 0, and Of would then loop forever, so callers must not call Of on
    // such a channel. ReadMasks rejects zero colour masks, and DecodeRows tests the alpha mask
    // first.
    explicit Channel(std::uint32_t mask) : Mask(mask)
    {
        if (mask == 0)
            return;
        // Mask 0x7C00 has its top bit at 14, giving a shift of 7; mask 0x001F has it at bit 4,
        // giving -3, which Of takes as a left shift.
        Shift = 31 - std::countl_zero(mask) - 7;
        Bits = std::popcount(mask);
    }

    // The channel is aligned to bit 7, cut down to its own Bits bits, then repeated until at least
    // 8 bits are filled. A 5-bit 16 becomes 16 * 32 + 16 = 528 in 10 bits, and dropping the
    // surplus 2 gives 132.
    std::uint8_t Of(std::uint32_t pixel) const
    {
        std::uint32_t v = pixel & Mask;
        v = Shift < 0 ? v << -Shift : v >> Shift;
        v >>= 8 - Bits;
        std::uint32_t wide = 0;
        int filled = 0;
        for (; filled < 8; filled += Bits)
            wide = (wide << Bits) | v;
        return static_cast<std::uint8_t>(wide >> (filled - 8));
    }
};

// Filled by ParseHeader. All offsets count from the start of the file, and the colour masks stay
// zero for palette and 24-bit images, which never use them.
struct BmpHeader {
    std::size_t Width = 0;
    std::size_t Height = 0;
    bool BottomUp = true;
    int BitsPerPixel = 0;
    std::uint32_t Masks[4] = {};  // red, green, blue, alpha
    bool ZeroAlphaMeansOpaque = false;  // 32-bit files without masks often leave alpha 0
    std::size_t PaletteAt = 0;
    std::size_t PaletteEntryBytes = 4;
    std::size_t PixelsAt = 0;
    std::size_t RowBytes = 0;
};

// Needs h.BitsPerPixel set already, and is called for 16- and 32-bit pixels only. An alpha mask
// left at zero tells DecodeRows to write opaque texels.
HRESULT ReadMasks(const std::uint8_t* bytes, std::size_t size, std::uint32_t headerSize, std::uint32_t compression,
                  BmpHeader& h)
{
    if (compression == kUncompressed) {
        if (h.BitsPerPixel == 16) {
            h.Masks[0] = 0x7C00;
            h.Masks[1] = 0x03E0;
            h.Masks[2] = 0x001F;
        } else {
            h.Masks[0] = 0x00FF0000;
            h.Masks[1] = 0x0000FF00;
            h.Masks[2] = 0x000000FF;
            h.Masks[3] = 0xFF000000;
            h.ZeroAlphaMeansOpaque = true;
        }
        return S_OK;
    }
    const bool afterHeader = headerSize == kInfoHeaderBytes;
    const std::size_t at = afterHeader ? kFileHeaderBytes + kInfoHeaderBytes : kMasksInHeader;
    // The three masks that follow a 40-byte header have no alpha; the longer headers hold a fourth
    // mask for it.
    const int count = afterHeader ? 3 : 4;
    if (at + 4 * count > size)
        return kEndOfFile;
    for (int i = 0; i < count; ++i)
        h.Masks[i] = ReadU32(bytes + at + 4 * i);
    if (h.Masks[0] == 0 || h.Masks[1] == 0 || h.Masks[2] == 0 || (h.Masks[0] == h.Masks[1] && h.Masks[1] == h.Masks[2]))
        return kInvalidData;
    // Channel::Of shifts right by 8 - Bits, which would be negative for a wider mask.
    for (std::uint32_t mask : h.Masks)
        if (std::popcount(mask) > 8)
            return kInvalidData;
    return S_OK;
}

HRESULT ParseHeader(const std::uint8_t* bytes, std::size_t size, BmpHeader& h)
{
    // The extra 4 bytes cover the header size field at offset 14, read just below.
    if (size < kFileHeaderBytes + 4 || bytes[0] != 'B' || bytes[1] != 'M')
        return kInvalidData;
    const std::uint32_t pixelsAt = ReadU32(bytes + 10);
    const std::uint32_t headerSize = ReadU32(bytes + 14);
    // Accepting only the known sizes also keeps the sum in the next check small, so it cannot
    // wrap.
    if (!KnownHeaderSize(headerSize))
        return kInvalidData;
    if (kFileHeaderBytes + headerSize > size)
        return kEndOfFile;
    const std::uint8_t* info = bytes + kFileHeaderBytes;
    // 64 bits, so that negating the lowest 32-bit height does not overflow.
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint32_t compression = kUncompressed;
    if (headerSize == kCoreHeaderBytes) {
        width = ReadU16(info + 4);
        height = ReadU16(info + 6);
        if (ReadU16(info + 8) != 1)
            return kInvalidData;  // planes
        h.BitsPerPixel = ReadU16(info + 10);
        h.PaletteEntryBytes = 3;
    } else {
        width = static_cast<std::int32_t>(ReadU32(info + 4));
        height = static_cast<std::int32_t>(ReadU32(info + 8));
        if (ReadU16(info + 12) != 1)
            return kInvalidData;
        h.BitsPerPixel = ReadU16(info + 14);
        compression = ReadU32(info + 16);
    }
    const int bpp = h.BitsPerPixel;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return kInvalidData;
    if (compression != kUncompressed && !(compression == kBitFields && (bpp == 16 || bpp == 32)))
        return kNotSupported;
    h.BottomUp = height > 0;
    height = height < 0 ? -height : height;
    if (width <= 0 || height <= 0 || !FitsLimits(static_cast<std::size_t>(width), static_cast<std::size_t>(height), 1, 4))
        return E_INVALIDARG;
    h.Width = static_cast<std::size_t>(width);
    h.Height = static_cast<std::size_t>(height);

    std::size_t headersEnd = kFileHeaderBytes + headerSize;
    if (bpp >= 16 && bpp != 24) {
        const HRESULT hr = ReadMasks(bytes, size, headerSize, compression, h);
        if (FAILED(hr))
            return hr;
        // Here the masks lie outside the header, so the earliest place for pixels moves from byte
        // 54 to 66.
        if (compression == kBitFields && headerSize == kInfoHeaderBytes)
            headersEnd += kMaskBytes;
    }
    h.PaletteAt = headersEnd;
    h.PixelsAt = pixelsAt;
    // Palette images need room for at least one entry between the headers and the pixels.
    if (bpp <= 8 && (pixelsAt < headersEnd + h.PaletteEntryBytes))
        return kInvalidData;  // no palette
    if (pixelsAt < headersEnd)
        return kInvalidData;
    // Rows are padded to a multiple of 4 bytes: 3 pixels at 24 bits are 72 bits, (72 + 31) / 32 =
    // 3 words, so 12 bytes.
    h.RowBytes = (h.Width * static_cast<std::size_t>(bpp) + 31) / 32 * 4;
    // The offset is tested first, so the subtraction cannot wrap. This check is what lets
    // DecodeRows read every row, and the palette before them, without further tests.
    if (pixelsAt > size || h.RowBytes * h.Height > size - pixelsAt)
        return kEndOfFile;
    return S_OK;
}

void DecodeRows(const std::uint8_t* bytes, const BmpHeader& h, const Image& out)
{
    // Indices past the file's palette show black.
    std::array<std::array<std::uint8_t, 4>, kMaxPaletteEntries> palette;
    palette.fill({0, 0, 0, kOpaque});
    if (h.BitsPerPixel <= 8) {
        // The entry count comes from the gap before the pixels, not from a header field: pixels at
        // 1078 after a 40-byte header give (1078 - 54) / 4 = 256 entries. A larger gap is capped
        // to the table.
        const std::size_t entries =
            std::min(kMaxPaletteEntries, (h.PixelsAt - h.PaletteAt) / h.PaletteEntryBytes);
        for (std::size_t i = 0; i < entries; ++i) {
            const std::uint8_t* bgr = bytes + h.PaletteAt + i * h.PaletteEntryBytes;
            palette[i] = {bgr[2], bgr[1], bgr[0], kOpaque};
        }
    }
    const Channel red(h.Masks[0]), green(h.Masks[1]), blue(h.Masks[2]), alpha(h.Masks[3]);
    const int bpp = h.BitsPerPixel;
    const int perByte = bpp < 8 ? 8 / bpp : 1;
    const unsigned indexMask = (1u << std::min(bpp, 8)) - 1;
    for (std::size_t row = 0; row < h.Height; ++row) {
        const std::uint8_t* in = bytes + h.PixelsAt + row * h.RowBytes;
        // The first stored row of a bottom-up file lands in the image's last row.
        std::uint8_t* texel = out.pixels + (h.BottomUp ? h.Height - 1 - row : row) * out.rowPitch;
        for (std::size_t x = 0; x < h.Width; ++x, texel += 4) {
            if (bpp <= 8) {
                // The leftmost pixel sits in the high bits of its byte.
                const int shift = (perByte - 1 - static_cast<int>(x % perByte)) * bpp;
                // At 4 bits, perByte is 2: pixel 0 uses shift 4 and pixel 1 shift 0, both masked
                // with 15.
                const unsigned index = (in[x / perByte] >> shift) & indexMask;
                std::copy(palette[index].begin(), palette[index].end(), texel);
            } else if (bpp == 24) {
                const std::uint8_t* bgr = in + 3 * x;
                texel[0] = bgr[2];
                texel[1] = bgr[1];
                texel[2] = bgr[0];
                texel[3] = kOpaque;
            } else {
                const std::uint32_t pixel = bpp == 16 ? ReadU16(in + 2 * x) : ReadU32(in + 4 * x);
                texel[0] = red.Of(pixel);
                texel[1] = green.Of(pixel);
                texel[2] = blue.Of(pixel);
                texel[3] = h.Masks[3] ? alpha.Of(pixel) : kOpaque;
            }
        }
    }
}

} // namespace

HRESULT DecodeBmp(const std::uint8_t* bytes, std::size_t size, ScratchImage& image)
{
    BmpHeader header;
    HRESULT hr = ParseHeader(bytes, size, header);
    if (FAILED(hr))
        return hr;
    hr = InitializeRgba8(image, header.Width, header.Height);
    if (FAILED(hr))
        return hr;
    const Image& out = *image.GetImage(0, 0, 0);
    DecodeRows(bytes, header, out);
    // Opacity is decided for the whole image, so it has to wait until all rows are decoded. A
    // single nonzero alpha keeps every stored value, including the zeros.
    if (header.ZeroAlphaMeansOpaque) {
        std::uint8_t* const end = out.pixels + out.slicePitch;
        bool anyAlpha = false;
        for (const std::uint8_t* a = out.pixels + 3; a < end && !anyAlpha; a += 4)
            anyAlpha = *a != 0;
        if (!anyAlpha)
            for (std::uint8_t* a = out.pixels + 3; a < end; a += 4)
                *a = kOpaque;
    }
    return S_OK;
}

} // namespace DirectX::detail
