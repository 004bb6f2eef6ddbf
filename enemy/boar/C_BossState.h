// The boar's behaviour: one state object at a time, run once a frame by the boss
// after its own legs, wall rays and gravity. A state moves and turns the boar,
// hurts the player, breaks rocks, takes the boar's own hit points at a stun and
// plays the boar's sounds, all through the pointers into the boss it is handed.
// It returns its successor (new, owned by the boss, which deletes the old state)
// or null to stay.
//
// States keep no pointer to the world: one that needs the player, the rocks or
// the boar's wall test looks up the running game scene each frame.
#pragma once

#include "framework/ZuSoundInstance.h"
#include "platform/math/SimpleMath.h"

class C_GameScene;
class C_Player;

class C_BossState {
public:
    // The boss deletes the states through this base.
    virtual ~C_BossState() = default;

    virtual C_BossState* Update(int* hitPoints, DirectX::SimpleMath::Matrix* world, bool* moving, bool* dust,
                                float* pawAngle, bool* stunned, bool* airborne, float* fallSpeed,
                                bool* hitCollisionBox, bool* hitCollisionPanel, float* alpha,
                                DirectX::SimpleMath::Matrix* shadowBase, ZuSoundInstanceHandle hitSound,
                                ZuSoundInstanceHandle attackHitSound, ZuSoundInstanceHandle deathSound,
                                ZuSoundInstanceHandle runSound) = 0;

    // Moves the boar (not the point) out of the circle of `radius` around
    // `point`, horizontally, but never through a wall (C_Boss::StopShortOfWalls);
    // true when it was inside. Callers pass point.y = 0.
    bool PushOut(DirectX::SimpleMath::Matrix* world, const DirectX::SimpleMath::Vector3& point, float radius);

protected:
    // Rocks stop the boar at this distance from their centres, the player at
    // PlayerRadius (world units, horizontally).
    static constexpr float RockRadius = 10.0f;
    static constexpr float PlayerRadius = 8.0f;
    // The hop at a recoil, a stun and each paw stroke, units per frame upward.
    static constexpr float HopSpeed = 0.5f;
    // A recoil and a stun first stagger back this far a frame (world units) ...
    static constexpr float StaggerStep = 0.5f;
    // ... for this many frames after the first, while their counters run down
    // from their durations.
    static constexpr int StaggerFrames = 10;

    // The running game scene and its player.
    static C_GameScene& Scene();
    static C_Player& Player();
    static bool PlayerDead();

    // A boar whose hit points are gone dies whatever it was doing: the new
    // death state, or null while it has hit points.
    static C_BossState* DeathWhenDown(const int* hitPoints);

    // Pushes the boar out of the standing rocks in order, or, with
    // stopAtFirst, out of the first it is inside only; the index of that first
    // rock, or -1.
    int PushOutOfRocks(DirectX::SimpleMath::Matrix* world, bool stopAtFirst);

    // T(0, 0, distance) x world: along the boar's facing (against it when
    // negative), but never through a wall (C_Boss::StopShortOfWalls).
    static void StepForward(DirectX::SimpleMath::Matrix* world, float distance);
    // Once, at the boar, not looping, kept alive by the audio layer.
    static void PlayAt(const ZuSoundInstanceHandle& sound, const DirectX::SimpleMath::Matrix& world);
};
