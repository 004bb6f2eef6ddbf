#include "enemy/effect/C_Angry.h"

#include "enemy/effect/BillboardRotation.h"
#include "framework/ZuEffectObject.h"
#include "framework/ZuTextureCache.h"

using DirectX::SimpleMath::Matrix;

namespace {

const char* const AngryTexturePath = "Data/Texture/angry.png";

// Beside the boar's front: 6 to its left and 5 up, in the boar's own frame (its
// model's origin is at its front).
constexpr float MarkBossX = -6.0f;
constexpr float MarkBossY = 5.0f;
constexpr float MarkBossZ = 0.0f;

// The pulse, in world units of edge length. The turn comes only on the frame
// after a bound is passed, so the mark runs 3.1 ... 5.1 ... 2.9 ... 3.0: 44
// frames a cycle.
constexpr float MarkPulsePerFrame = 0.1f;
constexpr float MarkLargestScale = 5.0f;
constexpr float MarkSmallestScale = 3.0f;

} // namespace

C_Angry::C_Angry()
{
    Offset = Matrix::CreateTranslation(MarkBossX, MarkBossY, MarkBossZ);
    ScaleMatrix = Matrix::CreateScale(Scale, Scale, 1.0f);
    World = ScaleMatrix * Offset;
    VertexBuffer = CreateBillboardQuad({0.0f, 0.0f}, {1.0f, 1.0f});
    Texture = ZuTextureCache::GetInstance().Get(AngryTexturePath);
}

void C_Angry::Update(const Matrix* bossWorld)
{
    Billboard = BillboardRotation();

    if (!Shrinking) {
        Scale += MarkPulsePerFrame;
        if (Scale > MarkLargestScale)
            Shrinking = true;
    } else {
        Scale -= MarkPulsePerFrame;
        if (Scale < MarkSmallestScale)
            Shrinking = false;
    }
    ScaleMatrix = Matrix::CreateScale(Scale, Scale, 1.0f);

    const Matrix position = Matrix::CreateTranslation((Offset * *bossWorld).Translation());
    World = ScaleMatrix * Billboard * position;
}

void C_Angry::Draw()
{
    ZuDrawEffectObject(VertexBuffer, Texture, World);
}

void C_Angry::Release()
{
    ZuReleaseEffectVertexBuffer(VertexBuffer);
    Texture = nullptr;
}
