// Every kind of PNG, JPEG, BMP and TGA file the readers take, each decoded both
// by the texture library and by stb_image, the game's decoder before this one:
// the texels must be the same (within the lossy coding's rounding for JPEG).
// PNG and JPEG files are written with libpng and libjpeg, BMP and TGA byte by byte.
#include "platform/image/DirectXTex.h"
#include "tests/platform/image/DirectXTexTestFiles.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

using namespace DirectX;
using namespace texture_test;

namespace {

// Bytes from a small alphabet, so that runs, repeated colours and transparency
// keys occur in the data.
class Samples {
public:
    // The low bits of such a generator repeat after a few steps, so the index is taken from bit 16
    // up. From the starting state of 1 the first four bytes are 80, 80, 37 and FF.
    std::uint8_t Next()
    {
        State = State * 1103515245u + 12345u;
        return kAlphabet[(State >> 16) % 4];
    }
    // Moves the state on, so the order in which a writer takes its palette, id and pixels decides
    // the bytes of its file.
    Bytes Take(std::size_t count)
    {
        Bytes out(count);
        for (std::uint8_t& b : out) b = Next();
        return out;
    }

private:
    static constexpr std::uint8_t kAlphabet[4] = {0x00, 0x37, 0x80, 0xFF};
    // Each writer makes its own Samples from this same seed, so a case gives the same file on
    // every run. The arithmetic is unsigned and wraps without harm.
    std::uint32_t State = 1;
};

// The reference side of each comparison. A rejected file fails the test here, so two decoders that
// both give nothing cannot pass as equal.
std::vector<std::uint8_t> StbTexels(const Bytes& file)
{
    int width = 0, height = 0, components = 0;
    // The final 4 makes stb expand every kind of file to RGBA; components only receives the file's
    // own channel count.
    stbi_uc* pixels = stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &width, &height,
                                            &components, 4);
    EXPECT_NE(pixels, nullptr) << "stb rejects the test file";
    if (!pixels) return {};
    // stb owns its buffer, so the texels are copied out before it is freed.
    std::vector<std::uint8_t> out(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(pixels);
    return out;
}

// Decodes with the library and checks size and format on the way. TGA has no signature at its
// start to be known by, so the caller names it with the flag.
std::vector<std::uint8_t> OurTexels(const Bytes& file, bool tga, std::size_t width, std::size_t height)
{
    ScratchImage image;
    TexMetadata metadata;
    const HRESULT hr = tga ? LoadFromTGAMemory(file.data(), file.size(), &metadata, image)
                           : LoadFromWICMemory(file.data(), file.size(), WIC_FLAGS_ALL_FRAMES, &metadata, image);
    EXPECT_EQ(hr, S_OK);
    // Stops before metadata and image are read, which a failed load need not have filled.
    if (FAILED(hr)) return {};
    EXPECT_EQ(metadata.width, width);
    EXPECT_EQ(metadata.height, height);
    EXPECT_EQ(metadata.format, DXGI_FORMAT_R8G8B8A8_UNORM);
    const Image* level = image.GetImage(0, 0, 0);
    // Copies the whole slice out, as the scratch image dies with this function. The comparison
    // with stb needs rows without padding: 13 x 7 texels must give 13 * 4 * 7 = 364 bytes.
    return {level->pixels, level->pixels + level->slicePitch};
}

// Alpha is not looked at, and an empty vector counts as grey, so the callers compare sizes or
// texels as well.
bool AllGrey(const std::vector<std::uint8_t>& rgba)
{
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
        if (rgba[i] != rgba[i + 1] || rgba[i] != rgba[i + 2]) return false;
    return true;
}

// --- PNG, written with libpng -----------------------------------------------

struct PngCase {
    const char* name;
    int colorType;
    int bitDepth;
    bool interlaced = false;
    bool transparency = false;  // a tRNS chunk: palette alphas or a colour key
};

// libpng calls this many times per file, with pieces of chunks; the io pointer is the Bytes object
// given to png_set_write_fn.
void AppendPng(png_structp png, png_bytep data, png_size_t size)
{
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

// Does nothing, since nothing is buffered, but must be passed: without it libpng falls back on its
// own flush, which takes the io pointer for a FILE.
void FlushPng(png_structp) {}

Bytes WritePng(const PngCase& c, int width, int height)
{
    // Samples per pixel, indexed by PNG colour type: grey 1, RGB 3, palette 1, grey with alpha 2,
    // RGBA 4. Types 1 and 5 do not exist in PNG.
    static const int kChannels[7] = {1, 0, 3, 1, 2, 0, 4};
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, AppendPng, FlushPng);
    png_set_IHDR(png, info, width, height, c.bitDepth, c.colorType,
                 c.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    Samples samples;
    // One entry for each index the depth can express, so no index in the random rows falls outside
    // the palette. The cap keeps 16-bit files, which have no palette, from asking for 65536
    // entries.
    std::vector<png_color> palette(std::size_t{1} << std::min(c.bitDepth, 8));
    std::vector<png_byte> alphas;
    if (c.colorType == PNG_COLOR_TYPE_PALETTE) {
        for (png_color& entry : palette) entry = {samples.Next(), samples.Next(), samples.Next()};
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
        // A tRNS chunk may not hold more alphas than the palette has entries, so a 1-bit palette
        // case cannot ask for transparency with these three.
        alphas = {0, 128, 255};  // the rest stay opaque
    }
    // Keys made of the data's own byte values, so that some texels match them.
    const std::uint16_t key = c.bitDepth == 16 ? 0x3780 : c.bitDepth == 8 ? 0x37 : 1;
    // The members are index, red, green, blue and grey. An RGB texel is keyed out only when all
    // three channels match, at 8 bits 37 00 37; a grey file uses the last member alone.
    png_color_16 keyColor{0, key, 0x0000, key, key};
    if (c.transparency)
        png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), &keyColor);
    png_write_info(png, info);
    // Rows are packed and rounded up to whole bytes: 13 pixels of 1 bit take 2 bytes, 13 of 16-bit
    // RGB take 78.
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * kChannels[c.colorType] * c.bitDepth + 7) / 8;
    std::vector<Bytes> rows;
    std::vector<png_bytep> pointers;
    for (int y = 0; y < height; ++y) rows.push_back(samples.Take(rowBytes));
    for (Bytes& row : rows) pointers.push_back(row.data());
    // Takes all the rows at once because it runs the Adam7 passes itself for an interlaced file.
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// --- JPEG, written with libjpeg ---------------------------------------------

