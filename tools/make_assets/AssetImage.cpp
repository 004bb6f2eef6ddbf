/*
 * Makes pictures in memory and encodes them with the stb libraries, whose code is compiled in here
 * as static functions. Pixels are stored as bytes while callers work in floats, so Set and Get
 * convert between the two. The noise is layered: HashInts feeds Hash01, which supplies the lattice
 * values of TileNoise, which TileFbm sums. RenderText gathers glyph coverage in a float buffer
 * before colouring it. Both writers collect the encoded bytes through AppendBytes and pass them to
 * WriteFile.
 */
#include "tools/make_assets/AssetImage.h"

#include "tools/make_assets/AssetFiles.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

constexpr int JpegQuality = 90;

float Clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

// Each input has its own multiplier, so a and b are not interchangeable, and the shifts carry high
// bits down into the low ones Hash01 keeps. Unsigned overflow simply wraps.
std::uint32_t HashInts(std::uint32_t a, std::uint32_t b, std::uint32_t seed)
{
    std::uint32_t h = a * 0x8da6b343u ^ b * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }

// Callback for the stb writers, with the caller's byte vector as context. It appends because an
// encoder may deliver its output in pieces.
void AppendBytes(void* context, void* data, int size)
{
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    const auto* bytes = static_cast<const unsigned char*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

} // namespace

Rgb Mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Rgb Shade(Rgb c, float factor) { return {c.r * factor, c.g * factor, c.b * factor}; }

AssetImage::AssetImage(int width, int height)
    : Width(width), Height(height), Pixels(static_cast<std::size_t>(width) * height * 4, 0)
{
}

// Rounds to the nearest byte, so 0.5 is stored as 128 and reads back as about 0.502. x and y must
// lie inside the image, as they index Pixels directly.
void AssetImage::Set(int x, int y, Rgb c, float alpha)
{
    std::uint8_t* p = &Pixels[(static_cast<std::size_t>(y) * Width + x) * 4];
    p[0] = static_cast<std::uint8_t>(std::lround(Clamp01(c.r) * 255.0f));
    p[1] = static_cast<std::uint8_t>(std::lround(Clamp01(c.g) * 255.0f));
    p[2] = static_cast<std::uint8_t>(std::lround(Clamp01(c.b) * 255.0f));
    p[3] = static_cast<std::uint8_t>(std::lround(Clamp01(alpha) * 255.0f));
}

