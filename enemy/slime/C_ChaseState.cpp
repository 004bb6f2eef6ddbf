/*
 * Chooses each frame whether a chasing slime goes on, gives up, attacks or dies. Hit points are
 * checked first, so a chase ended by them neither hops nor moves in that frame.
 */
#include "enemy/slime/C_ChaseState.h"

#include "enemy/slime/C_AttackState.h"
#include "enemy/slime/C_DeathState.h"
#include "enemy/slime/C_WalkAroundState.h"
#include "game/MovementHelpers.h"
#include "game/player/C_Player.h"

C_State* C_ChaseState::Update(DirectX::SimpleMath::Matrix& world, bool& attacking, float& fallSpeed, bool& airborne,
                              int& hitPoints, float&, bool&, int&, ZuSoundInstanceHandle& slimeSound,
                              ZuSoundInstanceHandle&)
{
    attacking = false;
    const C_Player* player = ScenePlayer();
    if (!player || player->HitPoints <= 0)
        return new C_WalkAroundState;
    if (hitPoints <= 0)
        return new C_DeathState;

    HopWithSound(HopTimer, airborne, fallSpeed, HopSpeed, HopInterval, world, slimeSound);

    const DirectX::SimpleMath::Vector3 toPlayer = player->World.Translation() - world.Translation();
    if (TurnTowardYaw(&world, DirectionToYaw(toPlayer), TurnStepDegrees) == 0.0f)
        StepForward(world);

    // Measured before the turn and the step.
    const float distance = toPlayer.Length();
    if (distance > GiveUpDistance)
        return new C_WalkAroundState;
    // Attacking starts at 10 but falls back to chasing only beyond 15, so a slime 12 away keeps
    // the state it is in instead of switching back and forth.
    if (distance <= AttackRadius)
        return new C_AttackState;
    return nullptr;
}
