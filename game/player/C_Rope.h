// The rope that holds the drawbridge up, tied at the castle wall. The sword
// attack owns it, draws it in the model pass until the sword cuts it, and cuts
// it at CutPointOffset from its origin.
#pragma once

#include "game/C_PlacedModel.h"

class C_Rope : public C_PlacedModel {
public:
    static constexpr const char* ModelPath = "Data/Map/Rope/rope.gltf";
    static constexpr DirectX::SimpleMath::Vector3 Position{3.8f, 82.5f, 300.0f}; // world units, no rotation
    // Where the sword cuts: 45 toward -x and 8 above the origin, (-41.2, 90.5, 300).
    static constexpr DirectX::SimpleMath::Vector3 CutPointOffset{-45.0f, 8.0f, 0.0f};

    C_Rope();
};
