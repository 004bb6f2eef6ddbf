// C_Angry: the pulsing mark that shows the boar's anger, a camera-facing quad at
// a fixed point beside the boar's front. The boar's effect manager makes one
// for its whole life, updates it every frame with the boar's world (also while
// it is not shown, so the pulse runs on unseen), and draws it in the effect pass
// once the boar is down to half its hit points and not stunned, under the
// blend and depth states the manager leaves bound.
#pragma once

#include "framework/ZuBuffer.h"
#include "framework/ZuTexture.h"
#include "platform/math/SimpleMath.h"

class C_Angry {
public:
    C_Angry();
    C_Angry(const C_Angry&) = delete;
    C_Angry& operator=(const C_Angry&) = delete;

    // Pulses the mark, turns it to the camera and puts it beside the boar.
    void Update(const DirectX::SimpleMath::Matrix* bossWorld);
    void Draw();
    void Release();

    DirectX::SimpleMath::Matrix World;       // ScaleMatrix x Billboard x T(mark position)
    DirectX::SimpleMath::Matrix Offset;      // the mark's place in the boar's own frame
    DirectX::SimpleMath::Matrix Billboard;   // of the last update; identity before it
    DirectX::SimpleMath::Matrix ScaleMatrix; // S(Scale, Scale, 1)
    float Scale = 3.0f;                      // edge length of the quad in world units
    bool Shrinking = false;                  // which way the pulse runs
    ZuBuffer* VertexBuffer = nullptr;
    ZuTexture* Texture = nullptr; // owned by the texture cache
};
