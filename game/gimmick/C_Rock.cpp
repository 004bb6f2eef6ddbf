#include "game/gimmick/C_Rock.h"

C_Rock::C_Rock(const DirectX::SimpleMath::Vector3* pos)
{
    World = DirectX::SimpleMath::Matrix::CreateTranslation(*pos);
}

bool C_Rock::Update()
{
    return HitPoints > 0;
}
void C_Rock::Draw() {}
void C_Rock::Release() {}
