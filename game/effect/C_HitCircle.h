// The ring that flashes where the sword hits an enemy: a 4 by 4 square standing
// one unit in front of the point 3 above the hit, facing along the player's
// yaw. It stands still and lives 20 frames, the first being the frame of the hit.
#pragma once

#include "framework/ZuBuffer.h"
#include "framework/ZuTexture.h"
#include "platform/math/SimpleMath.h"

// The quad the ring and the sparks share: 0.2 wide and 0.8 high, one unit out
// along its local z, white, in strip order. A new buffer of it for each effect.
ZuBuffer* CreateHitQuadBuffer();

// Rings and sparks start this far above the sword's position (world units).
inline constexpr float HitHeight = 3.0f;

class C_HitCircle {
public:
    static constexpr const char* TexturePath = "Data/Texture/hitCircle.jpg";
    static constexpr int LifeFrames = 20;

    // At the hit position, facing along `yaw` (degrees).
    C_HitCircle(const DirectX::SimpleMath::Vector3* hitPosition, const float* yaw);
    C_HitCircle(const C_HitCircle&) = delete;
    C_HitCircle& operator=(const C_HitCircle&) = delete;

    // One frame lived; false once its frames are over (then nothing else is done).
    bool Update();
    void Draw();
    void Release();

    DirectX::SimpleMath::Matrix World;       // Scale x Rotation x Translation
    DirectX::SimpleMath::Matrix Translation; // T(hit + (0, HitHeight, 0))
    DirectX::SimpleMath::Matrix Scale;       // S(20, 5, 1)
    DirectX::SimpleMath::Matrix Rotation;    // RotY(yaw)
    int Count = 0;                           // frames lived
    ZuBuffer* VertexBuffer = nullptr;        // owned
    ZuTexture* Texture = nullptr;            // owned by the texture cache
};
