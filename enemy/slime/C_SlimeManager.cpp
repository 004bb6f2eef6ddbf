/*
 * Passes each per-frame call on to the slimes in vector order and keeps them from standing inside
 * one another. Separation runs once the whole set has updated, so it compares positions of the
 * same frame.
 */
#include "enemy/slime/C_SlimeManager.h"

#include "enemy/slime/C_Slime.h"
#include "game/OwnedObjects.h"

using DirectX::SimpleMath::Vector3;

C_SlimeManager::C_SlimeManager(C_GameScene* scene)
{
    for (const Vector3& position : SpawnPositions)
        Slimes.push_back(new C_Slime(scene, &position));
}

void C_SlimeManager::Update()
{
    for (C_Slime* slime : Slimes)
        if (slime)
            slime->Update();
    Separate();
}

void C_SlimeManager::Separate()
{
    // Written as i + 1 < size() because the size is unsigned: on an empty vector, size() - 1 would
    // wrap to a huge bound.
    for (std::size_t i = 0; i + 1 < Slimes.size(); ++i) {
        for (std::size_t j = i + 1; j < Slimes.size(); ++j) {
            if (!Slimes[i] || !Slimes[j])
                continue;
            // Later pairs see the positions earlier pairs have moved.
            const Vector3 toOther = Slimes[j]->World.Translation() - Slimes[i]->World.Translation();
            const float distance = toOther.Length();
            // Two slimes level with each other and 2.0 apart overlap by 3.3 - 2.0 = 1.3, so slime
            // i backs off by 1.3.
            if (distance < SeparationDistance)
                Slimes[i]->BackAway(toOther, distance, SeparationDistance);
        }
    }
}

void C_SlimeManager::Draw()
{
    for (C_Slime* slime : Slimes)
        if (slime)
            slime->Draw();
}

void C_SlimeManager::DrawShadows()
{
    for (C_Slime* slime : Slimes)
        if (slime)
            slime->DrawShadow();
}

void C_SlimeManager::DrawGauges()
{
    for (C_Slime* slime : Slimes)
        if (slime)
            slime->DrawGauge();
}

void C_SlimeManager::Release()
{
    ReleaseAll(Slimes);
}
