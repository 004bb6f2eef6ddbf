/*
 * Follows a rock from creation until it breaks: each update places the sound at the rock, then
 * reports by its return value whether the rock still stands.
 */
#include "game/gimmick/C_Rock.h"

#include "framework/ZuModelCache.h"
#include "game/C_PlacedModel.h"

using DirectX::SimpleMath::Matrix;
using DirectX::SimpleMath::Vector3;

C_Rock::C_Rock(const Vector3* pos)
{
    World = Matrix::CreateTranslation(*pos);
    HitPoints = MaxHitPoints;
    Model = ZuModelCache::GetInstance().Get(ModelPath);
    BreakSound = ZuLoadSound(BreakSoundEffect, BreakSoundPath, true);
    BreakSound->SetCurveDistanceScaler(CurveDistanceScaler);
}

bool C_Rock::Update()
{
    const Vector3 position = World.Translation();
    BreakSound->SetPos(position);
    if (HitPoints > 0)
        return true;
    BreakSound->Play3D(position, false, true);
    return false;
}

void C_Rock::Draw()
{
    DrawPlacedModel(World, Model);
}

void C_Rock::Release()
{
    Model = nullptr;
    // Update must not run after this, as it uses BreakSound without a null check.
    BreakSound = nullptr;
    BreakSoundEffect = nullptr;
}
