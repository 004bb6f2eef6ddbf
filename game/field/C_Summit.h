// The summit, the boar's plateau: its own model is a floor, and landing on it sets
// the player's boss-area flag. Drawn at alpha 1, which is the plain draw.
#pragma once

#include "game/C_PlacedModel.h"

class C_Summit : public C_PlacedModel {
public:
    C_Summit();
};
