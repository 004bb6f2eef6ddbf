#include "game/camera/C_Camera.h"

C_Camera::C_Camera(C_GameScene* scene) : Scene(scene) {}

void C_Camera::Update() {}

void C_Camera::UpdateEvent() {}

void C_Camera::SetCamera() {}

void C_Camera::DrawBars() {}

void C_Camera::ReleaseBars() {}
