// C_Star: one of the two camera-facing stars that the confusion ring carries
// around the stunned boar's head. The ring owns, updates and draws its stars.
#pragma once

#include "framework/ZuBuffer.h"
#include "framework/ZuTexture.h"
#include "platform/math/SimpleMath.h"

class C_Confusion;

class C_Star {
public:
    // A star of side `scale` at the point (2, 2, `z`) of the ring's frame.
    C_Star(const float* scale, const float* z);
    C_Star(const C_Star&) = delete;
    C_Star& operator=(const C_Star&) = delete;

    // Follows the ring's spin and turns to the camera.
    void Update(C_Confusion* ring);
    void Draw();
    void Release();

    DirectX::SimpleMath::Matrix World;     // Scale x Billboard x T(star position)
    DirectX::SimpleMath::Matrix Offset;    // the star's place in the ring's frame
    DirectX::SimpleMath::Matrix Billboard; // of the last update; identity before it
    DirectX::SimpleMath::Matrix Scale;     // S(scale, scale, 1)
    ZuBuffer* VertexBuffer = nullptr;
    ZuTexture* Texture = nullptr; // owned by the texture cache
};
