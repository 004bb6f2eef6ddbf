// The pole that holds the drawbridge's rope. The player is pushed out of a circle
// around its origin, and the opening camera view turns toward it.
#pragma once

#include "game/C_PlacedModel.h"

class C_Pole : public C_PlacedModel {
public:
    C_Pole();
};
