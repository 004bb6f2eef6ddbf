// The small ground tile at the field's west side: a ground piece with its own
// models at a fixed place, unturned; floor for the player and the slimes.
#pragma once

#include "game/field/C_Ground.h"

class C_SmallGround : public C_Ground {
public:
    C_SmallGround();
};
