// What stands around the field and is only seen: the sky dome, the mountain
// under the summit, the wall, the country behind the start, the castle, and
// the emblem of the title screen.
#include "tools/make_assets/AssetImage.h"
#include "tools/make_assets/FieldShapes.h"
#include "tools/make_assets/MakeAssets.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float Pi = 3.14159265f;
constexpr float StoneTile = 6.0f;

// Field pieces' world positions, to carry shapes between their frames.
constexpr Vec3 SummitOrigin{-100.0f, 87.21f, 329.0f};
constexpr Vec3 MountainOrigin{-115.0f, 15.0f, 354.0f};
constexpr Vec3 BackGroundOrigin{0.0f, -0.2f, -183.0f};
constexpr Vec3 SkyCentre{-20.0f, 0.0f, 300.0f};
constexpr float SkyScale = 30.0f;

void WriteSky(const std::string& dir)
{
    // Rows from the bottom of the dome (v 0) to its top: haze, then ever deeper blue,
    // with soft clouds that wrap round.
    AssetImage sky(256, 128);
    sky.Fill([&](int x, int y) {
        const float v = (y + 0.5f) / 128;
        const float height = std::max(0.0f, (v - 0.5f) * 2);
        Rgb c = v < 0.5f ? Mix(Rgb{0.62f, 0.72f, 0.80f}, Rgb{0.78f, 0.87f, 0.95f}, v * 2)
                         : Mix(Rgb{0.78f, 0.87f, 0.95f}, Rgb{0.22f, 0.45f, 0.85f}, std::pow(height, 0.6f));
        const float cloud = TileFbm(x / 32.0f, y / 16.0f, 8, 4, 70);
        if (v > 0.5f && v < 0.85f && cloud > 0.55f)
            c = Mix(c, Rgb{1, 1, 1}, std::min(1.0f, (cloud - 0.55f) * 4) * 0.8f);
        sky.Set(x, y, c);
    });
    WritePng(dir + "/sky.png", sky);
    AssetMesh m;
    Material material = ColourMaterial("sky", 1, 1, 1);
    material.Texture = "sky.png";
    const int dome = m.AddMaterial(material);
    // Radius 20: 600 once scaled, inside the camera's far plane from anywhere on the field.
    m.AddEllipsoid(dome, {20, 20, 20}, 32, 16);
    m.TurnInside(dome);
    SaveModel(dir + "/Sky.gltf", m);
}

// Cliffs of rock under the summit's outline, widening a little toward their foot.
void WriteMountain(const std::string& dir)
{
    constexpr float NorthLimit = 28.0f; // keeps the rock out of slope 2 (world z 382)
    const Vec3 shift = SummitOrigin - MountainOrigin;
    std::vector<Vec3> outline;
    for (Vec3 p : SummitOutline(0)) {
        Vec3 q{p.x + shift.x, 0, std::min(NorthLimit, p.z + shift.z)};
        outline.push_back(q);
    }
    // The rock ends inside the summit's slab, halfway between its top and its
    // bottom, and tucks under its rim, so that neither the summit's top nor its
    // sides lie on the rock's.
    const float top = (SummitShape::TopY + SummitShape::BottomY) / 2 + SummitOrigin.y - MountainOrigin.y;
    constexpr float Tuck = 1.0f;
    constexpr int Rows = 8, PerEdge = 9;
    // The foot spreads outward a little; ledges and gullies cut inward, so the
    // rock never reaches over the slopes and grounds around it.
    constexpr float FootSpread = 4.0f, Gullies = 6.0f, RockTile = 12.0f;
    AssetMesh m;
    const int rock = m.AddMaterial(SurfaceMaterial(dir, "rock", Surface::Rock));
    Primitive& p = m.Part(rock);
    // Perimeter points with their outward directions.
    std::vector<std::pair<Vec3, Vec3>> ring;
    float centreX = 0, centreZ = 0;
    for (const Vec3& q : outline) {
        centreX += q.x / outline.size();
        centreZ += q.z / outline.size();
    }
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Vec3 a = outline[i], b = outline[(i + 1) % outline.size()];
        Vec3 outward = Normalized(Cross(b - a, Vec3{0, -1, 0}));
        if (Dot(outward, Vec3{a.x - centreX, 0, a.z - centreZ}) < 0)
            outward = outward * -1.0f;
        const int steps = std::max(2, static_cast<int>(Length(b - a) / 120.0f * PerEdge * 2));
        for (int k = 0; k < steps; ++k)
            ring.push_back({a + (b - a) * (static_cast<float>(k) / steps), outward});
    }
    const std::uint32_t base = static_cast<std::uint32_t>(p.Vertices.size());
    const std::size_t columns = ring.size() + 1;
    float distance = 0;
    for (std::size_t c = 0; c < columns; ++c) {
        const std::size_t k = c % ring.size();
        const auto& [point, outward] = ring[k];
        if (c > 0)
            distance += Length(point - ring[c - 1].first);
        for (int r = 0; r <= Rows; ++r) {
            const float t = static_cast<float>(r) / Rows; // 0 at the foot
            const float n = TileFbm(static_cast<float>(k) * 0.45f, t * 3, 256, 3, 71);
            const float cut = r == Rows || r == 0 ? 0.0f : Gullies * n * std::sin(t * 3.14159f);
            const Vec3 at = point + outward * ((1 - t) * FootSpread - t * Tuck - cut) + Vec3{0, top * t, 0};
            p.AddVertex(at, outward, distance / RockTile, top * (1 - t) / RockTile);
        }
    }
    for (std::size_t c = 0; c + 1 < columns; ++c)
        for (int r = 0; r < Rows; ++r) {
            const std::uint32_t a = base + static_cast<std::uint32_t>(c * (Rows + 1) + r);
            const std::uint32_t b = a + Rows + 1;
            p.AddTriangle(a, b, b + 1);
            p.AddTriangle(a, b + 1, a + 1);
        }
    p.SmoothNormals();
    std::vector<Vec3> cap;
    for (const auto& [q, outward] : ring)
        cap.push_back(Vec3{q.x, top, q.z} - outward * Tuck);
    m.AddPolygon(rock, cap, {0, 1, 0}, {RockTile});
    SaveModel(dir + "/Mountain.gltf", m);
}

