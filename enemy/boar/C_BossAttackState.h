// The boar attacks: it turns to face the player at 2 degrees a frame, paws the
// ground twice with its front right leg (hopping, raising dust), then charges
// straight ahead at 1 a frame. A rock in its way stuns it (and, once the boar
// is down to half its hit points, takes the rock's hit point); the player in
// its way is hurt and knocked back and the boar recoils, as it does from a
// wall. A player leaving the boss area makes it wait; a dead one, wander.
#pragma once

#include "enemy/boar/C_BossState.h"

class C_BossAttackState : public C_BossState {
public:
    static constexpr float TurnStep = 2.0f;        // degrees a frame
    static constexpr float PawStep = 2.5f;         // degrees a frame
    static constexpr int PawHopInterval = 20;      // frames the hop timer is set to after a paw hop
    static constexpr float ChargeStep = 1.0f;      // world units a frame
    static constexpr float ChargeHopSpeed = 0.3f;  // units per frame upward
    static constexpr int ChargeHopInterval = 10;   // frames the hop timer is set to after a charge hop
    static constexpr float RockBounce = 2.0f;      // world units the boar steps back from a rock
    // Rocks lose their hit point to a boar at half its hit points (of 140) or fewer.
    static constexpr int RockBreakingHitPoints = 70;
    // The charge takes HeavyDamage from the player once the boar is at this or fewer.
    static constexpr int HeavyDamageHitPoints = 60;
    static constexpr int Damage = 5;
    static constexpr int HeavyDamage = 10;
    static constexpr int PlayerInvincibleFrames = 20;
    static constexpr int PlayerKnockbackFrames = 10;
    // The knock-back vector is the boar's facing in x and z, this long; the player
    // moves a tenth of it a frame (C_Player::KnockbackStepScale), 0.4 world units,
    // for PlayerKnockbackFrames frames.
    static constexpr float KnockbackSpeed = 4.0f;

    C_BossState* Update(int* hitPoints, DirectX::SimpleMath::Matrix* world, bool* moving, bool* dust,
                        float* pawAngle, bool* stunned, bool* airborne, float* fallSpeed, bool* hitCollisionBox,
                        bool* hitCollisionPanel, float* alpha, DirectX::SimpleMath::Matrix* shadowBase,
                        ZuSoundInstanceHandle hitSound, ZuSoundInstanceHandle attackHitSound,
                        ZuSoundInstanceHandle deathSound, ZuSoundInstanceHandle runSound) override;

    bool Charging = false;
    bool Faced = false; // set once facing the player, cleared when the charge starts
    bool PawRising = false;
    int PawCount = 0;   // finished strokes
    int PawsNeeded = 2;
    float PawTop = 0.0f;      // degrees
    float PawBottom = -45.0f; // degrees
    int HopTimer = 0;         // frames; a hop is allowed while below 0
    bool RunSoundPending = true;

private:
    // One frame of the wind-up: the paw goes down and up, raising dust on the
    // way up, and the boar hops whenever it may.
    void Paw(float* pawAngle, bool* dust, const bool* airborne, float* fallSpeed);
    // The charge's contacts: the successor state, or null to run on.
    C_BossState* Charge(const int* hitPoints, DirectX::SimpleMath::Matrix* world, bool* moving,
                        const bool* airborne, float* fallSpeed, const bool* hitCollisionBox,
                        const bool* hitCollisionPanel, const ZuSoundInstanceHandle& runSound);
    // Hurts the player as the charge meets them, unless they are invincible.
    static void HitPlayer(const int* hitPoints, const DirectX::SimpleMath::Matrix& world);
};
