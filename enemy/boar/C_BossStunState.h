// The boar lies stunned after charging into a rock: a hop, the thud and its cry,
// 10 of its own hit points gone, eleven frames staggering back, then it rocks
// from side to side until, after 200 frames, it stands straight where it
// stopped and attacks again. Only now can the sword hurt it. A boar without hit
// points dies in the frame after the stun took them.
#pragma once

#include "enemy/boar/C_BossState.h"

class C_BossStunState : public C_BossState {
public:
    static constexpr int StunDamage = 10; // the boar's own hit points
    static constexpr float WobbleStep = 0.3f; // degrees a frame

    C_BossState* Update(int* hitPoints, DirectX::SimpleMath::Matrix* world, bool* moving, bool* dust,
                        float* pawAngle, bool* stunned, bool* airborne, float* fallSpeed, bool* hitCollisionBox,
                        bool* hitCollisionPanel, float* alpha, DirectX::SimpleMath::Matrix* shadowBase,
                        ZuSoundInstanceHandle hitSound, ZuSoundInstanceHandle attackHitSound,
                        ZuSoundInstanceHandle deathSound, ZuSoundInstanceHandle runSound) override;

    DirectX::SimpleMath::Matrix SavedWorld; // the pose it stands up in
    int Counter = 200;                      // frames left
    int Duration = 200;
    bool WobbleFalling = false;
    float WobbleAngle = 0.0f; // degrees
    float WobbleLimit = 1.5f; // degrees
};
