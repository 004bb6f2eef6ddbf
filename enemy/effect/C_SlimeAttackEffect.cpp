/*
 * Keeps one slime's mark and particles in step: Update places them all from the same slime matrix,
 * and Draw puts the shared blend and depth states around the whole batch.
 */
#include "enemy/effect/C_SlimeAttackEffect.h"

#include "framework/ZuDirect3D.h"
#include "game/OwnedObjects.h"
#include "game/effect/EffectStates.h"

using DirectX::SimpleMath::Matrix;

C_SlimeAttackEffect::C_SlimeAttackEffect()
{
    Attack = new C_Attack;
    for (int i = 0; i < ParticleCount; ++i)
        Particles.push_back(new C_SlimeAttack);
    ZuDirect3D& d3d = ZuDirect3D::GetInstance();
    AddBlend = d3d.CreateBlendState(ZuBlendMode::Add);
    AlphaBlend = d3d.CreateBlendState(ZuBlendMode::Alpha);
}

void C_SlimeAttackEffect::Update(const Matrix* slimeWorld)
{
    if (Attack)
        Attack->Update(slimeWorld);
    for (C_SlimeAttack* particle : Particles)
        if (particle)
            particle->Update(slimeWorld);
}

void C_SlimeAttackEffect::Draw()
{
    // Without depth writes the overlapping quads do not hide one another, so each adds its light
    // whatever the draw order.
    BindDepthWrites(false);
    BindEffectBlend(AddBlend);
    if (Attack)
        Attack->Draw();
    for (C_SlimeAttack* particle : Particles)
        if (particle)
            particle->Draw();
    BindEffectBlend(AlphaBlend);
    BindDepthWrites(true);
}

void C_SlimeAttackEffect::Release()
{
    ReleaseAndDelete(Attack);
    ReleaseAll(Particles);
    ReleaseBlendState(AddBlend);
    ReleaseBlendState(AlphaBlend);
}
