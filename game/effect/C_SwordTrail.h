// The fading ribbon behind the sword's blade: the blade's span from 5 to 11
// along the sword's local z axis, at the sword's last ten matrices, newest
// first. It is rebuilt every frame, also while it is not drawn, and drawn in
// world space.
#pragma once

#include "framework/ZuBuffer.h"
#include "framework/ZuEffectShader.h"
#include "framework/ZuTexture.h"
#include "platform/math/SimpleMath.h"

#include <array>

class C_SwordTrail {
public:
    static constexpr const char* TexturePath = "Data/Texture/sword.png";
    static constexpr int HistoryLength = 10;
    static constexpr int VertexCount = 2 * HistoryLength; // one pair per history entry
    // The alpha that the first pair's step of 0.1 brings down to 1.0.
    static constexpr float StartAlpha = 1.1f;

    C_SwordTrail();
    C_SwordTrail(const C_SwordTrail&) = delete;
    C_SwordTrail& operator=(const C_SwordTrail&) = delete;

    // Records this frame's sword matrix (moved for the stroke `mode`, an
    // AttackMode), shifts the history and rewrites the ribbon.
    void Update(const DirectX::SimpleMath::Matrix* sword, const int* mode);
    void Draw();
    void Release();

    // Entry 0 the newest. After an update entries 0 and 1 both hold this
    // frame's matrix, so the ribbon's first segment has no width.
    std::array<DirectX::SimpleMath::Matrix, HistoryLength> History;
    std::array<ZuEffectVertex, VertexCount> Vertices{}; // world space
    ZuBuffer* VertexBuffer = nullptr;                   // owned; rewritten every frame
    ZuTexture* Texture = nullptr;                       // owned by the texture cache
    float Alpha = StartAlpha;                           // working value while the ribbon is built
};
