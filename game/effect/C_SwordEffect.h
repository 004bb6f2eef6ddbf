// The sword's effects: the ribbon behind the blade, and a ring with twenty
// sparks at the sword for every hit on an enemy. The sword attack owns it,
// updates it once a frame (always, whether or not anything is hit or drawn),
// sets HitTrigger on a hit, and draws it first in the effect pass.
//
// Everything is drawn additively: the ribbon with depth writes on, the rings
// and sparks without. The draw leaves alpha blending and depth writes on.
#pragma once

#include "game/effect/C_Hit.h"
#include "game/effect/C_HitCircle.h"
#include "game/effect/C_SwordTrail.h"
#include "platform/gpu/D3D11.h"
#include "platform/math/SimpleMath.h"

#include <vector>

class C_SwordEffect {
public:
    static constexpr int SparksPerHit = 20;

    // The ribbon, then the additive and the alpha blend states.
    C_SwordEffect();
    C_SwordEffect(const C_SwordEffect&) = delete;
    C_SwordEffect& operator=(const C_SwordEffect&) = delete;

    // One frame: the ribbon from the sword's matrix and stroke (`mode`, an
    // AttackMode), a new ring and sparks at the sword if HitTrigger is set,
    // every ring and spark moved on (new ones too), HitTrigger cleared.
    void Update(const DirectX::SimpleMath::Matrix* swordWorld, const int* mode, const float* yaw);
    // Effect pass: the ribbon if `trailOn`, then the rings, then the sparks.
    void Draw(const bool* trailOn);
    // Frees the ribbon, every ring and spark and both blend states; safe to repeat.
    void Release();

    C_SwordTrail* Trail = nullptr;          // owned
    std::vector<C_HitCircle*> Circles;      // owned, oldest first
    std::vector<C_Hit*> Sparks;             // owned, oldest first
    bool HitTrigger = false;                // set by the sword attack on a hit
    ID3D11BlendState* AddBlend = nullptr;   // owned; null if the device refused it
    ID3D11BlendState* AlphaBlend = nullptr; // owned; null if the device refused it
};
