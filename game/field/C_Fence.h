// A fence section of the field: scenery only. All fences share the four cached
// fence models; Kind picks one.
#pragma once

#include "game/field/C_KindPiece.h"

#include <array>

namespace FenceKind {
inline constexpr int TwoFence = 0;
inline constexpr int OneFence = 1;
inline constexpr int CornerFence = 2;
inline constexpr int SideOneFence = 3;
inline constexpr int Count = 4;
} // namespace FenceKind

// Indexed by FenceKind.
inline constexpr std::array<const char*, FenceKind::Count> FenceModelPaths = {
    "Data/Map/Fence/twoFence.gltf",
    "Data/Map/Fence/oneFence.gltf",
    "Data/Map/Fence/cornerFence.gltf",
    "Data/Map/Fence/sideOneFence.gltf",
};

class C_Fence : public C_KindPiece<FenceKind::Count> {
public:
    // World = RotY(yawDegrees) x T(position).
    C_Fence(const DirectX::SimpleMath::Vector3& position, const float& yawDegrees, const int& kind);

    // Models[Kind] under World.
    void Draw() const;
};
