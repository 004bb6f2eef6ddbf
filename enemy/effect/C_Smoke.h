// C_Smoke: a dust puff, a camera-facing quad that grows from a random start
// size until it passes 10 and is finished. The boar's effect manager raises two
// a frame at its front legs while it paws and charges, the drawbridge two when
// it lands. The owner updates each puff every frame (the first time in the
// frame it was made, before its first draw), releases and deletes it once
// Update returns false, and draws it in the effect pass under the blend and
// depth states the owner has bound.
#pragma once

#include "framework/ZuBuffer.h"
#include "framework/ZuTexture.h"
#include "platform/math/SimpleMath.h"

class C_Smoke {
public:
    // Raises the dust at the translation of `source` (its rotation and scale
    // are not used), moved and sized at random.
    explicit C_Smoke(const DirectX::SimpleMath::Matrix* source);
    C_Smoke(const C_Smoke&) = delete;
    C_Smoke& operator=(const C_Smoke&) = delete;

    // Grows the puff and turns it to the camera; false once it is finished.
    bool Update();
    void Draw();
    void Release();

    DirectX::SimpleMath::Matrix World;       // Scale x Billboard x Translation
    DirectX::SimpleMath::Matrix Translation; // T(Position)
    DirectX::SimpleMath::Matrix Billboard;   // of the last update; identity before it
    DirectX::SimpleMath::Matrix Scale;       // S(Size, Size, 1)
    DirectX::SimpleMath::Vector3 Position;
    float Size = 0.0f; // edge length of the quad in world units
    ZuBuffer* VertexBuffer = nullptr;
    ZuTexture* Texture = nullptr; // owned by the texture cache
};
