/*
 * Works through turning, pawing and charging with two flags: neither set means turning, Faced
 * means pawing, Charging means the run. The phases only move forward, and each new attack begins
 * with a new object. Contacts are found inside the charge, and the first one met picks the next
 * state.
 */
#include "enemy/boar/C_BossAttackState.h"

#include "enemy/boar/C_BossAttackHitState.h"
#include "enemy/boar/C_BossStunState.h"
#include "enemy/boar/C_BossWaitState.h"
#include "enemy/boar/C_BossWalkAroundState.h"
#include "game/MovementHelpers.h"
#include "game/gimmick/C_GimmickManager.h"
#include "game/gimmick/C_Rock.h"
#include "game/player/C_Player.h"
#include "scene/C_GameScene.h"

using DirectX::SimpleMath::Matrix;
using DirectX::SimpleMath::Vector3;

C_BossState* C_BossAttackState::Update(int* hitPoints, Matrix* world, bool* moving, bool* dust, float* pawAngle,
                                       bool* stunned, bool* airborne, float* fallSpeed, bool* hitCollisionBox,
                                       bool* hitCollisionPanel, float*, Matrix* shadowBase, ZuSoundInstanceHandle,
                                       ZuSoundInstanceHandle, ZuSoundInstanceHandle,
                                       ZuSoundInstanceHandle runSound)
{
    if (C_BossState* death = DeathWhenDown(hitPoints))
        return death;

    *stunned = false;
    // Counted in every phase. A hop needs a value below 0, so an interval of 20 gives a hop every
    // 21 frames and one of 10 every 11.
    HopTimer -= 1;
    *shadowBase = *world;

    if (PlayerDead())
        return new C_BossWalkAroundState();

    // The run starts in the frame after the boar first faced the player.
    if (RunSoundPending && Faced) {
        PlayAt(runSound, *world);
        RunSoundPending = false;
    }

    const C_Player& player = Player();
    const float yaw = DirectionToYaw(player.World.Translation() - world->Translation());
    // The boar goes on turning after the player while it paws, but Faced stays set even if the
    // player moves off. Once it charges the turn is no longer called, which keeps the run straight
    // and Faced clear.
    if (!Charging && TurnTowardYaw(world, yaw, TurnStep) == 0.0f)
        Faced = true;

    if (Faced) {
        if (PawCount < PawsNeeded) {
            Paw(pawAngle, dust, airborne, fallSpeed);
        } else {
            // The charge begins in this same frame, as the test below already sees both flags
            // changed.
            Charging = true;
            Faced = false;
        }
    }

    if (Charging && !Faced) {
        if (C_BossState* next =
                Charge(hitPoints, world, moving, airborne, fallSpeed, hitCollisionBox, hitCollisionPanel, runSound))
            return next;
    }

    if (!player.InBossArea) {
        runSound->Stop();
        return new C_BossWaitState();
    }
    return nullptr;
}

// Both limits are strict. From 0 the paw sinks to -47.5 in 19 frames, then needs 20 to pass 0,
// where it is set back to 0: 39 frames a stroke, 78 for two. Dust is not cleared between strokes
// or by the charge, so from the first upstroke on the wall rays look only ahead.
void C_BossAttackState::Paw(float* pawAngle, bool* dust, const bool* airborne, float* fallSpeed)
{
    if (!PawRising) {
        *pawAngle -= PawStep;
        if (*pawAngle < PawBottom)
            PawRising = true;
    } else {
        *dust = true;
        *pawAngle += PawStep;
        if (*pawAngle > PawTop) {
            *pawAngle = PawTop;
            PawCount += 1;
            PawRising = false;
        }
    }
    if (!*airborne && HopTimer < 0) {
        *fallSpeed = HopSpeed;
        HopTimer = PawHopInterval;
    }
}

C_BossState* C_BossAttackState::Charge(const int* hitPoints, Matrix* world, bool* moving, const bool* airborne,
                                       float* fallSpeed, const bool* hitCollisionBox, const bool* hitCollisionPanel,
                                       const ZuSoundInstanceHandle& runSound)
{
    *moving = true;
    if (!*airborne && HopTimer < 0) {
        *fallSpeed = ChargeHopSpeed;
        HopTimer = ChargeHopInterval;
    }
    StepForward(world, ChargeStep);

    // Rocks before the player: a charge that meets both stuns the boar and spares the player.
    const int rock = PushOutOfRocks(world, true);
    // A negative index means that no rock was met.
    if (rock >= 0) {
        StepForward(world, -RockBounce);
        // Tested before the stun takes its 10 hit points: a boar at 80 leaves this rock whole,
        // drops to 70, and breaks the next one.
        if (*hitPoints <= RockBreakingHitPoints)
            Scene().GimmickManager->Rocks[rock]->HitPoints -= 1;
        runSound->Stop();
        return new C_BossStunState();
    }

    const Vector3 player = Player().World.Translation();
    // Contact ends the charge even when the player is invincible and HitPlayer changes nothing.
    if (PushOut(world, Vector3(player.x, 0.0f, player.z), PlayerRadius)) {
        HitPlayer(hitPoints, *world);
        runSound->Stop();
        return new C_BossAttackHitState();
    }

    // These flags were set before this frame's step, so a wall reached by the step ends the charge
    // one frame later.
    if (*hitCollisionBox || *hitCollisionPanel) {
        runSound->Stop();
        return new C_BossAttackHitState();
    }
    return nullptr;
}

void C_BossAttackState::HitPlayer(const int* hitPoints, const Matrix& world)
{
    C_Player& player = Player();
    if (player.InvincibleFrames > 0)
        return;
    const Vector3 facing(world._31, world._32, world._33);
    player.KnockbackVector = Vector3(KnockbackSpeed * facing.x, 0.0f, KnockbackSpeed * facing.z);
    // 61 hit points deal 5 and 60 deal 10, so between 61 and 70 the boar already breaks rocks but
    // still hits lightly.
    player.HitPoints -= *hitPoints <= HeavyDamageHitPoints ? HeavyDamage : Damage;
    player.InvincibleFrames = PlayerInvincibleFrames;
    player.KnockbackFrames = PlayerKnockbackFrames;
    player.HitFlash = true;
}
