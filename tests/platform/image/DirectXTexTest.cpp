/*
 * Feeds small in-memory image files to the texture loaders and to GenerateMipMaps, then checks the
 * metadata, the pitches and the pixels that come back. The test-file helpers build the input, a
 * loader fills a TexMetadata and a ScratchImage, and Texel or AllTexels copies bytes out so they
 * can be compared with the colours the file was built from. Several tests reuse one ScratchImage
 * on purpose, so a later load has to replace the contents of an earlier one, and ExpectEmpty
 * checks that a failed call leaves nothing behind. ASSERT guards the results that later lines
 * dereference or index, while EXPECT lets a test go on and report further differences.
 */
#include "platform/image/DirectXTex.h"
#include "tests/platform/image/DirectXTexTestFiles.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstring>
#include <functional>

using namespace DirectX;
using namespace texture_test;

namespace {

// A 3 x 2 picture whose texels all differ: red, green, blue / white, black, half-grey
// with alpha 128 on the last one.
const std::vector<std::uint8_t> kPicture = {
    255, 0, 0, 255,   0, 255, 0, 255,  0, 0, 255, 255,
    255, 255, 255, 255, 0, 0, 0, 255,  128, 128, 128, 128,
};

// Copies one texel of mip 0, with `item` choosing the array slice, GIF frame or cube face. The
// offset assumes 4 bytes a texel, so this does not fit float or block-compressed images. The image
// pointer is used unchecked: the load must have succeeded and `item` must exist.
std::vector<std::uint8_t> Texel(const ScratchImage& image, std::size_t x, std::size_t y, std::size_t item = 0)
{
    const Image* level = image.GetImage(0, item, 0);
    const std::uint8_t* p = level->pixels + y * level->rowPitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

// Copies slicePitch bytes of mip 0, which would include any row padding. Comparing with a tightly
// packed vector therefore relies on rowPitch being exactly the width times the texel size.
std::vector<std::uint8_t> AllTexels(const ScratchImage& image, std::size_t item = 0)
{
    const Image* level = image.GetImage(0, item, 0);
    return {level->pixels, level->pixels + level->slicePitch};
}

// States what a ScratchImage must look like after a failed call: no images, no pixel memory and
// zeroed metadata, whatever it held before.
void ExpectEmpty(const ScratchImage& image)
{
    EXPECT_EQ(image.GetImageCount(), 0u);
    EXPECT_EQ(image.GetImages(), nullptr);
    EXPECT_EQ(image.GetPixels(), nullptr);
    EXPECT_EQ(image.GetMetadata().width, 0u);
}

// Pins down the metadata of a single picture: one slice, one mip, depth 1 and no cube flag. Extra
// frames or levels would fail here before any pixels are compared.
void ExpectPlain2D(const TexMetadata& m, std::size_t width, std::size_t height, DXGI_FORMAT format)
{
    EXPECT_EQ(m.width, width);
    EXPECT_EQ(m.height, height);
    EXPECT_EQ(m.depth, 1u);
    EXPECT_EQ(m.arraySize, 1u);
    EXPECT_EQ(m.mipLevels, 1u);
    EXPECT_EQ(m.format, format);
    EXPECT_EQ(m.dimension, TEX_DIMENSION_TEXTURE2D);
    EXPECT_FALSE(m.IsCubemap());
}

} // namespace

TEST(DirectXTexWic, PngBmpAndTgaDecodeExactlyTopRowFirst)
{
    // The loader is stored with the file because the WIC and TGA entry points take different
    // arguments; the two lambdas below give them one signature.
    struct Case {
        const char* name;
        Bytes file;
        std::function<HRESULT(const Bytes&, TexMetadata*, ScratchImage&)> load;
    };
    const auto wic = [](const Bytes& b, TexMetadata* m, ScratchImage& s) {
        return LoadFromWICMemory(b.data(), b.size(), WIC_FLAGS_ALL_FRAMES, m, s);
    };
    const auto tga = [](const Bytes& b, TexMetadata* m, ScratchImage& s) {
        return LoadFromTGAMemory(b.data(), b.size(), m, s);
    };
    // BMP keeps alpha only with a 32-bit header; stb writes 4-component BMPs that way.
    const Case cases[] = {
        {"png", Png(3, 2, kPicture), wic},
        {"bmp", Bmp(3, 2, kPicture), wic},
        {"tga rle", Tga(3, 2, kPicture, true), tga},
        {"tga plain", Tga(3, 2, kPicture, false), tga},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TexMetadata metadata;
        ScratchImage image;
        // ASSERT leaves the test on failure, since the checks below index GetImages(), which is
        // null for an empty image.
        ASSERT_EQ(c.load(c.file, &metadata, image), S_OK);
        ExpectPlain2D(metadata, 3, 2, DXGI_FORMAT_R8G8B8A8_UNORM);
        EXPECT_EQ(image.GetImageCount(), 1u);
        // 3 texels of 4 bytes make 12, so rows carry no padding and AllTexels yields 2 x 12 = 24
        // bytes, the size of kPicture.
        EXPECT_EQ(image.GetImages()[0].rowPitch, 12u);
        EXPECT_EQ(AllTexels(image), kPicture);
    }
}

TEST(DirectXTexWic, JpegDecodesCloseToItsColours)
{
    // 16 x 16, left half red, right half blue: far from the block edges the
    // lossy coding stays within a few levels.
    std::vector<std::uint8_t> rgb;
    // The colour changes at x = 8, on a border of JPEG's 8 x 8 blocks, so no luma block mixes red
    // and blue.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            rgb.insert(rgb.end(), x < 8 ? std::initializer_list<std::uint8_t>{255, 0, 0}
                                        : std::initializer_list<std::uint8_t>{0, 0, 255});
    const Bytes file = Jpeg(16, 16, rgb);
    TexMetadata metadata;
    ScratchImage image;
    ASSERT_EQ(LoadFromWICMemory(file.data(), file.size(), WIC_FLAGS_ALL_FRAMES, &metadata, image), S_OK);
    ExpectPlain2D(metadata, 16, 16, DXGI_FORMAT_R8G8B8A8_UNORM);
    // The two samples come from opposite corners, so a picture that is mirrored left to right
    // fails as well.
    const auto left = Texel(image, 1, 1);
    const auto right = Texel(image, 14, 14);
    // Quality 100 still rounds during the colour conversion and the transform, hence a tolerance
    // of 8 levels rather than equality.
    EXPECT_NEAR(left[0], 255, 8);
    EXPECT_NEAR(left[2], 0, 8);
    EXPECT_NEAR(right[0], 0, 8);
    EXPECT_NEAR(right[2], 255, 8);
    // JPEG stores no alpha, so the loader has to supply it, and the value must be exactly opaque.
    EXPECT_EQ(left[3], 255);
}