Rgb AssetImage::Get(int x, int y) const
{
    const std::uint8_t* p = &Pixels[(static_cast<std::size_t>(y) * Width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
}

float AssetImage::Alpha(int x, int y) const { return Pixels[(static_cast<std::size_t>(y) * Width + x) * 4 + 3] / 255.0f; }

float Hash01(std::uint32_t a, std::uint32_t b, std::uint32_t seed)
{
    return static_cast<float>(HashInts(a, b, seed) & 0xffffffu) / static_cast<float>(0xffffff);
}

// Blends the four hashed corners of the cell around (x, y). The period must be positive, as it is
// a divisor.
float TileNoise(float x, float y, int period, std::uint32_t seed)
{
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const float tx = Smooth(x - fx), ty = Smooth(y - fy);
    auto lattice = [&](int i, int j) {
        // The second modulo brings negative cells into range: with period 4, cell -1 becomes 3 and
        // cell 4 becomes 0, so opposite edges share their values.
        const std::uint32_t wi = static_cast<std::uint32_t>(((i % period) + period) % period);
        const std::uint32_t wj = static_cast<std::uint32_t>(((j % period) + period) % period);
        return Hash01(wi, wj, seed);
    };
    const float a = lattice(ix, iy), b = lattice(ix + 1, iy);
    const float c = lattice(ix, iy + 1), d = lattice(ix + 1, iy + 1);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float TileFbm(float x, float y, int period, int octaves, std::uint32_t seed)
{
    float sum = 0.0f, weight = 0.5f, total = 0.0f;
    for (int o = 0; o < octaves; ++o) {
        sum += weight * TileNoise(x, y, period, seed + static_cast<std::uint32_t>(o) * 101u);
        total += weight;
        x *= 2.0f;
        y *= 2.0f;
        // The period doubles with the coordinates, so every octave still repeats over the caller's
        // original span.
        period *= 2;
        weight *= 0.5f;
    }
    // Dividing by the weights used keeps the result in 0..1; three octaves total 0.875. At least
    // one octave is needed for a non-zero divisor.
    return sum / total;
}

void WritePng(const std::string& path, const AssetImage& image)
{
    std::vector<unsigned char> bytes;
    stbi_write_png_to_func(AppendBytes, &bytes, image.Width, image.Height, 4, image.Pixels.data(), image.Width * 4);
    WriteFile(path, bytes);
}

void WriteJpeg(const std::string& path, const AssetImage& image)
{
    std::vector<unsigned char> bytes;
    // JPEG has no alpha, so stb ignores the fourth channel and a transparent pixel shows its
    // stored colour.
    stbi_write_jpg_to_func(AppendBytes, &bytes, image.Width, image.Height, 4, image.Pixels.data(), JpegQuality);
    WriteFile(path, bytes);
}

AssetImage RenderText(const std::string& fontPath, const std::string& text, int width, int height,
                      const TextStyle& style)
{
    std::ifstream file(fontPath, std::ios::binary);
    const std::vector<unsigned char> font((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // stbtt_fontinfo points into the font bytes rather than copying them, so font must outlive
    // every use of info.
    stbtt_fontinfo info;
    if (font.empty() || !stbtt_InitFont(&info, font.data(), stbtt_GetFontOffsetForIndex(font.data(), 0)))
        throw std::runtime_error("cannot read the font " + fontPath);

    const int margin = style.OutlinePixels + 2;
    // The ink's own box at a trial size, then the size at which it fills the
    // image one way or the other.
    auto measure = [&](float s, float& width, int& top, int& bottom) {
        width = 0.0f;
        top = 1 << 20;
        bottom = -(1 << 20);
        for (std::size_t i = 0; i < text.size(); ++i) {
            int advance, bearing, x0, y0, x1, y1;
            stbtt_GetCodepointHMetrics(&info, text[i], &advance, &bearing);
            stbtt_GetCodepointBitmapBox(&info, text[i], s, s, &x0, &y0, &x1, &y1);
            // Glyphs without ink, such as a space, add width but leave the vertical extent alone.
            if (x1 > x0) {
                top = std::min(top, y0);
                bottom = std::max(bottom, y1);
            }
            width += advance * s;
            if (i + 1 < text.size())
                width += s * stbtt_GetCodepointKernAdvance(&info, text[i], text[i + 1]);
        }
    };
    float trialWidth;
    int trialTop, trialBottom;
    const float trial = stbtt_ScaleForPixelHeight(&info, static_cast<float>(height));
    measure(trial, trialWidth, trialTop, trialBottom);
    // The tighter fit wins. With 90 rows and 390 columns free, trial ink 60 high and 500 wide
    // gives factors 1.5 and 0.78, so 0.78 is used.
    const float scale = trial * std::min(static_cast<float>(height - 2 * margin) / static_cast<float>(trialBottom - trialTop),
                                         static_cast<float>(width - 2 * margin) / trialWidth);
    float lineWidth;
    int inkTop, inkBottom;
    // Glyph boxes are whole pixels and do not scale exactly, so the final size is measured afresh.
    measure(scale, lineWidth, inkTop, inkBottom);

    std::vector<float> coverage(static_cast<std::size_t>(width) * height, 0.0f);
    float penX = (static_cast<float>(width) - lineWidth) / 2.0f;
    // Rows count downward from the baseline, so ink above it is negative: for height 100 and ink
    // from -40 to 10 the baseline is 65, putting the ink between 25 and 75.
    const float baseline = (static_cast<float>(height) - static_cast<float>(inkTop + inkBottom)) / 2.0f;
    for (std::size_t i = 0; i < text.size(); ++i) {
        int advance, bearing, x0, y0, x1, y1;
        stbtt_GetCodepointHMetrics(&info, text[i], &advance, &bearing);
        stbtt_GetCodepointBitmapBox(&info, text[i], scale, scale, &x0, &y0, &x1, &y1);
        const int gw = x1 - x0, gh = y1 - y0;
        if (gw > 0 && gh > 0) {
            std::vector<unsigned char> glyph(static_cast<std::size_t>(gw) * gh);
            stbtt_MakeCodepointBitmap(&info, glyph.data(), gw, gh, gw, scale, scale, text[i]);
            const int ox = static_cast<int>(std::lround(penX)) + x0;
            const int oy = static_cast<int>(std::lround(baseline)) + y0;
            for (int y = 0; y < gh; ++y)
                for (int x = 0; x < gw; ++x) {
                    const int px = ox + x, py = oy + y;
                    if (px < 0 || py < 0 || px >= width || py >= height)
                        continue;
                    float& c = coverage[static_cast<std::size_t>(py) * width + px];
                    // Taking the larger value keeps overlapping neighbours from adding up past 1.
                    c = std::max(c, glyph[static_cast<std::size_t>(y) * gw + x] / 255.0f);
                }
        }
        penX += advance * scale;
        if (i + 1 < text.size())
            penX += scale * stbtt_GetCodepointKernAdvance(&info, text[i], text[i + 1]);
    }

    // The outline is the coverage grown by a disc, under the letters.
    const int r = style.OutlinePixels;
    AssetImage image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float grown = 0.0f;
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx) {
                    const int px = x + dx, py = y + dy;
                    // Offsets outside the disc are skipped: for r = 3, (2, 2) counts since 8 <= 9,
                    // while (3, 1) does not.
                    if (dx * dx + dy * dy > r * r || px < 0 || py < 0 || px >= width || py >= height)
                        continue;
                    grown = std::max(grown, coverage[static_cast<std::size_t>(py) * width + px]);
                }
            const float letter = coverage[static_cast<std::size_t>(y) * width + x];
            const Rgb fill = Mix(style.Top, style.Bottom, static_cast<float>(y) / static_cast<float>(height));
            // Soft letter edges blend into the outline colour rather than the background; alpha
            // comes from the larger of the two coverages.
            const Rgb colour = Mix(style.Outline, fill, letter);
            image.Set(x, y, colour, std::max(grown, letter));
        }
    }
    return image;
}
