// Pieces the texture library's readers share; not for use outside platform/.
#pragma once

#include "platform/image/DirectXTex.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace DirectX::detail {

// Results the readers give beyond the common ones, with Windows' values.
inline constexpr HRESULT kFileNotFound = static_cast<HRESULT>(0x80070002u);   // ERROR_FILE_NOT_FOUND
inline constexpr HRESULT kEndOfFile = static_cast<HRESULT>(0x80070026u);      // ERROR_HANDLE_EOF
inline constexpr HRESULT kNotSupported = static_cast<HRESULT>(0x80070032u);   // ERROR_NOT_SUPPORTED
inline constexpr HRESULT kFileTooLarge = static_cast<HRESULT>(0x800700DFu);   // ERROR_FILE_TOO_LARGE
inline constexpr HRESULT kOverflow = static_cast<HRESULT>(0x80070216u);       // ERROR_ARITHMETIC_OVERFLOW
inline constexpr HRESULT kInvalidData = static_cast<HRESULT>(0x8007000Du);    // ERROR_INVALID_DATA
inline constexpr HRESULT kNoDecoder = static_cast<HRESULT>(0x88982F50u);      // WIC: no decoder for the file

// The whole file, or a failure: missing, unreadable, or above kMaxFileBytes.
HRESULT ReadWholeFile(LPCWSTR path, std::vector<std::uint8_t>& bytes);

// Levels of a full mip chain down to 1 x 1.
std::size_t FullMipChain(std::size_t width, std::size_t height);

// The file entry points: the whole file read, then handed to `decode` (one of
// the memory entry points) as bytes and a size.
template <class Decode>
HRESULT LoadWholeFile(LPCWSTR path, ScratchImage& image, Decode decode)
{
    image.Release();
    std::vector<std::uint8_t> bytes;
    const HRESULT hr = ReadWholeFile(path, bytes);
    if (FAILED(hr))
        return hr;
    return decode(bytes.data(), bytes.size());
}

// True when a single 2D image of this size and bytes per pixel fits the limits.
bool FitsLimits(std::size_t width, std::size_t height, std::size_t arraySize, std::size_t bytesPerPixel);

// An RGBA8 image of one slice and one level, once the header's size is known to
// fit the limits; nothing is allocated for a size beyond them.
HRESULT InitializeRgba8(ScratchImage& image, std::size_t width, std::size_t height);

// The WIC family's decoders, which leave the metadata to their caller. The caller
// has checked the file's signature. The result is RGBA8 with rows top first
// (greyscale as grey, 16-bit channels cut to their high byte, alpha kept, opaque
// where the file has none), or a failure for a corrupt or truncated file or one
// beyond the limits; `image` is left empty on failure.
HRESULT DecodeJpeg(const std::uint8_t* bytes, std::size_t size, ScratchImage& image);
HRESULT DecodePng(const std::uint8_t* bytes, std::size_t size, ScratchImage& image);
HRESULT DecodeBmp(const std::uint8_t* bytes, std::size_t size, ScratchImage& image);

// GIF: the first frame, or every frame as an array slice.
HRESULT DecodeGif(const std::uint8_t* bytes, std::size_t size, bool allFrames, ScratchImage& image);

// Little-endian reads from a buffer whose length the caller has checked.
inline std::uint16_t ReadU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
inline std::uint32_t ReadU32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

} // namespace DirectX::detail