void WriteWall(const std::string& dir)
{
    // West of ground 0, standing in the country below: a battlemented wall with a tower at each end.
    constexpr float Half = 3.0f, Bottom = -40.0f, Top = 26.0f, Start = -20.0f, End = 170.0f;
    AssetMesh m;
    const int stone = m.AddMaterial(SurfaceMaterial(dir, "stone", Surface::StoneBrick));
    const int roof = m.AddMaterial(SurfaceMaterial(dir, "roof", Surface::RoofTile));
    m.AddBox(stone, {-Half, Bottom, Start}, {Half, Top, End}, {StoneTile});
    for (float z = Start + 4; z < End - 4; z += 8)
        for (float x : {-Half + 0.8f, Half - 0.8f})
            m.AddBox(stone, {x - 0.8f, Top, z - 2}, {x + 0.8f, Top + 3, z + 2}, {StoneTile});
    for (float z : {Start, End}) {
        m.AddLathe(stone, {{0, Bottom}, {7, Bottom}, {7, Top + 10}, {0, Top + 10}}, 12, false, Translate({0, 0, z}), 8);
        m.AddCone(roof, 8.5f, Top + 10, Top + 24, 12, Translate({0, 0, z}));
    }
    SaveModel(dir + "/wall.gltf", m);
}

// Ground height of the country in world units: low under the field, rising to
// hills round it.
float CountryHeight(float x, float z)
{
    constexpr float FieldMinX = -240, FieldMaxX = 210, FieldMinZ = -30, FieldMaxZ = 450;
    const float dx = std::max({FieldMinX - x, 0.0f, x - FieldMaxX});
    const float dz = std::max({FieldMinZ - z, 0.0f, z - FieldMaxZ});
    const float d = std::hypot(dx, dz);
    const float hills = TileFbm(x / 160.0f + 20, z / 160.0f + 20, 64, 4, 72);
    return -14.0f + std::min(d, 250.0f) * 0.3f + hills * (6.0f + d * 0.25f);
}

void AddTree(AssetMesh& m, int bark, int leaves, Vec3 foot, float size)
{
    m.AddLathe(bark, {{0.7f * size, 0}, {0.5f * size, 5 * size}}, 6, true, Translate(foot));
    m.AddCone(leaves, 4.0f * size, 3.5f * size, 11 * size, 8, Translate(foot));
    m.AddCone(leaves, 3.0f * size, 8.0f * size, 15 * size, 8, Translate(foot));
}

