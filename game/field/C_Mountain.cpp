/*
 * Places the mountain by translation alone and leaves its loading and drawing to C_PlacedModel.
 */
#include "game/field/C_Mountain.h"

namespace {
constexpr DirectX::SimpleMath::Vector3 MountainPosition(-115.0f, 15.0f, 354.0f); // world units
}

C_Mountain::C_Mountain()
    : C_PlacedModel("Data/Map/Mountain/Mountain.gltf", DirectX::SimpleMath::Matrix::CreateTranslation(MountainPosition)) {}