struct JpegCase {
    const char* name;
    J_COLOR_SPACE input;  // what the samples are
    int components;
    // libjpeg converts from the input space to this one while compressing; equal values store the
    // samples unconverted.
    J_COLOR_SPACE stored;  // what the file holds
    bool progressive = false;
};

// With libjpeg's default halving of the chroma, a coded unit of a YCbCr file covers 16 x 16
// pixels, so the 24 rows leave the last row of units half filled and test the cropping.
constexpr int kJpegWidth = 32;
constexpr int kJpegHeight = 24;

// Smooth ramps, which the lossy coding keeps within a few levels.
Bytes JpegSamples(int components)
{
    Bytes out;
    // No value may leave 0 to 255, or the cast would wrap and put a sharp edge in the ramp. Odd
    // components run from 40 to 40 + 31 * 5 + 23 = 218; even ones go down from 230 to 230 - 23 * 6
    // - 31 * 2 = 30.
    for (int y = 0; y < kJpegHeight; ++y)
        for (int x = 0; x < kJpegWidth; ++x)
            for (int c = 0; c < components; ++c)
                out.push_back(static_cast<std::uint8_t>(
                    c % 2 ? 40 + x * 5 + y : 230 - y * 6 - x * c));
    return out;
}

// Compresses the ramps in memory. A scan script, if given, replaces the library's own choice of
// scans and must outlive the call to jpeg_start_compress.
Bytes WriteJpeg(const JpegCase& c, const jpeg_scan_info* script = nullptr, int scans = 0)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Given a null buffer, libjpeg allocates one with malloc and grows it as needed; it is the
    // caller's to free, hence std::free below.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = kJpegWidth;
    info.image_height = kJpegHeight;
    info.input_components = c.components;
    info.in_color_space = c.input;
    jpeg_set_defaults(&info);
    // Must follow jpeg_set_defaults, which picks a stored space of its own from the input space,
    // YCbCr for RGB, and would undo this choice.
    jpeg_set_colorspace(&info, c.stored);
    jpeg_set_quality(&info, 95, TRUE);
    // Builds its scans from the components and colour space set so far, so it comes after both.
    if (c.progressive) jpeg_simple_progression(&info);
    if (script) {
        info.scan_info = script;
        info.num_scans = scans;
    }
    jpeg_start_compress(&info, TRUE);
    Bytes samples = JpegSamples(c.components);
    while (info.next_scanline < info.image_height) {
        // jpeg_write_scanlines moves next_scanline on, which both ends the loop and finds the next
        // row.
        JSAMPROW row = samples.data() + info.next_scanline * kJpegWidth * c.components;
        jpeg_write_scanlines(&info, &row, 1);
    }
    // Writes out the last of the coded data and the end marker and settles buffer and size, so the
    // copy has to wait for it.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

