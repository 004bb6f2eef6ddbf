/*
 * Ties the shared kind-picking piece to the fence model table and draws it opaque.
 */
#include "game/field/C_Fence.h"

C_Fence::C_Fence(const DirectX::SimpleMath::Vector3& position, const float& yawDegrees, const int& kind)
    : C_KindPiece(FenceModelPaths, position, yawDegrees, kind)
{
}

void C_Fence::Draw() const
{
    DrawKind(OpaqueAlpha);
}
