#include "scene/C_Scene.h"

#include "framework/ZuDirect3D.h"

void C_Scene::Frame()
{
    Update();
    // The targets Direct3D bound at start-up are cleared, not bound again.
    ZuDirect3D& d3d = ZuDirect3D::GetInstance();
    if (d3d.DeviceContext && d3d.BackBuffer && d3d.ZBuffer) {
        const float clearColor[4] = {0.1f, 0.1f, 0.1f, 1.0f};
        d3d.DeviceContext->ClearRenderTargetView(d3d.BackBuffer->RTV, clearColor);
        d3d.DeviceContext->ClearDepthStencilView(d3d.ZBuffer->DSV, D3D11_CLEAR_DEPTH | D3D11_CLEAR_STENCIL, 1.0f, 0);
    }
    SetCamera();
    Draw();
}
