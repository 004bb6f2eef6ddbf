// The boar dies: its cry once, then it topples onto its side, rolling further
// every frame for 130 frames, and then fades out (without end). It changes no
// flag: Stunned keeps whatever the state before left.
#pragma once

#include "enemy/boar/C_BossState.h"

class C_BossDeathState : public C_BossState {
public:
    static constexpr float RollStep = 0.01f;      // degrees added to the roll every frame
    static constexpr float FadePerFrame = 0.005f; // alpha

    // Never leaves.
    C_BossState* Update(int* hitPoints, DirectX::SimpleMath::Matrix* world, bool* moving, bool* dust,
                        float* pawAngle, bool* stunned, bool* airborne, float* fallSpeed, bool* hitCollisionBox,
                        bool* hitCollisionPanel, float* alpha, DirectX::SimpleMath::Matrix* shadowBase,
                        ZuSoundInstanceHandle hitSound, ZuSoundInstanceHandle attackHitSound,
                        ZuSoundInstanceHandle deathSound, ZuSoundInstanceHandle runSound) override;

    float RollAngle = 0.0f; // degrees
    float RollLimit = 1.3f; // degrees
    bool SoundPending = true;
};
