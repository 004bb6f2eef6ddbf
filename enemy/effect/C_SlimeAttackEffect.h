// A slime's lunge effects: the glowing mark in front of it and thirty particles,
// drawn additively.
#pragma once

#include "platform/SimpleMath.h"

class C_SlimeAttackEffect {
public:
    C_SlimeAttackEffect();

    void Update(const DirectX::SimpleMath::Matrix* slimeWorld);
    void Draw();
    void Release();
};
