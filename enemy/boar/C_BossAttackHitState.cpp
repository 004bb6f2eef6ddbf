/*
 * Plays the recoil off a single countdown: the first frame starts the hop and the sound, the first
 * few frames also step backwards, and the frame that reaches 0 hands over to a fresh attack.
 */
#include "enemy/boar/C_BossAttackHitState.h"

#include "enemy/boar/C_BossAttackState.h"

using DirectX::SimpleMath::Matrix;

C_BossState* C_BossAttackHitState::Update(int* hitPoints, Matrix* world, bool* moving, bool* dust, float*,
                                          bool* stunned, bool* airborne, float* fallSpeed, bool*, bool*, float*,
                                          Matrix* shadowBase, ZuSoundInstanceHandle,
                                          ZuSoundInstanceHandle attackHitSound, ZuSoundInstanceHandle,
                                          ZuSoundInstanceHandle)
{
    *moving = false;
    *dust = false;
    *stunned = false;
    // Tested after the flags are cleared, because the death state leaves them as it finds them.
    if (C_BossState* death = DeathWhenDown(hitPoints))
        return death;

    if (Counter >= Duration) {
        if (!*airborne)
            *fallSpeed = HopSpeed;
        PlayAt(attackHitSound, *world);
    }
    // Both ends count, so the boar staggers for StaggerFrames + 1 frames, starting with the first.
    if (Duration - StaggerFrames <= Counter && Counter <= Duration)
        StepForward(world, -StaggerStep);
    *shadowBase = *world;

    Counter -= 1;
    if (Counter <= 0)
        return new C_BossAttackState();
    return nullptr;
}
