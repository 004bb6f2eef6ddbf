/*
 * Keeps a sword fixed relative to a moving hand: the constructor builds the constant local
 * transforms once, Update combines them with the hand matrix, and Draw uses the last result.
 */
#include "game/player/C_Sword.h"

#include "framework/ZuModelCache.h"
#include "game/C_PlacedModel.h"
#include "game/MovementHelpers.h"

using DirectX::SimpleMath::Matrix;

namespace {

constexpr DirectX::SimpleMath::Vector3 GripOffset(-0.1f, -1.3f, 0.0f); // in the hand's units
constexpr float TiltXDegrees = -45.0f;
constexpr float TiltZDegrees = -30.0f;
constexpr float SwordScale = 0.7f;

} // namespace

C_Sword::C_Sword()
    : Offset(Matrix::CreateTranslation(GripOffset)), TiltX(Matrix::CreateRotationX(TiltXDegrees * DegreesToRadians)),
      TiltZ(Matrix::CreateRotationZ(TiltZDegrees * DegreesToRadians)), Scale(Matrix::CreateScale(SwordScale))
{
    Model = ZuModelCache::GetInstance().Get(ModelPath);
}

void C_Sword::Update(const Matrix* hand)
{
    // Row vectors apply the leftmost matrix first, so scaling and tilting happen about the model's
    // origin and the 0.7 scale leaves the grip offset unshrunk.
    World = Scale * TiltX * TiltZ * Offset * *hand;
}

void C_Sword::Draw()
{
    DrawPlacedModel(World, Model);
}

void C_Sword::Release()
{
    Model = nullptr;
}
