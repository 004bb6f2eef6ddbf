#include "game/gimmick/C_GimmickManager.h"

C_GimmickManager::C_GimmickManager(C_GameScene*) {}

void C_GimmickManager::Update() {}
void C_GimmickManager::Draw() {}
void C_GimmickManager::DrawEffect() {}
void C_GimmickManager::Release() {}
