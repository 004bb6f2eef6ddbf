// C_SlimeAttack: one flickering particle around a lunging slime, a small quad
// that jumps to a new random place, size and angle in the slime's own frame
// every time it is updated. The slime's attack effect holds thirty.
#pragma once

#include "framework/ZuBuffer.h"
#include "framework/ZuTexture.h"
#include "platform/math/SimpleMath.h"

class C_SlimeAttack {
public:
    static constexpr const char* TexturePath = "Data/Texture/slimeAttack.png";

    C_SlimeAttack();
    C_SlimeAttack(const C_SlimeAttack&) = delete;
    C_SlimeAttack& operator=(const C_SlimeAttack&) = delete;

    // Draws the offset (x, y, z), the size and the angle, in that order, then
    // World = Scale x Rotation x Translation x the slime's world.
    void Update(const DirectX::SimpleMath::Matrix* slimeWorld);
    void Draw();
    void Release();

    DirectX::SimpleMath::Matrix World;
    DirectX::SimpleMath::Matrix Translation; // T(Offset)
    DirectX::SimpleMath::Matrix Scale;       // S(Size, Size, 0.6)
    DirectX::SimpleMath::Matrix Rotation;    // about z by Angle
    DirectX::SimpleMath::Vector3 Offset;     // whole units: x -2..2, y -3..3, z -1..0
    float Size = 0.0f;                       // 0.5, or 1.5 about one time in eleven
    float Angle = 0.0f;                      // whole degrees, -180..180
    ZuBuffer* VertexBuffer = nullptr;        // owned; written once
    ZuTexture* Texture = nullptr;            // owned by the texture cache
};
