// The boar wanders: it turns toward a random heading at 1 degree a frame and,
// once facing it, walks on at 0.1 a frame, for a random 1 to 10 seconds; then
// it picks a new heading. A living player in the boss area within 60 makes it
// stop and watch.
#pragma once

#include "enemy/boar/C_BossState.h"

class C_BossWalkAroundState : public C_BossState {
public:
    static constexpr float WatchRange = 60.0f;     // world units to the player
    static constexpr float TurnStep = 1.0f;        // degrees a frame
    static constexpr float WalkStep = 0.1f;        // world units a frame
    static constexpr int SecondsChoices = 10;      // 1 to 10 seconds
    static constexpr int FramesPerSecond = 60;
    static constexpr int HeadingChoices = 360;     // whole degrees

    // Two draws of the C runtime's rand: the duration, then the heading.
    C_BossWalkAroundState();

    C_BossState* Update(int* hitPoints, DirectX::SimpleMath::Matrix* world, bool* moving, bool* dust,
                        float* pawAngle, bool* stunned, bool* airborne, float* fallSpeed, bool* hitCollisionBox,
                        bool* hitCollisionPanel, float* alpha, DirectX::SimpleMath::Matrix* shadowBase,
                        ZuSoundInstanceHandle hitSound, ZuSoundInstanceHandle attackHitSound,
                        ZuSoundInstanceHandle deathSound, ZuSoundInstanceHandle runSound) override;

    int FramesLeft;
    float Heading; // degrees
};
