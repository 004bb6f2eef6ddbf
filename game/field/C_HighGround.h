// The high ground by the summit: scenery whose own model is a floor; landing on it
// clears the player's boss-area flag.
#pragma once

#include "game/C_PlacedModel.h"

class C_HighGround : public C_PlacedModel {
public:
    C_HighGround();
};
