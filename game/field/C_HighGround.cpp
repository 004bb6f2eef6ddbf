/*
 * Gives the base class the model path and a translation-only matrix built from the fixed position.
 */
#include "game/field/C_HighGround.h"

namespace {
constexpr DirectX::SimpleMath::Vector3 HighGroundPosition(-50.0f, 84.0f, 300.0f); // world units
}

C_HighGround::C_HighGround()
    : C_PlacedModel("Data/Map/Ground/highGround.gltf", DirectX::SimpleMath::Matrix::CreateTranslation(HighGroundPosition)) {}
