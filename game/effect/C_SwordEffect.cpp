/*
 * Turns hits into short-lived effects: Update consumes the HitTrigger flag that the attack raised
 * and makes new rings and sparks from it, Draw brackets them with blend and depth states, and
 * Release gives up what the constructor and Update allocated.
 */
#include "game/effect/C_SwordEffect.h"

#include "framework/ZuDirect3D.h"
#include "game/OwnedObjects.h"
#include "game/effect/EffectStates.h"

using DirectX::SimpleMath::Matrix;
using DirectX::SimpleMath::Vector3;

C_SwordEffect::C_SwordEffect()
{
    Trail = new C_SwordTrail;
    ZuDirect3D& d3d = ZuDirect3D::GetInstance();
    AddBlend = d3d.CreateBlendState(ZuBlendMode::Add);
    AlphaBlend = d3d.CreateBlendState(ZuBlendMode::Alpha);
}

void C_SwordEffect::Update(const Matrix* swordWorld, const int* mode, const float* yaw)
{
    if (Trail)
        Trail->Update(swordWorld, mode);

    const Vector3 sword = swordWorld->Translation();
    // A ring made here goes through the UpdateAll below in the same frame, so its first draw
    // already follows one update.
    if (HitTrigger)
        Circles.push_back(new C_HitCircle(&sword, yaw));
    UpdateAll(Circles);

    // Forty draws of rand in all: each spark's size, then its angle.
    if (HitTrigger)
        for (int i = 0; i < SparksPerHit; ++i)
            Sparks.push_back(new C_Hit(&sword, yaw));
    UpdateAll(Sparks);

    // Cleared only after both checks have read it; left set, it would add another ring and twenty
    // sparks every frame.
    HitTrigger = false;
}

void C_SwordEffect::Draw(const bool* trailOn)
{
    BindEffectBlend(AddBlend);
    if (Trail && *trailOn)
        Trail->Draw();
    BindDepthWrites(false);
    for (C_HitCircle* circle : Circles)
        if (circle)
            circle->Draw();
    for (C_Hit* spark : Sparks)
        if (spark)
            spark->Draw();
    BindDepthWrites(true);
    BindEffectBlend(AlphaBlend);
}

void C_SwordEffect::Release()
{
    ReleaseAndDelete(Trail);
    ReleaseAll(Circles);
    ReleaseAll(Sparks);
    ReleaseBlendState(AddBlend);
    ReleaseBlendState(AlphaBlend);
}
