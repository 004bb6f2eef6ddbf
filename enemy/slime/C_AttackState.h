// A slime attacking: it hops, waits, lunges at the player in six steps that
// hurt the player on contact, waits again, falls back in six steps to where
// the lunge started and waits for the next hop, turning toward the player all
// the while. A player beyond ChaseDistance makes it chase again.
//
// One cycle, with the slime facing the player throughout: the hop in frame 1,
// the lunge in frames 21 to 26, the return in frames 46 to 51, the next hop in
// frame 111.
#pragma once

#include "enemy/slime/C_State.h"

class C_AttackState : public C_State {
public:
    C_State* Update(DirectX::SimpleMath::Matrix& world, bool& attacking, float& fallSpeed, bool& airborne,
                    int& hitPoints, float& alpha, bool& lunge, int& lungeCounter, ZuSoundInstanceHandle& slimeSound,
                    ZuSoundInstanceHandle& deathSound) override;

    // One lunge step toward the player, testing for a hit.
    void Lunge(DirectX::SimpleMath::Matrix& world, bool& attacking, bool& lunge, int& lungeCounter);

    static constexpr float ChaseDistance = 15.0f; // world units
    static constexpr float HopSpeed = 0.8f;       // units per frame upward
    static constexpr int HopInterval = 120;       // frames to the next hop; a finished return sets ReturnedHopDelay
    static constexpr int ReturnedHopDelay = 60;   // frames from the end of a return to the next hop
    static constexpr float WindUpFrames = 20.0f;  // from the hop to the lunge
    static constexpr float RecoverFrames = 20.0f; // from the lunge to the return
    static constexpr float StepFraction = 0.3f;   // of the remaining way, per lunge or return step
    static constexpr int StepsPerMove = 6;        // of a lunge, and of a return
    static constexpr float TurnStepDegrees = 2.0f;
    static constexpr int LungeFlagFrames = 9;     // the slime shows the lunge this long after a step
    static constexpr float HitRange = 4.0f;       // of the ray test against the player's body
    static constexpr float HitLimit = 3.3f;
    static constexpr int HitDamage = 1;
    static constexpr int HitInvincibleFrames = 20;
    static constexpr float KnockbackScale = 1.0f; // of the slime's facing at the start of the lunge
    static constexpr int KnockbackFrames = 10;

    DirectX::SimpleMath::Vector3 Step{};    // the move of the current lunge or return step
    DirectX::SimpleMath::Matrix LungeStart; // the slime's world at the first step of a lunge
    int StepCount = 0;                      // steps done in the current lunge or return
    int HopTimer = 0;
    float WaitTimer = IdleTimer;   // frames until the lunge may start
    float ReturnTimer = IdleTimer; // frames until the return may start
};
