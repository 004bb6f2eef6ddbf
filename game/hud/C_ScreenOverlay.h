// The one 2D piece that covers the screen: a full-screen fade quad whose alpha
// its owner raises step by step until AddAlpha says the fade is complete, and
// two letterbox bars that grow in from opposite edges. Each owner (title scene,
// game scene, camera, player) creates its own overlay and uses only the job it
// needs; all drawing belongs in the scene's sprite pass.
#pragma once

#include "platform/math/SimpleMath.h"

class ZuTexture;

class C_ScreenOverlay {
public:
    // The image of the fade quad and the bars; the hit-point gauges share it.
    static constexpr const char* TexturePath = "Data/Texture/hitPointGauge.png";

    static constexpr int ScreenWidth = 1280; // pixels
    static constexpr int ScreenHeight = 720; // pixels
    static constexpr int BarHeight = 60;     // pixels
    static constexpr int BarStep = 30;       // pixels per GrowBars or ShrinkBars call
    // AddAlpha reports the fade complete only above this, so the quad is fully
    // opaque for about the last tenth of the fade before the owner moves on.
    static constexpr float FadeCompleteAlpha = 1.1f;

    C_ScreenOverlay();

    // Drops the texture (the cache keeps it); later draws still set the sprite
    // transform but draw nothing.
    void Release();

    // The fade quad over the whole screen with the current Alpha, unclamped.
    void Draw();
    // The bottom bar anchored at the right edge and the top bar anchored at the
    // left edge, both BarWidth wide.
    void DrawBars();

    void GrowBars();
    // False once the bars are gone (BarWidth back at 0).
    bool ShrinkBars();
    // Adds *step to Alpha; true when the fade is complete.
    bool AddAlpha(const float* step);

    DirectX::SimpleMath::Matrix Transform; // scratch sprite transform of the bars
    int BarWidth = 0;                      // pixels, 0..ScreenWidth
    ZuTexture* Texture = nullptr;          // owned by the texture cache
    float Alpha = 0.0f;
};
