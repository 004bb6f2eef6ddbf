// Decoding the game's largest pictures from memory into RGBA8 scratch images: an
// 800 x 600 JPEG (the size of the title picture) and a 1024 x 1024 PNG texture
// with alpha. Both are made at start with smooth shading and some noise, so that
// they compress like real art rather than like flat colour.
#include "platform/image/DirectXTex.h"

#include <benchmark/benchmark.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int kJpegWidth = 800;
constexpr int kJpegHeight = 600;
constexpr int kJpegQuality = 90;
constexpr int kPngSide = 1024;

void AppendTo(void* context, void* data, int size)
{
    auto* out = static_cast<Bytes*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// Gradients with a little noise from a fixed linear congruential sequence.
std::vector<std::uint8_t> Picture(int width, int height, int channels)
{
    std::vector<std::uint8_t> texels;
    texels.reserve(static_cast<std::size_t>(width) * height * channels);
    std::uint32_t state = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            state = state * 1664525u + 1013904223u;
            const int noise = static_cast<int>(state >> 30) - 2;
            const int base[4] = {x * 255 / width, y * 255 / height, (x + y) * 255 / (width + height),
                                 255 - (x * y) % 256};
            for (int c = 0; c < channels; ++c)
                texels.push_back(static_cast<std::uint8_t>(std::clamp(base[c] + noise, 0, 255)));
        }
    }
    return texels;
}

const Bytes& JpegFile()
{
    static const Bytes file = [] {
        Bytes out;
        stbi_write_jpg_to_func(AppendTo, &out, kJpegWidth, kJpegHeight, 3,
                               Picture(kJpegWidth, kJpegHeight, 3).data(), kJpegQuality);
        return out;
    }();
    return file;
}

const Bytes& PngFile()
{
    static const Bytes file = [] {
        Bytes out;
        stbi_write_png_to_func(AppendTo, &out, kPngSide, kPngSide, 4, Picture(kPngSide, kPngSide, 4).data(),
                               kPngSide * 4);
        return out;
    }();
    return file;
}

void Decode(benchmark::State& state, const Bytes& file)
{
    for (auto _ : state) {
        DirectX::ScratchImage image;
        if (FAILED(DirectX::LoadFromWICMemory(file.data(), file.size(), DirectX::WIC_FLAGS_ALL_FRAMES, nullptr,
                                              image))) {
            state.SkipWithError("the file does not decode");
            break;
        }
        benchmark::DoNotOptimize(image.GetPixels());
    }
    state.counters["file_kb"] = static_cast<double>(file.size()) / 1024.0;
}

void BM_DecodeJpeg800x600(benchmark::State& state) { Decode(state, JpegFile()); }
void BM_DecodePng1024x1024(benchmark::State& state) { Decode(state, PngFile()); }

BENCHMARK(BM_DecodeJpeg800x600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodePng1024x1024)->Unit(benchmark::kMillisecond);

} // namespace
