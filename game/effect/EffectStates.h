// The render states that the effect managers switch around their draws: additive
// or alpha blending from the blend states each manager owns, and depth writes
// off or on with depth testing always on. Each manager leaves alpha blending
// and depth writes on when its draw ends.
#pragma once

#include "platform/gpu/D3D11.h"

// Binds `state` with a zero blend factor on every sample; a null state (one the
// device refused) selects Direct3D's default blending.
void BindEffectBlend(ID3D11BlendState* state);

// Makes a depth state with depth testing on and writes as asked, binds it and
// drops our reference at once, so no draw leaves a state object behind. A state
// the device refuses binds null, Direct3D's default of depth test and writes on.
void BindDepthWrites(bool write);

// Releases a blend state the manager owns and clears the pointer; null is fine.
void ReleaseBlendState(ID3D11BlendState*& state);
