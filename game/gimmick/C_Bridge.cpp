/*
 * Turns an angle that Down lowers into the bridge's matrix, and the landing into one burst of dust
 * and sound. Down changes only numbers; Update then rebuilds World and compares LandCount with
 * LandingShown to find the landing. The puffs live in Smokes until their own Update returns false.
 */
#include "game/gimmick/C_Bridge.h"

#include "framework/ZuModelCache.h"
#include "game/C_PlacedModel.h"
#include "game/MovementHelpers.h"

using DirectX::SimpleMath::Matrix;
using DirectX::SimpleMath::Vector3;

C_Bridge::C_Bridge()
    : Translation(Matrix::CreateTranslation(HingePosition)),
      Turn(Matrix::CreateRotationY(TurnYawDegrees * DegreesToRadians))
{
    Angle = StartAngle;
    Hinge = Matrix::CreateRotationZ(Angle * DegreesToRadians);
    // Translation comes last, so both rotations act about the model's origin, which stays at the
    // hinge.
    World = Turn * Hinge * Translation;
    Model = ZuModelCache::GetInstance().Get(ModelPath);
    CollisionModel = ZuModelCache::GetInstance().Get(CollisionModelPath);
    DownSound = ZuLoadSound(DownSoundEffect, DownSoundPath, true);
    DownSound->SetCurveDistanceScaler(CurveDistanceScaler);
}

void C_Bridge::Down()
{
    Lowering = true;
    Speed += SpeedGrowth;
    // Speed has already grown here, so n calls take off 0.01 * n * (n + 1) degrees: 89.3 after 94,
    // leaving 0.7, and 91.2 after 95, which the clamp below turns into 0.
    Angle -= Speed;
    if (EndAngle >= Angle) {
        LandCount += 1;
        SoundCounter += 1;
        Angle = EndAngle;
    }
}

void C_Bridge::Update()
{
    Hinge = Matrix::CreateRotationZ(Angle * DegreesToRadians);
    World = Turn * Hinge * Translation;

    // The first Update after the landing call shows the landing, and only that one.
    const bool landing = LandCount > 0 && !LandingShown;
    LandingShown = LandCount > 0;

    if (landing) {
        for (const Vector3& offset : SmokeOffsets) {
            Matrix source = World;
            // Added to the translation itself, so the offset runs along world axes and the
            // bridge's rotation does not turn it.
            source.Translation(World.Translation() + offset);
            Smokes.push_back(new C_Smoke(&source));
        }
    }

    // New puffs get their first update before their first draw.
    for (auto smoke = Smokes.begin(); smoke != Smokes.end();) {
        if ((*smoke)->Update()) {
            ++smoke;
            continue;
        }
        (*smoke)->Release();
        delete *smoke;
        // erase returns the next puff, so the iterator is not advanced here.
        smoke = Smokes.erase(smoke);
    }

    if (landing)
        DownSound->Play3D(World.Translation(), false, true);
    DownSound->SetPos(World.Translation());
}

void C_Bridge::Draw()
{
    DrawPlacedModel(World, Model);
    DrawPlacedModel(World, CollisionModel, InvisibleAlpha);
}

void C_Bridge::DrawSmoke()
{
    for (C_Smoke* smoke : Smokes)
        smoke->Draw();
}

void C_Bridge::Release()
{
    Model = nullptr;
    CollisionModel = nullptr;
    for (C_Smoke* smoke : Smokes) {
        smoke->Release();
        delete smoke;
    }
    DownSound->Stop();
    DownSound = nullptr;
    DownSoundEffect = nullptr;
    // Discards the pointers deleted above along with the vector's storage.
    std::vector<C_Smoke*>().swap(Smokes);
}
