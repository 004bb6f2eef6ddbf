// The one table from DXGI formats to OpenGL storage and upload formats.
#include "platform/gpu/D3D11Objects.h"

#include <algorithm>
#include <iterator>

namespace d3d11gl {
namespace {

using K = FormatKind;

// clang-format off
constexpr FormatInfo kFormats[] = {
    // format                              kind           family                          GL storage                            upload format      upload type                       bytes depth storage
    {DXGI_FORMAT_R32G32B32A32_FLOAT,    K::Color,      DXGI_FORMAT_R32G32B32A32_FLOAT, GL_RGBA32F,                           GL_RGBA,           GL_FLOAT,                          16, 0},
    {DXGI_FORMAT_R32G32B32_FLOAT,       K::Color,      DXGI_FORMAT_R32G32B32_FLOAT,    GL_RGB32F,                            GL_RGB,            GL_FLOAT,                          12, 0},
    {DXGI_FORMAT_R16G16B16A16_FLOAT,    K::Color,      DXGI_FORMAT_R16G16B16A16_FLOAT, GL_RGBA16F,                           GL_RGBA,           GL_HALF_FLOAT,                      8, 0},
    {DXGI_FORMAT_R16G16B16A16_UNORM,    K::Color,      DXGI_FORMAT_R16G16B16A16_UNORM, GL_RGBA16,                            GL_RGBA,           GL_UNSIGNED_SHORT,                  8, 0},
    {DXGI_FORMAT_R32G32_FLOAT,          K::Color,      DXGI_FORMAT_R32G32_FLOAT,       GL_RG32F,                             GL_RG,             GL_FLOAT,                           8, 0},
    {DXGI_FORMAT_R10G10B10A2_UNORM,     K::Color,      DXGI_FORMAT_R10G10B10A2_UNORM,  GL_RGB10_A2,                          GL_RGBA,           GL_UNSIGNED_INT_2_10_10_10_REV,     4, 0},
    {DXGI_FORMAT_R8G8B8A8_TYPELESS,     K::Typeless,   DXGI_FORMAT_R8G8B8A8_TYPELESS,  GL_RGBA8,                             GL_RGBA,           GL_UNSIGNED_BYTE,                   4, 0},
    {DXGI_FORMAT_R8G8B8A8_UNORM,        K::Color,      DXGI_FORMAT_R8G8B8A8_TYPELESS,  GL_RGBA8,                             GL_RGBA,           GL_UNSIGNED_BYTE,                   4, 0},
    {DXGI_FORMAT_R8G8B8A8_UNORM_SRGB,   K::Color,      DXGI_FORMAT_R8G8B8A8_TYPELESS,  GL_SRGB8_ALPHA8,                      GL_RGBA,           GL_UNSIGNED_BYTE,                   4, 0},
    {DXGI_FORMAT_R16G16_FLOAT,          K::Color,      DXGI_FORMAT_R16G16_FLOAT,       GL_RG16F,                             GL_RG,             GL_HALF_FLOAT,                      4, 0},
    {DXGI_FORMAT_R16G16_UNORM,          K::Color,      DXGI_FORMAT_R16G16_UNORM,       GL_RG16,                              GL_RG,             GL_UNSIGNED_SHORT,                  4, 0},
    {DXGI_FORMAT_R32_TYPELESS,          K::Typeless,   DXGI_FORMAT_R32_TYPELESS,       GL_R32F,                              GL_RED,            GL_FLOAT,                           4, GL_DEPTH_COMPONENT32F},
    {DXGI_FORMAT_D32_FLOAT,             K::Depth,      DXGI_FORMAT_R32_TYPELESS,       GL_DEPTH_COMPONENT32F,                GL_DEPTH_COMPONENT, GL_FLOAT,                          4, GL_DEPTH_COMPONENT32F},
    {DXGI_FORMAT_R32_FLOAT,             K::Color,      DXGI_FORMAT_R32_TYPELESS,       GL_R32F,                              GL_RED,            GL_FLOAT,                           4, GL_DEPTH_COMPONENT32F},
    {DXGI_FORMAT_R32_UINT,              K::Color,      DXGI_FORMAT_R32_UINT,           GL_R32UI,                             GL_RED_INTEGER,    GL_UNSIGNED_INT,                    4, 0},
    {DXGI_FORMAT_R24G8_TYPELESS,        K::Typeless,   DXGI_FORMAT_R24G8_TYPELESS,     GL_DEPTH24_STENCIL8,                  GL_DEPTH_STENCIL,  GL_UNSIGNED_INT_24_8,               4, GL_DEPTH24_STENCIL8},
    {DXGI_FORMAT_D24_UNORM_S8_UINT,     K::Depth,      DXGI_FORMAT_R24G8_TYPELESS,     GL_DEPTH24_STENCIL8,                  GL_DEPTH_STENCIL,  GL_UNSIGNED_INT_24_8,               4, GL_DEPTH24_STENCIL8},
    {DXGI_FORMAT_R24_UNORM_X8_TYPELESS, K::Color,      DXGI_FORMAT_R24G8_TYPELESS,     GL_DEPTH24_STENCIL8,                  GL_DEPTH_STENCIL,  GL_UNSIGNED_INT_24_8,               4, GL_DEPTH24_STENCIL8},
    {DXGI_FORMAT_R8G8_UNORM,            K::Color,      DXGI_FORMAT_R8G8_UNORM,         GL_RG8,                               GL_RG,             GL_UNSIGNED_BYTE,                   2, 0},
    {DXGI_FORMAT_R16_TYPELESS,          K::Typeless,   DXGI_FORMAT_R16_TYPELESS,       GL_R16,                               GL_RED,            GL_UNSIGNED_SHORT,                  2, GL_DEPTH_COMPONENT16},
    {DXGI_FORMAT_R16_FLOAT,             K::Color,      DXGI_FORMAT_R16_FLOAT,          GL_R16F,                              GL_RED,            GL_HALF_FLOAT,                      2, 0},
    {DXGI_FORMAT_D16_UNORM,             K::Depth,      DXGI_FORMAT_R16_TYPELESS,       GL_DEPTH_COMPONENT16,                 GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,                 2, GL_DEPTH_COMPONENT16},
    {DXGI_FORMAT_R16_UNORM,             K::Color,      DXGI_FORMAT_R16_TYPELESS,       GL_R16,                               GL_RED,            GL_UNSIGNED_SHORT,                  2, GL_DEPTH_COMPONENT16},
    {DXGI_FORMAT_R16_UINT,              K::Color,      DXGI_FORMAT_R16_UINT,           GL_R16UI,                             GL_RED_INTEGER,    GL_UNSIGNED_SHORT,                  2, 0},
    {DXGI_FORMAT_R8_UNORM,              K::Color,      DXGI_FORMAT_R8_UNORM,           GL_R8,                                GL_RED,            GL_UNSIGNED_BYTE,                   1, 0},
    {DXGI_FORMAT_A8_UNORM,              K::Color,      DXGI_FORMAT_A8_UNORM,           GL_R8,                                GL_RED,            GL_UNSIGNED_BYTE,                   1, 0},
    {DXGI_FORMAT_BC1_UNORM,             K::Compressed, DXGI_FORMAT_BC1_UNORM,          GL_COMPRESSED_RGBA_S3TC_DXT1_EXT,       0,               0,                                  8, 0},
    {DXGI_FORMAT_BC1_UNORM_SRGB,        K::Compressed, DXGI_FORMAT_BC1_UNORM_SRGB,     GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT1_EXT, 0,               0,                                  8, 0},
    {DXGI_FORMAT_BC2_UNORM,             K::Compressed, DXGI_FORMAT_BC2_UNORM,          GL_COMPRESSED_RGBA_S3TC_DXT3_EXT,       0,               0,                                 16, 0},
    {DXGI_FORMAT_BC2_UNORM_SRGB,        K::Compressed, DXGI_FORMAT_BC2_UNORM_SRGB,     GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT3_EXT, 0,               0,                                 16, 0},
    {DXGI_FORMAT_BC3_UNORM,             K::Compressed, DXGI_FORMAT_BC3_UNORM,          GL_COMPRESSED_RGBA_S3TC_DXT5_EXT,       0,               0,                                 16, 0},
    {DXGI_FORMAT_BC3_UNORM_SRGB,        K::Compressed, DXGI_FORMAT_BC3_UNORM_SRGB,     GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT5_EXT, 0,               0,                                 16, 0},
    {DXGI_FORMAT_B5G6R5_UNORM,          K::Color,      DXGI_FORMAT_B5G6R5_UNORM,       GL_RGB565,                            GL_RGB,            GL_UNSIGNED_SHORT_5_6_5,            2, 0},
    {DXGI_FORMAT_B5G5R5A1_UNORM,        K::Color,      DXGI_FORMAT_B5G5R5A1_UNORM,     GL_RGB5_A1,                           GL_BGRA,           GL_UNSIGNED_SHORT_1_5_5_5_REV,      2, 0},
    {DXGI_FORMAT_B8G8R8A8_UNORM,        K::Color,      DXGI_FORMAT_B8G8R8A8_UNORM,     GL_RGBA8,                             GL_BGRA,           GL_UNSIGNED_BYTE,                   4, 0},
    {DXGI_FORMAT_B8G8R8X8_UNORM,        K::Color,      DXGI_FORMAT_B8G8R8X8_UNORM,     GL_RGB8,                              GL_BGRA,           GL_UNSIGNED_BYTE,                   4, 0},
    {DXGI_FORMAT_B8G8R8A8_UNORM_SRGB,   K::Color,      DXGI_FORMAT_B8G8R8A8_UNORM,     GL_SRGB8_ALPHA8,                      GL_BGRA,           GL_UNSIGNED_BYTE,                   4, 0},
    {DXGI_FORMAT_B4G4R4A4_UNORM,        K::Color,      DXGI_FORMAT_B4G4R4A4_UNORM,     GL_RGBA4,                             GL_BGRA,           GL_UNSIGNED_SHORT_4_4_4_4_REV,      2, 0},
};
// clang-format on

} // namespace

// Looks a format up by its own row in kFormats, not by its family: DXGI_FORMAT_D32_FLOAT finds the
// depth row whose family is DXGI_FORMAT_R32_TYPELESS, not the typeless row itself. The result
// points into the constant table, so it stays valid for the life of the program and must not be
// freed. A format without a row, DXGI_FORMAT_UNKNOWN among them, gives nullptr, which has to be
// ruled out before the entry is handed by reference to RowBytes or RowCount.
const FormatInfo* FindFormat(DXGI_FORMAT format)
{
    // A linear scan that stops at the first match. The order of the rows carries no meaning while
    // each format has one row; a second row for the same format would never be reached.
    const auto found = std::find_if(std::begin(kFormats), std::end(kFormats),
                                    [format](const FormatInfo& info) { return info.Format == format; });
    // The iterators of a built-in array are plain pointers, so a hit can be returned as it is. The
    // end pointer is one past the last row and must not be read, hence its change to nullptr.
    return found == std::end(kFormats) ? nullptr : found;
}

// Bytes in one tightly packed row of a level, without padding at its end. That agrees with the
// pack and unpack alignment of 1 set when the context starts: a row of 3 texels in
// DXGI_FORMAT_R8_UNORM is 3 bytes, not 4. For a compressed format a row means a row of 4 x 4
// blocks, so the result covers four texel rows and must be paired with RowCount, not with the
// height in texels.
UINT RowBytes(const FormatInfo& info, UINT width)
{
    // Bytes holds the size of a block for compressed formats and of a texel for the others, so the
    // kind has to be tested before it is used. Widths round up to whole blocks: 5 texels of BC1
    // give (5 + 3) / 4 = 2 blocks, 16 bytes, and the 1 texel wide end of a mip chain still takes a
    // full block of 8 bytes.
    if (info.Kind == FormatKind::Compressed)
        return ((width + 3) / 4) * info.Bytes;
    // Five texels of DXGI_FORMAT_R8G8B8A8_UNORM give 20 bytes. The product is formed in 32 bits,
    // so with the largest texel here, 16 bytes, the width has to stay below 2^28 for the result to
    // hold. A width of 0 gives 0 on both paths.
    return width * info.Bytes;
}

// The number of rows of RowBytes bytes in a level, so that RowBytes times RowCount is the packed
// size of one 2D image. A 5 x 5 image in BC1 has 2 rows of 16 bytes, 32 in all; in
// DXGI_FORMAT_R8G8B8A8_UNORM it has 5 rows of 20 bytes, 100 in all.
UINT RowCount(const FormatInfo& info, UINT height)
{
    // Rounds up as RowBytes does for the width, so heights 1 to 4 are one block row and height 5
    // is two. Both functions must keep the same rounding, or sizes and row steps worked out from
    // them would disagree.
    return info.Kind == FormatKind::Compressed ? (height + 3) / 4 : height;
}

} // namespace d3d11gl
