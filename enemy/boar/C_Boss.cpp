#include "enemy/boar/C_Boss.h"

C_Boss::C_Boss(C_GameScene* scene) : Scene(scene)
{
    StartTranslation = DirectX::SimpleMath::Matrix::CreateTranslation(-150.0f, 92.0f, 320.0f);
    World = StartTranslation;
}

void C_Boss::Release() {}
void C_Boss::Update() {}
void C_Boss::Draw() {}
void C_Boss::DrawEffect() {}
void C_Boss::DrawGauge() {}
