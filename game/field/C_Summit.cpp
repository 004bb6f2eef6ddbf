/*
 * Places the summit by translation alone; C_PlacedModel does the loading and drawing.
 */
#include "game/field/C_Summit.h"

namespace {
constexpr DirectX::SimpleMath::Vector3 SummitPosition(-100.0f, 87.21f, 329.0f); // world units
}

C_Summit::C_Summit()
    : C_PlacedModel("Data/Map/Mountain/Summit.gltf", DirectX::SimpleMath::Matrix::CreateTranslation(SummitPosition)) {}
