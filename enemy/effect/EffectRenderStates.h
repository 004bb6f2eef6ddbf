// What the enemies' effect managers share around their draws: binding the
// blend and depth states they switch between, and freeing the effects and
// the states they own.
#pragma once

#include "platform/D3D11.h"

#include <vector>

// Depth testing stays on either way. The state is made, bound and our
// reference dropped, the binding keeping it alive; a state the device refuses
// binds null, Direct3D's default of depth test and writes on.
void BindEffectDepthWrites(bool write);

// With blend factor zero and every sample; a null state selects Direct3D's
// default blending.
void BindEffectBlend(ID3D11BlendState* state);

// Releases the state if present and clears the pointer.
void ReleaseEffectState(ID3D11BlendState*& state);

// The effect released and deleted, the pointer cleared; null is fine.
template <class Effect>
void ReleaseAndDeleteEffect(Effect*& effect)
{
    if (!effect)
        return;
    effect->Release();
    delete effect;
    effect = nullptr;
}

// Every entry released and deleted, then the storage itself freed.
template <class Effect>
void ReleaseAndDeleteEffects(std::vector<Effect*>& effects)
{
    for (Effect*& effect : effects)
        ReleaseAndDeleteEffect(effect);
    std::vector<Effect*>().swap(effects);
}
