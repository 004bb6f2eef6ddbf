#include "enemy/effect/C_Smoke.h"

#include "enemy/effect/BillboardRotation.h"
#include "framework/ZuEffectObject.h"
#include "framework/ZuTextureCache.h"
#include "platform/os/CRuntime.h"

using DirectX::SimpleMath::Matrix;
using DirectX::SimpleMath::Vector2;

namespace {

const char* const SmokeTexturePath = "Data/Texture/smoke.png";

// The puff is the 32 by 32 texel cell of the smoke sheet whose top-left corner
// is at texel (224, 64).
constexpr float SmokeCellLeftTexels = 224.0f;
constexpr float SmokeCellTopTexels = 64.0f;
constexpr float SmokeCellSizeTexels = 32.0f;

constexpr float SmokeGrowthPerFrame = 0.1f; // world units of edge length
constexpr float SmokeFinishedSize = 10.0f;  // world units; a puff grown past it is finished

} // namespace

C_Smoke::C_Smoke(const Matrix* source)
{
    // Whole-unit scatter: x and y by -2..2, z by -1 or 0, then a start size of
    // 2..6, drawn in this order.
    const DirectX::SimpleMath::Vector3 origin = source->Translation();
    Position.x = origin.x + static_cast<float>(crt::rand() % 5 - 2);
    Position.y = origin.y + static_cast<float>(crt::rand() % 5 - 2);
    Position.z = origin.z + static_cast<float>(crt::rand() % 2 - 1);
    Translation = Matrix::CreateTranslation(Position);
    Size = static_cast<float>(crt::rand() % 5 + 2);
    Scale = Matrix::CreateScale(Size, Size, 1.0f);
    World = Scale * Translation;

    Texture = ZuTextureCache::GetInstance().Get(SmokeTexturePath);
    const float width = static_cast<float>(Texture->Desc.Width);
    const float height = static_cast<float>(Texture->Desc.Height);
    VertexBuffer = CreateBillboardQuad(
        Vector2(SmokeCellLeftTexels / width, SmokeCellTopTexels / height),
        Vector2((SmokeCellLeftTexels + SmokeCellSizeTexels) / width, (SmokeCellTopTexels + SmokeCellSizeTexels) / height));
}

bool C_Smoke::Update()
{
    Size += SmokeGrowthPerFrame;
    if (Size > SmokeFinishedSize)
        return false;
    Billboard = BillboardRotation();
    Scale = Matrix::CreateScale(Size, Size, 1.0f);
    World = Scale * Billboard * Translation;
    return true;
}

void C_Smoke::Draw()
{
    ZuDrawEffectObject(VertexBuffer, Texture, World);
}

void C_Smoke::Release()
{
    ZuReleaseEffectVertexBuffer(VertexBuffer);
    Texture = nullptr;
}
