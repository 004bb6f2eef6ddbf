#include "scene/C_GameScene.h"

C_GameScene::~C_GameScene()
{
    Release();
}

void C_GameScene::Init() {}

void C_GameScene::Update() {}

void C_GameScene::Draw() {}

void C_GameScene::SetCamera() {}

void C_GameScene::Release() {}
