// An invisible wall of the field: one of ten collision models, drawn every
// frame at alpha 0, whose triangles the player, the pushable boxes, the slimes
// and the boar ray-test. All boxes share the ten cached models; Kind picks one.
#pragma once

#include "game/field/C_KindPiece.h"

#include <array>

// Which model a collision box is made of (file names spelled as the assets are).
namespace CollisionKind {
inline constexpr int Minimam = 0;
inline constexpr int Large = 1;
inline constexpr int Collision = 2;
inline constexpr int Small = 3;
inline constexpr int Normal = 4;
inline constexpr int Mini = 5;
inline constexpr int Big = 6;
inline constexpr int Mountain = 7;
inline constexpr int MountainSide = 8;
inline constexpr int MountainRight = 9;
inline constexpr int Count = 10;
} // namespace CollisionKind

// Indexed by CollisionKind.
inline constexpr std::array<const char*, CollisionKind::Count> CollisionModelPaths = {
    "Data/Map/Collision/minimamCollision.gltf",      "Data/Map/Collision/largeCollision.gltf",
    "Data/Map/Collision/collision.gltf",             "Data/Map/Collision/smallCollision.gltf",
    "Data/Map/Collision/normalCollision.gltf",       "Data/Map/Collision/miniCollision.gltf",
    "Data/Map/Collision/bigCollision.gltf",          "Data/Map/Collision/mountainCollision.gltf",
    "Data/Map/Collision/mountainSideCollision.gltf", "Data/Map/Collision/mountainRightCollision.gltf",
};

class C_CollisionBox : public C_KindPiece<CollisionKind::Count> {
public:
    // World = RotY(yawDegrees) x T(position).
    C_CollisionBox(const DirectX::SimpleMath::Vector3& position, const float& yawDegrees, const int& kind);

    // Models[Kind] under World at alpha 0.
    void Draw() const;
};
