#include "game/player/C_Player.h"

C_Player::C_Player(C_GameScene* scene) : Scene(scene)
{
    World = DirectX::SimpleMath::Matrix::CreateTranslation(Position);
}

void C_Player::Release() {}
void C_Player::Update() {}
void C_Player::Land() {}
void C_Player::Move() {}
void C_Player::PushOut(const DirectX::SimpleMath::Vector3*, const float*) {}
void C_Player::PushBoxes() {}
void C_Player::Knockback() {}
void C_Player::TurnToMoveDirection() {}
void C_Player::SwingLimbs() {}
void C_Player::UpdateClearSequence() {}
void C_Player::AutoMove() {}
void C_Player::Draw() {}
void C_Player::DrawEffect() {}
void C_Player::DrawShadow() {}
void C_Player::DrawOverlay() {}
