// The castle beyond the drawbridge: seen only, never tested. Its gate is
// darkened by the background's dark quads, which stand at its origin's height
// and depth.
#pragma once

#include "game/C_PlacedModel.h"

class C_Castle : public C_PlacedModel {
public:
    C_Castle();
};
