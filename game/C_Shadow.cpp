/*
 * Chooses one of the three cached models by Kind and draws it at the matrix the last Update
 * derived from the owner.
 */
#include "game/C_Shadow.h"

#include "game/C_PlacedModel.h"

using DirectX::SimpleMath::Matrix;

C_Shadow::C_Shadow(const int* kind) : Kind(*kind), Models(GetModels(ShadowModelPaths)) {}

void C_Shadow::Update(const Matrix* owner)
{
    World = Matrix::CreateTranslation(0.0f, ShadowHeightOffsets[Kind], 0.0f) * *owner;
}

void C_Shadow::Draw()
{
    DrawPlacedModel(World, Models[Kind], ShadowAlpha);
}

void C_Shadow::Release()
{
    Models.fill(nullptr);
}
