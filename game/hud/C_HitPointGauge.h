// The hit-point gauge that hangs over an enemy. The enemy hands the gauge its
// position in its own update, the gauge projects it to the screen with the
// shared camera values, and in the sprite pass the enemy has it drawn with the
// current hit points. The boar and the slimes place and size the gauge
// differently, so each has its own pair of calls. The owner decides whether the
// gauge is drawn at all; the gauge only refuses a point it cannot place.
//
// Every hit-point display, this one and the player's bar alike, is a frame
// image with a bar on top of it whose width follows the hit points.
#pragma once

#include "platform/math/SimpleMath.h"

class ZuTexture;

// Sizes in pixels and the alpha of one kind of hit-point display.
struct HitPointLayout {
    int FrameWidth;
    int FrameHeight;
    float BarPixelsPerPoint; // bar width = hit points x this, truncated toward zero
    int BarHeight;
    float Alpha;
};

// The frame under frameTransform, then the bar under barTransform, each with
// its left edge on its translation and centred on it vertically. A released
// (null) texture is not drawn, but the sprite transform is set all the same.
// Hit points below zero show an empty bar rather than one that runs left out
// of the frame.
void DrawHitPointDisplay(const HitPointLayout& layout, const DirectX::SimpleMath::Matrix& frameTransform,
                         ZuTexture* frameTexture, const DirectX::SimpleMath::Matrix& barTransform,
                         ZuTexture* barTexture, int hitPoints);

class C_HitPointGauge {
public:
    // The frame is the same image the screen overlay uses.
    static constexpr const char* GaugeTexturePath = "Data/Texture/hitPointGauge.png";
    static constexpr const char* BarTexturePath = "Data/Texture/hitPoint.png";

    // The viewport the gauges are projected into.
    static constexpr float ViewportWidth = 1280.0f; // pixels
    static constexpr float ViewportHeight = 720.0f; // pixels

    // The boar's gauge hangs at a fixed world height above its floor at 92, so
    // it does not bob with the boar's hops.
    static constexpr float BossGaugeHeight = 99.0f; // world units
    static constexpr float SlimeGaugeRise = 2.0f;   // world units above the slime's position

    // Neither gauge is centred on its point: the frame starts this far left of it.
    static constexpr float BossFrameOffset = 120.0f; // pixels
    static constexpr float SlimeFrameOffset = 40.0f; // pixels
    static constexpr float BarInset = 5.0f;          // pixels from the frame's left edge to the bar's

    // Full bars: 280 of 290 pixels for the boar's 140 points, 90 of 100 for a slime's 3.
    static constexpr HitPointLayout BossLayout{290, 15, 2.0f, 10, 0.8f};
    static constexpr HitPointLayout SlimeLayout{100, 15, 30.0f, 10, 0.8f};

    C_HitPointGauge();

    // ScreenPos from the boar's world translation, at the gauge height.
    void UpdateForBoss(const DirectX::SimpleMath::Vector3* pos);
    // ScreenPos from the slime's world translation, raised above it.
    void UpdateForSlime(const DirectX::SimpleMath::Vector3* pos);

    // Draw nothing unless the last projected point lies before the far plane
    // and in front of the camera.
    void DrawForBoss(const int* hitPoints);
    void DrawForSlime(const int* hitPoints);

    // Drops both textures (the cache keeps them).
    void Release();

    DirectX::SimpleMath::Matrix Transform; // the bar's sprite transform after a draw
    // Sprite coordinates of the last projected point, z its depth (0 at the
    // near plane, 1 at the far plane).
    DirectX::SimpleMath::Vector3 ScreenPos;
    ZuTexture* GaugeTexture = nullptr; // owned by the texture cache
    ZuTexture* BarTexture = nullptr;   // owned by the texture cache

private:
    void Project(DirectX::SimpleMath::Vector3 point);
    void Draw(const HitPointLayout& layout, const DirectX::SimpleMath::Vector3& frameTranslation, int hitPoints);
};
