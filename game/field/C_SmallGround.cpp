/*
 * Supplies C_Ground with a visible model, a separate collision model and a translation; all other
 * behaviour is inherited.
 */
#include "game/field/C_SmallGround.h"

namespace {
constexpr DirectX::SimpleMath::Vector3 SmallGroundPosition(-195.5f, 40.1f, 252.2f); // world units
}

C_SmallGround::C_SmallGround()
    : C_Ground("Data/Map/Ground/smallground.gltf", "Data/Map/Ground/smallGroundCollision.gltf",
               DirectX::SimpleMath::Matrix::CreateTranslation(SmallGroundPosition))
{
}
