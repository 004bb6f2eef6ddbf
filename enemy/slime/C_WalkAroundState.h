// A slime wandering: it turns toward a random heading and walks there, hops now
// and then, and after a random time picks a new heading. A living player
// within ChaseRadius makes it chase.
#pragma once

#include "enemy/slime/C_State.h"

class C_WalkAroundState : public C_State {
public:
    // Draws FramesLeft, Heading and HopTimer, in that order.
    C_WalkAroundState();

    C_State* Update(DirectX::SimpleMath::Matrix& world, bool& attacking, float& fallSpeed, bool& airborne,
                    int& hitPoints, float& alpha, bool& lunge, int& lungeCounter, ZuSoundInstanceHandle& slimeSound,
                    ZuSoundInstanceHandle& deathSound) override;

    static constexpr float ChaseRadius = 30.0f;     // world units
    static constexpr float HopSpeed = 0.7f;         // units per frame upward
    static constexpr int HopInterval = 60;          // frames; the hop waits for the timer below 0, so 61 apart
    static constexpr float TurnStepDegrees = 1.0f;  // per frame

    int FramesLeft = 0;   // frames until a new heading: 60 to 300
    float Heading = 0.0f; // degrees of yaw to walk toward: 0 to 359
    int HopTimer = 0;     // frames to the first hop: 30 to 150
};
