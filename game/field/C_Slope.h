// A ramp between two levels of the field with its rail. The ramp is a floor for
// the player, the pushable boxes and the slimes (landing on it clears the
// player's boss-area flag); the rail is scenery only.
#pragma once

#include "platform/math/SimpleMath.h"

class ZuModel;

class C_Slope {
public:
    // World = RotY(yawDegrees) x T(position).
    C_Slope(const DirectX::SimpleMath::Vector3& position, const float& yawDegrees);

    // Ramp and rail, both under World at alpha 1.
    void Draw() const;
    void Release();

    DirectX::SimpleMath::Matrix World;
    ZuModel* Model = nullptr;      // the ramp
    ZuModel* FenceModel = nullptr; // the rail along it
};
