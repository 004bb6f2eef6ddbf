/*
 * Builds placement matrices and draws models through the one shared model shader; a piece fetches
 * its cached model once and redraws it at a fixed matrix.
 */
#include "game/C_PlacedModel.h"

#include "framework/ZuShaderManager.h"
#include "game/MovementHelpers.h"

using DirectX::SimpleMath::Matrix;
using DirectX::SimpleMath::Vector3;

Matrix PieceWorld(const Vector3& position, float yawDegrees)
{
    // Rotation comes first in row-vector order, so the yaw turns the piece about its own origin
    // and leaves its position alone.
    return Matrix::CreateRotationY(yawDegrees * DegreesToRadians) * Matrix::CreateTranslation(position);
}

void DrawPlacedModel(const Matrix& world, const ZuModel* model, float alpha)
{
    ZuModelShader& shader = ZuShaderManager::GetInstance().ModelShader;
    shader.Transform = world;
    shader.DrawModelAlpha(model, alpha);
}

C_PlacedModel::C_PlacedModel(const char* modelPath, const Matrix& world)
{
    Model = ZuModelCache::GetInstance().Get(modelPath);
    World = world;
}

void C_PlacedModel::Draw() const
{
    DrawPlacedModel(World, Model);
}

void C_PlacedModel::Release()
{
    Model = nullptr;
}
