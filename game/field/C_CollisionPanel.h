// An invisible flat wall that only the slimes and the boar ray-test, drawn every
// frame at alpha 0. Its two models are the large and the small collision box
// models, the same cached ones.
#pragma once

#include "game/field/C_CollisionBox.h"

// Indexed by the panel's Kind.
inline constexpr std::array<const char*, 2> CollisionPanelModelPaths = {
    CollisionModelPaths[CollisionKind::Large],
    CollisionModelPaths[CollisionKind::Small],
};

class C_CollisionPanel : public C_KindPiece<CollisionPanelModelPaths.size()> {
public:
    // World = RotY(yawDegrees) x T(position); kind 0 large, 1 small.
    C_CollisionPanel(const DirectX::SimpleMath::Vector3& position, const float& yawDegrees, const int& kind);

    // Models[Kind] under World at alpha 0.
    void Draw() const;
};
