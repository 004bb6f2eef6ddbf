// What the boar's camera-facing effects share: the rotation that turns a quad
// toward the camera, and the quad it turns.
#pragma once

#include "framework/ZuBuffer.h"
#include "platform/math/SimpleMath.h"

// The inverse of the current view matrix without its translation: it carries a
// quad's local x, y and z axes onto the camera's right, up and forward axes.
// The camera writes its view after the scene's update, so an effect that takes
// this in its update faces the camera of the previous frame.
DirectX::SimpleMath::Matrix BillboardRotation();

// A new vertex buffer of the billboard quad: a white square of side 1 at local
// z = 1 (so it sits one unit beyond the effect's position as the camera looks),
// showing the texture from `uvTopLeft` to `uvBottomRight`.
ZuBuffer* CreateBillboardQuad(const DirectX::SimpleMath::Vector2& uvTopLeft,
                              const DirectX::SimpleMath::Vector2& uvBottomRight);
