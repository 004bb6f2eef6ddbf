/*
 * Sets blend and depth state on the one shared device context, where a binding lasts until another
 * call replaces it.
 */
#include "game/effect/EffectStates.h"

#include "framework/ZuDirect3D.h"

namespace {

const FLOAT BlendFactorZero[4] = {0.0f, 0.0f, 0.0f, 0.0f};
constexpr UINT AllSamples = 0xffffffff;
constexpr UINT StencilReference = 0;

} // namespace

void BindEffectBlend(ID3D11BlendState* state)
{
    ZuDirect3D::GetInstance().DeviceContext->OMSetBlendState(state, BlendFactorZero, AllSamples);
}

void BindDepthWrites(bool write)
{
    ZuDirect3D& d3d = ZuDirect3D::GetInstance();
    ID3D11DepthStencilState* state = d3d.CreateDepthStencilState(true, write);
    d3d.DeviceContext->OMSetDepthStencilState(state, StencilReference);
    // The context holds its own reference to a bound state, so this release does not destroy it
    // while it is bound.
    if (state)
        state->Release();
}

void ReleaseBlendState(ID3D11BlendState*& state)
{
    if (state)
        state->Release();
    state = nullptr;
}
