// JPEG through libjpeg-turbo: baseline, progressive and arithmetic-coded files of
// one (grey), three (YCbCr or RGB) or four (CMYK or YCCK) components.
//
// libjpeg reports a fatal error by calling a function that must not return; ours
// jumps back to the setjmp in DecodeJpegInto. The jump crosses only libjpeg's own
// frames and our C-style callbacks, none of which owns an object with a
// destructor. Warnings about corrupt or missing data fail the load as well: a
// decoder that patches holes with grey would report a broken file as a picture.
#include "platform/image/DirectXTexDetail.h"

#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE and size_t declared before it

#include <jpeglib.h>
#include <jerror.h>

namespace DirectX::detail {

namespace {

// A progressive file has a dozen scans or so; each scan walks every block of the
// image, so a hostile file of thousands of tiny scans would decode for minutes.
constexpr int kMaxScans = 500;
constexpr int kRgbaBytes = 4;
static_assert(sizeof(unsigned long) >= sizeof(std::size_t), "libjpeg takes the file's size as unsigned long");

struct JpegErrors {
    jpeg_error_mgr Base;  // first, so that libjpeg's pointer to it points at the whole
    std::jmp_buf Escape;
};

[[noreturn]] void EscapeFromLibjpeg(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->Escape, 1);
}

void OnMessage(j_common_ptr info, int level)
{
    if (level >= 0)
        return;  // trace output
    switch (info->err->msg_code) {
    case JWRN_JFIF_MAJOR:   // an unknown JFIF revision
    case JWRN_ADOBE_XFORM:  // an unknown Adobe transform code
    case JWRN_BOGUS_ICC:    // a broken colour profile, which is not used
        return;
    default:  // corrupt entropy data, a premature end of the file, and the like
        EscapeFromLibjpeg(info);
    }
}

void Silent(j_common_ptr) {}

void LimitScans(j_common_ptr info)
{
    if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxScans)
        EscapeFromLibjpeg(info);
}

// 0..255 x 0..255 to 0..255, rounded.
std::uint8_t MultiplyUnit(std::uint8_t a, std::uint8_t b)
{
    const unsigned t = static_cast<unsigned>(a) * b + 128;
    return static_cast<std::uint8_t>((t + (t >> 8)) >> 8);
}

// libjpeg gives Adobe's inverted CMYK (YCCK files converted to it): each colour
// channel scaled by the black channel is the RGB value.
void CmykToRgba(std::uint8_t* row, std::size_t width)
{
    for (std::size_t x = 0; x < width; ++x, row += kRgbaBytes) {
        const std::uint8_t k = row[3];
        row[0] = MultiplyUnit(row[0], k);
        row[1] = MultiplyUnit(row[1], k);
        row[2] = MultiplyUnit(row[2], k);
        row[3] = 255;
    }
}

} // namespace

// Every libjpeg call; see the file comment for why this frame holds nothing but
// plain data.
HRESULT DecodeJpeg(const std::uint8_t* bytes, std::size_t size, ScratchImage& image)
{
    jpeg_decompress_struct info;
    JpegErrors errors;
    jpeg_progress_mgr progress{};
    info.err = jpeg_std_error(&errors.Base);
    errors.Base.error_exit = EscapeFromLibjpeg;
    errors.Base.emit_message = OnMessage;
    errors.Base.output_message = Silent;
    if (setjmp(errors.Escape)) {
        jpeg_destroy_decompress(&info);
        image.Release();
        return kInvalidData;
    }
    jpeg_create_decompress(&info);
    progress.progress_monitor = LimitScans;
    info.progress = &progress;
    jpeg_mem_src(&info, bytes, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);

    const bool cmyk = info.num_components == 4;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    const HRESULT hr = InitializeRgba8(image, info.image_width, info.image_height);
    if (FAILED(hr)) {
        jpeg_destroy_decompress(&info);
        return hr;
    }
    jpeg_start_decompress(&info);
    const Image& out = *image.GetImage(0, 0, 0);
    if (info.output_width != out.width || info.output_height != out.height || info.output_components != kRgbaBytes)
        EscapeFromLibjpeg(reinterpret_cast<j_common_ptr>(&info));
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out.pixels + info.output_scanline * out.rowPitch;
        jpeg_read_scanlines(&info, &row, 1);
        if (cmyk)
            CmykToRgba(row, out.width);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return S_OK;
}

} // namespace DirectX::detail
