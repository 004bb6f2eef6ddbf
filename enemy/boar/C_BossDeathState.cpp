/*
 * Runs on two counters kept between frames, a growing roll angle and then the falling alpha, and
 * returns no successor.
 */
#include "enemy/boar/C_BossDeathState.h"

#include "game/MovementHelpers.h"

using DirectX::SimpleMath::Matrix;

C_BossState* C_BossDeathState::Update(int*, Matrix* world, bool*, bool*, float*, bool*, bool*, float*, bool*, bool*,
                                      float* alpha, Matrix*, ZuSoundInstanceHandle, ZuSoundInstanceHandle,
                                      ZuSoundInstanceHandle deathSound, ZuSoundInstanceHandle)
{
    if (SoundPending) {
        PlayAt(deathSound, *world);
        SoundPending = false;
    }
    // Each frame rolls the boar by the grown angle again, so it topples.
    RollAngle += RollStep;
    // Multiplied in front of the pose, the roll turns about the boar's own long axis and leaves
    // its position alone. The steps of 0.01, 0.02 and so on add up to about 85 degrees; the fade
    // from 1 then takes 200 frames.
    if (RollAngle < RollLimit)
        *world = Matrix::CreateRotationZ(RollAngle * DegreesToRadians) * *world;
    else
        *alpha -= FadePerFrame;
    return nullptr;
}
