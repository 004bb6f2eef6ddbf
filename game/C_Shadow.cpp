#include "game/C_Shadow.h"

#include "framework/ZuModelCache.h"
#include "framework/ZuShaderManager.h"

using DirectX::SimpleMath::Matrix;

C_Shadow::C_Shadow(const int* kind) : Kind(*kind)
{
    for (int k = 0; k < ShadowKind::Count; ++k) {
        Models[k] = ZuModelCache::GetInstance().Get(ShadowModelPaths[k]);
    }
}

void C_Shadow::Update(const Matrix* owner)
{
    World = Matrix::CreateTranslation(0.0f, ShadowHeightOffsets[Kind], 0.0f) * *owner;
}

void C_Shadow::Draw()
{
    ZuModelShader& shader = ZuShaderManager::GetInstance().ModelShader;
    shader.Transform = World;
    shader.DrawModelAlpha(Models[Kind], ShadowAlpha);
}

void C_Shadow::Release()
{
    Models.fill(nullptr);
}
