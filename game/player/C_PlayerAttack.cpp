#include "game/player/C_PlayerAttack.h"

C_PlayerAttack::C_PlayerAttack(C_GameScene* scene) : Scene(scene) {}

void C_PlayerAttack::Release() {}
void C_PlayerAttack::Update() {}
void C_PlayerAttack::Draw() {}
void C_PlayerAttack::DrawEffect() {}
void C_PlayerAttack::HitSlimes() {}
void C_PlayerAttack::HitBoss() {}
void C_PlayerAttack::CutRope() {}