// --- BMP, byte by byte -------------------------------------------------------

struct BmpCase {
    const char* name;
    // Counts the header's own four-byte size field: 12 is the core header, 40 the info header, 108
    // and 124 versions 4 and 5.
    std::uint32_t headerSize;
    int bpp;
    int width;
    int height;  // negative: rows stored from the top
    std::uint32_t compression = 0;
    std::vector<std::uint32_t> masks = {};  // red, green, blue (, alpha)
    bool zeroAlpha = false;  // 32-bit: every alpha byte 0
};

// Collects header, palette and pixels apart, because the file header in front of them needs their
// sizes. The header buffer leaves out its own size field, which is written with the file header;
// hence the "- 4" and "14 + 4" below.
Bytes WriteBmp(const BmpCase& c)
{
    Samples samples;
    Bytes header;
    // The core header has 16-bit sizes, no compression field and palette entries of three bytes
    // instead of four.
    const bool core = c.headerSize == 12;
    if (core) {
        Put16(header, static_cast<std::uint16_t>(c.width));
        Put16(header, static_cast<std::uint16_t>(c.height));
        Put16(header, 1);
        Put16(header, static_cast<std::uint16_t>(c.bpp));
    } else {
        Put32(header, static_cast<std::uint32_t>(c.width));
        // A negative height goes out in two's complement: -4 becomes 0xFFFFFFFC, which marks rows
        // stored from the top.
        Put32(header, static_cast<std::uint32_t>(c.height));
        Put16(header, 1);
        Put16(header, static_cast<std::uint16_t>(c.bpp));
        Put32(header, c.compression);
        for (int i = 0; i < 5; ++i) Put32(header, 0);  // image size, resolution, colours used and important
        // Headers longer than 40 bytes hold the four masks inside, right after the first 40 bytes,
        // with 0 for those not given.
        if (c.headerSize > 40)
            for (std::size_t i = 0; i < 4; ++i) Put32(header, i < c.masks.size() ? c.masks[i] : 0);
        // Pads the longer headers with zeros to their full size. The 40-byte header is already at
        // its 36 bytes here, so its masks, appended next, follow the header instead of being part
        // of it.
        header.resize(c.headerSize - 4, 0);
        if (c.headerSize == 40)
            for (std::uint32_t mask : c.masks) Put32(header, mask);
    }
    Bytes palette;
    if (c.bpp <= 8)
        for (int i = 0; i < (1 << c.bpp); ++i) {
            const Bytes entry = samples.Take(core ? 3 : 4);
            palette.insert(palette.end(), entry.begin(), entry.end());
        }
    // Rows are padded to four bytes: 13 pixels of 1 bit take 4 bytes, 5 of 24 bits take 16 for 15
    // used.
    const std::size_t rowBytes = (static_cast<std::size_t>(c.width) * c.bpp + 31) / 32 * 4;
    Bytes pixels = samples.Take(rowBytes * static_cast<std::size_t>(std::abs(c.height)));
    // Rows of 32-bit pixels have no padding, so every fourth byte is an alpha.
    if (c.zeroAlpha)
        for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 0;

    Bytes out = {'B', 'M'};
    // The plain 24-bit case gives 14 + 4 + 36 = 54; the 5-6-5 case has 12 bytes of masks in the
    // header buffer and gives 66.
    const std::uint32_t pixelsAt = static_cast<std::uint32_t>(14 + 4 + header.size() + palette.size());
    Put32(out, pixelsAt + static_cast<std::uint32_t>(pixels.size()));
    Put32(out, 0);
    Put32(out, pixelsAt);
    Put32(out, c.headerSize);
    // The order must be the one pixelsAt was summed in.
    for (const Bytes* part : {&header, &palette, &pixels}) out.insert(out.end(), part->begin(), part->end());
    return out;
}

