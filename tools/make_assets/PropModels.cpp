// The things on the field: the pushable crate, the boulders and their shards,
// the drawbridge, the rope's pole, the rope and its cut pieces.
#include "tools/make_assets/AssetImage.h"
#include "tools/make_assets/MakeAssets.h"

#include <cmath>

namespace {

constexpr float CrateHalf = 3.5f; // a 7 x 7 x 7 crate about its centre
constexpr float PlankTile = 4.0f;

// Lumps on a rounded shape: every vertex pushed along its direction from the
// centre by a smooth noise, so the same point always moves the same way.
Vec3 Lumpy(Vec3 p, Vec3 centre, float amount, std::uint32_t seed)
{
    const Vec3 d = p - centre;
    const float n = TileNoise(d.x * 0.35f + 50, d.z * 0.35f + d.y * 0.2f + 50, 256, seed);
    return centre + d * (1.0f + amount * (n - 0.5f));
}

void WriteRopePiece(const std::string& path, Vec3 from, Vec3 to, float sag, int segments)
{
    AssetMesh m;
    const int rope = m.AddMaterial(ColourMaterial("rope", 0.78f, 0.62f, 0.38f, 0.9f));
    constexpr float RopeHalf = 0.22f;
    Vec3 previous = from;
    for (int i = 1; i <= segments; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(segments);
        const Vec3 point = from + (to - from) * t - Vec3{0, sag * 4 * t * (1 - t), 0};
        m.AddBeam(rope, previous, point, RopeHalf);
        previous = point;
    }
    SaveModel(path, m);
}

} // namespace

void WritePropModels(const std::string& root)
{
    {
        const std::string dir = root + "/Box";
        AssetMesh crate;
        const int wood = crate.AddMaterial(SurfaceMaterial(dir, "crate", Surface::Crate));
        crate.AddBox(wood, {-CrateHalf, -CrateHalf, -CrateHalf}, {CrateHalf, CrateHalf, CrateHalf});
        SaveModel(dir + "/box.gltf", crate);
        AssetMesh collision;
        collision.AddBox(collision.AddMaterial(ColourMaterial("collision", 1, 1, 1)),
                         {-CrateHalf, -CrateHalf, -CrateHalf}, {CrateHalf, CrateHalf, CrateHalf});
        SaveModel(dir + "/boxCollision.gltf", collision);
    }
    {
        // Boulders stand at y 85 on the plateau at 86.3: the base 1.3 below the origin.
        const std::string dir = root + "/Rock";
        AssetMesh rock;
        const int stone = rock.AddMaterial(SurfaceMaterial(dir, "rock", Surface::Rock));
        const Vec3 centre{0, 3.2f, 0};
        rock.AddEllipsoid(stone, {6.5f, 4.5f, 6.0f}, 14, 9, Translate(centre));
        rock.Bend(stone, [&](Vec3 p) { return Lumpy(p, centre, 0.35f, 60); });
        SaveModel(dir + "/rock.gltf", rock);
        AssetMesh shard;
        const int piece = shard.AddMaterial(SurfaceMaterial(dir, "rock", Surface::Rock));
        shard.AddEllipsoid(piece, {0.9f, 0.6f, 0.7f}, 5, 3);
        SaveModel(dir + "/fragment.gltf", shard);
    }
    {
        // Lowered, the bridge lies along +z from its hinge, its top at 0. The drawn
        // deck is a little narrower than its floor, so that, raised, its sides
        // stand clear of the fence posts beside the hinge.
        const std::string dir = root + "/Bridge";
        constexpr float HalfWidth = 14.0f, Length = 67.5f, Thickness = 1.0f;
        constexpr float DrawnHalfWidth = HalfWidth - 0.5f;
        AssetMesh bridge;
        const int planks = bridge.AddMaterial(SurfaceMaterial(dir, "planks", Surface::WoodPlank));
        const int iron = bridge.AddMaterial(ColourMaterial("iron", 0.3f, 0.3f, 0.32f, 0.4f, 0.8f));
        bridge.AddBox(planks, {-DrawnHalfWidth, -Thickness, 0}, {DrawnHalfWidth, 0, Length}, {PlankTile * 2});
        for (float side : {-DrawnHalfWidth + 0.6f, DrawnHalfWidth - 0.6f})
            bridge.AddBox(iron, {side - 0.4f, 0, 0}, {side + 0.4f, 0.5f, Length});
        for (float z = 6.0f; z < Length; z += 12.0f)
            bridge.AddBox(iron, {-DrawnHalfWidth, -Thickness - 0.3f, z}, {DrawnHalfWidth, -Thickness, z + 1.0f});
        SaveModel(dir + "/bridge.gltf", bridge);
        AssetMesh collision;
        collision.AddBox(collision.AddMaterial(ColourMaterial("collision", 1, 1, 1)), {-HalfWidth, -Thickness, 0},
                         {HalfWidth, 0, Length});
        SaveModel(dir + "/bridgeCollision.gltf", collision);
    }
    {
        // The pole stands on the high ground (8 below its origin) and holds the
        // rope's end on an arm at the cut point, 3 along x and 2 along z from it.
        const std::string dir = root + "/Map/Pole";
        AssetMesh pole;
        const int wood = pole.AddMaterial(SurfaceMaterial(dir, "wood", Surface::WoodPlank));
        const int iron = pole.AddMaterial(ColourMaterial("iron", 0.35f, 0.35f, 0.38f, 0.4f, 0.8f));
        pole.AddCylinder(wood, 0.55f, -8.2f, 2.5f, 10);
        pole.AddCone(iron, 0.7f, 2.5f, 3.6f, 10);
        const Vec3 ropeEnd{3.0f, -4.5f, 2.0f};
        pole.AddBeam(wood, {0, ropeEnd.y + 0.3f, 0}, {ropeEnd.x, ropeEnd.y + 0.3f, ropeEnd.z}, 0.3f, {PlankTile});
        pole.AddTorus(iron, 0.45f, 0.1f, 10, 4, Translate(ropeEnd));
        SaveModel(dir + "/pole.gltf", pole);
    }
    // Placed at (3.8, 82.5, 300): from the cut point by the pole to the raised
    // bridge's top at x 55.
    WriteRopePiece(root + "/Map/Rope/rope.gltf", {-45.0f, 8.0f, 0}, {51.0f, 0.0f, 0}, 2.0f, 16);
    WriteRopePiece(root + "/Map/Rope/Scrap.gltf", {-1.5f, 0, 0}, {1.5f, 0.3f, 0.2f}, 0.2f, 3);
}
