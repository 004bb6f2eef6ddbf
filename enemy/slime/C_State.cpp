/*
 * Helpers for the slime states: finding the player, stepping forward and the timed hop. The player
 * is looked up afresh on each call, so no pointer here can outlive its scene.
 */
#include "enemy/slime/C_State.h"

#include "scene/C_GameScene.h"
#include "scene/C_SceneManager.h"

namespace {

constexpr float StepLength = 0.1f; // world units per step forward

} // namespace

C_Player* C_State::ScenePlayer()
{
    auto* scene = dynamic_cast<C_GameScene*>(C_SceneManager::GetInstance().Current);
    return scene ? scene->Player : nullptr;
}

void C_State::StepForward(DirectX::SimpleMath::Matrix& world)
{
    // The translation stands on the left so that it acts in the slime's own axes; on the right it
    // would step along the world's z.
    world = DirectX::SimpleMath::Matrix::CreateTranslation(0.0f, 0.0f, StepLength) * world;
}

bool C_State::HopWithSound(int& hopTimer, bool airborne, float& fallSpeed, float speed, int interval,
                           const DirectX::SimpleMath::Matrix& world, ZuSoundInstanceHandle& slimeSound)
{
    // Counts in the air too, so a timer that runs out there triggers a hop on the first grounded
    // frame.
    hopTimer -= 1;
    if (airborne || hopTimer > 0)
        return false;
    fallSpeed = speed;
    hopTimer = interval;
    slimeSound->Play3D(world.Translation(), SoundLoops, SoundKeepAlive);
    return true;
}
