// PNG through libpng: every colour type and bit depth, palettes and transparency
// chunks, interlaced or not, made RGBA8 by libpng's own transformations.
//
// libpng reports a fatal error by longjmp back to the setjmp in DecodePngInto.
// The jump crosses only libpng's own frames and our C-style callbacks, none of
// which owns an object with a destructor. Checksums (of the chunks and of the
// compressed data) are not verified, as the decoder before this one did not: a
// flipped bit gives a wrong texel, not a missing texture, and the data is still
// checked for sense.
#include "platform/image/DirectXTexDetail.h"

#include <csetjmp>
#include <cstring>

#include <png.h>

namespace DirectX::detail {

namespace {

constexpr png_byte kOpaque = 0xFF;

struct PngSource {
    const std::uint8_t* Bytes;
    std::size_t Size;
    std::size_t Position;
};

void ReadFromSource(png_structp png, png_bytep out, png_size_t count)
{
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (count > source->Size - source->Position)
        png_error(png, "the file ends early");
    std::memcpy(out, source->Bytes + source->Position, count);
    source->Position += count;
}

[[noreturn]] void EscapeFromLibpng(png_structp png, png_const_charp) { png_longjmp(png, 1); }

void IgnoreWarning(png_structp, png_const_charp) {}

// Everything to RGBA8: palettes, low bit depths and transparency chunks expanded,
// 16-bit channels cut to their high byte, grey spread over red, green and blue,
// opaque alpha added where the file has none.
void AskForRgba8(png_structp png, png_infop info)
{
    const png_byte colorType = png_get_color_type(png, info);
    const png_byte bitDepth = png_get_bit_depth(png, info);
    const bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (colorType == PNG_COLOR_TYPE_PALETTE || bitDepth < 8 || transparency)
        png_set_expand(png);
    if (bitDepth == 16)
        png_set_strip_16(png);
    if ((colorType & PNG_COLOR_MASK_COLOR) == 0)
        png_set_gray_to_rgb(png);
    if ((colorType & PNG_COLOR_MASK_ALPHA) == 0 && !transparency)
        png_set_filler(png, kOpaque, PNG_FILLER_AFTER);
}

} // namespace

// Every libpng call that can fail; see the file comment for why this frame holds
// nothing but plain data.
HRESULT DecodePng(const std::uint8_t* bytes, std::size_t size, ScratchImage& image)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, EscapeFromLibpng, IgnoreWarning);
    if (!png)
        return E_OUTOFMEMORY;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return E_OUTOFMEMORY;
    }
    PngSource source{bytes, size, 0};
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        image.Release();
        return kInvalidData;
    }
    png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    png_set_read_fn(png, &source, ReadFromSource);
    png_read_info(png, info);

    const HRESULT hr = InitializeRgba8(image, png_get_image_width(png, info), png_get_image_height(png, info));
    if (FAILED(hr)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return hr;
    }
    AskForRgba8(png, info);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const Image& out = *image.GetImage(0, 0, 0);
    if (png_get_rowbytes(png, info) != out.rowPitch)
        png_error(png, "not RGBA8 after all");
    for (int pass = 0; pass < passes; ++pass)
        for (std::size_t y = 0; y < out.height; ++y)
            png_read_row(png, out.pixels + y * out.rowPitch, nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return S_OK;
}

} // namespace DirectX::detail
