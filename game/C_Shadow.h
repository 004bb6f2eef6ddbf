// The dark blob under a character: a flat shadow model drawn half transparent
// just below its owner. The player, every slime and the boar each own one. The
// shadow tests no floor itself: its owner hands it a matrix that already stands
// on the floor below it, once per frame, and draws it in the model pass.
#pragma once

#include "platform/math/SimpleMath.h"

#include <array>

class ZuModel;

// Which owner a shadow belongs to; selects its model and its height offset.
namespace ShadowKind {
inline constexpr int Player = 0;
inline constexpr int Slime = 1;
inline constexpr int Boar = 2;
inline constexpr int Count = 3;
} // namespace ShadowKind

// Indexed by ShadowKind.
inline constexpr std::array<const char*, ShadowKind::Count> ShadowModelPaths = {
    "Data/Player/playerShadow.gltf",
    "Data/Slime/slimeShadow.gltf",
    "Data/Boss/boarShadow.gltf",
};
// World units along the owner's own y axis, indexed by ShadowKind: the player's
// matrix stands on its floor point, the slime's too, the boar's at its fixed
// base height above the plateau.
inline constexpr std::array<float, ShadowKind::Count> ShadowHeightOffsets = {-0.5f, 0.1f, -5.41f};
inline constexpr float ShadowAlpha = 0.5f;

class C_Shadow {
public:
    // Every shadow loads all three models through the cache, so each file is read
    // once and shared by all shadows.
    explicit C_Shadow(const int* kind);

    // World = T(0, offset of Kind, 0) x owner.
    void Update(const DirectX::SimpleMath::Matrix* owner);
    void Draw();
    // Drops the model pointers; the models stay in the cache.
    void Release();

    DirectX::SimpleMath::Matrix World; // identity until the first update
    int Kind;
    std::array<ZuModel*, ShadowKind::Count> Models{};
};
