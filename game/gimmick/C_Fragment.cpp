/*
 * Each update advances the throw, holds the fragment at the floor and then refreshes World and
 * Alpha, the two values Draw passes on with the model.
 */
#include "game/gimmick/C_Fragment.h"

#include "framework/ZuModelCache.h"
#include "game/C_PlacedModel.h"
#include "platform/os/CRuntime.h"

using DirectX::SimpleMath::Matrix;
using DirectX::SimpleMath::Vector3;

namespace {

// Sideways steps run -3..3 (7 values) and upward ones 3..8 (6 values), each
// step VelocityStep.
constexpr int SidewaysSteps = 7;
constexpr int SidewaysStepOffset = -3;
constexpr int UpwardSteps = 6;
constexpr int UpwardStepOffset = 3;

// A rand value of 9 gives 9 % 7 - 3 = -1 step, a speed of -0.1.
float SidewaysSpeed()
{
    return static_cast<float>(crt::rand() % SidewaysSteps + SidewaysStepOffset) * C_Fragment::VelocityStep;
}

} // namespace

C_Fragment::C_Fragment(float x, float y, float z) : Position(x, y, z)
{
    World = Matrix::CreateTranslation(x, y + FirstDrawRise, z);
    // Three separate statements: the order of the draws is x, y, z.
    Velocity.x = SidewaysSpeed();
    Velocity.y = static_cast<float>(crt::rand() % UpwardSteps + UpwardStepOffset) * VelocityStep;
    Velocity.z = SidewaysSpeed();
    Model = ZuModelCache::GetInstance().Get(ModelPath);
    Alpha = 1.0f;
}

bool C_Fragment::Update()
{
    Position += Velocity;
    Velocity.y -= Gravity;
    // Gravity keeps acting on a landed fragment: from rest its speed becomes -0.05, the next
    // update sinks it to 85.45, and this clamp lifts it to 85.5 before World is built, so the dip
    // is not drawn.
    if (Position.y < FloorY) {
        Position.y = FloorY;
        Velocity = Vector3(0.0f, 0.0f, 0.0f);
    }
    World = Matrix::CreateTranslation(Position);
    Alpha -= FadePerFrame;
    return Alpha > 0.0f;
}

void C_Fragment::Draw()
{
    DrawPlacedModel(World, Model, Alpha);
}

void C_Fragment::Release()
{
    Model = nullptr;
}
