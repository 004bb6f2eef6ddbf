// The field's walkable pieces and walls. The floors' heights and extents are
// what the map's placements need (see FieldShapes.h); the collision models are
// plain boxes, since every walker ray-tests every one of their triangles each frame.
#include "tools/make_assets/FieldShapes.h"
#include "tools/make_assets/MakeAssets.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

constexpr float GroundTile = 8.0f;     // world units per repeat of the grass and earth images
constexpr float StoneTile = 6.0f;      // of the bricks
constexpr float VisibleDepth = 20.0f;  // how far the drawn slabs reach below their collision floors
// Wood keeps its grain at world scale even on thin rails: an image squeezed onto
// a thin face is costly for a software renderer to shrink.
constexpr float WoodTile = 3.0f;

// An invisible floor or wall: one box, 12 triangles.
AssetMesh CollisionBox(Vec3 lo, Vec3 hi)
{
    AssetMesh m;
    const int material = m.AddMaterial(ColourMaterial("collision", 1, 1, 1));
    m.AddBox(material, lo, hi);
    return m;
}

// A slab of earth with a grass top, drawn `inset` inside its floor.
AssetMesh GroundSlab(const std::string& dir, const SlabShape& slab, float inset = 0.0f)
{
    AssetMesh m;
    const int earth = m.AddMaterial(SurfaceMaterial(dir, "earth", Surface::Earth));
    const int grass = m.AddMaterial(SurfaceMaterial(dir, "grass", Surface::Grass));
    const float x = slab.HalfX - inset, z = slab.HalfZ - inset;
    m.AddBox(earth, {-x, -VisibleDepth, -z}, {x, slab.Top, z}, {GroundTile}, {}, grass);
    return m;
}

// How far the grass dips at (x, z): DepthClearance over a dip, easing back to
// the floor across GroundDipRamp around it.
float GrassDip(float x, float z)
{
    float dip = 0.0f;
    for (const Rect& r : GroundDips) {
        const float dx = std::max({r.X0 - x, 0.0f, x - r.X1});
        const float dz = std::max({r.Z0 - z, 0.0f, z - r.Z1});
        const float away = std::hypot(dx, dz);
        dip = std::max(dip, DepthClearance * std::clamp(1.0f - away / GroundDipRamp, 0.0f, 1.0f));
    }
    return dip;
}