TEST(DirectXTexWic, ReadersKeepToTheirOwnFormats)
{
    // Both files are valid, so a reader can only refuse them because of their format and not
    // because of damaged data.
    const Bytes png = Png(3, 2, kPicture);
    const Bytes tga = Tga(3, 2, kPicture, false);
    ScratchImage image;
    // TGA and HDR are not WIC formats here, and PNG is no TGA, DDS or HDR.
    EXPECT_TRUE(FAILED(LoadFromWICMemory(tga.data(), tga.size(), WIC_FLAGS_NONE, nullptr, image)));
    // The metadata pointer is optional, and null is passed throughout this test. FAILED accepts
    // any error code, so the tests do not fix which one a reader returns.
    EXPECT_TRUE(FAILED(LoadFromTGAMemory(png.data(), png.size(), nullptr, image)));
    EXPECT_TRUE(FAILED(LoadFromDDSMemory(png.data(), png.size(), DDS_FLAGS_NONE, nullptr, image)));
    EXPECT_TRUE(FAILED(LoadFromHDRMemory(png.data(), png.size(), nullptr, image)));
    ExpectEmpty(image);
}

TEST(DirectXTexWic, FileReaderTakesUtf16PathsAndFailsOnMissingFiles)
{
    // The bytes E5 89 A3 are the UTF-8 form of U+5263. The file is created under the UTF-8 name
    // and opened below under the UTF-16 one, so the load succeeds only if the reader converts the
    // path correctly.
    const std::string path = TempPath("\xE5\x89\xA3-wic.png"); // "剣-wic.png" in UTF-8
    WriteFile(path, Png(3, 2, kPicture));
    ScratchImage image;
    WideString wide;
    // Widening char by char is correct only for ASCII, so the temporary folder's path has to be
    // ASCII. TempPath("") ends in a slash, which lets names be appended directly.
    for (char c : TempPath("")) wide.push_back(static_cast<char16_t>(c));
    EXPECT_EQ(LoadFromWICFile((wide + u"\u5263-wic.png").c_str(), WIC_FLAGS_ALL_FRAMES, nullptr, image), S_OK);
    EXPECT_EQ(AllTexels(image), kPicture);
    EXPECT_TRUE(FAILED(LoadFromWICFile((wide + u"missing.png").c_str(), WIC_FLAGS_ALL_FRAMES, nullptr, image)));
    // The image still held the picture from the successful load, so this shows that a failed load
    // also drops earlier contents.
    ExpectEmpty(image);
    // A folder is no image file.
    EXPECT_TRUE(FAILED(LoadFromWICFile(wide.c_str(), WIC_FLAGS_ALL_FRAMES, nullptr, image)));
    // An empty path must come back as an error code like any other file that cannot be opened.
    EXPECT_TRUE(FAILED(LoadFromDDSFile(u"", DDS_FLAGS_NONE, nullptr, image)));
}

