// The field's walkable pieces and walls. The floors' heights and extents are
// what the map's placements need (see FieldShapes.h); the collision models are
// plain boxes, since every walker ray-tests every one of their triangles each frame.
#include "tools/make_assets/FieldShapes.h"
#include "tools/make_assets/MakeAssets.h"

#include <cmath>
#include <vector>

namespace {

constexpr float GroundTile = 8.0f;     // world units per repeat of the grass and earth images
constexpr float StoneTile = 6.0f;      // of the bricks
constexpr float VisibleDepth = 20.0f;  // how far the drawn slabs reach below their collision floors

// An invisible floor or wall: one box, 12 triangles.
AssetMesh CollisionBox(Vec3 lo, Vec3 hi)
{
    AssetMesh m;
    const int material = m.AddMaterial(ColourMaterial("collision", 1, 1, 1));
    m.AddBox(material, lo, hi);
    return m;
}

// A slab of earth with a grass top.
AssetMesh GroundSlab(const std::string& dir, const SlabShape& slab)
{
    AssetMesh m;
    const int earth = m.AddMaterial(SurfaceMaterial(dir, "earth", Surface::Earth));
    const int grass = m.AddMaterial(SurfaceMaterial(dir, "grass", Surface::Grass));
    m.AddBox(earth, {-slab.HalfX, -VisibleDepth, -slab.HalfZ}, {slab.HalfX, slab.Top, slab.HalfZ},
             {GroundTile}, {}, grass);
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
    const std::vector<float> posts = {z0, -53.5f, -34.5f, -15.5f, 3.5f, z1, 46.25f, z2};
    constexpr float RailInset = 0.6f, PostHeight = 2.2f, PostHalf = 0.22f, RailHalf = 0.1f;
    for (float side : {-x + RailInset, x - RailInset}) {
        for (std::size_t i = 0; i < posts.size(); ++i) {
            const float z = posts[i], y = SlopeHeight(z);
            rails.AddBox(wood, {side - PostHalf, y - 0.2f, z - PostHalf}, {side + PostHalf, y + PostHeight, z + PostHalf});
            if (i + 1 == posts.size())
                continue;
            const float zn = posts[i + 1], yn = SlopeHeight(zn);
            for (float height : {1.0f, 1.9f})
                rails.AddBeam(wood, {side, y + height, z}, {side, yn + height, zn}, RailHalf);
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

// A fence section: posts at `postsZ` and two rails from the first to the last.
void AddFenceRun(AssetMesh& m, int wood, float x, const std::vector<float>& postsZ, bool alongX = false)
{
    constexpr float PostHalf = 0.18f, PostHeight = 1.7f, RailHalf = 0.08f;
    auto at = [&](float z, float y) { return alongX ? Vec3{z, y, x} : Vec3{x, y, z}; };
    for (float z : postsZ) {
        const Vec3 c = at(z, 0);
        m.AddBox(wood, {c.x - PostHalf, 0, c.z - PostHalf}, {c.x + PostHalf, PostHeight, c.z + PostHalf});
    }
    for (float height : {0.7f, 1.35f})
        m.AddBeam(wood, at(postsZ.front(), height), at(postsZ.back(), height), RailHalf);
}

void WriteFences(const std::string& dir)
{
    auto fence = [&](const char* name, const std::function<void(AssetMesh&, int)>& build) {
        AssetMesh m;
        const int wood = m.AddMaterial(SurfaceMaterial(dir, "wood", Surface::WoodPlank));
        build(m, wood);
        SaveModel(dir + "/" + name, m);
    };
    fence("twoFence.gltf", [](AssetMesh& m, int wood) { AddFenceRun(m, wood, 0, {-5, 0, 5}); });
    fence("oneFence.gltf", [](AssetMesh& m, int wood) { AddFenceRun(m, wood, 0, {-2.5f, 2.5f}); });
    // Half a section: one post, its rails reaching to the neighbour's.
    fence("sideOneFence.gltf", [](AssetMesh& m, int wood) { AddFenceRun(m, wood, 0, {-2.5f, 2.5f - 0.01f, 2.5f}); });
    fence("cornerFence.gltf", [](AssetMesh& m, int wood) {
        AddFenceRun(m, wood, 0, {-2.5f, 2.5f});
        AddFenceRun(m, wood, 2.5f, {0.0f, 2.5f}, true);
    });
}

} // namespace

void WriteFieldModels(const std::string& root)
{
    const std::string ground = root + "/Map/Ground";
    SaveModel(ground + "/ground.gltf", GroundSlab(ground, GroundShape));
    SaveModel(ground + "/groundCollision.gltf",
              CollisionBox({-GroundShape.HalfX, 0, -GroundShape.HalfZ},
                           {GroundShape.HalfX, GroundShape.Top, GroundShape.HalfZ}));
    SaveModel(ground + "/smallground.gltf", GroundSlab(ground, SmallGroundShape));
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