// The ground: a slab of earth whose grass top dips under the stone steps laid
// level with it, so that the stone shows clear of the grass. The top is a grid
// with lines at every dip's edges and ramps; the sides follow it.
AssetMesh GroundWithDips(const std::string& dir, const SlabShape& slab)
{
    AssetMesh m;
    const int earth = m.AddMaterial(SurfaceMaterial(dir, "earth", Surface::Earth));
    const int grass = m.AddMaterial(SurfaceMaterial(dir, "grass", Surface::Grass));
    std::vector<float> xs = {-slab.HalfX, slab.HalfX}, zs = {-slab.HalfZ, slab.HalfZ};
    for (const Rect& r : GroundDips) {
        for (float x : {r.X0 - GroundDipRamp, r.X0, r.X1, r.X1 + GroundDipRamp})
            xs.push_back(std::clamp(x, -slab.HalfX, slab.HalfX));
        for (float z : {r.Z0 - GroundDipRamp, r.Z0, r.Z1, r.Z1 + GroundDipRamp})
            zs.push_back(std::clamp(z, -slab.HalfZ, slab.HalfZ));
    }
    for (std::vector<float>* lines : {&xs, &zs}) {
        std::sort(lines->begin(), lines->end());
        lines->erase(std::unique(lines->begin(), lines->end()), lines->end());
    }
    auto top = [&](float x, float z) { return Vec3{x, slab.Top - GrassDip(x, z), z}; };
    Primitive& p = m.Part(grass);
    for (std::size_t i = 0; i + 1 < xs.size(); ++i)
        for (std::size_t j = 0; j + 1 < zs.size(); ++j) {
            const Vec3 a = top(xs[i], zs[j]), b = top(xs[i + 1], zs[j]), c = top(xs[i + 1], zs[j + 1]),
                       d = top(xs[i], zs[j + 1]);
            for (const auto& [u, v, w] : {std::array{a, c, b}, std::array{a, d, c}}) {
                Vec3 up = Normalized(Cross(v - u, w - u));
                if (up.y < 0)
                    up = up * -1.0f;
                const std::uint32_t first = p.AddVertex(u, up, u.x / GroundTile, u.z / GroundTile);
                p.AddVertex(v, up, v.x / GroundTile, v.z / GroundTile);
                p.AddVertex(w, up, w.x / GroundTile, w.z / GroundTile);
                p.AddTriangle(first, first + 1, first + 2);
            }
        }
    // The four sides, each cut along the grid lines so that its top follows the grass.
    const float bottom = -VisibleDepth;
    auto side = [&](const std::vector<float>& along, auto corner, Vec3 outward) {
        for (std::size_t i = 0; i + 1 < along.size(); ++i) {
            const Vec3 a = corner(along[i]), b = corner(along[i + 1]);
            m.AddQuad(earth, {a.x, bottom, a.z}, {b.x, bottom, b.z}, b, a, outward, {GroundTile});
        }
    };
    side(xs, [&](float x) { return top(x, -slab.HalfZ); }, {0, 0, -1});
    side(xs, [&](float x) { return top(x, slab.HalfZ); }, {0, 0, 1});
    side(zs, [&](float z) { return top(-slab.HalfX, z); }, {-1, 0, 0});
    side(zs, [&](float z) { return top(slab.HalfX, z); }, {1, 0, 0});
    m.AddQuad(earth, {-slab.HalfX, bottom, -slab.HalfZ}, {slab.HalfX, bottom, -slab.HalfZ},
              {slab.HalfX, bottom, slab.HalfZ}, {-slab.HalfX, bottom, slab.HalfZ}, {0, -1, 0}, {GroundTile});
    return m;
}

// Height of a slope's walking surface at local z.
float SlopeHeight(float z)
{
    if (z >= SlopeShape::LandingStartZ)
        return SlopeShape::TopY;
    const float t = (z - SlopeShape::FootZ) / (SlopeShape::LandingStartZ - SlopeShape::FootZ);
    return SlopeShape::FootY + (SlopeShape::TopY - SlopeShape::FootY) * t;
}

void WriteSlope(const std::string& dir)
{
    using S = SlopeShape;
    AssetMesh m;
    const int stone = m.AddMaterial(SurfaceMaterial(dir, "stone", Surface::StoneBrick));
    const int earth = m.AddMaterial(SurfaceMaterial(dir, "earth", Surface::Earth));
    const int grass = m.AddMaterial(SurfaceMaterial(dir, "grass", Surface::Grass));
    const float x = S::HalfX, b = S::BottomY;
    const float z0 = S::FootZ, z1 = S::LandingStartZ, z2 = S::LandingEndZ;
    const float y0 = S::FootY, y1 = S::TopY;
    m.AddQuad(earth, {-x, y0, z0}, {x, y0, z0}, {x, y1, z1}, {-x, y1, z1}, {0, z1 - z0, -(y1 - y0)}, {GroundTile});
    m.AddQuad(grass, {-x, y1, z1}, {x, y1, z1}, {x, y1, z2}, {-x, y1, z2}, {0, 1, 0}, {GroundTile});
    m.AddQuad(stone, {-x, b, z0}, {x, b, z0}, {x, y0, z0}, {-x, y0, z0}, {0, 0, -1}, {StoneTile});
    m.AddQuad(stone, {-x, b, z2}, {x, b, z2}, {x, y1, z2}, {-x, y1, z2}, {0, 0, 1}, {StoneTile});
    m.AddQuad(stone, {-x, b, z0}, {x, b, z0}, {x, b, z2}, {-x, b, z2}, {0, -1, 0}, {StoneTile});
    for (float side : {-x, x}) {
        m.AddPolygon(stone, {{side, b, z0}, {side, y0, z0}, {side, y1, z1}, {side, y1, z2}, {side, b, z2}},
                     {side, 0, 0}, {StoneTile});
    }
    SaveModel(dir + "/slope.gltf", m);

    // Rails along both sides: posts on the surface and two rails between them.
    AssetMesh rails;
    const int wood = rails.AddMaterial(SurfaceMaterial(dir, "wood", Surface::WoodPlank));
    // The end posts stand back from the slope's ends, clear of its faces there
    // and of whatever meets those ends.
    constexpr float EndPostInset = 1.0f;
    const std::vector<float> posts = {z0 + EndPostInset, -53.5f, -34.5f, -15.5f, 3.5f, z1, 46.25f, z2 - EndPostInset};
    constexpr float RailInset = 0.6f, PostHeight = 2.2f, PostHalf = 0.22f, RailHalf = 0.1f;
    for (float side : {-x + RailInset, x - RailInset}) {
        for (std::size_t i = 0; i < posts.size(); ++i) {
            const float z = posts[i], y = SlopeHeight(z);
            rails.AddBox(wood, {side - PostHalf, y - 0.2f, z - PostHalf}, {side + PostHalf, y + PostHeight, z + PostHalf},
                         {WoodTile});
            if (i + 1 == posts.size())
                continue;
            const float zn = posts[i + 1], yn = SlopeHeight(zn);
            for (float height : {1.0f, 1.9f})
                rails.AddBeam(wood, {side, y + height, z}, {side, yn + height, zn}, RailHalf, {WoodTile});
        }
    }
    SaveModel(dir + "/slopeFence.gltf", rails);
}