// --- TGA, byte by byte -------------------------------------------------------

struct TgaCase {
    const char* name;
    // 1 is mapped, 2 true colour and 3 grey; adding 8 makes it run-length coded.
    std::uint8_t imageType;
    int bits;  // per pixel, or per index for a mapped image
    int width;
    int height;
    bool topFirst = false;
    int mapEntryBits = 0;  // mapped images
    int mapLength = 0;
    std::uint8_t idLength = 0;
};

// Run-length packets over the whole pixel stream: repeats of 2 or more become a
// repeat packet, the rest raw packets; both run on across rows.
Bytes RunLength(const Bytes& pixels, std::size_t pixelBytes)
{
    Bytes out;
    const std::size_t count = pixels.size() / pixelBytes;
    auto same = [&](std::size_t a, std::size_t b) {
        return std::memcmp(&pixels[a * pixelBytes], &pixels[b * pixelBytes], pixelBytes) == 0;
    };
    // There is no step in the loop head: each round moves i on by the pixels its packet covers, at
    // least one.
    for (std::size_t i = 0; i < count;) {
        std::size_t run = 1;
        while (i + run < count && run < 128 && same(i, i + run)) ++run;
        if (run >= 2) {
            // The top bit marks a repeat and the low seven bits hold the count less one, so 5
            // equal pixels give 0x84, and 128, the most a packet can hold, gives 0xFF. The pixel
            // itself is stored once.
            out.push_back(static_cast<std::uint8_t>(0x80 | (run - 1)));
            out.insert(out.end(), &pixels[i * pixelBytes], &pixels[(i + 1) * pixelBytes]);
        } else {
            // Goes on until the next pixel starts a pair of equal ones, which is left for a repeat
            // packet. A B C C gives a raw packet of two (0x01, A, B), then a repeat of two (0x81,
            // C).
            std::size_t raw = 1;
            while (i + raw < count && raw < 128 && !(i + raw + 1 < count && same(i + raw, i + raw + 1))) ++raw;
            out.push_back(static_cast<std::uint8_t>(raw - 1));
            out.insert(out.end(), &pixels[i * pixelBytes], &pixels[(i + raw) * pixelBytes]);
            run = raw;
        }
        i += run;
    }
    return out;
}

