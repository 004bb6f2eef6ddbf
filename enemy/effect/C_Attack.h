// C_Attack: the glowing mark a lunging slime holds before it, a striped strip
// of three bands standing upright in front of the slime and facing along its
// axis. The slime's attack effect places it every frame of the attack and
// draws it under the states it has bound.
#pragma once

#include "framework/ZuBuffer.h"
#include "framework/ZuTexture.h"
#include "platform/math/SimpleMath.h"

class C_Attack {
public:
    static constexpr const char* TexturePath = "Data/Texture/attack.png";
    static constexpr unsigned VertexCount = 8;

    C_Attack();
    C_Attack(const C_Attack&) = delete;
    C_Attack& operator=(const C_Attack&) = delete;

    // World = S(1.5, 1.5, 0.6) x T(0, -6, 1.5) x the slime's world: in the
    // slime's frame the strip spans x -2.25..2.25 and y -1.5..3, 2.1 before it.
    void Update(const DirectX::SimpleMath::Matrix* slimeWorld);
    void Draw();
    void Release();

    DirectX::SimpleMath::Matrix World;
    ZuBuffer* VertexBuffer = nullptr; // owned; written once
    ZuTexture* Texture = nullptr;     // owned by the texture cache
};
