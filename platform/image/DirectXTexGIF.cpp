// GIF: every frame composited onto the logical screen as a GIF player shows it.
// The canvas starts transparent; each frame draws its rectangle (skipping its
// transparent index) and is output as the whole canvas; then its disposal
// applies before the next frame: 2 clears its rectangle to transparent, 3 puts
// back the canvas as it was before the frame. Frame rectangles are clipped to
// the screen.
//
// The file is walked twice: once to check every block against the bytes present
// and to count the frames (so the size is known before anything is allocated),
// then to decode.
#include "platform/image/DirectXTexDetail.h"

#include <algorithm>
#include <cstring>

namespace DirectX::detail {

namespace {

constexpr std::size_t kHeaderBytes = 13;     // signature, version, logical screen descriptor
constexpr std::size_t kDescriptorBytes = 9;  // image descriptor after its 0x2C
constexpr std::uint8_t kExtension = 0x21;
constexpr std::uint8_t kImage = 0x2C;
constexpr std::uint8_t kTrailer = 0x3B;
constexpr std::uint8_t kGraphicControl = 0xF9;
constexpr int kMaxCodeBits = 12;
constexpr int kMaxCodes = 1 << kMaxCodeBits;
constexpr int kDisposeBackground = 2;
constexpr int kDisposePrevious = 3;

struct Frame {
    std::size_t left = 0;
    std::size_t top = 0;
    std::size_t width = 0;
    std::size_t height = 0;
    bool interlaced = false;
    const std::uint8_t* palette = nullptr; // RGB triples
    std::size_t paletteSize = 0;
    int transparent = -1;
    int disposal = 0;
    int minCodeSize = 0;
    std::size_t data = 0; // offset of the first data sub-block's size byte
};

struct GifFile {
    std::size_t width = 0;
    std::size_t height = 0;
    std::vector<Frame> frames;
    std::size_t frameCount = 0;
};

// Skips a chain of sub-blocks starting at `pos`; false when the file ends first.
bool SkipSubBlocks(const std::uint8_t* bytes, std::size_t size, std::size_t& pos)
{
    for (;;) {
        if (pos >= size)
            return false;
        const std::size_t length = bytes[pos++];
        if (length == 0)
            return true;
        if (length > size - pos)
            return false;
        pos += length;
    }
}

// The first walk: every block checked, the frames listed (only the first one
// kept when `keepAll` is false, the rest still checked and counted).
HRESULT ParseGif(const std::uint8_t* bytes, std::size_t size, bool keepAll, GifFile& gif)
{
    if (size < kHeaderBytes)
        return kEndOfFile;
    gif.width = ReadU16(bytes + 6);
    gif.height = ReadU16(bytes + 8);
    const std::uint8_t screenFlags = bytes[10];
    std::size_t pos = kHeaderBytes;
    const std::uint8_t* globalPalette = nullptr;
    std::size_t globalSize = 0;
    if (screenFlags & 0x80) {
        globalSize = std::size_t{2} << (screenFlags & 7);
        if (globalSize * 3 > size - pos)
            return kEndOfFile;
        globalPalette = bytes + pos;
        pos += globalSize * 3;
    }
    if (gif.width == 0 || gif.height == 0)
        return kInvalidData;

    int transparent = -1;
    int disposal = 0;
    for (;;) {
        if (pos >= size)
            return kEndOfFile;
        const std::uint8_t block = bytes[pos++];
        if (block == kTrailer)
            break;
        if (block == kExtension) {
            if (pos >= size)
                return kEndOfFile;
            const std::uint8_t label = bytes[pos++];
            // A graphic control block is 4 bytes: flags, delay (2), transparent index.
            if (label == kGraphicControl && pos < size && bytes[pos] >= 4 && size - pos > 4) {
                const std::uint8_t flags = bytes[pos + 1];
                disposal = (flags >> 2) & 7;
                transparent = (flags & 1) ? bytes[pos + 4] : -1;
            }
            if (!SkipSubBlocks(bytes, size, pos))
                return kEndOfFile;
            continue;
        }
        if (block != kImage)
            return kInvalidData;
        if (kDescriptorBytes > size - pos)
            return kEndOfFile;
        Frame frame;
        frame.left = ReadU16(bytes + pos);
        frame.top = ReadU16(bytes + pos + 2);
        frame.width = ReadU16(bytes + pos + 4);
        frame.height = ReadU16(bytes + pos + 6);
        const std::uint8_t imageFlags = bytes[pos + 8];
        pos += kDescriptorBytes;
        frame.interlaced = (imageFlags & 0x40) != 0;
        if (imageFlags & 0x80) {
            frame.paletteSize = std::size_t{2} << (imageFlags & 7);
            if (frame.paletteSize * 3 > size - pos)
                return kEndOfFile;
            frame.palette = bytes + pos;
            pos += frame.paletteSize * 3;
        } else {
            frame.palette = globalPalette;
            frame.paletteSize = globalSize;
        }
        if (!frame.palette)
            return kInvalidData;
        if (pos >= size)
            return kEndOfFile;
        frame.minCodeSize = bytes[pos++];
        if (frame.minCodeSize < 1 || frame.minCodeSize >= kMaxCodeBits)
            return kInvalidData;
        frame.data = pos;
        if (!SkipSubBlocks(bytes, size, pos))
            return kEndOfFile;
        frame.transparent = transparent;
        frame.disposal = disposal;
        transparent = -1; // a graphic control block governs the one image after it
        disposal = 0;
        ++gif.frameCount;
        if (keepAll && gif.frameCount > kMaxTextureArraySize)
            return E_INVALIDARG;
        if (keepAll || gif.frames.empty())
            gif.frames.push_back(frame);
    }
    return gif.frames.empty() ? kInvalidData : S_OK;
}

// The data bytes of a chain of sub-blocks, already checked by ParseGif.
class SubBlockReader {
public:
    SubBlockReader(const std::uint8_t* bytes, std::size_t size, std::size_t pos)
        : bytes_(bytes), size_(size), pos_(pos) {}

