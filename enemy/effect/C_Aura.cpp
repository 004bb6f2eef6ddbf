#include "enemy/effect/C_Aura.h"

#include "framework/ZuModelCache.h"
#include "framework/ZuShaderManager.h"

using DirectX::SimpleMath::Matrix;

namespace {

const char* const AuraModelPath = "Data/EffectModel/aura.gltf";

constexpr float AuraGrowthPerFrame = 0.1f; // model scale
constexpr float AuraFadePerFrame = 0.01f;  // alpha
constexpr float AuraRisePerFrame = 0.1f;   // world units up the boar's own y

// Passing this scale (in the 21st update) asks for the successor; passing the
// last one (in the 120th) ends the aura.
constexpr float AuraSpawnScale = 5.0f;
constexpr float AuraFinishedScale = 15.0f;

} // namespace

C_Aura::C_Aura()
{
    Translation = Matrix::CreateTranslation(OffsetX, OffsetY, OffsetZ);
    ScaleMatrix = Matrix::CreateScale(Scale);
    World = ScaleMatrix * Translation;
    Model = ZuModelCache::GetInstance().Get(AuraModelPath);
}

int C_Aura::Update(const Matrix* bossWorld)
{
    Scale += AuraGrowthPerFrame;
    Alpha -= AuraFadePerFrame;
    OffsetY += AuraRisePerFrame;
    Translation = Matrix::CreateTranslation(OffsetX, OffsetY, OffsetZ);
    ScaleMatrix = Matrix::CreateScale(Scale);
    // The model grows about its own origin, which stays at the offset point.
    World = ScaleMatrix * Translation * *bossWorld;

    if (SpawnPending && Scale > AuraSpawnScale) {
        SpawnPending = false;
        return KeepAndSpawn;
    }
    return Scale > AuraFinishedScale ? Done : Keep;
}

void C_Aura::Draw()
{
    ZuModelShader& shader = ZuShaderManager::GetInstance().ModelShader;
    shader.Transform = World;
    shader.DrawModelAlpha(Model, Alpha);
}

void C_Aura::Release()
{
    Model = nullptr;
}
