// Small image files for the texture tests: PNG, JPEG, BMP, TGA and HDR through
// stb_image_write, DDS and GIF built byte by byte.
#pragma once

#include "platform/os/WideString.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace texture_test {

using Bytes = std::vector<std::uint8_t>;

inline void AppendTo(void* context, void* data, int size)
{
    auto* out = static_cast<Bytes*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// `rgba` holds width x height texels of 4 bytes, top row first.
inline Bytes Png(int width, int height, const std::vector<std::uint8_t>& rgba)
{
    Bytes out;
    stbi_write_png_to_func(AppendTo, &out, width, height, 4, rgba.data(), width * 4);
    return out;
}

inline Bytes Bmp(int width, int height, const std::vector<std::uint8_t>& rgba)
{
    Bytes out;
    stbi_write_bmp_to_func(AppendTo, &out, width, height, 4, rgba.data());
    return out;
}

inline Bytes Tga(int width, int height, const std::vector<std::uint8_t>& rgba, bool runLength)
{
    Bytes out;
    stbi_write_tga_with_rle = runLength ? 1 : 0;
    stbi_write_tga_to_func(AppendTo, &out, width, height, 4, rgba.data());
    stbi_write_tga_with_rle = 1;
    return out;
}

inline Bytes Jpeg(int width, int height, const std::vector<std::uint8_t>& rgb)
{
    Bytes out;
    stbi_write_jpg_to_func(AppendTo, &out, width, height, 3, rgb.data(), 100);
    return out;
}

// `rgb` holds 3 floats per texel.
inline Bytes Hdr(int width, int height, const std::vector<float>& rgb)
{
    Bytes out;
    stbi_write_hdr_to_func(AppendTo, &out, width, height, 3, rgb.data());
    return out;
}

// Offset of the first occurrence of `pattern`, or the file's size.
inline std::size_t Find(const Bytes& file, std::initializer_list<std::uint8_t> pattern)
{
    return static_cast<std::size_t>(std::search(file.begin(), file.end(), pattern.begin(), pattern.end()) - file.begin());
}

inline void Put32(Bytes& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

inline void Put16(Bytes& out, std::uint16_t value)
{
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

constexpr std::uint32_t kDdsFourCC = 0x4;
constexpr std::uint32_t kDdsRgb = 0x40;
constexpr std::uint32_t kDdsAlphaPixels = 0x1;
constexpr std::uint32_t kDdsCubeAllFaces = 0x200 | 0xFC00;

struct DdsHeader {
    std::uint32_t width = 1;
    std::uint32_t height = 1;
    std::uint32_t mipCount = 1;
    std::uint32_t pixelFlags = kDdsRgb | kDdsAlphaPixels;
    std::uint32_t fourCC = 0;
    std::uint32_t bits = 32;
    std::uint32_t masks[4] = {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000}; // R, G, B, A
    std::uint32_t flags = 0x1 | 0x2 | 0x4 | 0x1000 | 0x20000;
    std::uint32_t depth = 0;
    std::uint32_t caps2 = 0;
    // DX10 header, written when fourCC is "DX10".
    std::uint32_t dxgiFormat = 28;
    std::uint32_t dimension = 3;
    std::uint32_t miscFlag = 0;
    std::uint32_t arraySize = 1;
};

constexpr std::uint32_t FourCC(const char (&code)[5])
{
    return static_cast<std::uint32_t>(code[0]) | (static_cast<std::uint32_t>(code[1]) << 8) |
           (static_cast<std::uint32_t>(code[2]) << 16) | (static_cast<std::uint32_t>(code[3]) << 24);
}

inline Bytes Dds(const DdsHeader& h, const Bytes& payload)
{
    Bytes out;
    Put32(out, FourCC("DDS "));
    Put32(out, 124);
    Put32(out, h.flags);
    Put32(out, h.height);
    Put32(out, h.width);
    Put32(out, 0); // pitch
    Put32(out, h.depth);
    Put32(out, h.mipCount);
    for (int i = 0; i < 11; ++i)
        Put32(out, 0);
    Put32(out, 32);
    Put32(out, h.pixelFlags);
    Put32(out, h.fourCC);
    Put32(out, h.bits);
    for (std::uint32_t mask : h.masks)
        Put32(out, mask);
    Put32(out, 0x1000); // caps: texture
    Put32(out, h.caps2);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    if (h.fourCC == FourCC("DX10")) {
        Put32(out, h.dxgiFormat);
        Put32(out, h.dimension);
        Put32(out, h.miscFlag);
        Put32(out, h.arraySize);
        Put32(out, 0);
    }
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

// Bytes 0, 1, 2, ... of a given length, to tell subresources apart.
inline Bytes Counting(std::size_t length, std::uint8_t start = 0)
{
    Bytes out(length);
    for (std::size_t i = 0; i < length; ++i)
        out[i] = static_cast<std::uint8_t>(start + i);
    return out;
}

// Codes packed least significant bit first, as GIF stores them.
struct CodeWriter {
    Bytes data;
    std::uint32_t buffer = 0;
    int bits = 0;

    void Put(int code, int width)
    {
        buffer |= static_cast<std::uint32_t>(code) << bits;
        bits += width;
        while (bits >= 8) {
            data.push_back(static_cast<std::uint8_t>(buffer));
            buffer >>= 8;
            bits -= 8;
        }
    }

    // The codes as sub-blocks of at most 255 bytes, then the terminator.
    Bytes SubBlocks()
    {
        if (bits > 0)
            data.push_back(static_cast<std::uint8_t>(buffer));
        Bytes out;
        for (std::size_t at = 0; at < data.size(); at += 255) {
            const std::size_t length = std::min<std::size_t>(255, data.size() - at);
            out.push_back(static_cast<std::uint8_t>(length));
            out.insert(out.end(), data.begin() + at, data.begin() + at + length);
        }
        out.push_back(0);
        return out;
    }
};

// GIF frames are encoded with literal codes only (no string is ever reused), the
// code width growing as a decoder's table grows, which any GIF decoder reads.
inline Bytes GifLzw(const std::vector<std::uint8_t>& indices, int minCodeSize)
{
    CodeWriter writer;
    const int clear = 1 << minCodeSize;
    int codeBits = minCodeSize + 1;
    int next = clear + 2;
    bool afterClear = true;
    auto emit = [&](int code) { writer.Put(code, codeBits); };
    emit(clear);
    for (std::uint8_t index : indices) {
        emit(index);
        // A full table stays full: codes stay 12 bits wide until the end.
        if (!afterClear && next < 4096) {
            ++next;
            if (next == (1 << codeBits) && codeBits < 12)
                ++codeBits;
        }
        afterClear = false;
    }
    emit(clear + 1);
    return writer.SubBlocks();
}

// A real LZW encoding, reusing every string it has seen: the way GIF writers
// compress, and the strings a decoder has to rebuild from its table.
inline Bytes GifLzwCompressed(const std::vector<std::uint8_t>& indices, int minCodeSize)
{
    CodeWriter writer;
    const int clear = 1 << minCodeSize;
    int codeBits = minCodeSize + 1;
    int next = clear + 2;
    std::map<std::pair<int, std::uint8_t>, int> table;
    auto emit = [&](int code) { writer.Put(code, codeBits); };
    emit(clear);
    int prefix = indices.at(0);
    for (std::size_t i = 1; i < indices.size(); ++i) {
        const auto found = table.find({prefix, indices[i]});
        if (found != table.end()) {
            prefix = found->second;
            continue;
        }
        emit(prefix);
        if (next < 4096) {
            table[{prefix, indices[i]}] = next++;
            // The decoder's table runs one entry behind this one.
            if (next > (1 << codeBits) && codeBits < 12)
                ++codeBits;
        }
        prefix = indices[i];
    }
    emit(prefix);
    emit(clear + 1);
    return writer.SubBlocks();
}

struct GifFrame {
    std::uint16_t left = 0, top = 0, width = 1, height = 1;
    std::vector<std::uint8_t> indices; // width x height, in stored row order
    int disposal = 0;
    int transparent = -1;
    bool interlaced = false;
    bool compressed = false; // real LZW strings rather than literal codes only
};

// A GIF with a global palette of 4 colours: red, green, blue, white.
inline Bytes Gif(std::uint16_t width, std::uint16_t height, const std::vector<GifFrame>& frames)
{
    Bytes out = {'G', 'I', 'F', '8', '9', 'a'};
    Put16(out, width);
    Put16(out, height);
    out.push_back(0x80 | 0x01); // global palette of 2 << 1 = 4 entries
    out.push_back(0);           // background index
    out.push_back(0);
    const std::uint8_t palette[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    out.insert(out.end(), std::begin(palette), std::end(palette));
    for (const GifFrame& frame : frames) {
        out.insert(out.end(), {0x21, 0xF9, 4});
        out.push_back(static_cast<std::uint8_t>((frame.disposal << 2) | (frame.transparent >= 0 ? 1 : 0)));
        Put16(out, 10);
        out.push_back(static_cast<std::uint8_t>(frame.transparent >= 0 ? frame.transparent : 0));
        out.push_back(0);
        out.push_back(0x2C);
        Put16(out, frame.left);
        Put16(out, frame.top);
        Put16(out, frame.width);
        Put16(out, frame.height);
        out.push_back(frame.interlaced ? 0x40 : 0);
        out.push_back(2); // minimum code size
        const Bytes raster = frame.compressed ? GifLzwCompressed(frame.indices, 2) : GifLzw(frame.indices, 2);
        out.insert(out.end(), raster.begin(), raster.end());
    }
    out.push_back(0x3B);
    return out;
}

inline std::string TempPath(const std::string& name)
{
    const char* dir = std::getenv("VOYARA_TEST_TMP");
    return std::string(dir ? dir : "/tmp") + "/" + name;
}

inline void WriteFile(const std::string& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

} // namespace texture_test
