// The scenery outside the playing field: the background model behind the start
// of the field, the castle beyond the drawbridge, and ten dark panes stacked in
// the castle gate. Nothing here moves or is tested by anything; the game scene
// builds it once, draws the models in its model pass and the panes in its
// effect pass, and releases and deletes it at the end.
#pragma once

#include "game/field/C_BackGroundModel.h"
#include "game/field/C_Castle.h"
#include "game/field/C_DarkQuad.h"

#include <vector>

class C_BackGround {
public:
    C_BackGround();
    C_BackGround(const C_BackGround&) = delete;
    C_BackGround& operator=(const C_BackGround&) = delete;

    // Model pass: the background model, then the castle.
    void Draw();
    // Effect pass: the panes from the deepest in the gate to the nearest.
    void DrawEffect();
    // Releases and deletes everything it holds; it draws nothing afterwards.
    void Release();

    std::vector<C_DarkQuad*> DarkQuads;           // owned, in creation order
    C_BackGroundModel* BackGroundModel = nullptr; // owned
    C_Castle* Castle = nullptr;                   // owned
};
