// Every reader on files that are empty, cut short, corrupt or absurdly large:
// each must fail and leave the scratch image empty, without reading outside the
// bytes it was given (run these under the sanitizers).
#include "platform/image/DirectXTex.h"
#include "tests/platform/image/DirectXTexTestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

using namespace DirectX;
using namespace texture_test;

namespace {

using Loader = std::function<HRESULT(const std::uint8_t*, std::size_t, ScratchImage&)>;

// PNG, JPEG, BMP and GIF all come in through this one call, which gets nothing but the bytes to
// tell them apart by. All frames are asked for, so the GIF files' later frames count too.
const Loader kWic = [](const std::uint8_t* b, std::size_t n, ScratchImage& s) {
    return LoadFromWICMemory(b, n, WIC_FLAGS_ALL_FRAMES, nullptr, s);
};
const Loader kDds = [](const std::uint8_t* b, std::size_t n, ScratchImage& s) {
    return LoadFromDDSMemory(b, n, DDS_FLAGS_NONE, nullptr, s);
};
const Loader kTga = [](const std::uint8_t* b, std::size_t n, ScratchImage& s) {
    return LoadFromTGAMemory(b, n, nullptr, s);
};
const Loader kHdr = [](const std::uint8_t* b, std::size_t n, ScratchImage& s) {
    return LoadFromHDRMemory(b, n, nullptr, s);
};

// Runs the loader on an exact-size heap copy, so that any read past the end is
// caught by AddressSanitizer. The scratch image starts full, to show that a
// failure empties it.
void ExpectRejected(const Loader& load, const Bytes& file, const std::string& what)
{
    SCOPED_TRACE(what);
    ScratchImage image;
    ASSERT_EQ(image.Initialize2D(DXGI_FORMAT_R8G8B8A8_UNORM, 2, 2, 1, 1), S_OK);
    // An empty file still gets a one-byte block, but is passed with its true length of 0.
    std::unique_ptr<std::uint8_t[]> copy(new std::uint8_t[std::max<std::size_t>(file.size(), 1)]);
    std::copy(file.begin(), file.end(), copy.get());
    EXPECT_TRUE(FAILED(load(copy.get(), file.size(), image)));
    EXPECT_EQ(image.GetImageCount(), 0u);
    EXPECT_EQ(image.GetPixels(), nullptr);
}

// The length must not exceed the file's; every cut in the cases below is shorter than its file.
Bytes Cut(const Bytes& file, std::size_t length) { return Bytes(file.begin(), file.begin() + length); }

// The file is taken by value, so the caller's copy stays whole and calls can be nested to damage
// two places. Bytes are overwritten, never inserted: offset plus the number of values must lie
// within the file.
Bytes Patched(Bytes file, std::size_t offset, std::initializer_list<std::uint8_t> values)
{
    std::copy(values.begin(), values.end(), file.begin() + offset);
    return file;
}

struct FormatCase {
    const char* name;
    Loader load;
    // Must load without error; the cuts are taken from it, and the test checks it before any
    // damaged file.
    Bytes valid;
    std::vector<std::size_t> cuts;      // truncated lengths
    std::vector<Bytes> corrupt;         // broken headers or data
    std::vector<Bytes> absurd;          // sizes beyond the limits
};

const std::vector<std::uint8_t> kTexels(4 * 4 * 4, 200);

Bytes HdrText(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Builds one small valid file per format and damages it at fixed header offsets. The offsets hold
// only for the layout the helpers write, so a change to a helper's header can move the damage
// elsewhere.
std::vector<FormatCase> Cases()
{
    std::vector<FormatCase> cases;

    const Bytes png = Png(4, 4, kTexels);
    // The header chunk's type is at 12, the width at 16, the height at 20 and the colour type at
    // 25, numbers being big-endian: {0, 0x10, 0, 0} is a width of 1048576. The cut at size - 12
    // drops just the closing IEND chunk, so even a file with all its texels must have its end.
    cases.push_back({"png", kWic, png, {1, 8, 20, 33, png.size() - 20, png.size() - 12},
                     {Patched(png, 25, {7}) /* colour type */, Patched(png, 12, {'X'}) /* critical chunk */},
                     {Patched(png, 16, {0, 0x10, 0, 0}), Patched(png, 16, {0, 0, 0x40, 0, 0, 0, 0x40, 0})}});

    std::vector<std::uint8_t> rgb(16 * 16 * 3, 90);
    const Bytes jpeg = Jpeg(16, 16, rgb);
    // After the two marker bytes and two of length come the precision (+4), the height (+5) and
    // the width (+7), big-endian. {0, 0} at +5 is therefore a height of zero.
    const std::size_t sof = Find(jpeg, {0xFF, 0xC0});
    cases.push_back({"jpeg", kWic, jpeg, {2, 20, jpeg.size() / 2, jpeg.size() - 1},
                     {Patched(jpeg, sof + 4, {12}) /* 12-bit precision */, Patched(jpeg, sof + 5, {0, 0})},
                     {Patched(jpeg, sof + 5, {0xFF, 0xFF, 0xFF, 0xFF}), Patched(jpeg, sof + 5, {0x40, 0, 0x40, 0})}});

    // Little-endian: the info header's size is at 14, the width at 18, the height at 22 and the
    // bits per pixel at 28. {0xFF, 0xFF, 0xFF, 0x7F} is the largest signed width, 2147483647.
    const Bytes bmp = Bmp(4, 4, kTexels);
    cases.push_back({"bmp", kWic, bmp, {2, 14, 30, bmp.size() - 1},
                     {Patched(bmp, 28, {7, 0}) /* bits per pixel */, Patched(bmp, 14, {1, 0, 0, 0})},
                     {Patched(bmp, 18, {0xFF, 0xFF, 0xFF, 0x7F}), Patched(bmp, 18, {0, 0x40, 0, 0, 0, 0x40, 0, 0})}});

    for (bool runLength : {false, true}) {
        const Bytes tga = Tga(4, 4, kTexels, runLength);
        // The header is 18 bytes, so 17 cuts into it and 18 + 5 leaves five bytes of what follows.
        // Map type, image type, width, height and bits are at 1, 2, 12, 14 and 16.
        cases.push_back({runLength ? "tga rle" : "tga", kTga, tga, {1, 17, 18 + 5, tga.size() - 1},
                         {Patched(tga, 2, {4}) /* image type */, Patched(tga, 1, {2}), Patched(tga, 16, {5})},
                         {Patched(tga, 12, {0xFF, 0xFF}), Patched(tga, 12, {0, 0x40, 0, 0x40})}});
    }

    const std::string hdrHead = "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n";
    std::vector<float> floats(16 * 2 * 3, 0.5f);
    const Bytes hdr = Hdr(16, 2, floats);
    // A run-length scanline: 2, 2 opens it, 0, 8 repeats the width of 8, and the last 0 is a
    // packet count of zero. A reader that took that count would make no progress along the line.
    Bytes zeroCount = HdrText(hdrHead + "-Y 1 +X 8\n");
    zeroCount.insert(zeroCount.end(), {2, 2, 0, 8, 0});
    // The header cases carry their one texel, so that only the header is at fault. The
    // twenty-digit height does not fit in 64 bits, which tests the number parsing as well as the
    // limit.
    cases.push_back({"hdr", kHdr, hdr, {5, 11, hdr.size() / 2, hdr.size() - 1},
                     {HdrText("#?RADIANCE\nFORMAT=32-bit_rle_xyze\n\n-Y 1 +X 1\n\x80\x80\x80\x80"),
                      HdrText(hdrHead + "+Y 1 +X 1\n\x80\x80\x80\x80"),
                      HdrText(hdrHead + "-Y 1 +X 1x\n\x80\x80\x80\x80"), zeroCount},
                     {HdrText(hdrHead + "-Y 99999999999999999999 +X 1\n"), HdrText(hdrHead + "-Y 16384 +X 16384\n")}});

    const Bytes gif = Gif(2, 2, {{.width = 2, .height = 2, .indices = {0, 1, 2, 3}},
                                 {.width = 1, .height = 1, .indices = {2}}});
    // The image descriptor takes ten bytes from its 0x2C; then come the code size (+10), the first
    // block's length (+11) and the first coded byte (+12).
    const std::size_t image = Find(gif, {0x2C});
    // One more than the 2048 slices that a Direct3D 11 texture array can have.
    std::vector<GifFrame> many(2049, GifFrame{.indices = {1}});
    cases.push_back({"gif", kWic, gif, {3, 12, 20, gif.size() / 2, gif.size() - 1},
                     {Patched(gif, image, {0x99}) /* unknown block */, Patched(gif, image + 10, {12}) /* code size */,
                      Patched(gif, image + 12, {0xFF}) /* code beyond the table */,
                      Patched(gif, 10, {0}) /* no palette at all */},
                     {Patched(gif, 6, {0xFF, 0xFF, 0xFF, 0xFF}), Gif(1, 1, many)}});

    DdsHeader header;
    header.width = 2;
    header.height = 2;
    header.mipCount = 2;
    // Two levels of four-byte texels: 2 x 2 is 16 bytes and 1 x 1 is 4.
    const Bytes dds = Dds(header, Counting(16 + 4));
    DdsHeader dx10 = header;
    dx10.pixelFlags = kDdsFourCC;
    dx10.fourCC = FourCC("DX10");
    const Bytes dx10File = Dds(dx10, Counting(16 + 4));
    // The magic number takes 4 bytes and the header 124, so "4 + n" is field n of the header and
    // "128 + n" field n of the DX10 extension. A cube is six slices: 342 of them make 2052, past
    // the 2048 limit, where 341 would make 2046.
    cases.push_back({"dds", kDds, dds, {3, 100, 128, dds.size() - 1},
                     {Patched(dds, 4, {123}) /* header size */, Patched(dds, 76, {33}) /* pixel format size */,
                      Patched(dds, 80, {0x4, 0, 0, 0, 'A', 'T', 'I', '1'}) /* unsupported FourCC */,
                      Patched(dds, 4 + 108, {0x00, 0x06}) /* cube with one face */,
                      Patched(Patched(dds, 4 + 4, {0x07, 0x10, 0x82}), 4 + 108, {0, 0, 0x20}) /* volume */,
                      Patched(dx10File, 128 + 4, {2}) /* 1D */, Patched(dx10File, 128 + 12, {0}) /* no slices */,
                      Patched(dx10File, 128, {99}) /* unknown DXGI format */},
                     {Patched(dds, 4 + 12, {0xFF, 0xFF, 0xFF, 0xFF}), Patched(dds, 4 + 24, {100}),
                      Patched(dds, 4 + 24, {3}) /* beyond the full chain of 2 */,
                      Patched(dds, 4 + 8, {0, 0x40, 0, 0, 0, 0x40, 0, 0}),
                      Patched(dx10File, 128 + 12, {0xFF, 0xFF, 0xFF, 0xFF}),
                      Patched(Patched(dx10File, 128 + 8, {4}), 128 + 12, {0x56, 0x01}) /* 342 cubes */}});
    return cases;
}

} // namespace

TEST(DirectXTexBadInput, EveryReaderRejectsEmptyCutCorruptAndAbsurdFiles)
{
    for (const FormatCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        // The untouched file loads, so each failure below is the damage's doing.
        ScratchImage good;
        ASSERT_EQ(c.load(c.valid.data(), c.valid.size(), good), S_OK);

        ExpectRejected(c.load, {}, "empty");
        for (std::size_t cut : c.cuts)
            ExpectRejected(c.load, Cut(c.valid, cut), "cut at " + std::to_string(cut));
        // The number in the trace is the place in the case's list, counted from 0.
        for (std::size_t i = 0; i < c.corrupt.size(); ++i)
            ExpectRejected(c.load, c.corrupt[i], "corrupt " + std::to_string(i));
        for (std::size_t i = 0; i < c.absurd.size(); ++i)
            ExpectRejected(c.load, c.absurd[i], "absurd " + std::to_string(i));
    }
}

TEST(DirectXTexBadInput, EmptyFilesFailThroughTheFileReaders)
{
    const std::string path = TempPath("empty-image");
    // The file has to exist, so that the readers fail on its emptiness and not on a missing path.
    WriteFile(path, {});
    // Widens the path char by char, which suits a plain ASCII path.
    WideString wide(path.begin(), path.end());
    ScratchImage image;
    EXPECT_TRUE(FAILED(LoadFromWICFile(wide.c_str(), WIC_FLAGS_ALL_FRAMES, nullptr, image)));
    EXPECT_TRUE(FAILED(LoadFromDDSFile(wide.c_str(), DDS_FLAGS_NONE, nullptr, image)));
    EXPECT_TRUE(FAILED(LoadFromTGAFile(wide.c_str(), nullptr, image)));
    EXPECT_TRUE(FAILED(LoadFromHDRFile(wide.c_str(), nullptr, image)));
    EXPECT_EQ(image.GetImageCount(), 0u);
}