// Writes the 18-byte header, then id, colour map and pixels, the order in which a TGA reader must
// find them.
Bytes WriteTga(const TgaCase& c)
{
    Samples samples;
    Bytes out = {c.idLength, static_cast<std::uint8_t>(c.mapLength ? 1 : 0), c.imageType};
    Put16(out, 0);  // first map entry
    Put16(out, static_cast<std::uint16_t>(c.mapLength));
    out.push_back(static_cast<std::uint8_t>(c.mapEntryBits));
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, static_cast<std::uint16_t>(c.width));
    Put16(out, static_cast<std::uint16_t>(c.height));
    out.push_back(static_cast<std::uint8_t>(c.bits));
    // Bit 0x20 puts the first row at the top; without it rows run from the bottom. The low four
    // bits, the alpha depth, stay 0 even in the 32-bit cases.
    out.push_back(c.topFirst ? 0x20 : 0);
    const Bytes id = samples.Take(c.idLength);
    out.insert(out.end(), id.begin(), id.end());
    // Map entries take whole bytes, so a 16-bit entry counts 2.
    const Bytes map = samples.Take(static_cast<std::size_t>(c.mapLength) * ((c.mapEntryBits + 7) / 8));
    out.insert(out.end(), map.begin(), map.end());
    // Rounds up, so that 15-bit pixels take 2 bytes as 16-bit ones do.
    const std::size_t pixelBytes = static_cast<std::size_t>(c.bits + 7) / 8;
    Bytes pixels = samples.Take(pixelBytes * c.width * c.height);
    if (c.mapLength)  // indices within the map
        for (std::size_t i = 0; i < pixels.size(); i += pixelBytes) {
            // With a map of 3 the sample bytes 37, 80 and FF become indices 1, 2 and 0.
            pixels[i] %= static_cast<std::uint8_t>(c.mapLength);
            // The high byte of a little-endian index would add multiples of 256 and point far past
            // the map.
            if (pixelBytes == 2) pixels[i + 1] = 0;
        }
    // Coded only after the indices are reduced, so that runs are found in the values really
    // stored.
    const Bytes stored = c.imageType & 8 ? RunLength(pixels, pixelBytes) : pixels;
    out.insert(out.end(), stored.begin(), stored.end());
    return out;
}

} // namespace

TEST(DirectXTexFormats, PngOfEveryColourTypeAndDepthDecodesAsBefore)
{
    const PngCase cases[] = {
        {"grey 1", PNG_COLOR_TYPE_GRAY, 1},
        {"grey 2 interlaced", PNG_COLOR_TYPE_GRAY, 2, true},
        {"grey 4 with key", PNG_COLOR_TYPE_GRAY, 4, false, true},
        {"grey 8 with key", PNG_COLOR_TYPE_GRAY, 8, false, true},
        {"grey 16 with key", PNG_COLOR_TYPE_GRAY, 16, false, true},
        {"grey alpha 8", PNG_COLOR_TYPE_GRAY_ALPHA, 8},
        {"grey alpha 16 interlaced", PNG_COLOR_TYPE_GRAY_ALPHA, 16, true},
        {"rgb 8 with key", PNG_COLOR_TYPE_RGB, 8, false, true},
        {"rgb 16 with key", PNG_COLOR_TYPE_RGB, 16, false, true},
        {"rgba 8 interlaced", PNG_COLOR_TYPE_RGBA, 8, true},
        {"rgba 16", PNG_COLOR_TYPE_RGBA, 16},
        {"palette 1", PNG_COLOR_TYPE_PALETTE, 1},
        {"palette 4 with alphas", PNG_COLOR_TYPE_PALETTE, 4, false, true},
        {"palette 8 with alphas interlaced", PNG_COLOR_TYPE_PALETTE, 8, true, true},
    };
    for (const PngCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes file = WritePng(c, 13, 7);  // odd sizes: partial bytes and every Adam7 pass
        const std::vector<std::uint8_t> ours = OurTexels(file, false, 13, 7);
        EXPECT_EQ(ours, StbTexels(file));
        // Grey and grey with alpha lack the colour bit; their one channel must have been spread
        // evenly over red, green and blue.
        if (!(c.colorType & PNG_COLOR_MASK_COLOR)) {
            EXPECT_TRUE(AllGrey(ours));
        }
    }
    // Wrong checksums, of the header chunk and of the compressed data, decode as
    // they did: the checksums are not checked.
    Bytes file = WritePng({"rgba", PNG_COLOR_TYPE_RGBA, 8}, 3, 2);
    // Eight bytes of signature, four of length, four of type and thirteen of header data put the
    // CRC at 29.
    file[29] ^= 0xFF;                // the header chunk's CRC
    // From the end: 12 bytes of IEND, then the data chunk's 4 of CRC, so the fifth byte is the
    // last of the Adler-32. Changing it makes that chunk's CRC wrong as well.
    file[file.size() - 12 - 5] ^= 1;  // the zlib stream's Adler-32, ahead of the data chunk's CRC
    EXPECT_EQ(OurTexels(file, false, 3, 2), StbTexels(file));
}

