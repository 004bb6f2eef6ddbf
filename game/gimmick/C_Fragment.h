// A shard of a broken rock: thrown up and out from the rock's origin, it falls
// back onto the plateau at a fixed height, stops where it lands and fades out
// over 501 updates.
#pragma once

#include "platform/math/SimpleMath.h"

class ZuModel;

class C_Fragment {
public:
    static constexpr const char* ModelPath = "Data/Rock/fragment.gltf";

    // The plateau under the rocks, half a unit above their origins (world y);
    // fragments test no map piece.
    static constexpr float FloorY = 85.5f;
    // Drawn this far above the rock's origin until the first update places it.
    static constexpr float FirstDrawRise = 8.0f;
    static constexpr float Gravity = 0.05f;    // units per frame, per frame
    static constexpr float FadePerFrame = 0.002f;
    static constexpr float VelocityStep = 0.1f; // units per frame per step of a random draw

    // At the rock's origin (x, y, z), with a random throw: three draws of the C
    // runtime's rand, in the order x, y, z.
    C_Fragment(float x, float y, float z);

    // One frame of flight and fading; false once the fragment has faded out.
    bool Update();
    void Draw();
    void Release();

    DirectX::SimpleMath::Matrix World; // translation only
    DirectX::SimpleMath::Vector3 Position;
    DirectX::SimpleMath::Vector3 Velocity; // units per frame
    ZuModel* Model = nullptr;              // owned by the model cache
    float Alpha = 1.0f;
};
