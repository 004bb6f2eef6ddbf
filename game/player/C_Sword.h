// The sword model in the player's hand; its translation is where the sword's hit
// tests stand.
#pragma once

#include "platform/SimpleMath.h"

class ZuModel;

class C_Sword {
public:
    static constexpr const char* ModelPath = "Data/sword/sword.gltf";

    C_Sword();

    // World = Scale x TiltX x TiltZ x Offset x hand.
    void Update(const DirectX::SimpleMath::Matrix* hand);
    void Draw();
    void Release();

    DirectX::SimpleMath::Matrix World;
    DirectX::SimpleMath::Matrix Offset;
    DirectX::SimpleMath::Matrix TiltX;
    DirectX::SimpleMath::Matrix TiltZ;
    DirectX::SimpleMath::Matrix Scale;
    ZuModel* Model = nullptr; // owned by the model cache
};
