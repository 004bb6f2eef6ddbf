/*
 * Runs one frame of wandering in the order death, hop, turn or step, expiry, player check, where
 * an earlier change of state skips the rest. Each stretch of walking is a fresh object with its
 * own random length, heading and first hop.
 */
#include "enemy/slime/C_WalkAroundState.h"

#include "enemy/slime/C_ChaseState.h"
#include "enemy/slime/C_DeathState.h"
#include "game/MovementHelpers.h"
#include "game/player/C_Player.h"
#include "platform/os/CRuntime.h"

namespace {

// Whole seconds of frames, 1 to 5 of them, and half-second steps for the first hop.
constexpr int DurationChoices = 5;
constexpr int DurationUnitFrames = 60;
constexpr int HeadingChoices = 360; // whole degrees
constexpr int FirstHopChoices = 5;
constexpr int FirstHopUnitFrames = 30;

} // namespace

C_WalkAroundState::C_WalkAroundState()
{
    // A draw of 7 gives 7 % 5 + 1 = 3 units, 180 frames.
    FramesLeft = (crt::rand() % DurationChoices + 1) * DurationUnitFrames;
    Heading = static_cast<float>(crt::rand() % HeadingChoices);
    HopTimer = (crt::rand() % FirstHopChoices + 1) * FirstHopUnitFrames;
}

C_State* C_WalkAroundState::Update(DirectX::SimpleMath::Matrix& world, bool& attacking, float& fallSpeed,
                                   bool& airborne, int& hitPoints, float&, bool&, int&, ZuSoundInstanceHandle&,
                                   ZuSoundInstanceHandle&)
{
    attacking = false;
    if (hitPoints <= 0)
        return new C_DeathState;

    // The wandering hop is silent.
    HopTimer -= 1;
    if (!airborne && HopTimer < 0) {
        fallSpeed = HopSpeed;
        HopTimer = HopInterval;
    }

    if (TurnTowardYaw(&world, Heading, TurnStepDegrees) == 0.0f)
        StepForward(world);

    FramesLeft -= 1;
    // The replacement draws a new hop timer too, so a 60-frame stretch whose timer began at 60 or
    // more ends without a hop.
    if (FramesLeft <= 0)
        return new C_WalkAroundState;

    const C_Player* player = ScenePlayer();
    if (!player || player->HitPoints <= 0)
        return nullptr;
    // Height counts in this distance.
    if ((player->World.Translation() - world.Translation()).Length() <= ChaseRadius)
        return new C_ChaseState;
    return nullptr;
}
