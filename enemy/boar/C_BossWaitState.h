// The boar watches a player in the boss area: within 60 it turns toward them at
// 2 degrees a frame, within 40 it attacks. It goes back to wandering when the
// player dies, leaves the area or is 80 or more away.
#pragma once

#include "enemy/boar/C_BossState.h"

class C_BossWaitState : public C_BossState {
public:
    static constexpr float TurnStep = 2.0f;      // degrees a frame
    static constexpr float WatchMargin = 20.0f;  // the boar turns within AttackRange + this

    C_BossState* Update(int* hitPoints, DirectX::SimpleMath::Matrix* world, bool* moving, bool* dust,
                        float* pawAngle, bool* stunned, bool* airborne, float* fallSpeed, bool* hitCollisionBox,
                        bool* hitCollisionPanel, float* alpha, DirectX::SimpleMath::Matrix* shadowBase,
                        ZuSoundInstanceHandle hitSound, ZuSoundInstanceHandle attackHitSound,
                        ZuSoundInstanceHandle deathSound, ZuSoundInstanceHandle runSound) override;

    float AttackRange = 40.0f; // world units to the player
    float GiveUpRange = 80.0f; // world units to the player
};
