/*
 * Runs the slime's attack as a repeating hop, lunge and return. WaitTimer gates the lunge and
 * ReturnTimer the return; each is parked at IdleTimer while the other phase has its turn. Both
 * moves count their steps in StepCount, so each must leave it at zero for the other.
 */
#include "enemy/slime/C_AttackState.h"

#include "enemy/slime/C_ChaseState.h"
#include "enemy/slime/C_DeathState.h"
#include "enemy/slime/C_WalkAroundState.h"
#include "game/MovementHelpers.h"
#include "game/RayTests.h"
#include "game/player/C_Player.h"

using DirectX::SimpleMath::Matrix;
using DirectX::SimpleMath::Vector3;

namespace {

// `world` moved by `step` in x, y and z.
void MoveBy(Matrix& world, const Vector3& step)
{
    world.Translation(world.Translation() + step);
}

} // namespace

C_State* C_AttackState::Update(Matrix& world, bool& attacking, float& fallSpeed, bool& airborne, int& hitPoints,
                               float&, bool& lunge, int& lungeCounter, ZuSoundInstanceHandle& slimeSound,
                               ZuSoundInstanceHandle&)
{
    attacking = true;
    const C_Player* player = ScenePlayer();
    if (!player || player->HitPoints <= 0)
        return new C_WalkAroundState;
    if (hitPoints <= 0)
        return new C_DeathState;

    if (HopWithSound(HopTimer, airborne, fallSpeed, HopSpeed, HopInterval, world, slimeSound))
        WaitTimer = WindUpFrames;

    if (ReturnTimer <= 0.0f) {
        // Each step covers 0.3 of what is left, so six close about 88 percent of the way (1 -
        // 0.7^6): from 10 units off, the steps alone end about 1.2 short.
        Step = StepFraction * (LungeStart.Translation() - world.Translation());
        MoveBy(world, Step);
        StepCount += 1;
        if (StepCount >= StepsPerMove) {
            HopTimer = ReturnedHopDelay;
            ReturnTimer = IdleTimer;
            attacking = false;
            StepCount = 0;
        }
        // No lunge while falling back.
        WaitTimer = IdleTimer;
    }

    // The slime keeps turning toward the player, and lunges only while it faces it.
    const Vector3 toPlayer = player->World.Translation() - world.Translation();
    // WaitTimer stays at or below zero until the sixth step, so the lunge goes on frame after
    // frame. If the player slips out of the facing, StepCount holds and the lunge resumes once the
    // turn is done.
    if (TurnTowardYaw(&world, DirectionToYaw(toPlayer), TurnStepDegrees) == 0.0f && WaitTimer <= 0.0f)
        Lunge(world, attacking, lunge, lungeCounter);

    // Counted down after the checks: a WaitTimer set to 20 by a hop in frame 1 reads 1 in frame 20
    // and 0 in frame 21, the first lunge step.
    WaitTimer -= 1.0f;
    ReturnTimer -= 1.0f;

    // Measured before the lunge step.
    if (toPlayer.Length() > ChaseDistance)
        return new C_ChaseState;
    return nullptr;
}

void C_AttackState::Lunge(Matrix& world, bool& attacking, bool& lunge, int& lungeCounter)
{
    lunge = true;
    lungeCounter = LungeFlagFrames;
    const Vector3 facing = world.Backward();

    C_Player* player = ScenePlayer();
    if (!player)
        return;
    // Aimed afresh at every step, so the lunge bends after a moving player.
    Step = StepFraction * (player->World.Translation() - world.Translation());
    if (StepCount <= 0)
        LungeStart = world;
    StepCount += 1;
    MoveBy(world, Step);

    // Only whether the ray meets the body counts, not how far or how much push.
    const Vector3 origin = world.Translation();
    float distance = 0.0f;
    Vector3 push;
    const float range = HitRange;
    const float limit = HitLimit;
    if (player->Body &&
        HitTestModel(player->Body, &player->World, &origin, &facing, &distance, &push, &range, &limit) &&
        player->InvincibleFrames <= 0) {
        player->HitPoints -= HitDamage;
        // The next steps of the same lunge may still meet the body; this keeps them from costing
        // another hit point straight away.
        player->InvincibleFrames = HitInvincibleFrames;
        player->SlimeAttackHitSound->Play(SoundLoops, SoundKeepAlive);
        const Vector3 lungeFacing = LungeStart.Backward();
        player->KnockbackVector = Vector3(lungeFacing.x, 0.0f, lungeFacing.z) * KnockbackScale;
        player->KnockbackFrames = KnockbackFrames;
        player->HitFlash = true;
    }

    attacking = true;
    // The last step parks the lunge and starts the wait for the return. Earlier steps park the
    // return, so that it cannot cut in between them.
    if (StepCount >= StepsPerMove) {
        WaitTimer = IdleTimer;
        StepCount = 0;
        ReturnTimer = RecoverFrames;
    } else {
        ReturnTimer = IdleTimer;
    }
}