TEST(DirectXTexFormats, JpegOfEveryColourSpaceDecodesAsBefore)
{
    const JpegCase cases[] = {
        {"grey", JCS_GRAYSCALE, 1, JCS_GRAYSCALE},
        {"ycbcr", JCS_RGB, 3, JCS_YCbCr},
        {"ycbcr progressive", JCS_RGB, 3, JCS_YCbCr, true},
        {"rgb", JCS_RGB, 3, JCS_RGB},
        {"adobe cmyk", JCS_CMYK, 4, JCS_CMYK},
        {"adobe ycck", JCS_CMYK, 4, JCS_YCCK},
    };
    // Two decoders' inverse transforms and upsampling round differently.
    constexpr int kRounding = 3;
    for (const JpegCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes file = WriteJpeg(c);
        const std::vector<std::uint8_t> ours = OurTexels(file, false, kJpegWidth, kJpegHeight);
        const std::vector<std::uint8_t> before = StbTexels(file);
        // Stops the case here if the sizes differ, as the loop below indexes both by the size of
        // one.
        ASSERT_EQ(ours.size(), before.size());
        int worst = 0;
        for (std::size_t i = 0; i < ours.size(); ++i) worst = std::max(worst, std::abs(ours[i] - before[i]));
        EXPECT_LE(worst, kRounding);
        // JPEG stores no alpha, so every texel must come out opaque, without the rounding allowed
        // to the colours.
        for (std::size_t i = 3; i < ours.size(); i += 4) ASSERT_EQ(ours[i], 255);
        if (c.components == 1) {
            EXPECT_TRUE(AllGrey(ours));
        }
    }
}

