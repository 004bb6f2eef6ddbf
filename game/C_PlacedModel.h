// The placed model piece: one cached model at a world matrix fixed when the piece
// is made, drawn in the model pass. The fixed field pieces, the background model,
// the castle and the rope are this shape; the other map pieces place and draw
// their models with the same helpers below.
//
// A piece never frees its models: they belong to ZuModelCache, and Release only
// drops the pointers, after which Draw draws nothing.
#pragma once

#include "framework/ZuModelCache.h"
#include "platform/math/SimpleMath.h"

#include <array>
#include <cstddef>

// Collision geometry is drawn every frame at this alpha: the model shader's
// alpha test discards every pixel, so it leaves neither colour nor depth.
inline constexpr float InvisibleAlpha = 0.0f;
inline constexpr float OpaqueAlpha = 1.0f;

// RotY(yawDegrees) x T(position): the piece's local origin stands at `position`
// and its axes are turned by the yaw (with yaw 90 local +x points along world -z).
DirectX::SimpleMath::Matrix PieceWorld(const DirectX::SimpleMath::Vector3& position, float yawDegrees);

// The model shader's object matrix = `world`, then `model` drawn at `alpha`
// (a null model draws nothing).
void DrawPlacedModel(const DirectX::SimpleMath::Matrix& world, const ZuModel* model, float alpha = OpaqueAlpha);

// Every path through the model cache, in order.
template <std::size_t N>
std::array<ZuModel*, N> GetModels(const std::array<const char*, N>& paths)
{
    std::array<ZuModel*, N> models{};
    for (std::size_t i = 0; i < N; ++i) {
        models[i] = ZuModelCache::GetInstance().Get(paths[i]);
    }
    return models;
}

class C_PlacedModel {
public:
    C_PlacedModel(const char* modelPath, const DirectX::SimpleMath::Matrix& world);

    void Draw() const;
    void Release();

    DirectX::SimpleMath::Matrix World;
    ZuModel* Model = nullptr;
};
