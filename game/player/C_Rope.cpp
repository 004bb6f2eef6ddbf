/*
 * Fixes the model's placement at construction, as a translation without rotation.
 */
#include "game/player/C_Rope.h"

C_Rope::C_Rope() : C_PlacedModel(ModelPath, DirectX::SimpleMath::Matrix::CreateTranslation(Position)) {}