TEST(DirectXTexFormats, JpegWithCorruptDataOrEndlessScansFails)
{
    const Bytes good = WriteJpeg({"ycbcr", JCS_RGB, 3, JCS_YCbCr});
    // Coded data overwritten with ones (0xFF, stuffed as FF 00), longer than any
    // Huffman code.
    Bytes corrupt = good;
    // The scan header of three components is 14 bytes: marker 2, length 2, count 1, two for each
    // component, and 3 for the spectral range and bit positions. The coded data starts right after
    // it.
    const std::size_t scan = Find(corrupt, {0xFF, 0xDA}) + 14;
    // Twenty stuffed pairs carry 160 one bits in a row, while a Huffman code has at most 16 and
    // may not be all ones.
    for (std::size_t i = 0; i < 40; i += 2) {
        corrupt[scan + i] = 0xFF;
        corrupt[scan + i + 1] = 0x00;
    }
    // A valid progressive file of 704 scans: each of the 64 coefficients of its
    // one component sent bit plane by bit plane.
    std::vector<jpeg_scan_info> script;
    // Each entry holds the component count and list, the first and last coefficient (both k), and
    // the previous and present bit position. Bit 10 goes first with 0 as its previous position;
    // each later scan refines by one bit, bit 9 with {10, 9} and so on to {1, 0}. Coefficient 0
    // comes first, as a progressive file needs it before the others.
    for (int k = 0; k < 64; ++k)
        for (int bit = 10; bit >= 0; --bit)
            script.push_back({1, {0, 0, 0, 0}, k, k, bit == 10 ? 0 : bit + 1, bit});
    // The progressive flag can stay false: libjpeg turns to progressive coding on seeing the
    // script's partial spectral ranges.
    const Bytes endless = WriteJpeg({"grey", JCS_GRAYSCALE, 1, JCS_GRAYSCALE}, script.data(), static_cast<int>(script.size()));
    for (const Bytes* file : std::initializer_list<const Bytes*>{&corrupt, &endless}) {
        SCOPED_TRACE(file == &corrupt ? "corrupt" : "endless");
        ScratchImage image;
        EXPECT_TRUE(FAILED(LoadFromWICMemory(file->data(), file->size(), WIC_FLAGS_NONE, nullptr, image)));
        EXPECT_EQ(image.GetPixels(), nullptr);
    }
}

TEST(DirectXTexFormats, BmpOfEveryHeaderAndDepthDecodesAsBefore)
{
    // A compression of 3 means bit fields: the masks tell where each channel lies, and their order
    // differs between the cases so that a fixed channel order cannot pass.
    const BmpCase cases[] = {
        {"1-bit palette", 40, 1, 13, 5},
        {"4-bit palette", 40, 4, 7, 3},
        {"8-bit palette top first", 40, 8, 5, -4},
        {"24-bit", 40, 24, 5, 3},
        {"16-bit 5-5-5", 40, 16, 3, 2},
        {"16-bit 5-6-5 masks", 40, 16, 3, 2, 3, {0xF800, 0x07E0, 0x001F}},
        {"32-bit with alpha", 40, 32, 3, 2},
        {"32-bit alpha all zero is opaque", 40, 32, 3, 2, 0, {}, true},
        {"32-bit alpha masks", 124, 32, 4, -3, 3, {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000}},
        {"16-bit 4-4-4-4 masks", 108, 16, 3, 3, 3, {0x0F00, 0x00F0, 0x000F, 0xF000}},
        {"24-bit version 4 header", 108, 24, 6, 2},
        {"24-bit core header", 12, 24, 5, 3},
    };
    for (const BmpCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes file = WriteBmp(c);
        // Both decoders must give rows from the top whichever way they were stored, with a
        // positive height, hence the abs.
        EXPECT_EQ(OurTexels(file, false, c.width, std::abs(c.height)), StbTexels(file));
    }
}

TEST(DirectXTexFormats, TgaOfEveryTypeAndDepthDecodesAsBefore)
{
    // The trailing numbers are the bits of a map entry, the map's length and the id's length; a
    // nonzero map length is what makes WriteTga write a map.
    const TgaCase cases[] = {
        {"24-bit", 2, 24, 5, 3},
        {"32-bit top first", 2, 32, 4, 3, true},
        {"32-bit run-length across rows", 10, 32, 7, 5},
        {"15-bit", 2, 15, 3, 2},
        {"16-bit run-length top first", 10, 16, 6, 4, true},
        {"grey", 3, 8, 5, 2},
        {"grey run-length", 11, 8, 9, 4},
        {"grey with alpha", 3, 16, 4, 4},
        {"mapped 24-bit entries after an id", 1, 8, 5, 3, false, 24, 3, 5},
        {"mapped 16-bit entries run-length", 9, 8, 6, 3, true, 16, 4},
        {"mapped 32-bit entries, 16-bit indices", 1, 16, 4, 2, false, 32, 2},
    };
    for (const TgaCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes file = WriteTga(c);
        EXPECT_EQ(OurTexels(file, true, c.width, c.height), StbTexels(file));
    }
}