// The plateau: a slab whose outline keeps every corner within reach of its origin.
void WriteSummit(const std::string& dir)
{
    AssetMesh m;
    const int rock = m.AddMaterial(SurfaceMaterial(dir, "rock", Surface::Rock));
    const int grass = m.AddMaterial(SurfaceMaterial(dir, "grass", Surface::Grass));
    const std::vector<Vec3> outline = SummitOutline(SummitShape::TopY);
    m.AddPolygon(grass, outline, {0, 1, 0}, {GroundTile});
    std::vector<Vec3> bottom;
    for (auto it = outline.rbegin(); it != outline.rend(); ++it)
        bottom.push_back({it->x, SummitShape::BottomY, it->z});
    m.AddPolygon(rock, bottom, {0, -1, 0}, {GroundTile});
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Vec3 a = outline[i], b = outline[(i + 1) % outline.size()];
        const Vec3 outward = Cross(b - a, Vec3{0, -1, 0});
        m.AddQuad(rock, a, b, {b.x, SummitShape::BottomY, b.z}, {a.x, SummitShape::BottomY, a.z}, outward,
                  {GroundTile});
    }
    SaveModel(dir + "/Summit.gltf", m);
}

// A fence section along local z (or x): rails from `from` to `to`, and one post
// where the section starts. Sections stand in runs, each next one's start at
// the previous one's end, and some runs overlap or meet a section of another
// kind a tenth apart: with one post to a section no two posts stand closer than
// the depth buffer tells apart, and the rails, one plain colour, draw the same
// pixels wherever two of them overlap.
void AddFenceSection(AssetMesh& m, int wood, int rail, float x, float from, float to, bool alongX = false)
{
    constexpr float PostHalf = 0.18f, PostHeight = 1.7f, RailHalf = 0.08f;
    auto at = [&](float z, float y) { return alongX ? Vec3{z, y, x} : Vec3{x, y, z}; };
    const Vec3 c = at(from, 0);
    m.AddBox(wood, {c.x - PostHalf, 0, c.z - PostHalf}, {c.x + PostHalf, PostHeight, c.z + PostHalf}, {WoodTile});
    for (float height : {0.7f, 1.35f})
        m.AddBeam(rail, at(from, height), at(to, height), RailHalf);
}

