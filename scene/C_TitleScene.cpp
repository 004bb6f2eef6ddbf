#include "scene/C_TitleScene.h"

C_TitleScene::C_TitleScene() {}

C_TitleScene::~C_TitleScene() {}

void C_TitleScene::Update() {}

void C_TitleScene::Draw() {}

void C_TitleScene::SetCamera() {}
