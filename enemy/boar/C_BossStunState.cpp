#include "enemy/boar/C_BossStunState.h"

#include "enemy/boar/C_BossAttackState.h"
#include "game/MovementHelpers.h"

using DirectX::SimpleMath::Matrix;

C_BossState* C_BossStunState::Update(int* hitPoints, Matrix* world, bool* moving, bool* dust, float*,
                                     bool* stunned, bool* airborne, float* fallSpeed, bool*, bool*, float*,
                                     Matrix* shadowBase, ZuSoundInstanceHandle hitSound,
                                     ZuSoundInstanceHandle attackHitSound, ZuSoundInstanceHandle,
                                     ZuSoundInstanceHandle)
{
    // Stunned in every frame, the last one included: the sword runs before the
    // boar, so it can still land a hit in the frame after the stun.
    *moving = false;
    *dust = false;
    *stunned = true;
    if (*hitPoints <= 0) {
        *shadowBase = *world;
        return DeathWhenDown(hitPoints);
    }

    if (Counter >= Duration) {
        if (!*airborne)
            *fallSpeed = HopSpeed;
        *hitPoints -= StunDamage;
        PlayAt(attackHitSound, *world);
        PlayAt(hitSound, *world);
    }
    if (Duration - StaggerFrames <= Counter && Counter <= Duration) {
        StepForward(world, -StaggerStep);
        *shadowBase = *world;
    }
    if (Counter == Duration - StaggerFrames)
        SavedWorld = *world;

    // The roll is applied again every frame, so it adds up; the shadow stays
    // under the pose of the last stagger frame.
    if (Counter <= Duration - StaggerFrames) {
        if (!WobbleFalling) {
            WobbleAngle += WobbleStep;
            if (WobbleAngle >= WobbleLimit)
                WobbleFalling = true;
        }
        if (WobbleFalling) {
            WobbleAngle -= WobbleStep;
            if (WobbleAngle <= -WobbleLimit)
                WobbleFalling = false;
        }
        *world = Matrix::CreateRotationZ(WobbleAngle * DegreesToRadians) * *world;
    }

    Counter -= 1;
    if (Counter <= 0) {
        *world = SavedWorld;
        *shadowBase = *world;
        return new C_BossAttackState();
    }
    return nullptr;
}