void WriteFences(const std::string& dir)
{
    auto fence = [&](const char* name, const std::function<void(AssetMesh&, int, int)>& build) {
        AssetMesh m;
        const int wood = m.AddMaterial(SurfaceMaterial(dir, "wood", Surface::WoodPlank));
        const int rail = m.AddMaterial(ColourMaterial("rail", 0.50f, 0.35f, 0.20f));
        build(m, wood, rail);
        SaveModel(dir + "/" + name, m);
    };
    fence("twoFence.gltf", [](AssetMesh& m, int wood, int rail) { AddFenceSection(m, wood, rail, 0, -5, 5); });
    fence("oneFence.gltf", [](AssetMesh& m, int wood, int rail) { AddFenceSection(m, wood, rail, 0, -2.5f, 2.5f); });
    // Half a section: one post, its rails reaching to the neighbour's.
    fence("sideOneFence.gltf",
          [](AssetMesh& m, int wood, int rail) { AddFenceSection(m, wood, rail, 0, -2.5f, 2.5f); });
    // An L: along z to the corner, whose post starts the leg along x.
    fence("cornerFence.gltf", [](AssetMesh& m, int wood, int rail) {
        AddFenceSection(m, wood, rail, 0, -2.5f, 2.5f);
        AddFenceSection(m, wood, rail, 2.5f, 0.0f, 2.5f, true);
    });
}

} // namespace

void WriteFieldModels(const std::string& root)
{
    const std::string ground = root + "/Map/Ground";
    SaveModel(ground + "/ground.gltf", GroundWithDips(ground, GroundShape));
    SaveModel(ground + "/groundCollision.gltf",
              CollisionBox({-GroundShape.HalfX, 0, -GroundShape.HalfZ},
                           {GroundShape.HalfX, GroundShape.Top, GroundShape.HalfZ}));
    SaveModel(ground + "/smallground.gltf", GroundSlab(ground, SmallGroundShape, SmallGroundDrawnInset));
    SaveModel(ground + "/smallGroundCollision.gltf",
              CollisionBox({-SmallGroundShape.HalfX, 0, -SmallGroundShape.HalfZ},
                           {SmallGroundShape.HalfX, SmallGroundShape.Top, SmallGroundShape.HalfZ}));
    {
        AssetMesh m;
        const int stone = m.AddMaterial(SurfaceMaterial(ground, "stone", Surface::StoneBrick));
        m.AddBox(stone, HighGroundShape.Min, HighGroundShape.Max, {StoneTile});
        SaveModel(ground + "/highGround.gltf", m);
    }
    WriteSlope(root + "/Map/Slope");
    {
        const std::string dir = root + "/Map/Step";
        AssetMesh m;
        const int stone = m.AddMaterial(SurfaceMaterial(dir, "stone", Surface::StoneBrick));
        m.AddBox(stone, StepShape.Min, StepShape.Max, {StoneTile});
        SaveModel(dir + "/step.gltf", m);
    }
    WriteSummit(root + "/Map/Mountain");
    for (const WallShape& wall : WallShapes) {
        SaveModel(root + "/Map/Collision/" + wall.File,
                  CollisionBox({-WallShape::HalfThickness, 0, -wall.Length / 2},
                               {WallShape::HalfThickness, wall.Height, wall.Length / 2}));
    }
    WriteFences(root + "/Map/Fence");
}

std::vector<Vec3> SummitOutline(float y)
{
    using S = SummitShape;
    // Walk round the rectangle; a corner beyond reach becomes the two points
    // where the circle of reach crosses its edges.
    const Vec3 corners[4] = {{S::MaxX, y, S::MinZ}, {S::MaxX, y, S::MaxZ}, {S::MinX, y, S::MaxZ}, {S::MinX, y, S::MinZ}};
    std::vector<Vec3> outline;
    for (int i = 0; i < 4; ++i) {
        const Vec3 c = corners[i], previous = corners[(i + 3) % 4], next = corners[(i + 1) % 4];
        if (std::hypot(c.x, c.z) <= S::Reach) {
            outline.push_back(c);
            continue;
        }
        auto crossing = [&](Vec3 other) {
            // Along the edge from `other` to c, the point at distance Reach.
            if (other.x == c.x) {
                const float z = std::sqrt(S::Reach * S::Reach - c.x * c.x);
                return Vec3{c.x, y, c.z > 0 ? z : -z};
            }
            const float x = std::sqrt(S::Reach * S::Reach - c.z * c.z);
            return Vec3{c.x > 0 ? x : -x, y, c.z};
        };
        outline.push_back(crossing(previous));
        outline.push_back(crossing(next));
    }
    return outline;
}
