/*
 * Enlarges the sky model, moves it into place and draws it between two writes to the model
 * shader's shared light switch.
 */
#include "game/field/C_Sky.h"

#include "framework/ZuShaderManager.h"

using DirectX::SimpleMath::Matrix;
using DirectX::SimpleMath::Vector3;

namespace {
constexpr float SkyScale = 30.0f;                   // about the model's own origin
constexpr Vector3 SkyPosition(-20.0f, 0.0f, 300.0f); // world units
} // namespace

C_Sky::C_Sky()
    : C_PlacedModel("Data/Sky/Sky.gltf", Matrix::CreateScale(SkyScale) * Matrix::CreateTranslation(SkyPosition))
{
}

void C_Sky::Draw() const
{
    ZuConstantBuffer<cbObject>& object = ZuShaderManager::GetInstance().ModelShader.CBObject;
    object.GetData().g_LightEnable = 0;
    C_PlacedModel::Draw();
    // Written as 1, not restored: a caller that had lighting off finds it on afterwards.
    object.GetData().g_LightEnable = 1;
}
