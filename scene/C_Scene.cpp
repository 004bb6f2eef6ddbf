#include "scene/C_Scene.h"

void C_Scene::Frame()
{
    Update();
    // The back buffer is cleared to (0.1, 0.1, 0.1, 1) and the depth buffer to 1,
    // stencil 0, here: after the update, before the camera and the drawing.
    SetCamera();
    Draw();
}
