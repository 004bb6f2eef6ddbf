// The field's gimmicks: the two pushable boxes, the drawbridge, the eight rocks
// on the boar's plateau and the fragments of the broken ones. The manager makes
// and owns them all and runs them each frame after the player (so a box pushed
// this frame is settled this frame) and before the boar (so a rock whose last
// hit point the boar takes breaks in the next frame's update).
//
// The player, the slimes and the boar's states read the members directly.
#pragma once

#include "platform/math/SimpleMath.h"

#include <array>
#include <vector>

class C_Box;
class C_Bridge;
class C_Fragment;
class C_GameScene;
class C_Rock;

class C_GimmickManager {
public:
    // Box centres in world units, in creation order.
    static inline const std::array<DirectX::SimpleMath::Vector3, 2> BoxPositions{{{40.0f, 3.0f, 60.0f},
                                                                                 {0.0f, 18.0f, 330.0f}}};
    // Rock origins on the plateau, in creation order.
    static inline const std::array<DirectX::SimpleMath::Vector3, 8> RockPositions{{{-100.0f, 85.0f, 300.0f},
                                                                                  {-140.0f, 85.0f, 350.0f},
                                                                                  {-80.0f, 85.0f, 360.0f},
                                                                                  {-65.0f, 85.0f, 285.0f},
                                                                                  {-65.0f, 85.0f, 300.0f},
                                                                                  {-45.0f, 85.0f, 320.0f},
                                                                                  {-60.0f, 85.0f, 320.0f},
                                                                                  {-73.0f, 85.0f, 310.0f}}};

    // Both boxes, the bridge and the eight rocks.
    explicit C_GimmickManager(C_GameScene* scene);

    // Boxes, bridge, fragments, then the rocks: a broken rock becomes its
    // fragments, which fly from the next frame on but are drawn this frame.
    void Update();
    // Model pass: boxes, bridge, rocks, fragments.
    void Draw();
    // Effect pass: the bridge's landing dust.
    void DrawEffect();
    // Releases and deletes everything; the vectors end empty with no storage.
    void Release();

    std::vector<C_Box*> Boxes;          // owned, in creation order
    C_Bridge* Bridge = nullptr;         // owned
    std::vector<C_Rock*> Rocks;         // owned, standing ones in creation order
    std::vector<C_Fragment*> Fragments; // owned, oldest first
    int FragmentsPerRock = 5;
};
