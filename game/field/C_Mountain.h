// The mountain under the summit: scenery only.
#pragma once

#include "game/C_PlacedModel.h"

class C_Mountain : public C_PlacedModel {
public:
    C_Mountain();
};