    bool Next(std::uint8_t& value)
    {
        if (left_ == 0) {
            if (ended_ || pos_ >= size_ || bytes_[pos_] == 0) {
                ended_ = true;
                return false;
            }
            left_ = bytes_[pos_++];
        }
        if (pos_ >= size_) {
            ended_ = true;
            return false;
        }
        --left_;
        value = bytes_[pos_++];
        return true;
    }

private:
    const std::uint8_t* bytes_;
    std::size_t size_;
    std::size_t pos_;
    std::size_t left_ = 0;
    bool ended_ = false;
};

// Where decoded pixels of one frame land: rows in interlaced or plain order,
// clipped to the canvas.
class FrameWriter {
public:
    FrameWriter(const Frame& frame, std::uint8_t* canvas, std::size_t canvasWidth, std::size_t canvasHeight)
        : frame_(frame), canvas_(canvas), canvasWidth_(canvasWidth), canvasHeight_(canvasHeight) {}

    bool Done() const { return row_ >= frame_.height; }

    void Put(std::uint8_t index)
    {
        if (Done())
            return;
        const std::size_t x = frame_.left + column_;
        const std::size_t y = frame_.top + CanvasRow(row_);
        if (x < canvasWidth_ && y < canvasHeight_ && index < frame_.paletteSize &&
            static_cast<int>(index) != frame_.transparent) {
            std::uint8_t* out = canvas_ + (y * canvasWidth_ + x) * 4;
            const std::uint8_t* rgb = frame_.palette + index * 3;
            out[0] = rgb[0];
            out[1] = rgb[1];
            out[2] = rgb[2];
            out[3] = 255;
        }
        if (++column_ == frame_.width) {
            column_ = 0;
            ++row_;
        }
    }

private:
    // Interlaced frames store rows 0, 8, 16, ..., then 4, 12, ..., then 2, 6, ...,
    // then the odd rows.
    std::size_t CanvasRow(std::size_t n) const
    {
        if (!frame_.interlaced)
            return n;
        const std::size_t h = frame_.height;
        const std::size_t pass1 = (h + 7) / 8;
        const std::size_t pass2 = (h + 3) / 8;
        const std::size_t pass3 = (h + 1) / 4;
        if (n < pass1)
            return n * 8;
        n -= pass1;
        if (n < pass2)
            return 4 + n * 8;
        n -= pass2;
        if (n < pass3)
            return 2 + n * 4;
        n -= pass3;
        return 1 + n * 2;
    }

