#include "game/gimmick/C_Box.h"

C_Box::C_Box(C_GameScene* scene, const DirectX::SimpleMath::Vector3* pos) : Scene(scene), Position(*pos)
{
    World = DirectX::SimpleMath::Matrix::CreateTranslation(Position);
}

void C_Box::Update() {}
const float* C_Box::Push(const DirectX::SimpleMath::Vector3*, const DirectX::SimpleMath::Vector3*)
{
    return &PushResult;
}
void C_Box::Draw() {}
void C_Box::Release() {}
