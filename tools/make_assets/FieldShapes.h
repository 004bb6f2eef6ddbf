// The measures of the field's pieces in their own axes, chosen so that the
// map's placements make one connected field (the route: ground 0 at world 0,
// the step up to ground 1 at 15, slope 0 to 34, the small ground at 47, slope 1
// to 67.2, slope 2 to 86 and the summit at 86.3 with the high ground at 87).
#pragma once

#include "tools/make_assets/AssetMesh.h"

#include <array>
#include <vector>

struct SlabShape {
    float HalfX, HalfZ, Top; // the floor is the top; the collision slab reaches down to 0
};
// Placed with its origin 7.95 below the levels 0 and 15.
inline constexpr SlabShape GroundShape{43.5f, 88.0f, 7.95f};
// Placed at y 40.1: its top at 47, seven below the top of a jump from box 2.
inline constexpr SlabShape SmallGroundShape{20.5f, 31.0f, 6.9f};
// The drawn small ground stops this far inside its floor on every side, clear
// of the fence posts that stand on slope 0's landing beside its east face.
inline constexpr float SmallGroundDrawnInset = 0.5f;

// The depth buffer tells two surfaces apart at the camera's distances only when
// they stand at least this far apart (the game's near plane lies at 0.01, so a
// 32-bit depth resolves about 0.27 at 150 from the eye).
inline constexpr float DepthClearance = 0.4f;

// Where the stone steps lie on the grounds, their tops level with the floor, the
// drawn grass dips by DepthClearance, in the ground's own axes (the same model
// is placed twice, so the dips are those of both placements): x0, x1, z0, z1.
struct Rect {
    float X0, X1, Z0, Z1;
};
inline constexpr std::array<Rect, 3> GroundDips = {{
    {-40.0f, 39.6f, -88.0f, -85.5f},  // steps 0 and 1 along the near edge
    {-40.6f, 39.0f, 82.5f, 85.6f},    // step 2 along the far edge of ground 1
    {38.9f, 43.5f, -84.6f, 82.0f},    // steps 3 and 4 along the east edge, and the lowered bridge's end
}};
// Width of the grass's slope down into a dip, outside the stone.
inline constexpr float GroundDipRamp = 2.0f;

struct BoxShape {
    Vec3 Min, Max;
};
// Placed at (-50, 84, 300): world x -55..-36, z 279..312, top at 87, under the
// rope's cut point (-41.2, 90.5, 300), its east face clear of the summit's and
// of the fence posts along the summit's edge.
inline constexpr BoxShape HighGroundShape{{-5.0f, -3.0f, -21.0f}, {14.0f, 3.0f, 12.0f}};
// Its front at local z 0 faces -z, where a pushed box comes to rest against it.
// Short of 40 at -x and 2.9 deep, so that steps 2 and 3 meet without overlapping
// and steps 3 and 4 end before the lowered bridge's deck.
inline constexpr BoxShape StepShape{{-39.4f, -15.0f, 0.0f}, {40.0f, 0.0f, 2.9f}};

// A ramp rising along +z, then a level landing.
struct SlopeShape {
    static constexpr float HalfX = 26.0f;
    static constexpr float FootZ = -72.5f, FootY = 4.2f;
    static constexpr float LandingStartZ = 22.5f, TopY = 23.2f;
    static constexpr float LandingEndZ = 70.0f;
    static constexpr float BottomY = -20.0f; // the drawn solid below the surface
};

// Placed at (-100, 87.21, 329): the top at world 86.31 over x -169..-34, z 276..385,
// a step beyond the fences along its edges, so that their posts stand clear of
// its sides; its bottom lies clear below the rocks' and above the high ground's.
struct SummitShape {
    static constexpr float TopY = -0.9f, BottomY = -5.0f;
    static constexpr float MinX = -69.0f, MaxX = 66.0f, MinZ = -53.0f, MaxZ = 56.0f;
    // The player tests the summit only within 85 of its origin.
    static constexpr float Reach = 83.5f;
};
// The rectangle with the corners beyond Reach cut off, in order round its edge.
std::vector<Vec3> SummitOutline(float y);

// The invisible walls: long along local z, centred on the origin, base at y 0.
struct WallShape {
    const char* File;
    float Length, Height;
    static constexpr float HalfThickness = 0.5f;
};
inline constexpr std::array<WallShape, 10> WallShapes = {{
    {"largeCollision.gltf", 176.0f, 20.0f},
    {"normalCollision.gltf", 86.0f, 20.0f},
    {"miniCollision.gltf", 48.0f, 20.0f},
    {"smallCollision.gltf", 24.0f, 15.0f},
    {"minimamCollision.gltf", 20.0f, 25.0f},
    {"bigCollision.gltf", 190.0f, 40.0f},
    // At y -42.3 its top (6.7) blocks a walker on ground 0 but not one on box 1.
    {"collision.gltf", 126.0f, 49.0f},
    {"mountainCollision.gltf", 150.0f, 20.0f},
    // 117 rather than 105: the summit's west walls (centred at z 322.5) must
    // reach the north panel at z 380, or the boar walks out between them.
    {"mountainSideCollision.gltf", 117.0f, 55.0f},
    // At y -13 its top (95) reaches over the boar at 92.
    {"mountainRightCollision.gltf", 88.0f, 108.0f},
}};
