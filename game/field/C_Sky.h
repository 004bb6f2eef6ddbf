// The sky dome around the field: scenery only, drawn unlit so that the scene's
// lights do not shade it.
#pragma once

#include "game/C_PlacedModel.h"

class C_Sky : public C_PlacedModel {
public:
    C_Sky();

    // Turns the model shader's lighting off for the sky alone and on again after
    // it, so every model drawn later in the pass is lit.
    void Draw() const;
};