// --- GIF ---------------------------------------------------------------------

namespace {

// These follow the palette order that Gif() writes: index 0 is red, 1 green, 2 blue and 3 white.
// The colour tables in the tests below depend on that order.
const std::vector<std::uint8_t> kRed = {255, 0, 0, 255};
const std::vector<std::uint8_t> kGreen = {0, 255, 0, 255};
const std::vector<std::uint8_t> kBlue = {0, 0, 255, 255};
const std::vector<std::uint8_t> kWhite = {255, 255, 255, 255};
// An undrawn or cleared canvas texel has zero colour as well as zero alpha, so comparisons cover
// all four bytes.
const std::vector<std::uint8_t> kClear = {0, 0, 0, 0};

ScratchImage LoadGif(const Bytes& file, WIC_FLAGS flags = WIC_FLAGS_ALL_FRAMES, TexMetadata* metadata = nullptr)
{
    ScratchImage image;
    // EXPECT is needed here because ASSERT expands to a plain return, which does not compile in a
    // function that returns a value.
    EXPECT_EQ(LoadFromWICMemory(file.data(), file.size(), flags, metadata, image), S_OK);
    return image;
}

} // namespace

TEST(DirectXTexGif, EveryFrameBecomesAnArraySliceOfTheWholeCanvas)
{
    // Frame 0 fills the 2 x 2 canvas; frame 1 paints one texel blue at (1, 0) and
    // leaves the rest showing frame 0 (disposal 1: keep).
    const Bytes file = Gif(2, 2, {
        {.width = 2, .height = 2, .indices = {0, 1, 3, 0}, .disposal = 1},
        {.left = 1, .top = 0, .width = 1, .height = 1, .indices = {2}},
    });
    TexMetadata metadata;
    const ScratchImage image = LoadGif(file, WIC_FLAGS_ALL_FRAMES, &metadata);
    EXPECT_EQ(metadata.arraySize, 2u);
    EXPECT_EQ(metadata.mipLevels, 1u);
    EXPECT_EQ(metadata.format, DXGI_FORMAT_R8G8B8A8_UNORM);
    // The indices 0, 1, 3, 0 run row by row, giving red and green on top, white and red below.
    EXPECT_EQ(Texel(image, 0, 0, 0), kRed);
    EXPECT_EQ(Texel(image, 1, 0, 0), kGreen);
    EXPECT_EQ(Texel(image, 0, 1, 0), kWhite);
    EXPECT_EQ(Texel(image, 1, 0, 1), kBlue);
    // Frame 1 stores a single texel, so this red can only come from the canvas kept after frame 0.
    EXPECT_EQ(Texel(image, 0, 0, 1), kRed);
    EXPECT_EQ(Texel(image, 0, 1, 1), kWhite);

    // Without the all-frames flag only the first frame is read.
    const ScratchImage first = LoadGif(file, WIC_FLAGS_NONE, &metadata);
    // The same metadata object held 2 from the load above, so the loader must overwrite it.
    EXPECT_EQ(metadata.arraySize, 1u);
    EXPECT_EQ(AllTexels(first), AllTexels(image, 0));
}

