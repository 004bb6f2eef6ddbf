/*
 * Builds the camera-facing rotation from the camera's view matrix and the unit quad that effects
 * draw with it.
 */
#include "enemy/effect/BillboardRotation.h"

#include "framework/ZuEffectObject.h"
#include "framework/ZuShaderManager.h"

using DirectX::SimpleMath::Matrix;
using DirectX::SimpleMath::Vector2;

Matrix BillboardRotation()
{
    Matrix rotation = ZuShaderManager::GetInstance().CBCamera.GetData().g_mV;
    // Cleared before inverting, on a local copy: otherwise the inverse would also carry the
    // camera's position and shift the quad away from where its effect puts it.
    rotation.Translation({0.0f, 0.0f, 0.0f});
    return rotation.Invert();
}

ZuBuffer* CreateBillboardQuad(const Vector2& uvTopLeft, const Vector2& uvBottomRight)
{
    const ZuEffectVertex quad[4] = {
        {{-0.5f, 0.5f, 1.0f}, {uvTopLeft.x, uvTopLeft.y}, {1.0f, 1.0f, 1.0f, 1.0f}},
        {{0.5f, 0.5f, 1.0f}, {uvBottomRight.x, uvTopLeft.y}, {1.0f, 1.0f, 1.0f, 1.0f}},
        {{-0.5f, -0.5f, 1.0f}, {uvTopLeft.x, uvBottomRight.y}, {1.0f, 1.0f, 1.0f, 1.0f}},
        {{0.5f, -0.5f, 1.0f}, {uvBottomRight.x, uvBottomRight.y}, {1.0f, 1.0f, 1.0f, 1.0f}},
    };
    return ZuCreateEffectVertexBuffer(quad, 4);
}
