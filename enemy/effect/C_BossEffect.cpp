#include "enemy/effect/C_BossEffect.h"

#include "framework/ZuDirect3D.h"
#include "game/OwnedObjects.h"
#include "game/effect/EffectStates.h"

using DirectX::SimpleMath::Matrix;

C_BossEffect::C_BossEffect()
{
    Angry = new C_Angry;
    Auras.push_back(new C_Aura);
    ZuDirect3D& d3d = ZuDirect3D::GetInstance();
    AddBlend = d3d.CreateBlendState(ZuBlendMode::Add);
    AlphaBlend = d3d.CreateBlendState(ZuBlendMode::Alpha);
}

void C_BossEffect::Release()
{
    ReleaseAll(Smokes);
    ReleaseAndDelete(Confusion);
    ReleaseAndDelete(Angry);
    ReleaseAll(Auras);
    ReleaseBlendState(AddBlend);
    ReleaseBlendState(AlphaBlend);
}

void C_BossEffect::Update(const Matrix* bossWorld, const Matrix* frontRightLegWorld, const Matrix* frontLeftLegWorld,
                          bool dust, bool stunned)
{
    if (dust) {
        Smokes.push_back(new C_Smoke(frontRightLegWorld));
        Smokes.push_back(new C_Smoke(frontLeftLegWorld));
    }

    // The size is read anew each step: this frame's new puffs get their first
    // update before their first draw, and an erased puff's successor in the
    // vector is not skipped.
    UpdateAll(Smokes);

    // A new ring for each stun, left where the boar stood when it began.
    if (stunned) {
        if (!Confusion)
            Confusion = new C_Confusion(bossWorld);
        Confusion->Update();
    } else {
        ReleaseAndDelete(Confusion);
    }

    // The mark and the auras run on while they are not drawn.
    if (Angry)
        Angry->Update(bossWorld);

    // A successor appended here is reached, and updated, in this same loop.
    for (std::size_t i = 0; i < Auras.size();) {
        C_Aura* aura = Auras[i];
        if (aura) {
            const int result = aura->Update(bossWorld);
            if (result == C_Aura::Done) {
                ReleaseAndDelete(aura);
                Auras.erase(Auras.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            if (result == C_Aura::KeepAndSpawn)
                Auras.push_back(new C_Aura);
        }
        ++i;
    }
}

void C_BossEffect::Draw()
{
    BindDepthWrites(false);
    // The puffs take the alpha blending every effect draw leaves behind.
    for (C_Smoke* smoke : Smokes)
        if (smoke)
            smoke->Draw();
    BindEffectBlend(AddBlend);
    if (Confusion)
        Confusion->DrawStars();
    BindEffectBlend(AlphaBlend);
    BindDepthWrites(true);
}

void C_BossEffect::DrawAngry()
{
    if (Angry)
        Angry->Draw();
}

void C_BossEffect::DrawConfusion()
{
    BindDepthWrites(false);
    BindEffectBlend(AddBlend);
    if (Confusion)
        Confusion->Draw();
    BindEffectBlend(AlphaBlend);
    BindDepthWrites(true);
}

void C_BossEffect::DrawAura()
{
    BindDepthWrites(false);
    BindEffectBlend(AddBlend);
    for (C_Aura* aura : Auras)
        if (aura)
            aura->Draw();
    BindEffectBlend(AlphaBlend);
    BindDepthWrites(true);
}
