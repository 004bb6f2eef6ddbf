/*
 * Gives the base class the model path and a translation-only matrix, so the model keeps its own
 * orientation.
 */
#include "game/field/C_Castle.h"

namespace {
constexpr DirectX::SimpleMath::Vector3 CastlePosition(128.0f, 15.0f, 300.0f); // world units
}

C_Castle::C_Castle()
    : C_PlacedModel("Data/BackGround/castle.gltf", DirectX::SimpleMath::Matrix::CreateTranslation(CastlePosition)) {}
