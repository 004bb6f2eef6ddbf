/*
 * Derives three world matrices from one position and yaw: the step's own and those of two side
 * boxes that share a collision model. They are computed once, in the constructor, so changing
 * World later would not carry the boxes along.
 */
#include "game/field/C_Step.h"

#include "game/field/C_CollisionBox.h"
#include "game/C_PlacedModel.h"

using DirectX::SimpleMath::Vector3;

namespace {
// In the step's own frame, world units and degrees. The offsets are not mirror
// images of each other.
constexpr Vector3 StepRightBoxOffset(40.0f, 0.0f, 4.5f);
constexpr float StepRightBoxYawDegrees = 45.0f;
constexpr Vector3 StepLeftBoxOffset(-41.0f, 0.0f, 4.0f);
constexpr float StepLeftBoxYawDegrees = -45.0f;
} // namespace

C_Step::C_Step(const Vector3& position, const float& yawDegrees)
{
    Model = ZuModelCache::GetInstance().Get("Data/Map/Step/step.gltf");
    CollisionModel = ZuModelCache::GetInstance().Get(CollisionModelPaths[CollisionKind::Minimam]);
    World = PieceWorld(position, yawDegrees);
    // The local matrix stands on the left, so the step's yaw also swings the offset: at yaw 90,
    // (40, 0, 4.5) becomes (4.5, 0, -40) from the step.
    RightBoxWorld = PieceWorld(StepRightBoxOffset, StepRightBoxYawDegrees) * World;
    LeftBoxWorld = PieceWorld(StepLeftBoxOffset, StepLeftBoxYawDegrees) * World;
}

void C_Step::Draw() const
{
    DrawPlacedModel(World, Model);
    DrawPlacedModel(RightBoxWorld, CollisionModel, InvisibleAlpha);
    DrawPlacedModel(LeftBoxWorld, CollisionModel, InvisibleAlpha);
}

void C_Step::Release()
{
    Model = nullptr;
    CollisionModel = nullptr;
}
