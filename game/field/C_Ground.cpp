/*
 * Fetches a visible model and a floor model from the model cache and draws both under one World,
 * which keeps the floor that is ray-tested aligned with the ground that is seen.
 */
#include "game/field/C_Ground.h"

#include "game/C_PlacedModel.h"

using DirectX::SimpleMath::Matrix;
using DirectX::SimpleMath::Vector3;

C_Ground::C_Ground(const Vector3& position, const float& yawDegrees)
    : C_Ground("Data/Map/Ground/ground.gltf", "Data/Map/Ground/groundCollision.gltf",
               PieceWorld(position, yawDegrees))
{
}

C_Ground::C_Ground(const char* modelPath, const char* collisionPath, const Matrix& world)
{
    Model = ZuModelCache::GetInstance().Get(modelPath);
    CollisionModel = ZuModelCache::GetInstance().Get(collisionPath);
    World = world;
}

void C_Ground::Draw() const
{
    DrawPlacedModel(World, Model);
    DrawPlacedModel(World, CollisionModel, InvisibleAlpha);
}

// Only forgets the pointers; the models came from the cache and are not freed here.
void C_Ground::Release()
{
    Model = nullptr;
    CollisionModel = nullptr;
}