TEST(DirectXTexGif, DisposalTransparencyAndClipping)
{
    // Frame 0: red 1 x 1 at (0, 0), cleared to transparent afterwards (disposal 2).
    // Frame 1: green at (1, 0), then restored to the canvas before it (disposal 3).
    // Frame 2: a 2 x 1 strip at (1, 1), its first texel transparent, the second
    //          beyond the 2 x 2 canvas and clipped.
    const Bytes file = Gif(2, 2, {
        {.width = 1, .height = 1, .indices = {0}, .disposal = 2},
        {.left = 1, .top = 0, .width = 1, .height = 1, .indices = {1}, .disposal = 3},
        {.left = 1, .top = 1, .width = 2, .height = 1, .indices = {3, 2}, .transparent = 3},
    });
    const ScratchImage image = LoadGif(file);
    // Slices 1 and 2 are dereferenced below, so the test must stop here if a frame is missing.
    ASSERT_EQ(image.GetMetadata().arraySize, 3u);
    EXPECT_EQ(Texel(image, 0, 0, 0), kRed);
    EXPECT_EQ(Texel(image, 1, 1, 0), kClear); // never drawn: transparent canvas
    EXPECT_EQ(Texel(image, 0, 0, 1), kClear); // frame 0 disposed to transparent
    EXPECT_EQ(Texel(image, 1, 0, 1), kGreen);
    EXPECT_EQ(Texel(image, 1, 0, 2), kClear); // frame 1 restored away
    EXPECT_EQ(Texel(image, 1, 1, 2), kClear); // transparent index draws nothing
    // 2 x 2 texels of 4 bytes are 16 zeros. The red was cleared, the green was undone, and frame 2
    // adds nothing: its first texel is transparent and its second would land at x = 2. Writing
    // that one without clipping could wrap it into another row.
    EXPECT_EQ(AllTexels(image, 2), std::vector<std::uint8_t>(16, 0));
}

TEST(DirectXTexGif, InterlacedRowsLandInDisplayOrder)
{
    // Stored row order of an interlaced 1 x 8 frame: 0, 4, 2, 6, 1, 3, 5, 7.
    // Row n is painted colour n % 4, so the stored sequence is 0 0 2 2 1 3 1 3.
    const Bytes file = Gif(1, 8, {{.width = 1, .height = 8, .indices = {0, 0, 2, 2, 1, 3, 1, 3}, .interlaced = true}});
    // A reader that ignored the interlace flag would put the second stored index, 0, into row 1
    // and show red where green belongs.
    const ScratchImage image = LoadGif(file);
    const std::vector<std::uint8_t>* colours[] = {&kRed, &kGreen, &kBlue, &kWhite};
    for (std::size_t y = 0; y < 8; ++y)
        EXPECT_EQ(Texel(image, 0, y), *colours[y % 4]) << "row " << y;
}

TEST(DirectXTexGif, LongRasterFillsTheCodeTable)
{
    // 80 x 80 literal codes run the code width up to 12 bits and the table full.
    std::vector<std::uint8_t> indices(80 * 80);
    // Indices along a row run 0, 3, 2, 1 and repeat. As 80 x 7 is a multiple of 4, all rows would
    // be alike without i / 80; with it row 1 starts at (560 + 1) % 4 = 1, so a shifted row is
    // noticed.
    for (std::size_t i = 0; i < indices.size(); ++i)
        indices[i] = static_cast<std::uint8_t>((i * 7 + i / 80) % 4);
    // The table starts at 6 entries (4 colours, clear and end) and gains one for each index after
    // the first. It reaches 4096 after 4091 of the 6400 indices, so the remaining 2309 codes are
    // read with a full table.
    const ScratchImage image = LoadGif(Gif(80, 80, {{.width = 80, .height = 80, .indices = indices}}));
    const std::vector<std::uint8_t>* colours[] = {&kRed, &kGreen, &kBlue, &kWhite};
    // A step of 97 is one row and 17 columns, so the samples spread over the whole picture instead
    // of staying in one column.
    for (std::size_t i = 0; i < indices.size(); i += 97)
        EXPECT_EQ(Texel(image, i % 80, i / 80), *colours[indices[i]]) << "texel " << i;
    // The last texel is checked separately because the stride does not hit it, and an error in
    // code width anywhere earlier would most likely show here.
    EXPECT_EQ(Texel(image, 79, 79), *colours[indices.back()]);
}

