/*
 * Starts a scrap with a random velocity, then each update moves it, lets gravity change the
 * velocity and rebuilds the matrix that drawing hands over with the cached model.
 */
#include "game/player/C_Scrap.h"

#include "framework/ZuModelCache.h"
#include "game/C_PlacedModel.h"
#include "platform/os/CRuntime.h"

using DirectX::SimpleMath::Matrix;

namespace {

// Velocities are drawn in tenths of a unit per frame: x and z -0.3..0.3, y 0.5..1.0.
constexpr float VelocityStep = 0.1f;
constexpr int SidewaysChoices = 7;
constexpr int SidewaysLowest = -3;
constexpr int RiseChoices = 6;
constexpr int RiseLowest = 5;

constexpr float GravityPerFrame = 0.05f; // units per frame, per frame

float RandomTenths(int choices, int lowest)
{
    // With 7 choices from -3, a remainder of 0..6 becomes -3..3, so -0.3..0.3.
    return static_cast<float>(crt::rand() % choices + lowest) * VelocityStep;
}

} // namespace

C_Scrap::C_Scrap(const DirectX::SimpleMath::Vector3* position) : World(Matrix::CreateTranslation(*position)), Position(*position)
{
    Model = ZuModelCache::GetInstance().Get(ModelPath);
    Velocity.x = RandomTenths(SidewaysChoices, SidewaysLowest);
    Velocity.y = RandomTenths(RiseChoices, RiseLowest);
    Velocity.z = RandomTenths(SidewaysChoices, SidewaysLowest);
}

bool C_Scrap::Update()
{
    Position += Velocity;
    // Lowered after the move, so a rise of 0.5 climbs about 2.75 units in ten frames before
    // falling.
    Velocity.y -= GravityPerFrame;
    World = Matrix::CreateTranslation(Position);
    return Position.y >= FloorY;
}

void C_Scrap::Draw()
{
    DrawPlacedModel(World, Model);
}

void C_Scrap::Release()
{
    Model = nullptr;
}
