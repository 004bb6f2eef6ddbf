/*
 * Each update tests for death, moves the boar, then picks the successor: a returned object is the
 * next state, null keeps this one. The heading and duration are drawn only on construction, so a
 * fresh object of the same class starts each new leg.
 */
#include "enemy/boar/C_BossWalkAroundState.h"

#include "enemy/boar/C_BossWaitState.h"
#include "game/MovementHelpers.h"
#include "game/player/C_Player.h"
#include "platform/os/CRuntime.h"

using DirectX::SimpleMath::Matrix;

C_BossWalkAroundState::C_BossWalkAroundState()
{
    // The remainder is 0 to 9, so a draw of 37 gives 8 seconds, or 480 updates.
    FramesLeft = (crt::rand() % SecondsChoices + 1) * FramesPerSecond;
    Heading = static_cast<float>(crt::rand() % HeadingChoices);
}

C_BossState* C_BossWalkAroundState::Update(int* hitPoints, Matrix* world, bool* moving, bool* dust, float*,
                                           bool* stunned, bool*, float* fallSpeed, bool*, bool*, float*,
                                           Matrix* shadowBase, ZuSoundInstanceHandle, ZuSoundInstanceHandle,
                                           ZuSoundInstanceHandle, ZuSoundInstanceHandle)
{
    if (C_BossState* death = DeathWhenDown(hitPoints))
        return death;

    *moving = true;
    *dust = false;
    *stunned = false;
    *fallSpeed = 0.0f;

    // It walks only once it faces its heading; turning, its legs swing all the same.
    if (TurnTowardYaw(world, Heading, TurnStep) == 0.0f)
        StepForward(world, WalkStep);
    // Runs before the shadow copy so that the shadow gets the corrected position.
    PushOutOfRocks(world, false);
    *shadowBase = *world;

    FramesLeft -= 1;
    // Tested before the player, so on a leg's last frame someone in range goes unnoticed until the
    // next state's update.
    if (FramesLeft <= 0)
        return new C_BossWalkAroundState();

    const C_Player& player = Player();
    // Measured in three dimensions after this frame's move; exactly 60 still counts.
    if (player.InBossArea && !PlayerDead() &&
        (player.World.Translation() - world->Translation()).Length() <= WatchRange)
        return new C_BossWaitState();
    return nullptr;
}
