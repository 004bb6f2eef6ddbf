/*
 * Ties the shared kind-picking piece to the two-entry panel table and submits it fully
 * transparent.
 */
#include "game/field/C_CollisionPanel.h"

C_CollisionPanel::C_CollisionPanel(const DirectX::SimpleMath::Vector3& position, const float& yawDegrees, const int& kind)
    : C_KindPiece(CollisionPanelModelPaths, position, yawDegrees, kind)
{
}

void C_CollisionPanel::Draw() const
{
    DrawKind(InvisibleAlpha);
}
