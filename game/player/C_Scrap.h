// One of the two pieces of rope that fall when the sword cuts it. It flies
// without any collision: it rises at first, falls under gravity through the
// ground, the bridge and everything else, and is gone once below FloorY. The
// sword attack owns, updates and draws the scraps.
#pragma once

#include "platform/math/SimpleMath.h"

class ZuModel;

class C_Scrap {
public:
    static constexpr const char* ModelPath = "Data/Map/Rope/Scrap.gltf";

    // At `position`, with a random velocity from three calls of the C runtime's
    // rand, in the order x, y, z.
    explicit C_Scrap(const DirectX::SimpleMath::Vector3* position);

    // One frame of flight; false once the scrap is below FloorY (the owner then
    // releases and deletes it).
    bool Update();
    void Draw();
    // Drops the model (the cache keeps it).
    void Release();

    DirectX::SimpleMath::Matrix World; // T(Position)
    DirectX::SimpleMath::Vector3 Position;
    DirectX::SimpleMath::Vector3 Velocity; // units per frame
    ZuModel* Model = nullptr;              // owned by the model cache
    float FloorY = -5.0f;
};
