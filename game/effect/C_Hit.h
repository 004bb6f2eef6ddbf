// One spark of a sword hit: the shared hit quad stretched by a random size and
// turned by a random angle in the vertical plane that faces the player's yaw.
// It flies outward along its own length, 0.1 x Size a frame, and lives 10
// frames, the first being the frame of the hit. Twenty go with every hit.
#pragma once

#include "framework/ZuBuffer.h"
#include "framework/ZuTexture.h"
#include "platform/math/SimpleMath.h"

class C_Hit {
public:
    static constexpr const char* TexturePath = "Data/Texture/hit.jpg";

    // At the hit position, facing along `yaw` (degrees); draws Size, then
    // Angle, from the C runtime's rand.
    C_Hit(const DirectX::SimpleMath::Vector3* hitPosition, const float* yaw);
    C_Hit(const C_Hit&) = delete;
    C_Hit& operator=(const C_Hit&) = delete;

    // Moves the spark on; false once its frames are over.
    bool Update();
    void Draw();
    void Release();

    DirectX::SimpleMath::Matrix World;       // Scale x RotationZ x RotationY x Translation, then moved
    DirectX::SimpleMath::Matrix Translation; // T(hit + (0, HitHeight, 0))
    DirectX::SimpleMath::Matrix Scale;       // S(1, Size, 1)
    DirectX::SimpleMath::Matrix RotationY;   // RotY(yaw)
    DirectX::SimpleMath::Matrix RotationZ;   // RotZ(Angle)
    float Size = 0.0f;                       // 1 to 5
    float Angle = 0.0f;                      // degrees, 1 to 360
    int Count = 0;                           // frames lived
    ZuBuffer* VertexBuffer = nullptr;        // owned
    ZuTexture* Texture = nullptr;            // owned by the texture cache
};
