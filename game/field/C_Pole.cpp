/*
 * Gives C_PlacedModel the pole's model path and a world matrix without turn or scale.
 */
#include "game/field/C_Pole.h"

namespace {
constexpr DirectX::SimpleMath::Vector3 PolePosition(-44.2f, 95.0f, 298.0f); // world units
}

C_Pole::C_Pole()
    : C_PlacedModel("Data/Map/Pole/pole.gltf", DirectX::SimpleMath::Matrix::CreateTranslation(PolePosition)) {}
