// The images: tiling surfaces for the models, the effect sprites and the title
// pictures, all painted from noise and simple shapes.
#include "tools/make_assets/AssetImage.h"
#include "tools/make_assets/MakeAssets.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>

namespace {

// Texels; the surfaces tile. Small enough that a software renderer shrinking a
// far-off surface without mipmaps stays quick.
constexpr int SurfaceSize = 128;
constexpr float Pi = 3.14159265f;
// Near-black with a cold tint, so the frame still reads as a frame over a dark scene.
constexpr Rgb GaugeFrameColour{0.04f, 0.04f, 0.05f};

// Rounds toward minus infinity, so negative input also lands in the 0 to 1 range: -0.25 gives
// 0.75, where a plain cast would leave -0.25.
float Fract(float v) { return v - std::floor(v); }

// Calls `colour` once per texel with the texel's centre in 0 to 1 coordinates. At size 128 the
// first sample is 0.5 / 128, about 0.004, and the last about 0.996, so painters never see exactly
// 0 or 1 and their floor and cast steps stay in range.
AssetImage Paint(int size, const std::function<Rgb(float, float)>& colour)
{
    AssetImage image(size, size);
    image.Fill([&](int x, int y) {
        image.Set(x, y, colour((x + 0.5f) / size, (y + 0.5f) / size));
    });
    return image;
}

// The flower test turns u * 128 back into the texel's column, x + 0.5 cut down to x, so each texel
// makes one draw of its own. With evenly spread hashes the 0.997 threshold picks about 49 of the
// 16,384 texels.
AssetImage GrassImage()
{
    return Paint(SurfaceSize, [](float u, float v) {
        // The factor on u and v equals the period passed after them. The noise has then wrapped
        // exactly once at the image's edge, which is what lets it tile; change both together.
        const float broad = TileFbm(u * 4, v * 4, 4, 4, 1);
        const float blades = TileNoise(u * 64, v * 64, 64, 2);
        const Rgb dark{0.20f, 0.45f, 0.12f}, light{0.45f, 0.72f, 0.22f};
        Rgb c = Mix(dark, light, broad);
        c = Shade(c, 0.8f + 0.4f * blades);
        // A few yellow flowers.
        if (Hash01(static_cast<std::uint32_t>(u * SurfaceSize), static_cast<std::uint32_t>(v * SurfaceSize), 3) > 0.997f)
            c = {0.95f, 0.9f, 0.35f};
        return c;
    });
}

AssetImage EarthImage()
{
    return Paint(SurfaceSize, [](float u, float v) {
        const float n = TileFbm(u * 8, v * 8, 8, 4, 4);
        const float pebble = TileNoise(u * 40, v * 40, 40, 5);
        Rgb c = Mix(Rgb{0.36f, 0.25f, 0.15f}, Rgb{0.55f, 0.40f, 0.25f}, n);
        // The blend starts at 0 on the threshold and would reach 1 at a noise value of 1, so a
        // pebble has no hard rim. A value of 0.9 mixes half and half.
        if (pebble > 0.8f)
            c = Mix(c, Rgb{0.62f, 0.58f, 0.52f}, (pebble - 0.8f) * 5.0f);
        return c;
    });
}

// Bricks in courses, each brick its own tint, mortar between.
Rgb Brick(float u, float v, Rgb stone, float courses, std::uint32_t seed)
{
    const float row = std::floor(v * courses);
    // Halving the count across makes each brick twice as wide as it is high in a square image: 8
    // courses give 4 bricks to a row. Odd rows move by half a brick so the upright joints don't
    // line up.
    const float shifted = u * courses / 2.0f + (static_cast<int>(row) % 2) * 0.5f;
    const float column = std::floor(shifted);
    const float bu = Fract(shifted), bv = Fract(v * courses);
    const float mortar = 0.06f;
    const float tint = Hash01(static_cast<std::uint32_t>(column + 64), static_cast<std::uint32_t>(row), seed);
    const float grain = TileFbm(u * 16, v * 16, 16, 3, seed + 1);
    // Upright joints are split between the two bricks that meet there, while a level joint lies
    // wholly at the low-v side of its course. With 8 courses on 128 texels a brick is 32 by 16, so
    // the joints come out two texels and one texel thick.
    if (bu < mortar / 2 || bv < mortar || bu > 1 - mortar / 2)
        return Shade(Rgb{0.55f, 0.53f, 0.50f}, 0.7f + 0.2f * grain);
    // Edges of each brick a little darker, as if worn round.
    const float edge = std::min({bu, 1 - bu, bv * 2, (1 - bv) * 2});
    // The darkening ends where edge * 8 reaches 1. That is an eighth of the brick's width in from
    // its ends, but only a sixteenth of its height from top and bottom, because bv was doubled.
    return Shade(stone, (0.78f + 0.3f * tint) * (0.85f + 0.3f * grain) * (0.85f + 0.15f * std::min(1.0f, edge * 8)));
}

AssetImage StoneBrickImage()
{
    return Paint(SurfaceSize, [](float u, float v) { return Brick(u, v, Rgb{0.62f, 0.62f, 0.64f}, 8, 7); });
}

// Planks run along v and sit side by side across u. Callers wanting them the other way swap the
// two coordinates, as the crate does.
Rgb Plank(float u, float v, float planks, Rgb wood, std::uint32_t seed)
{
    const float index = std::floor(u * planks);
    const float pu = Fract(u * planks);
    const float tint = Hash01(static_cast<std::uint32_t>(index), 0, seed);
    const float grain = TileNoise(u * planks * 2, v * 40, 40, seed + 1);
    // Six whole waves over v bring the bands back to the same phase at the image's edge. The tint
    // shifts them by a fixed amount per plank, so neighbours don't match, and the grain bends
    // them.
    const float rings = 0.5f + 0.5f * std::sin((v * 6 + tint * 10 + grain * 2) * 2 * Pi);
    Rgb c = Shade(wood, (0.75f + 0.35f * tint) * (0.85f + 0.15f * rings));
    if (pu < 0.04f || pu > 0.96f)
        c = Shade(c, 0.45f);
    // A nail near each plank's end.
    const float nail = std::hypot((pu - 0.5f) * 4, (Fract(v * 2) - 0.08f) * 16);
    // Fract(v * 2) puts two nails on each plank's centre line, at v = 0.04 and v = 0.54. The
    // factors 4 and 16 set the oval's reach: an eighth of the plank's width to each side and 1/64
    // of the image along it.
    if (nail < 0.5f)
        c = {0.25f, 0.25f, 0.27f};
    return c;
}

AssetImage WoodPlankImage()
{
    return Paint(SurfaceSize, [](float u, float v) { return Plank(u, v, 4, Rgb{0.58f, 0.40f, 0.22f}, 9); });
}

AssetImage CrateImage()
{
    return Paint(SurfaceSize, [](float u, float v) {
        const float border = 0.12f;
        const bool frame = u < border || u > 1 - border || v < border || v > 1 - border;
        // A diagonal brace across the face.
        const bool brace = std::fabs(u - v) < border * 0.7f;
        // Swapping u and v turns the grain by ninety degrees, so the frame and brace stand out
        // from the five planks behind them. The frame is 15 texels wide on each side, since 0.12 *
        // 128 is 15.36.
        if (frame || brace)
            return Shade(Plank(v, u, 1, Rgb{0.50f, 0.33f, 0.17f}, 10), 0.9f);
        return Plank(u, v, 5, Rgb{0.70f, 0.52f, 0.30f}, 11);
    });
}

AssetImage RockImage()
{
    return Paint(SurfaceSize, [](float u, float v) {
        const float n = TileFbm(u * 6, v * 6, 6, 5, 12);
        // Distance from the noise's middle value is small only along the lines where the noise
        // crosses 0.5. Testing for a small distance therefore draws thin winding cracks instead of
        // round spots.
        const float crack = std::fabs(TileNoise(u * 12, v * 12, 12, 13) - 0.5f);
        Rgb c = Mix(Rgb{0.38f, 0.37f, 0.36f}, Rgb{0.68f, 0.66f, 0.62f}, n);
        if (crack < 0.03f)
            c = Shade(c, 0.6f);
        // Patches of moss.
        const float moss = TileFbm(u * 3, v * 3, 3, 3, 14);
        // Moss fades in from the threshold: 0.72 gives a blend of 0.6, and from about 0.79 upward
        // it covers the rock fully.
        if (moss > 0.62f)
            c = Mix(c, Rgb{0.32f, 0.45f, 0.20f}, std::min(1.0f, (moss - 0.62f) * 6));
        return c;
    });
}

AssetImage RoofTileImage()
{
    return Paint(SurfaceSize, [](float u, float v) {
        const float rows = 8;
        const float row = std::floor(v * rows);
        const float tu = Fract(u * 8 + (static_cast<int>(row) % 2) * 0.5f), tv = Fract(v * rows);
        // The row * 0.5 shift differs from the odd-row shift used for tu by a whole number (row 3:
        // 1.5 against 0.5), so the tint changes exactly at a tile's edge and never inside it.
        const float tint = Hash01(static_cast<std::uint32_t>(u * 8 + row * 0.5f), static_cast<std::uint32_t>(row), 15);
        // Rounded tiles, darker where the next row overlaps.
        const float round = 0.7f + 0.3f * std::sin(tu * Pi);
        return Shade(Rgb{0.25f, 0.32f, 0.55f}, round * (0.6f + 0.4f * tv) * (0.85f + 0.3f * tint));
    });
}



AssetImage LeavesImage()
{
    return Paint(128, [](float u, float v) {
        const float n = TileFbm(u * 8, v * 8, 8, 3, 17);
        const float leaf = TileNoise(u * 32, v * 32, 32, 18);
        // The two weights add up to 1, so the blend stays between the two greens as long as both
        // noises stay within 0 to 1.
        return Mix(Rgb{0.10f, 0.32f, 0.10f}, Rgb{0.30f, 0.58f, 0.20f}, n * 0.6f + leaf * 0.4f);
    });
}



// A colour shaded by streaks (noise stretched `cellsU` by `cellsV`) and broad blotches.
AssetImage Streaked(Rgb colour, int cellsU, int cellsV, float base, float streakWeight, float blotchWeight,
                    std::uint32_t seed)
{
    // More cells along an axis make the streaks narrower that way: 16 by 2 for bark gives streaks
    // along v, 4 by 64 for metal gives streaks along u. The period must divide both counts, hence
    // the gcd, here 2 and 4. Counts with no common factor would repeat the noise at every cell.
    return Paint(128, [=](float u, float v) {
        // Repeating every gcd cells both ways keeps the image tiling.
        const float streak = TileNoise(u * cellsU, v * cellsV, std::gcd(cellsU, cellsV), seed);
        const float blotch = TileFbm(u * 4, v * 4, 4, 3, seed + 1);
        return Shade(colour, base + streakWeight * streak + blotchWeight * blotch);
    });
}

AssetImage ClothImage()
{
    return Paint(128, [](float u, float v) {
        // Sampled at texel centres, each sine is +1 on even texels and -1 on odd ones, since u *
        // 128 is x + 0.5. The weave is thus 1, 0.5 or 0 in a two-texel pattern. This relies on the
        // image being 128 wide; another size would give a different pattern.
        const float weave = 0.5f + 0.25f * std::sin(u * 128 * Pi) + 0.25f * std::sin(v * 128 * Pi);
        const float n = TileFbm(u * 4, v * 4, 4, 3, 21);
        return Shade(Rgb{0.70f, 0.14f, 0.12f}, 0.75f + 0.15f * weave + 0.15f * n);
    });
}



AssetImage WaterImage()
{
    return Paint(128, [](float u, float v) {
        const float n = TileFbm(u * 4, v * 4, 4, 4, 24);
        // Eight whole waves over v, pushed up and down by noise that itself repeats at the edges,
        // so the bent ripples still meet when tiled.
        const float ripple = 0.5f + 0.5f * std::sin((v * 8 + n * 2) * 2 * Pi);
        return Mix(Rgb{0.12f, 0.30f, 0.50f}, Rgb{0.35f, 0.60f, 0.80f}, n * 0.7f + ripple * 0.3f);
    });
}

// The name serves both as the file written and as the texture name stored in a material. A new
// surface needs a case here and in SurfacePicture.
const char* SurfaceFile(Surface s)
{
    switch (s) {
    case Surface::Grass: return "grass.png";
    case Surface::Earth: return "earth.png";
    case Surface::StoneBrick: return "stoneBrick.png";
    case Surface::WoodPlank: return "woodPlank.png";
    case Surface::Crate: return "box.png";
    case Surface::Rock: return "rock.png";
    case Surface::RoofTile: return "roofTile.png";
    case Surface::Bark: return "bark.png";
    case Surface::Leaves: return "leaves.png";
    case Surface::Metal: return "metal.png";
    case Surface::Cloth: return "cloth.png";
    case Surface::Fur: return "fur.png";
    case Surface::Water: return "water.png";
    }
    return "";
}

AssetImage SurfacePicture(Surface s)
{
    switch (s) {
    case Surface::Grass: return GrassImage();
    case Surface::Earth: return EarthImage();
    case Surface::StoneBrick: return StoneBrickImage();
    case Surface::WoodPlank: return WoodPlankImage();
    case Surface::Crate: return CrateImage();
    case Surface::Rock: return RockImage();
    case Surface::RoofTile: return RoofTileImage();
    case Surface::Bark: return Streaked(Rgb{0.40f, 0.27f, 0.16f}, 16, 2, 0.55f, 0.5f, 0.1f, 16);
    case Surface::Leaves: return LeavesImage();
    case Surface::Metal: return Streaked(Rgb{0.78f, 0.80f, 0.84f}, 4, 64, 0.8f, 0.12f, 0.1f, 19);
    case Surface::Cloth: return ClothImage();
    case Surface::Fur: return Streaked(Rgb{0.45f, 0.30f, 0.18f}, 48, 6, 0.6f, 0.35f, 0.2f, 22);
    case Surface::Water: return WaterImage();
    }
    // Reached only for a value with no case above; it yields a one-texel image instead of running
    // off the end of the function.
    return AssetImage(1, 1);
}

// A glow on black for additive effects: `shape` gives 0..1 brightness.
AssetImage Glow(int width, int height, Rgb colour, const std::function<float(float, float)>& shape)
{
    AssetImage image(width, height);
    image.Fill([&](int x, int y) {
        // Both axes run from -1 to 1 with 0 in the middle, and v grows downward, so v = -1 is the
        // top.
        const float u = (x + 0.5f) / width * 2 - 1, v = (y + 0.5f) / height * 2 - 1;
        // Shapes may go past 1 or below 0. Going past 1 widens the fully bright core, which is why
        // several of them end in a factor such as 1.3. The cubed term keeps white to the core:
        // brightness 1 mixes in 0.6 white, 0.5 only 0.075.
        const float b = std::max(0.0f, std::min(1.0f, shape(u, v)));
        // The core of a bright glow turns white.
        image.Set(x, y, Mix(Shade(colour, b), Rgb{1, 1, 1}, b * b * b * 0.6f), 1.0f);
    });
    return image;
}

// A soft puff of smoke with alpha, drawn into one cell of the atlas.
void Puff(AssetImage& image, int cellX, int cellY, int cell, std::uint32_t seed)
{
    // Every texel of the cell is set, including the clear ones, and nothing outside it, so the
    // cells can be drawn in any order.
    for (int y = 0; y < cell; ++y)
        for (int x = 0; x < cell; ++x) {
            const float u = (x + 0.5f) / cell * 2 - 1, v = (y + 0.5f) / cell * 2 - 1;
            const float angle = std::atan2(v, u);
            // The angle is mapped to 0 to 6 and the noise repeats every 6, so the outline joins up
            // where atan2 jumps from Pi to -Pi. With noise in 0 to 1 the radius stays between 0.75
            // and 0.95, which keeps the puff clear of its neighbours in the atlas.
            const float lumpy = 0.75f + 0.2f * TileNoise((angle + Pi) / (2 * Pi) * 6, 0.5f, 6, seed);
            const float r = std::hypot(u, v) / lumpy;
            const float a = std::max(0.0f, 1 - r) * (0.7f + 0.3f * TileNoise(u * 3 + 3, v * 3 + 3, 8, seed + 1));
            const float shade = 0.75f + 0.25f * (1 - (v + 1) / 2);
            image.Set(cellX + x, cellY + y, Shade(Rgb{0.92f, 0.88f, 0.82f}, shade), std::min(1.0f, a * 1.6f));
        }
}

// Brightness depends on height alone: 0.7 at the top edge, about 1.08 near the middle and 0.45 at
// the bottom.
AssetImage Bar(int width, int height, Rgb colour)
{
    AssetImage image(width, height);
    image.Fill([&](int x, int y) {
        const float v = (y + 0.5f) / height;
        // Lighter along the top, as if the bar were round.
        image.Set(x, y, Shade(colour, 0.7f + 0.5f * std::sin(v * Pi) - 0.25f * v), 1.0f);
    });
    return image;
}

// One set for the whole run, created on first use and never emptied. Nothing locks it, so
// SurfaceImage must not be called from several threads at once.
std::set<std::string>& WrittenSurfaces()
{
    static std::set<std::string> written;
    return written;
}

// The right and bottom limits are exclusive, and parts outside the image are cut off. The town
// needs that, since its houses start left of the picture and run past the right edge. A rectangle
// with x1 <= x0 or y1 <= y0 draws nothing.
void FillRect(AssetImage& image, int x0, int y0, int x1, int y1, Rgb c)
{
    for (int y = std::max(0, y0); y < std::min(image.Height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(image.Width, x1); ++x)
            image.Set(x, y, c);
}

// A town at dusk: sky, far hills, a castle on the hill, rows of houses with
// lit windows, a cobbled street.
AssetImage TownPicture()
{
    // Painted from back to front, each step covering the last, so the order of the blocks below
    // decides what hides what.
    constexpr int W = 800, H = 600;
    AssetImage image(W, H);
    image.Fill([&](int x, int y) {
        const float v = static_cast<float>(y) / H;
        Rgb sky = Mix(Rgb{0.25f, 0.40f, 0.75f}, Rgb{0.98f, 0.72f, 0.45f}, std::min(1.0f, v * 1.6f));
        // Cells 160 wide and only 60 high stretch the clouds sideways.
        const float cloud = TileFbm(x / 160.0f, y / 60.0f, 5, 4, 30);
        if (v < 0.5f && cloud > 0.58f)
            sky = Mix(sky, Rgb{1.0f, 0.9f, 0.85f}, std::min(1.0f, (cloud - 0.58f) * 4) * 0.7f);
        // The height of the skyline in this column. As y grows downward, a smaller value is a
        // higher hill, and y > hill means the pixel lies on the ground.
        const float hill = 330 + 40 * std::sin(x / 90.0f) + 25 * TileFbm(x / 100.0f, 0.5f, 8, 3, 31);
        if (y > hill)
            sky = Mix(Rgb{0.30f, 0.42f, 0.45f}, Rgb{0.22f, 0.35f, 0.25f}, std::min(1.0f, (y - hill) / 120));
        image.Set(x, y, sky);
    });
    // The castle on the hill.
    const Rgb castle{0.42f, 0.40f, 0.48f};
    FillRect(image, 330, 230, 470, 330, castle);
    for (int t = 0; t < 3; ++t) {
        const int x = 320 + t * 65;
        // Towers stand at x = 320, 385 and 450, the middle one 40 pixels taller. Each roof widens
        // from a point to 3 pixels past the tower on both sides: in its last row 39 * 18 / 40 is
        // 17 in whole numbers.
        FillRect(image, x, 170 + (t == 1 ? -40 : 0), x + 30, 330, Shade(castle, 0.9f));
        for (int y = 0; y < 40; ++y) // cone roofs
            FillRect(image, x + 15 - y * 18 / 40 - 1, 130 + (t == 1 ? -40 : 0) + y, x + 15 + y * 18 / 40 + 1,
                     131 + (t == 1 ? -40 : 0) + y, Rgb{0.30f, 0.28f, 0.50f});
    }
    FillRect(image, 385, 280, 415, 330, Rgb{0.12f, 0.10f, 0.12f});
    // Two rows of houses, the nearer larger.
    for (int rowIndex = 0; rowIndex < 2; ++rowIndex) {
        const int base = rowIndex == 0 ? 430 : 520;
        const int scale = rowIndex == 0 ? 1 : 2;
        // Starting left of the picture lets the edge cut through the first house, so the row seems
        // to go on beyond it.
        int x = -20;
        std::uint32_t n = 0;
        while (x < W) {
            // The house number and row feed the hash, and the last argument separates width,
            // height and the two colours. Widths are 50 to 89 pixels in the far row and twice that
            // in the near one.
            const int w = (50 + static_cast<int>(Hash01(n, rowIndex, 32) * 40)) * scale / 1;
            const int h = (50 + static_cast<int>(Hash01(n, rowIndex, 33) * 50)) * scale;
            const Rgb wall = Mix(Rgb{0.85f, 0.78f, 0.62f}, Rgb{0.70f, 0.55f, 0.42f}, Hash01(n, rowIndex, 34));
            const Rgb roof = Mix(Rgb{0.65f, 0.25f, 0.18f}, Rgb{0.35f, 0.30f, 0.40f}, Hash01(n, rowIndex, 35));
            const Rgb shade = Shade(wall, rowIndex == 0 ? 0.75f : 1.0f);
            FillRect(image, x, base - h, x + w, base, shade);
            for (int y = 0; y < w / 2; ++y)
                FillRect(image, x + y - 4, base - h - w / 2 + y, x + w - y + 4, base - h - w / 2 + y + 1,
                         Shade(roof, rowIndex == 0 ? 0.8f : 1.0f));
            // A window is placed only if it ends more than 6 pixels short of the wall's foot or
            // right side. A far house 60 wide and 80 high gets two rows of two.
            for (int wy = base - h + 12 * scale; wy + 14 * scale < base - 6; wy += 26 * scale)
                for (int wx = x + 10 * scale; wx + 10 * scale < x + w - 6; wx += 22 * scale)
                    FillRect(image, wx, wy, wx + 10 * scale, wy + 14 * scale, Rgb{0.98f, 0.85f, 0.45f});
            // Drawn after the windows, so the door covers any that fall in its place.
            FillRect(image, x + w / 2 - 7 * scale, base - 22 * scale, x + w / 2 + 7 * scale, base,
                     Rgb{0.35f, 0.22f, 0.14f});
            // Each step moves at least 56 pixels to the right, so the loop always ends. The gap
            // between houses is 6 to 25 pixels.
            x += w + 6 + static_cast<int>(Hash01(n, rowIndex, 36) * 20);
            ++n;
        }
    }
    // The street, cobbles in rows.
    for (int y = 520; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // Each noise cell is 14 pixels wide and 9 high, which flattens the cobbles as if seen
            // at a slant.
            const float cob = TileNoise(x / 14.0f, y / 9.0f, 64, 37);
            image.Set(x, y, Shade(Rgb{0.55f, 0.50f, 0.45f}, 0.6f + 0.35f * cob));
        }
    return image;
}

} // namespace

std::string SurfaceImage(const std::string& folder, Surface surface)
{
    const std::string name = SurfaceFile(surface);
    // insert reports true only the first time a path is seen, so a surface shared by many
    // materials is painted and written once per folder. The path is compared as text: the same
    // folder spelled differently counts as new.
    if (WrittenSurfaces().insert(folder + "/" + name).second)
        WritePng(folder + "/" + name, SurfacePicture(surface));
    return name;
}

// Only name, texture and roughness are set; colour and metallic keep Material's defaults. Calling
// this may also write the image file.
Material SurfaceMaterial(const std::string& folder, const char* name, Surface surface, float roughness)
{
    Material m;
    m.Name = name;
    m.Texture = SurfaceImage(folder, surface);
    m.Roughness = roughness;
    return m;
}

// The untextured counterpart: Texture keeps its default and no file is written.
Material ColourMaterial(const char* name, float r, float g, float b, float roughness, float metallic)
{
    Material m;
    m.Name = name;
    m.Color[0] = r;
    m.Color[1] = g;
    m.Color[2] = b;
    m.Roughness = roughness;
    m.Metallic = metallic;
    return m;
}

void WriteTitleImages(const std::string& root, const std::string& fontPath)
{
    const std::string dir = root + "/Title/";
    WriteJpeg(dir + "town.jpg", TownPicture());
    const TextStyle gold;
    WritePng(dir + "VOYARA.png", RenderText(fontPath, "VOYARA", 503, 64, gold));
    WritePng(dir + "of.png", RenderText(fontPath, "of", 87, 64, gold));
    WritePng(dir + "BRENNIK.png", RenderText(fontPath, "BRENNIK", 321, 64, gold));
    // Starts from the same defaults as the gold style and replaces only the fields set below.
    TextStyle white;
    white.Top = {1.0f, 1.0f, 1.0f};
    white.Bottom = {0.8f, 0.85f, 0.95f};
    white.Outline = {0.05f, 0.05f, 0.15f};
    white.OutlinePixels = 3;
    WritePng(dir + "Click.png", RenderText(fontPath, "Click to start", 469, 75, white));
    WritePng(dir + "GameClear.png", RenderText(fontPath, "GAME CLEAR", 468, 64, gold));
}

void WriteEffectImages(const std::string& root)
{
    const std::string dir = root + "/Texture/";
    // Smoke: an atlas of 8 x 3 puffs of 32 texels; the game uses the cell at (224, 64).
    constexpr int Cell = 32;
    // 256 by 96 texels. The cell at (224, 64) is the last one, column 7 of row 2, and gets seed
    // 63.
    AssetImage smoke(8 * Cell, 3 * Cell);
    for (int cy = 0; cy < 3; ++cy)
        for (int cx = 0; cx < 8; ++cx)
            Puff(smoke, cx * Cell, cy * Cell, Cell, 40u + static_cast<std::uint32_t>(cy * 8 + cx));
    WritePng(dir + "smoke.png", smoke);

    WritePng(dir + "star.png", Glow(64, 64, Rgb{1.0f, 0.85f, 0.2f}, [](float u, float v) {
                 const float angle = std::atan2(v, u), r = std::hypot(u, v);
                 // The edge's radius swings five times round the circle, between 0.75 at the
                 // points and 0.15 in the notches. The glow beyond it fades out within 0.2, so a
                 // point ends at 0.95, inside the image.
                 const float star = 0.45f + 0.3f * std::cos(5 * angle);
                 return r < star ? 1.0f : std::max(0.0f, 1 - (r - star) * 5);
             }));
    WriteJpeg(dir + "hit.jpg", Glow(64, 64, Rgb{1.0f, 0.8f, 0.4f}, [](float u, float v) {
                  // A narrow upright streak: the light is gone a quarter of the way from the
                  // middle to either side, and fades evenly toward top and bottom.
                  return std::pow(std::max(0.0f, 1 - std::fabs(u) * 4), 2.0f) * (1 - std::fabs(v)) * 1.3f;
              }));
    WriteJpeg(dir + "hitCircle.jpg", Glow(128, 128, Rgb{1.0f, 0.9f, 0.6f}, [](float u, float v) {
                  // A ring of radius 0.75 that fades to black 0.1 to either side, so it spans 0.65
                  // to 0.85.
                  return std::max(0.0f, 1 - std::fabs(std::hypot(u, v) - 0.75f) * 10);
              }));
    WritePng(dir + "attack.png", Glow(64, 128, Rgb{1.0f, 0.3f, 0.2f}, [](float u, float v) {
                 // The cosine peaks every third of v. The peaks at v = -1 and 1 are put out by the
                 // 1 - v * v factor, leaving five visible stripes that weaken away from the
                 // middle.
                 const float stripes = 0.5f + 0.5f * std::cos(v * 6 * Pi);
                 return stripes * (1 - std::fabs(u)) * (1 - v * v) * 1.4f;
             }));
    WritePng(dir + "slimeAttack.png", Glow(32, 32, Rgb{0.4f, 1.0f, 0.5f}, [](float u, float v) {
                 // The clamp has to come before pow: a negative base with the exponent 1.5 gives
                 // NaN, and the corners lie farther than 1 from the centre.
                 return std::pow(std::max(0.0f, 1 - std::hypot(u, v)), 1.5f) * 1.3f;
             }));
    WritePng(dir + "sword.png", Glow(64, 64, Rgb{0.6f, 0.8f, 1.0f}, [](float u, float v) {
                 // Brightest along the upright middle line and dark at both sides, falling from
                 // full strength at the top to 0.4 at the bottom.
                 return std::sin((u + 1) / 2 * Pi) * (1 - (v + 1) / 2 * 0.6f);
             }));
    // The anger mark: four red arcs bulging toward a common centre, on transparency.
    AssetImage angry(64, 64);
    angry.Fill([&](int x, int y) {
        const float u = (x + 0.5f) / 32 - 1, v = (y + 0.5f) / 32 - 1;
        float a = 0.0f;
        for (int q = 0; q < 4; ++q) {
            // The low bit of q picks left or right and the high bit top or bottom, which puts one
            // circle centre in each quarter.
            const float cx = q % 2 ? 0.62f : -0.62f, cy = q / 2 ? 0.62f : -0.62f;
            const float dx = u - cx, dy = v - cy, r = std::hypot(dx, dy);
            // The cosine of the angle between this texel and the image's centre, seen from the
            // circle's centre. Keeping values above 0.55 leaves an arc of about 57 degrees to each
            // side of that direction. The small term avoids dividing zero by zero at the circle's
            // centre.
            const float towardCentre = -(dx * cx + dy * cy) / (r * std::hypot(cx, cy) + 1e-6f);
            if (towardCentre > 0.55f)
                a = std::max(a, std::max(0.0f, 1 - std::fabs(r - 0.5f) * 10));
        }
        // The red is stored even where alpha is 0, so smoothing at the arcs' edges blends red with
        // red and brings in no dark fringe.
        angry.Set(x, y, Rgb{0.9f, 0.08f, 0.05f}, std::min(1.0f, a * 1.5f));
    });
    WritePng(dir + "angry.png", angry);

    // The gauges' dark frame; the letterbox bars and the screen fades draw the
    // same image, so they are black too.
    AssetImage frame(16, 16);
    frame.Fill([&](int x, int y) { frame.Set(x, y, GaugeFrameColour); });
    WritePng(dir + "hitPointGauge.png", frame);
    WritePng(dir + "hitPoint.png", Bar(280, 10, Rgb{0.9f, 0.15f, 0.1f}));
    WritePng(dir + "playerHP.png", Bar(390, 26, Rgb{0.2f, 0.85f, 0.3f}));
}
