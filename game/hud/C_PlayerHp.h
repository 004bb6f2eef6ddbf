// The player's hit-point bar, fixed in the top-left corner of the screen. The
// game scene draws it in its sprite pass whenever the game-clear screen is not
// shown.
#pragma once

#include "game/hud/C_HitPointGauge.h"
#include "platform/math/SimpleMath.h"

class C_PlayerHp {
public:
    static constexpr const char* GaugeTexturePath = C_HitPointGauge::GaugeTexturePath;
    static constexpr const char* BarTexturePath = "Data/Texture/playerHP.png";

    // 390 of 400 pixels at the full 100 points.
    static constexpr HitPointLayout Layout{400, 30, 3.9f, 26, 0.7f};

    C_PlayerHp();

    void Draw(const int* hitPoints);
    // Drops both textures (the cache keeps them).
    void Release();

    // The bar starts 5 pixels inside the frame's left edge.
    DirectX::SimpleMath::Matrix GaugeTransform = DirectX::SimpleMath::Matrix::CreateTranslation(-580.0f, 320.0f, 0.0f);
    ZuTexture* GaugeTexture = nullptr; // owned by the texture cache
    DirectX::SimpleMath::Matrix BarTransform = DirectX::SimpleMath::Matrix::CreateTranslation(-575.0f, 320.0f, 0.0f);
    ZuTexture* BarTexture = nullptr; // owned by the texture cache
};