TEST(DirectXTexGif, CompressedRasterMatchesAnIndependentDecoder)
{
    // Runs and repeats make the encoder reuse strings, up to long ones; the
    // system's stb_image decodes the same file as a cross-check.
    std::vector<std::uint8_t> indices(64 * 48);
    // The divisor cycles through 1 to 5 and the first term changes every 8 rows, which mixes
    // repeated strings of different lengths with breaks between them.
    for (std::size_t i = 0; i < indices.size(); ++i)
        indices[i] = static_cast<std::uint8_t>(((i / 64) / 8 + (i % 64) / (1 + i % 5)) % 4);
    const Bytes file = Gif(64, 48, {{.width = 64, .height = 48, .indices = indices, .compressed = true}});
    const ScratchImage image = LoadGif(file);
    const std::vector<std::uint8_t>* colours[] = {&kRed, &kGreen, &kBlue, &kWhite};
    std::vector<std::uint8_t> expected;
    // The expected pixels come straight from the indices and never pass through LZW. If only the
    // first comparison fails, look at the loader; if stb_image disagrees as well, look at the GIF
    // encoder in the test helpers.
    for (std::uint8_t index : indices)
        expected.insert(expected.end(), colours[index]->begin(), colours[index]->end());
    EXPECT_EQ(AllTexels(image), expected);

    int width = 0, height = 0, frames = 0, components = 0;
    int* delays = nullptr;
    // The final 4 asks for RGBA. The file has one frame, so the result is 64 x 48 x 4 = 12288
    // bytes, the same as expected.size().
    stbi_uc* other = stbi_load_gif_from_memory(file.data(), static_cast<int>(file.size()), &delays, &width,
                                               &height, &frames, &components, 4);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(std::vector<std::uint8_t>(other, other + expected.size()), expected);
    // stb_image allocates both the pixels and the delay array, and the caller has to free each of
    // them.
    stbi_image_free(other);
    stbi_image_free(delays);
}

// --- HDR ---------------------------------------------------------------------

TEST(DirectXTexHdr, FlatAndRunLengthScanlinesGiveFloatRgba)
{
    // Widths below 8 are stored flat, wider ones run-length encoded. The values are
    // exact in RGBE.
    for (int width : {3, 16}) {
        SCOPED_TRACE(width);
        std::vector<float> rgb;
        // RGBE shares one exponent among three 8-bit mantissas. The texel (1, 2, 4) is stored as
        // 32, 64 and 128, each over 32, so nothing is rounded and the comparison below can be
        // exact.
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < width; ++x)
                rgb.insert(rgb.end(), {x == 0 ? 1.0f : 0.5f, y == 0 ? 2.0f : 0.25f, x == 1 ? 0.0f : 4.0f});
        const Bytes file = Hdr(width, 2, rgb);
        TexMetadata metadata;
        ScratchImage image;
        ASSERT_EQ(LoadFromHDRMemory(file.data(), file.size(), &metadata, image), S_OK);
        ExpectPlain2D(metadata, static_cast<std::size_t>(width), 2, DXGI_FORMAT_R32G32B32A32_FLOAT);
        const Image* level = image.GetImage(0, 0, 0);
        // Four floats are 16 bytes. The offsets below count on that size, so a different pitch
        // ends the test.
        ASSERT_EQ(level->rowPitch, static_cast<std::size_t>(width) * 16);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < width; ++x) {
                float texel[4];
                // pixels points to bytes, so the floats are copied out rather than read through a
                // cast pointer, which avoids alignment and aliasing trouble.
                std::memcpy(texel, level->pixels + y * level->rowPitch + x * 16, 16);
                const float* expected = &rgb[(y * width + x) * 3];
                EXPECT_EQ(texel[0], expected[0]);
                EXPECT_EQ(texel[1], expected[1]);
                EXPECT_EQ(texel[2], expected[2]);
                // The file has three channels only; the loader fills alpha with 1.
                EXPECT_EQ(texel[3], 1.0f);
            }
        }
    }
}