void WriteBackGround(const std::string& dir)
{
    AssetMesh m;
    const int grass = m.AddMaterial(SurfaceMaterial(dir, "grass", Surface::Grass));
    const int bark = m.AddMaterial(SurfaceMaterial(dir, "bark", Surface::Bark));
    const int leaves = m.AddMaterial(SurfaceMaterial(dir, "leaves", Surface::Leaves));
    // A square of country about the sky's centre, inside the dome.
    constexpr int Cells = 40;
    constexpr float HalfSize = 390.0f, GrassTile = 32.0f;
    Primitive& ground = m.Part(grass);
    for (int j = 0; j <= Cells; ++j)
        for (int i = 0; i <= Cells; ++i) {
            const float x = SkyCentre.x - HalfSize + 2 * HalfSize * i / Cells;
            const float z = SkyCentre.z - HalfSize + 2 * HalfSize * j / Cells;
            const Vec3 world{x, CountryHeight(x, z), z};
            ground.AddVertex(world - BackGroundOrigin, {0, 1, 0}, x / GrassTile, z / GrassTile);
        }
    for (int j = 0; j < Cells; ++j)
        for (int i = 0; i < Cells; ++i) {
            const std::uint32_t a = static_cast<std::uint32_t>(j * (Cells + 1) + i);
            ground.AddTriangle(a, a + 1, a + Cells + 2);
            ground.AddTriangle(a, a + Cells + 2, a + Cells + 1);
        }
    ground.SmoothNormals();
    // Woods on the hills and along the meadow below the start.
    int planted = 0;
    for (std::uint32_t k = 0; planted < 60 && k < 2000; ++k) {
        const float x = SkyCentre.x - HalfSize + 2 * HalfSize * Hash01(k, 1, 73);
        const float z = SkyCentre.z - HalfSize + 2 * HalfSize * Hash01(k, 2, 73);
        const bool nearStart = z < -40 && z > -160 && x > -150 && x < 150;
        const bool offField = x < -250 || x > 215 || z < -40 || z > 460;
        if (!offField || (!nearStart && Hash01(k, 3, 73) < 0.6f))
            continue;
        AddTree(m, bark, leaves, Vec3{x, CountryHeight(x, z) - 0.5f, z} - BackGroundOrigin,
                1.0f + Hash01(k, 4, 73));
        ++planted;
    }
    SaveModel(dir + "/BackGround.gltf", m);
}

// The castle: a gate wall with its passage open over x -7..20, y 0..38,
// z -12..12, a keep behind it, round towers with blue roofs, and the moat in front.
void WriteCastle(const std::string& dir)
{
    AssetMesh m;
    const int stone = m.AddMaterial(SurfaceMaterial(dir, "stone", Surface::StoneBrick));
    const int roof = m.AddMaterial(SurfaceMaterial(dir, "roof", Surface::RoofTile));
    const int rock = m.AddMaterial(SurfaceMaterial(dir, "rock", Surface::Rock));
    const int water = m.AddMaterial(SurfaceMaterial(dir, "water", Surface::Water, 0.2f));
    const int wood = m.AddMaterial(SurfaceMaterial(dir, "wood", Surface::WoodPlank));
    const int dark = m.AddMaterial(ColourMaterial("shadow", 0.08f, 0.07f, 0.07f, 1.0f));
    constexpr float Front = -7, Back = 20, GateHalf = 12, GateTop = 38, WallTop = 55, WallHalf = 60;
    // The lowered bridge's end lies on the rock at the field's level (local 0):
    // the rock's top and everything standing on it sit lower, clear of the deck.
    constexpr float RockTop = -DepthClearance;
    m.AddBox(rock, {-10, -40, -75}, {80, RockTop, 75}, {StoneTile * 2});
    m.AddBox(stone, {Front, RockTop, -WallHalf}, {Back, WallTop, -GateHalf}, {StoneTile});
    m.AddBox(stone, {Front, RockTop, GateHalf}, {Back, WallTop, WallHalf}, {StoneTile});
    m.AddBox(stone, {Front, GateTop, -GateHalf}, {Back, WallTop, GateHalf}, {StoneTile});
    m.AddBox(dark, {Back, RockTop, -GateHalf}, {Back + 1, GateTop, GateHalf});
    m.AddBox(stone, {Back, RockTop, -45}, {70, 75, 45}, {StoneTile});
    // The gate's two leaves stand open against the passage walls.
    for (float z : {-GateHalf + 0.6f, GateHalf - 0.6f})
        m.AddBox(wood, {Front + 1, RockTop, z - 0.5f}, {Front + 13, GateTop - 2, z + 0.5f}, {StoneTile});
    for (float z = -WallHalf + 3; z < WallHalf - 2; z += 6)
        m.AddBox(stone, {Front, WallTop, z - 1.5f}, {Front + 2.5f, WallTop + 4, z + 1.5f}, {StoneTile});
    struct Tower {
        float x, z, radius, height;
    };
    for (const Tower& t : {Tower{Front, -WallHalf, 9, 70}, Tower{Front, WallHalf, 9, 70}, Tower{70, -45, 7, 85},
                           Tower{70, 45, 7, 85}, Tower{45, 0, 10, 100}}) {
        m.AddLathe(stone, {{0, RockTop}, {t.radius, RockTop}, {t.radius, t.height}, {0, t.height}}, 14, false,
                   Translate({t.x, 0, t.z}), t.height / StoneTile / 4);
        m.AddCone(roof, t.radius + 1.5f, t.height, t.height + t.radius * 2.5f, 14, Translate({t.x, 0, t.z}));
    }
    // The moat between the field (world x 56.5) and the castle's rock.
    m.AddQuad(water, {-72, -9, -140}, {-10, -9, -140}, {-10, -9, 140}, {-72, -9, 140}, {0, 1, 0}, {20.0f});
    SaveModel(dir + "/castle.gltf", m);
}

