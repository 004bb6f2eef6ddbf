/*
 * Ties the shared kind-picking piece to the collision model table and submits it fully
 * transparent.
 */
#include "game/field/C_CollisionBox.h"

C_CollisionBox::C_CollisionBox(const DirectX::SimpleMath::Vector3& position, const float& yawDegrees, const int& kind)
    : C_KindPiece(CollisionModelPaths, position, yawDegrees, kind)
{
}

void C_CollisionBox::Draw() const
{
    DrawKind(InvisibleAlpha);
}
