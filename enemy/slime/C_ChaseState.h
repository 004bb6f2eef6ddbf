// A slime hopping after the player: it turns toward the player and walks
// while facing it, hops with a sound at once and then every HopInterval
// frames, gives up beyond GiveUpDistance and attacks within AttackRadius.
#pragma once

#include "enemy/slime/C_State.h"

class C_ChaseState : public C_State {
public:
    C_State* Update(DirectX::SimpleMath::Matrix& world, bool& attacking, float& fallSpeed, bool& airborne,
                    int& hitPoints, float& alpha, bool& lunge, int& lungeCounter, ZuSoundInstanceHandle& slimeSound,
                    ZuSoundInstanceHandle& deathSound) override;

    static constexpr float GiveUpDistance = 50.0f; // world units
    static constexpr float AttackRadius = 10.0f;   // world units
    static constexpr float HopSpeed = 0.7f;        // units per frame upward
    static constexpr int HopInterval = 60;         // frames
    static constexpr float TurnStepDegrees = 2.0f; // per frame

    int HopTimer = 0; // frames to the next hop; 0 hops in the first frame
};
