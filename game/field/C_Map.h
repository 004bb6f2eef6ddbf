// The field: every static piece of the playing area at its built-in place. The
// game scene makes one per game, draws it in the model pass and releases it at
// the end; nothing in it moves in between.
//
// The player, the camera, the pushable boxes, the slimes and the boar read the
// members directly for their ray tests and targets: the grounds, the small
// ground, the high ground, the slopes, the steps and the summit are floors, the
// collision boxes, the collision panels and the steps' boxes walls, and the pole
// a point to keep away from and to look at. Only the map adds, removes or
// changes a piece.
#pragma once

#include <vector>

class C_CollisionBox;
class C_CollisionPanel;
class C_Fence;
class C_Ground;
class C_HighGround;
class C_Mountain;
class C_Pole;
class C_Sky;
class C_SmallGround;
class C_Slope;
class C_Step;
class C_Summit;
class C_Wall;

class C_Map {
public:
    // Builds every piece; a missing model file leaves that piece empty, never absent.
    C_Map();
    // Releases whatever Release has not.
    ~C_Map();
    C_Map(const C_Map&) = delete;
    C_Map& operator=(const C_Map&) = delete;

    // Every piece, the invisible collision geometry included; the caller has
    // bound the model shader.
    void Draw() const;
    // Releases and deletes every piece; afterwards every member is null or empty,
    // and Draw or another Release does nothing.
    void Release();

    std::vector<C_Ground*> Grounds;
    C_SmallGround* SmallGround = nullptr;
    C_HighGround* HighGround = nullptr;
    std::vector<C_Fence*> Fences;
    C_Wall* Wall = nullptr;
    std::vector<C_CollisionBox*> CollisionBoxes;
    std::vector<C_Slope*> Slopes;
    std::vector<C_Step*> Steps;
    C_Mountain* Mountain = nullptr;
    C_Summit* Summit = nullptr; // floor of the boar's plateau
    C_Pole* Pole = nullptr;
    C_Sky* Sky = nullptr;
    std::vector<C_CollisionPanel*> CollisionPanels;
};
