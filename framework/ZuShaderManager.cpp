#include "framework/ZuShaderManager.h"

#include "framework/ZuDirect3D.h"
#include "framework/ZuTexture.h"

using DirectX::SimpleMath::Matrix;

namespace {

// The start-up camera: at (0, 0, -5) looking along +z with y up, a 60-degree
// vertical field of view, near and far planes in world units.
constexpr float StartCameraZ = -5.0f;
constexpr float StartFovYDegrees = 60.0f;
constexpr float RadiansPerDegree = 0.017453292f;
constexpr float StartNearZ = 0.01f;
constexpr float StartFarZ = 1000.0f;

} // namespace

ZuShaderManager& ZuShaderManager::GetInstance()
{
    static ZuShaderManager instance;
    return instance;
}

// The members' own destructors run in reverse order: the light block, the camera
// block, then the sprite, effect and model shaders.
ZuShaderManager::~ZuShaderManager() = default;

void ZuShaderManager::Init()
{
    ModelShader.Init();
    EffectShader.Init();
    SpriteShader.Init();

    ZuDirect3D& d3d = ZuDirect3D::GetInstance();
    ID3D11DeviceContext* context = d3d.DeviceContext;

    CBCamera.Create(nullptr);
    context->VSSetConstantBuffers(ZuCameraSlot, 1, &CBCamera.Buffer.Buffer);
    context->PSSetConstantBuffers(ZuCameraSlot, 1, &CBCamera.Buffer.Buffer);

    // Written into the copy only: it goes up with the first camera write.
    cbCamera& camera = CBCamera.GetData();
    camera.g_mV = Matrix::CreateTranslation(0.0f, 0.0f, StartCameraZ).Invert();
    const D3D11_TEXTURE2D_DESC& backBuffer = d3d.BackBuffer->Desc;
    const float aspect = static_cast<float>(backBuffer.Width) / static_cast<float>(backBuffer.Height);
    camera.g_mP = DirectX::XMMatrixPerspectiveFovLH(StartFovYDegrees * RadiansPerDegree, aspect, StartNearZ, StartFarZ);

    CBLight.Create(nullptr);
    context->VSSetConstantBuffers(ZuLightSlot, 1, &CBLight.Buffer.Buffer);
    context->PSSetConstantBuffers(ZuLightSlot, 1, &CBLight.Buffer.Buffer);
}

void ZuShaderManager::Release()
{
    ModelShader.Release();
    EffectShader.Release();
    SpriteShader.Release();
    CBCamera.Release();
    CBLight.Release();
}
