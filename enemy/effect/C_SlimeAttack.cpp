#include "enemy/effect/C_SlimeAttack.h"

#include "enemy/effect/BillboardRotation.h"
#include "framework/ZuEffectObject.h"
#include "framework/ZuTextureCache.h"
#include "game/MovementHelpers.h"
#include "platform/os/CRuntime.h"

using DirectX::SimpleMath::Matrix;

namespace {

// rand() % choices + lowest, in whole units.
constexpr int OffsetXChoices = 5, OffsetXLowest = -2;
constexpr int OffsetYChoices = 7, OffsetYLowest = -3;
constexpr int OffsetZChoices = 2, OffsetZLowest = -1;
// The integer division leaves two sizes only: the smallest, and one larger
// when the draw is the top one of its choices.
constexpr int SizeChoices = 11, SizeDivisor = 10;
constexpr float SmallestSize = 0.5f;
constexpr float Thickness = 0.6f;
constexpr int AngleChoices = 361, AngleLowest = -180; // degrees

} // namespace

C_SlimeAttack::C_SlimeAttack()
{
    // The same white unit quad as the billboards, here turned with the slime.
    VertexBuffer = CreateBillboardQuad({0.0f, 0.0f}, {1.0f, 1.0f});
    Texture = ZuTextureCache::GetInstance().Get(TexturePath);
}

void C_SlimeAttack::Update(const Matrix* slimeWorld)
{
    Offset.x = static_cast<float>(crt::rand() % OffsetXChoices + OffsetXLowest);
    Offset.y = static_cast<float>(crt::rand() % OffsetYChoices + OffsetYLowest);
    Offset.z = static_cast<float>(crt::rand() % OffsetZChoices + OffsetZLowest);
    Translation = Matrix::CreateTranslation(Offset);

    Size = static_cast<float>(crt::rand() % SizeChoices / SizeDivisor) + SmallestSize;
    Scale = Matrix::CreateScale(Size, Size, Thickness);

    Angle = static_cast<float>(crt::rand() % AngleChoices + AngleLowest);
    Rotation = Matrix::CreateRotationZ(Angle * DegreesToRadians);

    World = Scale * Rotation * Translation * *slimeWorld;
}

void C_SlimeAttack::Draw()
{
    ZuDrawEffectObject(VertexBuffer, Texture, World);
}

void C_SlimeAttack::Release()
{
    ZuReleaseEffectVertexBuffer(VertexBuffer);
    Texture = nullptr;
}
