#include "game/player/C_Sword.h"

C_Sword::C_Sword() {}

void C_Sword::Update(const DirectX::SimpleMath::Matrix*) {}
void C_Sword::Draw() {}
void C_Sword::Release() {}
