// The first scene and the one every game returns to: a town picture behind the
// title model, the title words, a blinking prompt and the title music. A click
// fades to white and hands over to a new game scene.
#pragma once

#include "scene/C_Scene.h"

class C_TitleScene : public C_Scene {
public:
    C_TitleScene();
    ~C_TitleScene() override;

    void Update() override;
    void Draw() override;
    void SetCamera() override;
};
