/*
 * Supplies the model path and turns the fixed position into a pure translation, without rotation
 * or scale.
 */
#include "game/field/C_BackGroundModel.h"

namespace {
constexpr DirectX::SimpleMath::Vector3 BackGroundModelPosition(0.0f, -0.2f, -183.0f); // world units
}

C_BackGroundModel::C_BackGroundModel()
    : C_PlacedModel("Data/BackGround/BackGround.gltf",
                    DirectX::SimpleMath::Matrix::CreateTranslation(BackGroundModelPosition)) {}
