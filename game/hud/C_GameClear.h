// The 2D screen at the end of the clear sequence: the game-clear image zooms
// from half to double size at the top of the screen while a click prompt
// blinks below it. The game scene updates and draws it while the player's
// clear-screen flag is set, in place of the player's hit-point bar; the player
// waits for Finished before it takes the click that continues the sequence.
#pragma once

#include "platform/math/SimpleMath.h"

class ZuTexture;

class C_GameClear {
public:
    static constexpr const char* ImagePath = "Data/Title/GameClear.png";
    static constexpr const char* ClickPath = "Data/Title/Click.png";

    static constexpr int ImageWidth = 468; // pixels at scale 1
    static constexpr int ImageHeight = 64; // pixels at scale 1
    static constexpr int ClickWidth = 469; // pixels
    static constexpr int ClickHeight = 75; // pixels
    static constexpr float ImageY = 200.0f;  // pixels above the screen centre
    static constexpr float ClickY = -250.0f; // pixels above the screen centre
    static constexpr float ScaleStep = 0.1f;  // zoom per update
    static constexpr float AlphaStep = 0.02f; // blink per update

    C_GameClear();

    // One frame of the zoom and the blink.
    void Update();
    // The image, then the prompt unless *hideClick (the player has confirmed the end).
    void Draw(const bool* hideClick);
    // Drops both textures (the cache keeps them).
    void Release();

    float Scale = 0.5f;
    DirectX::SimpleMath::Matrix Translation;    // the image's centre
    DirectX::SimpleMath::Matrix ScaleMatrix;
    DirectX::SimpleMath::Matrix ImageTransform; // ScaleMatrix x Translation
    float MaxScale = 2.0f;
    ZuTexture* ImageTexture = nullptr;          // owned by the texture cache
    DirectX::SimpleMath::Matrix ClickTransform;
    ZuTexture* ClickTexture = nullptr;          // owned by the texture cache
    float ClickAlpha = 0.1f; // starts at MinAlpha
    float MaxAlpha = 1.0f;   // the blink's upper turning point, and the image's alpha
    float MinAlpha = 0.1f;   // the blink's lower turning point
    bool Rising = false;   // the blink's direction
    bool Finished = false; // the zoom has reached MaxScale
};
