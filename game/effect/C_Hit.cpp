/*
 * Builds a spark's world matrix from two random draws, then slides it along its own stretched,
 * turned y axis each update until its frame count runs out.
 */
#include "game/effect/C_Hit.h"

#include "framework/ZuEffectObject.h"
#include "framework/ZuTextureCache.h"
#include "game/MovementHelpers.h"
#include "game/effect/C_HitCircle.h"
#include "platform/os/CRuntime.h"

using DirectX::SimpleMath::Matrix;
using DirectX::SimpleMath::Vector3;

namespace {

constexpr int SizeChoices = 5; // 1 to 5
constexpr int SizeLowest = 1;
constexpr int AngleChoices = 360; // 1 to 360 degrees
constexpr int AngleLowest = 1;

// Along the spark's own y axis, which carries its size and turns.
constexpr float StepPerFrame = 0.1f;
// A spark updated after this many frames is over.
constexpr int LastFrame = 9;

} // namespace

C_Hit::C_Hit(const Vector3* hitPosition, const float* yaw)
    : Translation(Matrix::CreateTranslation(*hitPosition + Vector3(0.0f, HitHeight, 0.0f)))
{
    // The remainder is 0 to 4, so 4 gives size 5. Drawing size before angle fixes which random
    // number each one gets.
    Size = static_cast<float>(crt::rand() % SizeChoices + SizeLowest);
    Scale = Matrix::CreateScale(1.0f, Size, 1.0f);
    Angle = static_cast<float>(crt::rand() % AngleChoices + AngleLowest);
    RotationZ = Matrix::CreateRotationZ(Angle * DegreesToRadians);
    RotationY = Matrix::CreateRotationY(*yaw * DegreesToRadians);
    World = Scale * RotationZ * RotationY * Translation;
    VertexBuffer = CreateHitQuadBuffer();
    Texture = ZuTextureCache::GetInstance().Get(TexturePath);
}

bool C_Hit::Update()
{
    // Multiplied on the left, the step is taken before stretch and turns: at Size 5 it covers 0.5
    // world units.
    World = Matrix::CreateTranslation(0.0f, StepPerFrame, 0.0f) * World;
    // Ten calls return true as Count goes from 0 to 10; the eleventh returns false.
    if (Count > LastFrame)
        return false;
    Count += 1;
    return true;
}

void C_Hit::Draw()
{
    ZuDrawEffectObject(VertexBuffer, Texture, World);
}

void C_Hit::Release()
{
    ZuReleaseEffectVertexBuffer(VertexBuffer);
    Texture = nullptr;
}
