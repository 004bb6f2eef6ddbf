// The field's gimmicks: the two pushable boxes, the drawbridge, the eight rocks
// and the fragments of the broken ones. Updated after the player and before the
// boar each frame.
#pragma once

#include <vector>

class C_Box;
class C_Bridge;
class C_Fragment;
class C_GameScene;
class C_Rock;

class C_GimmickManager {
public:
    explicit C_GimmickManager(C_GameScene* scene);

    void Update();
    void Draw();
    void DrawEffect();
    void Release();

    std::vector<C_Box*> Boxes;         // owned, in creation order
    C_Bridge* Bridge = nullptr;        // owned
    std::vector<C_Rock*> Rocks;        // owned; a broken rock is erased
    std::vector<C_Fragment*> Fragments; // owned, oldest first
    int FragmentsPerRock = 5;
};
