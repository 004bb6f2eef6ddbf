#include "enemy/effect/C_SlimeAttackEffect.h"

C_SlimeAttackEffect::C_SlimeAttackEffect() {}

void C_SlimeAttackEffect::Update(const DirectX::SimpleMath::Matrix*) {}
void C_SlimeAttackEffect::Draw() {}
void C_SlimeAttackEffect::Release() {}
