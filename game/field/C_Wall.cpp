/*
 * Passes the wall's model path and a pure translation on to C_PlacedModel.
 */
#include "game/field/C_Wall.h"

namespace {
constexpr DirectX::SimpleMath::Vector3 WallPosition(-50.5f, 0.0f, 0.0f); // world units
}

C_Wall::C_Wall()
    : C_PlacedModel("Data/Map/Wall/wall.gltf", DirectX::SimpleMath::Matrix::CreateTranslation(WallPosition)) {}
