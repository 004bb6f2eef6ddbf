/*
 * One frame of watching the player, settled by a chain of early returns whose order sets the
 * priority: the boar's death, the player's death, the player leaving the area, then distance. The
 * turn comes before the last three checks, so the boar still turns in the frame it changes state.
 */
#include "enemy/boar/C_BossWaitState.h"

#include "enemy/boar/C_BossAttackState.h"
#include "enemy/boar/C_BossWalkAroundState.h"
#include "game/MovementHelpers.h"
#include "game/player/C_Player.h"

using DirectX::SimpleMath::Matrix;
using DirectX::SimpleMath::Vector3;

C_BossState* C_BossWaitState::Update(int* hitPoints, Matrix* world, bool* moving, bool* dust, float*,
                                     bool* stunned, bool*, float* fallSpeed, bool*, bool*, float*,
                                     Matrix* shadowBase, ZuSoundInstanceHandle, ZuSoundInstanceHandle,
                                     ZuSoundInstanceHandle, ZuSoundInstanceHandle)
{
    if (C_BossState* death = DeathWhenDown(hitPoints))
        return death;

    *moving = false;
    *dust = false;
    *stunned = false;
    *fallSpeed = 0.0f;

    if (PlayerDead())
        return new C_BossWalkAroundState();

    const C_Player& player = Player();
    const Vector3 toPlayer = player.World.Translation() - world->Translation();
    const float yaw = DirectionToYaw(toPlayer);
    const float distance = toPlayer.Length();
    // 40 + 20 = 60. Between 60 and 80 the boar stays in this state without turning.
    if (distance <= AttackRange + WatchMargin) {
        TurnTowardYaw(world, yaw, TurnStep);
        *shadowBase = *world;
    }

    // Tested before the attack range: a player 30 away but outside the area is not attacked.
    if (!player.InBossArea)
        return new C_BossWalkAroundState();
    if (distance >= GiveUpRange)
        return new C_BossWalkAroundState();
    if (distance <= AttackRange)
        return new C_BossAttackState();
    return nullptr;
}
