#include "enemy/effect/C_SlimeAttackEffect.h"

#include "enemy/effect/EffectRenderStates.h"
#include "framework/ZuDirect3D.h"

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
    BindEffectDepthWrites(false);
    BindEffectBlend(AddBlend);
    if (Attack)
        Attack->Draw();
    for (C_SlimeAttack* particle : Particles)
        if (particle)
            particle->Draw();
    BindEffectBlend(AlphaBlend);
    BindEffectDepthWrites(true);
}

void C_SlimeAttackEffect::Release()
{
    ReleaseAndDeleteEffect(Attack);
    ReleaseAndDeleteEffects(Particles);
    ReleaseEffectState(AddBlend);
    ReleaseEffectState(AlphaBlend);
}
