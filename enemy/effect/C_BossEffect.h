// C_BossEffect: the boar's visual effects and the render states around them.
// It raises two dust puffs a frame at the front legs while the boar paws and
// charges, keeps a confusion ring (with its two stars) exactly while the boar
// is stunned, and runs the angry mark and the stream of aura shells for the
// boar's whole life. The boar builds it, calls Update once a frame (alive or
// dead), draws the ring and the auras in the model pass and the puffs, stars and
// mark in the effect pass, and deletes it right after Release.
#pragma once

#include "enemy/effect/C_Angry.h"
#include "enemy/effect/C_Aura.h"
#include "enemy/effect/C_Confusion.h"
#include "enemy/effect/C_Smoke.h"
#include "platform/gpu/D3D11.h"
#include "platform/math/SimpleMath.h"

#include <vector>

class C_BossEffect {
public:
    // The angry mark, the first aura and the additive and alpha blend states.
    C_BossEffect();
    C_BossEffect(const C_BossEffect&) = delete;
    C_BossEffect& operator=(const C_BossEffect&) = delete;

    // Frees every effect and both blend states; safe to repeat.
    void Release();

    // One frame: dust at both front legs while `dust`, the ring while `stunned`,
    // then the mark and the auras on the boar as it stands.
    void Update(const DirectX::SimpleMath::Matrix* bossWorld, const DirectX::SimpleMath::Matrix* frontRightLegWorld,
                const DirectX::SimpleMath::Matrix* frontLeftLegWorld, bool dust, bool stunned);

    // Effect pass: the puffs under the blend state in force, the stars
    // additively; leaves alpha blending and depth writes on.
    void Draw();
    // Effect pass, after Draw: the mark under the states Draw left.
    void DrawAngry();
    // Model pass: the ring additively, without depth writes.
    void DrawConfusion();
    // Model pass: every aura additively, without depth writes.
    void DrawAura();

    std::vector<C_Smoke*> Smokes;        // owned, in creation order
    C_Confusion* Confusion = nullptr;    // owned; present exactly while the boar is stunned
    C_Angry* Angry = nullptr;            // owned, for the manager's whole life
    std::vector<C_Aura*> Auras;          // owned, in creation order
    ID3D11BlendState* AddBlend = nullptr;   // owned; null if the device refused it
    ID3D11BlendState* AlphaBlend = nullptr; // owned; null if the device refused it
};
