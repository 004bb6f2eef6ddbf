// C_Confusion: the ring that spins over the stunned boar's head, carrying two
// stars. The boar's effect manager makes it on the first stunned frame, updates
// it that frame and every stunned frame after, and releases and deletes it on
// the first frame the boar is no longer stunned. The ring is drawn in the model
// pass, its stars in the effect pass, under the states the manager binds.
#pragma once

#include "enemy/effect/C_Star.h"
#include "framework/ZuModel.h"
#include "platform/math/SimpleMath.h"

#include <vector>

class C_Confusion {
public:
    // Placed 3 above the translation of the boar's world when the stun begins;
    // it stays there however the boar moves afterwards.
    explicit C_Confusion(const DirectX::SimpleMath::Matrix* bossWorld);
    C_Confusion(const C_Confusion&) = delete;
    C_Confusion& operator=(const C_Confusion&) = delete;

    // Spins the ring, then moves its stars along.
    void Update();
    void Draw();
    void DrawStars();
    void Release();

    DirectX::SimpleMath::Matrix World;       // Rotation x Translation
    DirectX::SimpleMath::Matrix Translation; // fixed at construction
    DirectX::SimpleMath::Matrix Rotation;    // RotY(Angle)
    float Angle = 0.0f;                      // degrees, never wrapped
    ZuModel* Model = nullptr;                // owned by the model cache
    std::vector<C_Star*> Stars;              // owned
};
