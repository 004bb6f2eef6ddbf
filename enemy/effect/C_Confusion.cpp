/*
 * Runs the ring and its two stars from one fixed place. The constructor takes the position, Update
 * spins the ring and then passes it to the stars, and the ring and stars have separate draw calls
 * so that the caller can put them in different passes.
 */
#include "enemy/effect/C_Confusion.h"

#include "framework/ZuModelCache.h"
#include "framework/ZuShaderManager.h"
#include "game/MovementHelpers.h"

using DirectX::SimpleMath::Matrix;

namespace {

const char* const ConfusionModelPath = "Data/EffectModel/confusion.gltf";

constexpr float RingHeightAboveBoss = 3.0f; // world units above the boar's origin
constexpr float RingSpinDegreesPerFrame = 2.0f;

// The two stars: side and depth in the ring's frame.
constexpr float InnerStarScale = 1.0f;
constexpr float InnerStarZ = 0.0f;
constexpr float OuterStarScale = 1.5f;
constexpr float OuterStarZ = 1.0f;

} // namespace

C_Confusion::C_Confusion(const Matrix* bossWorld)
{
    const DirectX::SimpleMath::Vector3 boss = bossWorld->Translation();
    // Only the boar's position is taken, so its tilt does not tip the ring.
    Translation = Matrix::CreateTranslation(boss.x, boss.y + RingHeightAboveBoss, boss.z);
    Rotation = Matrix::CreateRotationY(0.0f);
    World = Rotation * Translation;
    Stars.push_back(new C_Star(&InnerStarScale, &InnerStarZ));
    Stars.push_back(new C_Star(&OuterStarScale, &OuterStarZ));
    Model = ZuModelCache::GetInstance().Get(ConfusionModelPath);
}

void C_Confusion::Update()
{
    // 2 degrees an update makes a full turn in 180 updates.
    Angle += RingSpinDegreesPerFrame;
    Rotation = Matrix::CreateRotationY(Angle * DegreesToRadians);
    World = Rotation * Translation;
    // After World is set, so the stars are handed the ring in this frame's pose.
    for (C_Star* star : Stars)
        star->Update(this);
}

void C_Confusion::Draw()
{
    ZuModelShader& shader = ZuShaderManager::GetInstance().ModelShader;
    shader.Transform = World;
    shader.DrawModel(Model);
}

void C_Confusion::DrawStars()
{
    for (C_Star* star : Stars)
        star->Draw();
}

void C_Confusion::Release()
{
    Model = nullptr;
    for (C_Star* star : Stars) {
        star->Release();
        delete star;
    }
    // Leaves no deleted pointers behind, so a second Release finds no stars.
    std::vector<C_Star*>().swap(Stars);
}
