/*
 * Gives the boar's states their shared moves and look-ups. The player, the rocks and the wall test
 * are reached through Scene, which asks the scene manager anew on each call. PushOut and
 * StepForward both note the old position, move the boar, then let StopShortOfWalls cut the move.
 */
#include "enemy/boar/C_BossState.h"

#include "enemy/boar/C_Boss.h"
#include "enemy/boar/C_BossDeathState.h"
#include "game/gimmick/C_GimmickManager.h"
#include "game/gimmick/C_Rock.h"
#include "game/player/C_Player.h"
#include "scene/C_GameScene.h"
#include "scene/C_SceneManager.h"

#include <cstddef>

using DirectX::SimpleMath::Matrix;
using DirectX::SimpleMath::Vector3;

bool C_BossState::PushOut(Matrix* world, const Vector3& point, float radius)
{
    // point.y is taken as it is, not relative to the boar, so a 0 there keeps the distance
    // horizontal.
    const Vector3 d(point.x - world->_41, point.y, point.z - world->_43);
    const float length = d.Length();
    if (!(radius > length))
        return false;
    Vector3 n;
    d.Normalize(n);
    const Vector3 from = world->Translation();
    // n points from the boar to the point, so subtracting backs the boar off: with radius 10 and
    // the point 6 away along +x, it moves 4 towards -x.
    world->_41 -= n.x * (radius - length);
    world->_43 -= n.z * (radius - length);
    Scene().Boss->StopShortOfWalls(world, from);
    return true;
}

C_GameScene& C_BossState::Scene()
{
    // Only the boss of the running game scene runs its states.
    return *static_cast<C_GameScene*>(C_SceneManager::GetInstance().Current);
}

C_Player& C_BossState::Player()
{
    return *Scene().Player;
}

bool C_BossState::PlayerDead()
{
    return Player().HitPoints <= 0;
}

C_BossState* C_BossState::DeathWhenDown(const int* hitPoints)
{
    return *hitPoints <= 0 ? new C_BossDeathState() : nullptr;
}

int C_BossState::PushOutOfRocks(Matrix* world, bool stopAtFirst)
{
    int first = -1;
    const std::vector<C_Rock*>& rocks = Scene().GimmickManager->Rocks;
    for (std::size_t i = 0; i < rocks.size(); ++i) {
        const Vector3 rock = rocks[i]->World.Translation();
        if (!PushOut(world, Vector3(rock.x, 0.0f, rock.z), RockRadius))
            continue;
        // Later rocks may still push, but the index stays that of the first.
        if (first < 0)
            first = static_cast<int>(i);
        if (stopAtFirst)
            break;
    }
    return first;
}

void C_BossState::StepForward(Matrix* world, float distance)
{
    const Vector3 from = world->Translation();
    *world = Matrix::CreateTranslation(0.0f, 0.0f, distance) * *world;
    Scene().Boss->StopShortOfWalls(world, from);
}

void C_BossState::PlayAt(const ZuSoundInstanceHandle& sound, const Matrix& world)
{
    sound->Play3D(world.Translation(), false, true);
}
