// C_SlimeAttackEffect: what one slime shows while it lunges, the glowing mark
// before it and thirty flickering particles around it, drawn additively and
// without depth writes in the effect pass. The game scene keeps one per slime
// under the slime's index, updates it while the slime attacks and draws it
// while the slime lunges.
#pragma once

#include "enemy/effect/C_Attack.h"
#include "enemy/effect/C_SlimeAttack.h"
#include "platform/gpu/D3D11.h"
#include "platform/math/SimpleMath.h"

#include <vector>

class C_SlimeAttackEffect {
public:
    // The mark, the particles, then the additive and the alpha blend states.
    C_SlimeAttackEffect();
    C_SlimeAttackEffect(const C_SlimeAttackEffect&) = delete;
    C_SlimeAttackEffect& operator=(const C_SlimeAttackEffect&) = delete;

    // The mark, then every particle in order, placed on the slime as it stands.
    void Update(const DirectX::SimpleMath::Matrix* slimeWorld);
    // Effect pass: everything additively without depth writes; leaves alpha
    // blending and depth writes on.
    void Draw();
    // Frees the mark, the particles and both blend states; safe to repeat.
    void Release();

    C_Attack* Attack = nullptr;            // owned
    std::vector<C_SlimeAttack*> Particles; // owned, ParticleCount of them
    int ParticleCount = 30;
    ID3D11BlendState* AddBlend = nullptr;   // owned; null if the device refused it
    ID3D11BlendState* AlphaBlend = nullptr; // owned; null if the device refused it
};