    const Frame& frame_;
    std::uint8_t* canvas_;
    std::size_t canvasWidth_;
    std::size_t canvasHeight_;
    std::size_t column_ = 0;
    std::size_t row_ = 0;
};

// Decodes one frame's LZW raster onto the canvas. A raster that ends early
// leaves the rest of the frame undrawn; a code that is not in the table is a
// corrupt file.
HRESULT DrawFrame(const std::uint8_t* bytes, std::size_t size, const Frame& frame, std::uint8_t* canvas,
                  std::size_t canvasWidth, std::size_t canvasHeight)
{
    if (frame.width == 0 || frame.height == 0)
        return S_OK;
    std::vector<std::uint16_t> prefix(kMaxCodes);
    std::vector<std::uint8_t> suffix(kMaxCodes);
    std::vector<std::uint8_t> first(kMaxCodes);
    std::vector<std::uint8_t> stack(kMaxCodes + 1);

    const int clear = 1 << frame.minCodeSize;
    const int endOfInformation = clear + 1;
    for (int code = 0; code < clear; ++code) {
        suffix[code] = static_cast<std::uint8_t>(code);
        first[code] = static_cast<std::uint8_t>(code);
    }
    int next = clear + 2;
    int codeBits = frame.minCodeSize + 1;
    int previous = -1;

    SubBlockReader reader(bytes, size, frame.data);
    FrameWriter writer(frame, canvas, canvasWidth, canvasHeight);
    std::uint32_t bitBuffer = 0;
    int bitCount = 0;
    while (!writer.Done()) {
        while (bitCount < codeBits) {
            std::uint8_t byte = 0;
            if (!reader.Next(byte))
                return S_OK;
            bitBuffer |= static_cast<std::uint32_t>(byte) << bitCount;
            bitCount += 8;
        }
        const int code = static_cast<int>(bitBuffer & ((1u << codeBits) - 1));
        bitBuffer >>= codeBits;
        bitCount -= codeBits;

        if (code == clear) {
            next = clear + 2;
            codeBits = frame.minCodeSize + 1;
            previous = -1;
            continue;
        }
        if (code == endOfInformation)
            return S_OK;
        if (previous < 0) {
            if (code >= clear)
                return kInvalidData;
            writer.Put(static_cast<std::uint8_t>(code));
            previous = code;
            continue;
        }
        if (code > next || (code == next && next >= kMaxCodes))
            return kInvalidData;

        // The string of `code`; when the code is the one about to be added, it is
        // the previous string followed by that string's first byte.
        const std::uint8_t head = code < next ? first[code] : first[previous];
        std::size_t depth = 0;
        int walk = code;
        if (code == next) {
            stack[depth++] = head;
            walk = previous;
        }
        while (walk >= clear) {
            stack[depth++] = suffix[walk];
            walk = prefix[walk];
        }
        stack[depth++] = static_cast<std::uint8_t>(walk);
        while (depth > 0)
            writer.Put(stack[--depth]);

        if (next < kMaxCodes) {
            prefix[next] = static_cast<std::uint16_t>(previous);
            suffix[next] = head;
            first[next] = first[previous];
            ++next;
            if (next == (1 << codeBits) && codeBits < kMaxCodeBits)
                ++codeBits;
        }
        previous = code;
    }
    return S_OK;
}

void ClearRect(std::uint8_t* canvas, std::size_t canvasWidth, std::size_t canvasHeight, const Frame& frame)
{
    const std::size_t x0 = std::min(frame.left, canvasWidth);
    const std::size_t x1 = std::min(frame.left + frame.width, canvasWidth);
    const std::size_t y1 = std::min(frame.top + frame.height, canvasHeight);
    for (std::size_t y = std::min(frame.top, canvasHeight); y < y1; ++y)
        std::memset(canvas + (y * canvasWidth + x0) * 4, 0, (x1 - x0) * 4);
}

} // namespace

HRESULT DecodeGif(const std::uint8_t* bytes, std::size_t size, bool allFrames, ScratchImage& image)
{
    image.Release();
    GifFile gif;
    HRESULT hr = ParseGif(bytes, size, allFrames, gif);
    if (FAILED(hr))
        return hr;
    constexpr std::size_t kRgba = 4;
    if (!FitsLimits(gif.width, gif.height, gif.frames.size(), kRgba))
        return E_INVALIDARG;
    hr = image.Initialize2D(DXGI_FORMAT_R8G8B8A8_UNORM, gif.width, gif.height, gif.frames.size(), 1);
    if (FAILED(hr))
        return hr;

    const std::size_t canvasBytes = gif.width * gif.height * kRgba;
    std::vector<std::uint8_t> beforeFrame; // for "restore to previous"
    for (std::size_t i = 0; i < gif.frames.size(); ++i) {
        std::uint8_t* canvas = image.GetImage(0, i, 0)->pixels;
        if (i > 0) {
            const Frame& last = gif.frames[i - 1];
            if (last.disposal == kDisposePrevious)
                std::memcpy(canvas, beforeFrame.data(), canvasBytes);
            else
                std::memcpy(canvas, image.GetImage(0, i - 1, 0)->pixels, canvasBytes);
            if (last.disposal == kDisposeBackground)
                ClearRect(canvas, gif.width, gif.height, last);
        }
        const Frame& frame = gif.frames[i];
        if (frame.disposal == kDisposePrevious)
            beforeFrame.assign(canvas, canvas + canvasBytes);
        hr = DrawFrame(bytes, size, frame, canvas, gif.width, gif.height);
        if (FAILED(hr)) {
            image.Release();
            return hr;
        }
    }
    return S_OK;
}

} // namespace DirectX::detail
