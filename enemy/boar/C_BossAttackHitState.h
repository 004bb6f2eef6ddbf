// The boar recoils from a charge that met the player or a wall: a hop, a thud,
// eleven frames staggering back, and after 100 frames it attacks again. A boar
// without hit points dies instead.
#pragma once

#include "enemy/boar/C_BossState.h"

class C_BossAttackHitState : public C_BossState {
public:
    C_BossState* Update(int* hitPoints, DirectX::SimpleMath::Matrix* world, bool* moving, bool* dust,
                        float* pawAngle, bool* stunned, bool* airborne, float* fallSpeed, bool* hitCollisionBox,
                        bool* hitCollisionPanel, float* alpha, DirectX::SimpleMath::Matrix* shadowBase,
                        ZuSoundInstanceHandle hitSound, ZuSoundInstanceHandle attackHitSound,
                        ZuSoundInstanceHandle deathSound, ZuSoundInstanceHandle runSound) override;

    int Counter = 100; // frames left
    int Duration = 100;
};
