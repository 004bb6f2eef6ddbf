// The scenery behind the start of the field: seen only, never tested.
#pragma once

#include "game/C_PlacedModel.h"

class C_BackGroundModel : public C_PlacedModel {
public:
    C_BackGroundModel();
};
