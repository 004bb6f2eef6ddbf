#include "enemy/slime/C_Slime.h"

C_Slime::C_Slime(C_GameScene* scene, const DirectX::SimpleMath::Vector3* position) : Scene(scene)
{
    World = DirectX::SimpleMath::Matrix::CreateTranslation(*position);
}

void C_Slime::Update() {}
void C_Slime::Draw() {}
void C_Slime::DrawShadow() {}
void C_Slime::DrawGauge() {}
void C_Slime::Release() {}