// --- DDS ---------------------------------------------------------------------

TEST(DirectXTexDds, UncompressedLayoutsAndLegacyMasks)
{
    struct Case {
        const char* name;
        std::uint32_t pixelFlags;
        std::uint32_t bits;
        std::uint32_t masks[4];
        Bytes payload;
        DXGI_FORMAT format;
        Bytes expected;
    };
    // Two texels that serve all the 32-bit cases. The bytes stay the same while the masks decide
    // what they mean.
    const Bytes bgra = {10, 20, 30, 40, 50, 60, 70, 80};
    // Where a DXGI format matches the masks, the payload must come through unchanged, even the
    // unused fourth byte of bgrx. The xbgr and bgr24 layouts have none, so they become RGBA with
    // alpha 255: the bgr24 texel 1, 2, 3 turns into 3, 2, 1, 255. The alpha mask counts even if
    // the alpha flag is missing.
    const Case cases[] = {
        {"rgba", kDdsRgb | kDdsAlphaPixels, 32, {0xFF, 0xFF00, 0xFF0000, 0xFF000000}, bgra,
         DXGI_FORMAT_R8G8B8A8_UNORM, bgra},
        {"rgba without the alpha flag", kDdsRgb, 32, {0xFF, 0xFF00, 0xFF0000, 0xFF000000}, bgra,
         DXGI_FORMAT_R8G8B8A8_UNORM, bgra},
        {"xbgr", kDdsRgb, 32, {0xFF, 0xFF00, 0xFF0000, 0}, bgra, DXGI_FORMAT_R8G8B8A8_UNORM,
         {10, 20, 30, 255, 50, 60, 70, 255}},
        {"bgra", kDdsRgb | kDdsAlphaPixels, 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, bgra,
         DXGI_FORMAT_B8G8R8A8_UNORM, bgra},
        {"bgrx", kDdsRgb, 32, {0xFF0000, 0xFF00, 0xFF, 0}, bgra, DXGI_FORMAT_B8G8R8X8_UNORM, bgra},
        {"bgr24", kDdsRgb, 24, {0xFF0000, 0xFF00, 0xFF, 0}, {1, 2, 3, 4, 5, 6}, DXGI_FORMAT_R8G8B8A8_UNORM,
         {3, 2, 1, 255, 6, 5, 4, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DdsHeader header;
        // Height and mip count keep their default of 1, so the payload is 2 texels: 8 bytes at 32
        // bits, or 6 at 24 bits.
        header.width = 2;
        header.pixelFlags = c.pixelFlags;
        header.bits = c.bits;
        std::copy(std::begin(c.masks), std::end(c.masks), header.masks);
        const Bytes file = Dds(header, c.payload);
        TexMetadata metadata;
        ScratchImage image;
        ASSERT_EQ(LoadFromDDSMemory(file.data(), file.size(), DDS_FLAGS_NONE, &metadata, image), S_OK);
        ExpectPlain2D(metadata, 2, 1, c.format);
        EXPECT_EQ(AllTexels(image), c.expected);
    }
}

TEST(DirectXTexDds, CompressedMipChainKeepsEveryLevel)
{
    // BC1 8 x 8 with its full chain: 8, 4, 2, 1 texels; 4, 1, 1, 1 blocks of 8 bytes.
    DdsHeader header;
    header.width = 8;
    header.height = 8;
    header.mipCount = 4;
    // This replaces the default RGB flags, so the format comes from the four-character code and
    // the default masks have no say.
    header.pixelFlags = kDdsFourCC;
    header.fourCC = FourCC("DXT1");
    // Each byte equals its own offset in the 56-byte payload, so a level read from the wrong place
    // cannot match.
    const Bytes payload = Counting(32 + 8 + 8 + 8);
    const Bytes file = Dds(header, payload);
    TexMetadata metadata;
    ScratchImage image;
    ASSERT_EQ(LoadFromDDSMemory(file.data(), file.size(), DDS_FLAGS_NONE, &metadata, image), S_OK);
    EXPECT_EQ(metadata.mipLevels, 4u);
    EXPECT_EQ(metadata.format, DXGI_FORMAT_BC1_UNORM);
    ASSERT_EQ(image.GetImageCount(), 4u);
    const std::size_t sizes[] = {8, 4, 2, 1};
    std::size_t offset = 0;
    for (std::size_t mip = 0; mip < 4; ++mip) {
        const Image* level = image.GetImage(mip, 0, 0);
        EXPECT_EQ(level->width, sizes[mip]);
        // 8 texels are 2 blocks of 8 bytes, hence 16. The 2 and 1 texel levels still occupy one
        // whole block, so the pitch never drops below 8.
        EXPECT_EQ(level->rowPitch, mip == 0 ? 16u : 8u);
        EXPECT_EQ(level->slicePitch, mip == 0 ? 32u : 8u);
        EXPECT_EQ(std::memcmp(level->pixels, payload.data() + offset, level->slicePitch), 0);
        // Levels follow each other without gaps, starting at 0, 32, 40 and 48.
        offset += level->slicePitch;
    }
    // Asking for a level past the end gives null rather than a neighbouring image.
    EXPECT_EQ(image.GetImage(4, 0, 0), nullptr);

    // DXT3 and DXT5 are BC2 and BC3, 16 bytes a block.
    header.mipCount = 1;
    header.fourCC = FourCC("DXT5");
    // The header still says 8 x 8, so one level is 4 blocks of 16 bytes, 64 in all.
    const Bytes bc3 = Dds(header, Counting(64));
    ASSERT_EQ(LoadFromDDSMemory(bc3.data(), bc3.size(), DDS_FLAGS_NONE, &metadata, image), S_OK);
    EXPECT_EQ(metadata.format, DXGI_FORMAT_BC3_UNORM);
    EXPECT_EQ(image.GetImages()[0].slicePitch, 64u);
}

TEST(DirectXTexDds, CubeMapsAndArrays)
{
    // A legacy cube: six 1 x 1 RGBA faces, each face's texel its own bytes.
    DdsHeader cube;
    // The rest of the header stays at its defaults, 1 x 1 with 32-bit RGBA, so six faces need 6 x
    // 4 = 24 bytes.
    cube.caps2 = kDdsCubeAllFaces;
    const Bytes cubeFile = Dds(cube, Counting(24));
    TexMetadata metadata;
    ScratchImage image;
    ASSERT_EQ(LoadFromDDSMemory(cubeFile.data(), cubeFile.size(), DDS_FLAGS_NONE, &metadata, image), S_OK);
    EXPECT_TRUE(metadata.IsCubemap());
    EXPECT_EQ(metadata.arraySize, 6u);
    // Face 5 starts at byte 5 x 4 = 20. The extra parentheses keep the commas inside the braces
    // from splitting the macro's arguments.
    EXPECT_EQ(Texel(image, 0, 0, 5), (std::vector<std::uint8_t>{20, 21, 22, 23}));

    // DX10: an array of 3 slices with 2 mips each, and a cube flag turning 1 into 6.
    DdsHeader array;
    array.width = 2;
    array.mipCount = 2;
    array.pixelFlags = kDdsFourCC;
    array.fourCC = FourCC("DX10");
    array.dxgiFormat = 87; // B8G8R8A8_UNORM
    array.arraySize = 3;
    // A slice is mip 0 with 2 texels (8 bytes) followed by mip 1 with 1 texel (4 bytes), and
    // slices are stored whole one after another.
    const Bytes arrayFile = Dds(array, Counting(3 * (8 + 4)));
    ASSERT_EQ(LoadFromDDSMemory(arrayFile.data(), arrayFile.size(), DDS_FLAGS_NONE, &metadata, image), S_OK);
    EXPECT_EQ(metadata.arraySize, 3u);
    EXPECT_EQ(metadata.mipLevels, 2u);
    EXPECT_EQ(metadata.format, DXGI_FORMAT_B8G8R8A8_UNORM);
    // Several slices alone do not make a cube; the flag set further down does.
    EXPECT_FALSE(metadata.IsCubemap());
    EXPECT_EQ(image.GetImage(1, 2, 0)->pixels[0], 32); // slice 2, mip 1: after 2 slices of 12 bytes and 8
    array.arraySize = 1;
    array.mipCount = 1;
    array.width = 1;
    array.miscFlag = 0x4;
    // In the DX10 header the array size counts cubes, so 1 means six faces. The format is still
    // the one set above, at 4 bytes a texel, which again makes 24 bytes.
    const Bytes dx10Cube = Dds(array, Counting(24));
    ASSERT_EQ(LoadFromDDSMemory(dx10Cube.data(), dx10Cube.size(), DDS_FLAGS_NONE, &metadata, image), S_OK);
    EXPECT_TRUE(metadata.IsCubemap());
    EXPECT_EQ(metadata.arraySize, 6u);
}

// --- Mip generation -------------------------------------------------------------

TEST(DirectXTexMips, BoxFilterDownToOneTexel)
{
    // 3 x 2 RGBA8: the odd column repeats itself in the 2 x 2 boxes.
    ScratchImage source;
    const Bytes png = Png(3, 2, kPicture);
    ASSERT_EQ(LoadFromWICMemory(png.data(), png.size(), WIC_FLAGS_NONE, nullptr, source), S_OK);
    ScratchImage chain;
    // A level count of 0 asks for the full chain. 3 x 2 halves to 1 x 1, rounding down, so there
    // are 2 levels.
    ASSERT_EQ(GenerateMipMaps(source.GetImages(), source.GetImageCount(), source.GetMetadata(),
                              TEX_FILTER_DEFAULT, 0, chain), S_OK);
    ASSERT_EQ(chain.GetMetadata().mipLevels, 2u);
    // Level 0 of the chain must be an unchanged copy of the source.
    EXPECT_EQ(AllTexels(chain), kPicture);
    // Blue comes from the white texel alone: (255 + 2) / 4 = 64. Alpha is (1020 + 2) / 4 = 255, so
    // opaque texels stay opaque.
    const Image* small = chain.GetImage(1, 0, 0);
    ASSERT_EQ(small->width, 1u);
    ASSERT_EQ(small->height, 1u);
    // Red, green, white, black averaged, rounded: (510 + 2) / 4 = 128 and so on.
    EXPECT_EQ(std::vector<std::uint8_t>(small->pixels, small->pixels + 4),
              (std::vector<std::uint8_t>{128, 128, 64, 255}));

    // Float RGBA averages exactly; compressed formats and too many levels are refused.
    const Bytes hdr = Hdr(2, 2, {1, 2, 4, 0, 0, 0, 1, 2, 4, 2, 4, 8});
    ASSERT_EQ(LoadFromHDRMemory(hdr.data(), hdr.size(), nullptr, source), S_OK);
    // 2 is the most levels a 2 x 2 image can have, now given explicitly. Red averages to (1 + 0 +
    // 1 + 2) / 4 = 1, green to 8 / 4 = 2 and blue to 16 / 4 = 4.
    ASSERT_EQ(GenerateMipMaps(source.GetImages(), source.GetImageCount(), source.GetMetadata(),
                              TEX_FILTER_DEFAULT, 2, chain), S_OK);
    float texel[4];
    std::memcpy(texel, chain.GetImage(1, 0, 0)->pixels, 16);
    EXPECT_EQ(texel[0], 1.0f);
    EXPECT_EQ(texel[1], 2.0f);
    EXPECT_EQ(texel[2], 4.0f);
    EXPECT_EQ(texel[3], 1.0f);
    // A third level would have to halve 1 x 1, so the request is refused instead of being cut down
    // to 2.
    EXPECT_TRUE(FAILED(GenerateMipMaps(source.GetImages(), source.GetImageCount(), source.GetMetadata(),
                                       TEX_FILTER_DEFAULT, 3, chain)));
    ScratchImage bc1;
    // Only the format matters for the refusal, so the blocks are never filled in.
    ASSERT_EQ(bc1.Initialize2D(DXGI_FORMAT_BC1_UNORM, 4, 4, 1, 1), S_OK);
    EXPECT_TRUE(FAILED(GenerateMipMaps(bc1.GetImages(), bc1.GetImageCount(), bc1.GetMetadata(),
                                       TEX_FILTER_DEFAULT, 0, chain)));
    // The chain held the two float levels before the refused calls, so those must have released
    // it.
    ExpectEmpty(chain);
}
