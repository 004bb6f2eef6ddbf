// The behaviour of a slime: the base of its four states (walk around, chase,
// attack, death). The slime owns its current state, runs one step of it per
// frame and replaces it with whatever that step returns.
#pragma once

#include "framework/ZuSoundInstance.h"
#include "platform/math/SimpleMath.h"

#include <limits>

class C_Player;

class C_State {
public:
    C_State() = default;
    C_State(const C_State&) = delete;
    C_State& operator=(const C_State&) = delete;
    // The slime deletes its states through this base.
    virtual ~C_State() = default;

    // One frame of the state on the slime's own fields. Returns a new state
    // that the caller takes over (deleting this one), or null to stay.
    virtual C_State* Update(DirectX::SimpleMath::Matrix& world, bool& attacking, float& fallSpeed, bool& airborne,
                            int& hitPoints, float& alpha, bool& lunge, int& lungeCounter,
                            ZuSoundInstanceHandle& slimeSound, ZuSoundInstanceHandle& deathSound) = 0;

protected:
    // A timer holding this never runs out: subtracting 1 leaves it unchanged.
    static constexpr float IdleTimer = std::numeric_limits<float>::max();

    // Every game sound is started once and kept alive by the play list.
    static constexpr bool SoundLoops = false;
    static constexpr bool SoundKeepAlive = true;

    // The player of the running game scene; null when no game scene runs or it
    // has no player, which the states treat like a player without hit points.
    static C_Player* ScenePlayer();

    // 0.1 along the slime's own facing (+z).
    static void StepForward(DirectX::SimpleMath::Matrix& world);

    // The hop of the chase and the attack: once the timer, counted down here,
    // is 0 or less on the ground, the slime jumps at `speed` with its sound and
    // the timer restarts at `interval`. True in the frame of a hop.
    static bool HopWithSound(int& hopTimer, bool airborne, float& fallSpeed, float speed, int interval,
                             const DirectX::SimpleMath::Matrix& world, ZuSoundInstanceHandle& slimeSound);
};
