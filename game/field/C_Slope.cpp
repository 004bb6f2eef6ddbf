/*
 * Takes ramp and rail from the model cache and draws both under one matrix, so the rail follows
 * the ramp.
 */
#include "game/field/C_Slope.h"

#include "game/C_PlacedModel.h"

using DirectX::SimpleMath::Vector3;

C_Slope::C_Slope(const Vector3& position, const float& yawDegrees)
{
    Model = ZuModelCache::GetInstance().Get("Data/Map/Slope/slope.gltf");
    FenceModel = ZuModelCache::GetInstance().Get("Data/Map/Slope/slopeFence.gltf");
    World = PieceWorld(position, yawDegrees);
}

void C_Slope::Draw() const
{
    DrawPlacedModel(World, Model, OpaqueAlpha);
    DrawPlacedModel(World, FenceModel, OpaqueAlpha);
}

void C_Slope::Release()
{
    // Only the pointers go; the cache supplied the models.
    Model = nullptr;
    FenceModel = nullptr;
}
