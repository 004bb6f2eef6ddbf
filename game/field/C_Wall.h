// The wall along the field's edge: scenery only.
#pragma once

#include "game/C_PlacedModel.h"

class C_Wall : public C_PlacedModel {
public:
    C_Wall();
};
