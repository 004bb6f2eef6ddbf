// The eleven slimes of the field, updated in index order and then pushed apart
// where two stand closer than SeparationDistance.
#pragma once

#include <vector>

class C_GameScene;
class C_Slime;

class C_SlimeManager {
public:
    explicit C_SlimeManager(C_GameScene* scene);

    void Update();
    void Draw();
    void DrawShadows();
    void DrawGauges();
    void Release();

    std::vector<C_Slime*> Slimes; // owned, in creation order
    float SeparationDistance = 3.3f;
};
