#include "enemy/slime/C_SlimeManager.h"

C_SlimeManager::C_SlimeManager(C_GameScene*) {}

void C_SlimeManager::Update() {}
void C_SlimeManager::Draw() {}
void C_SlimeManager::DrawShadows() {}
void C_SlimeManager::DrawGauges() {}
void C_SlimeManager::Release() {}