TEST(DirectXTexFormats, SizesBeyondTheLimitsFailFromTheHeaderAlone)
{
    // Headers of 16384 x 16384 (1 GiB of RGBA8) and 16385 x 1 with no pixel data
    // at all: the limit is what fails them, before the image is made.
    Bytes png = WritePng({"rgba", PNG_COLOR_TYPE_RGBA, 8}, 1, 1);
    Bytes jpeg = WriteJpeg({"grey", JCS_GRAYSCALE, 1, JCS_GRAYSCALE});
    Bytes bmp = WriteBmp({"24-bit", 40, 24, 1, 1});
    Bytes tga = WriteTga({"24-bit", 2, 24, 1, 1});
    // The offset of the height, with the width two bytes on. It is found once in the whole file
    // and stays right for the shortened copies, which keep everything before it.
    const std::size_t sof = Find(jpeg, {0xFF, 0xC0}) + 5;
    struct Case {
        const char* name;
        Bytes file;
        bool tga;
    };
    std::vector<Case> cases;
    // One shape is huge by its area, the other has a single row and is too long on one side only,
    // so both kinds of limit are tried.
    for (const auto& [w, h] : {std::pair{0x4000u, 0x4000u}, std::pair{0x4001u, 1u}}) {
        // 8 bytes of signature, 25 of header chunk, then the 8 of the data chunk's length and
        // type. The new sizes leave the header's CRC stale, which the reader does not check, as
        // the PNG test above shows.
        Bytes p(png.begin(), png.begin() + 41);  // signature, header chunk, start of the data chunk
        for (int i = 0; i < 4; ++i) {
            p[16 + i] = static_cast<std::uint8_t>(w >> (24 - 8 * i));
            p[20 + i] = static_cast<std::uint8_t>(h >> (24 - 8 * i));
        }
        // Up to the scan's own header, where the coded data would begin.
        Bytes j(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(Find(jpeg, {0xFF, 0xDA}) + 10));
        // Big-endian, and the height comes before the width, unlike in the other three formats.
        j[sof] = static_cast<std::uint8_t>(h >> 8);
        j[sof + 1] = static_cast<std::uint8_t>(h);
        j[sof + 2] = static_cast<std::uint8_t>(w >> 8);
        j[sof + 3] = static_cast<std::uint8_t>(w);
        // The 14-byte file header and the 40-byte info header, with nothing after them; sizes are
        // little-endian.
        Bytes b(bmp.begin(), bmp.begin() + 54);
        for (int i = 0; i < 4; ++i) {
            b[18 + i] = static_cast<std::uint8_t>(w >> (8 * i));
            b[22 + i] = static_cast<std::uint8_t>(h >> (8 * i));
        }
        Bytes t(tga.begin(), tga.begin() + 18);  // the header alone
        t[12] = static_cast<std::uint8_t>(w);
        t[13] = static_cast<std::uint8_t>(w >> 8);
        t[14] = static_cast<std::uint8_t>(h);
        t[15] = static_cast<std::uint8_t>(h >> 8);
        cases.push_back({"tga", t, true});
        cases.push_back({"png", p, false});
        cases.push_back({"jpeg", j, false});
        cases.push_back({"bmp", b, false});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchImage image;
        const HRESULT hr = c.tga ? LoadFromTGAMemory(c.file.data(), c.file.size(), nullptr, image)
                                 : LoadFromWICMemory(c.file.data(), c.file.size(), WIC_FLAGS_NONE, nullptr, image);
        // The exact code matters: these files are also cut short, so a plain check for failure
        // could pass on the missing data instead of the limit.
        EXPECT_EQ(hr, E_INVALIDARG);
        EXPECT_EQ(image.GetPixels(), nullptr);
    }
}