// A shield with two crossed swords behind it, tilted up to catch the light
// from above. Drawn 3 below the centre of a view 5.77 high each way at its
// depth, it stands a little above its origin and within 2.7 of it, to be seen whole.
void WriteTitleEmblem(const std::string& dir)
{
    AssetMesh m;
    const int steel = m.AddMaterial(ColourMaterial("steel", 0.8f, 0.82f, 0.88f, 0.3f, 0.6f));
    Material goldMaterial = ColourMaterial("gold", 0.95f, 0.75f, 0.3f, 0.35f, 0.5f);
    goldMaterial.Emissive[0] = 0.15f;
    goldMaterial.Emissive[1] = 0.1f;
    const int gold = m.AddMaterial(goldMaterial);
    Material blueMaterial = ColourMaterial("field", 0.15f, 0.3f, 0.75f, 0.5f);
    const int blue = m.AddMaterial(blueMaterial);
    constexpr float Size = 0.5f;
    constexpr float Lift = 0.5f;
    const Affine tilt = RotateX(20).Then(Scale({Size, Size, Size})).Then(Translate({0, Lift, 0}));
    // Shield: a flattened disc-like lathe facing -z, pointed at the bottom.
    m.AddLathe(blue, {{0, -0.25f}, {3.2f, -0.25f}, {3.2f, 0.25f}, {0, 0.25f}}, 24, false,
               RotateX(-90).Then(Scale({1, 1.3f, 1})).Then(tilt));
    m.AddTorus(gold, 3.2f, 0.3f, 24, 6, RotateX(-90).Then(Scale({1, 1.3f, 1})).Then(tilt));
    m.AddEllipsoid(gold, {1.0f, 1.0f, 0.4f}, 12, 6, Translate({0, 0, -0.35f}).Then(tilt));
    for (float angle : {40.0f, -40.0f}) {
        const Affine place = RotateZ(angle).Then(Translate({0, 0, 0.8f})).Then(tilt);
        m.AddBox(steel, {-0.35f, -1.5f, -0.08f}, {0.35f, 5.6f, 0.08f}, {}, place);
        m.AddBox(gold, {-1.4f, -1.9f, -0.2f}, {1.4f, -1.5f, 0.2f}, {}, place);
        m.AddCylinder(gold, 0.2f, -4.0f, -1.9f, 8, place);
        m.AddEllipsoid(gold, {0.35f, 0.35f, 0.35f}, 8, 4, Translate({0, -4.2f, 0}).Then(place));
    }
    SaveModel(dir + "/Title.gltf", m);
}

} // namespace

void WriteSceneryModels(const std::string& root)
{
    WriteSky(root + "/Sky");
    WriteMountain(root + "/Map/Mountain");
    WriteWall(root + "/Map/Wall");
    WriteBackGround(root + "/BackGround");
    WriteCastle(root + "/BackGround");
    WriteTitleEmblem(root + "/Title");
}
