// A step up to higher ground. Its own model is a floor for the player; two
// invisible boxes at its sides, turned 45 degrees outward, keep the pushable
// boxes from sliding off it. Both boxes are the smallest collision model.
#pragma once

#include "platform/math/SimpleMath.h"

class ZuModel;

class C_Step {
public:
    // World = RotY(yawDegrees) x T(position); each box is turned about its own
    // origin, moved to its place in the step's frame and carried along with the step.
    C_Step(const DirectX::SimpleMath::Vector3& position, const float& yawDegrees);

    // The step, then its right and left box at alpha 0.
    void Draw() const;
    void Release();

    DirectX::SimpleMath::Matrix World;
    ZuModel* Model = nullptr;
    DirectX::SimpleMath::Matrix RightBoxWorld; // on the step's local +x side
    ZuModel* CollisionModel = nullptr;         // both boxes
    DirectX::SimpleMath::Matrix LeftBoxWorld;  // on the local -x side
};
