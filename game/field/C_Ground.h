// A ground tile of the field: a visible ground model and, at the same place, an
// invisible floor model that the player, the pushable boxes and the slimes
// ray-test. The small ground is the same piece with its own models and place.
#pragma once

#include "platform/math/SimpleMath.h"

class ZuModel;

class C_Ground {
public:
    // World = RotY(yawDegrees) x T(position).
    C_Ground(const DirectX::SimpleMath::Vector3& position, const float& yawDegrees);

    // The ground, then its floor at alpha 0: submitted, never seen.
    void Draw() const;
    void Release();

    DirectX::SimpleMath::Matrix World;
    ZuModel* Model = nullptr;          // visible ground
    ZuModel* CollisionModel = nullptr; // invisible floor, under World

protected:
    C_Ground(const char* modelPath, const char* collisionPath, const DirectX::SimpleMath::Matrix& world);
};
