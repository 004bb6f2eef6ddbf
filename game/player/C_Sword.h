// The sword model in the player's right hand. The game scene places it once a
// frame from the hand matrix the player's update built, after the slimes, and
// draws it in the model pass. Its translation is where the sword's hit tests
// stand, so the attack of a frame tests the sword as the previous frame placed it.
#pragma once

#include "platform/math/SimpleMath.h"

class ZuModel;

class C_Sword {
public:
    static constexpr const char* ModelPath = "Data/sword/sword.gltf";

    C_Sword();

    // World = Scale x TiltX x TiltZ x Offset x hand.
    void Update(const DirectX::SimpleMath::Matrix* hand);
    void Draw();
    // Drops the model (the cache keeps it).
    void Release();

    DirectX::SimpleMath::Matrix World;  // identity until the first update
    DirectX::SimpleMath::Matrix Offset; // the grip in the hand
    DirectX::SimpleMath::Matrix TiltX;
    DirectX::SimpleMath::Matrix TiltZ;
    DirectX::SimpleMath::Matrix Scale;
    ZuModel* Model = nullptr; // owned by the model cache
};
