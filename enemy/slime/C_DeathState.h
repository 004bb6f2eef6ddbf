// A dead slime: it fades for good, plays its death sound once and, once faded
// to TipAlpha, tips over and sinks a little more every frame. It never ends.
#pragma once

#include "enemy/slime/C_State.h"

class C_DeathState : public C_State {
public:
    C_State* Update(DirectX::SimpleMath::Matrix& world, bool& attacking, float& fallSpeed, bool& airborne,
                    int& hitPoints, float& alpha, bool& lunge, int& lungeCounter, ZuSoundInstanceHandle& slimeSound,
                    ZuSoundInstanceHandle& deathSound) override;

    static constexpr float FadePerFrame = 0.005f; // no lower limit
    static constexpr float TipAlpha = 0.7f;       // tipping and sinking start at or below it
    static constexpr float TipDegreesPerFrame = -1.0f; // about the slime's own x axis
    static constexpr float SinkPerFrame = 0.05f;  // world units down

    bool SoundPending = true;
};
