// RGBA images made in code: tileable noise, a few drawing helpers, text set in
// a TrueType font, and PNG and JPEG output.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Rgb {
    float r = 0.0f, g = 0.0f, b = 0.0f;
};
Rgb Mix(Rgb a, Rgb b, float t);
Rgb Shade(Rgb c, float factor);

struct AssetImage {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Pixels; // RGBA, rows top first

    AssetImage(int width, int height);
    // Colour channels 0..1, clamped.
    void Set(int x, int y, Rgb c, float alpha = 1.0f);
    Rgb Get(int x, int y) const;
    float Alpha(int x, int y) const;
    // Every pixel from a function of its texel centre in 0..1 (u right, v down).
    template <class F> void Fill(F colour)
    {
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                colour(x, y);
    }
};

// Value noise in 0..1 that repeats every `period` lattice cells, so textures tile.
float TileNoise(float x, float y, int period, std::uint32_t seed);
// Octaves of TileNoise, each twice as fine and half as strong; 0..1.
float TileFbm(float x, float y, int period, int octaves, std::uint32_t seed);
// A hash of integers to 0..1.
float Hash01(std::uint32_t a, std::uint32_t b, std::uint32_t seed);

void WritePng(const std::string& path, const AssetImage& image);
void WriteJpeg(const std::string& path, const AssetImage& image);

struct TextStyle {
    Rgb Top{1.0f, 0.9f, 0.5f};
    Rgb Bottom{0.85f, 0.5f, 0.15f};
    Rgb Outline{0.15f, 0.07f, 0.02f};
    int OutlinePixels = 3;
};

// `text` centred in a transparent image of the given size, as large as fits,
// in the font at `fontPath`. Throws when the font cannot be read.
AssetImage RenderText(const std::string& fontPath, const std::string& text, int width, int height,
                      const TextStyle& style);
