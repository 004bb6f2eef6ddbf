// The first scene and the one every game returns to: a town picture behind the
// title model, the title words, a blinking prompt and the title music. A click
// fades to the overlay colour and hands over to a new game scene.
#pragma once

#include "framework/ZuSoundEffect.h"
#include "framework/ZuSoundInstance.h"
#include "platform/math/SimpleMath.h"
#include "scene/C_Scene.h"

#include <memory>

class C_ScreenOverlay;
class ZuModel;
class ZuTexture;

class C_TitleScene : public C_Scene {
public:
    static constexpr const char* BrennikPath = "Data/Title/BRENNIK.png";
    static constexpr const char* OfPath = "Data/Title/of.png";
    static constexpr const char* VoyaraPath = "Data/Title/VOYARA.png";
    static constexpr const char* ClickPath = "Data/Title/Click.png";
    static constexpr const char* TownPath = "Data/Title/town.jpg";
    static constexpr const char* ModelPath = "Data/Title/Title.gltf";
    static constexpr const char* PressEnterSoundPath = "Data/Sound/pressEnter.wav";
    static constexpr const char* TitleBgmPath = "Data/Sound/titleBGM.wav";

    static constexpr float PressEnterVolume = 0.3f;
    static constexpr float ClickAlphaStep = 0.02f; // prompt blink per frame
    static constexpr float ClickAlphaLow = 0.1f;   // the blink turns to rising at or below this
    static constexpr float ClickAlphaHigh = 1.0f;  // and to falling above this
    static constexpr float FadeStep = 0.05f;       // fade alpha per frame after the click: 23 frames
    static constexpr float TitleBgmFadeStep = 0.001f; // music volume per frame after the click

    // Loads the pictures, the model and the sounds and starts the title music.
    C_TitleScene();
    // Drops the cached pointers, frees the fade and stops both sounds.
    ~C_TitleScene() override;

    void Update() override;
    void Draw() override;
    void SetCamera() override;

    DirectX::SimpleMath::Matrix BrennikMatrix;
    ZuTexture* BrennikTexture = nullptr; // owned by the texture cache
    DirectX::SimpleMath::Matrix OfMatrix;
    ZuTexture* OfTexture = nullptr;
    DirectX::SimpleMath::Matrix VoyaraMatrix;
    ZuTexture* VoyaraTexture = nullptr;
    DirectX::SimpleMath::Matrix ClickMatrix;
    float ClickAlpha = ClickAlphaLow;
    bool ClickRising = false;
    ZuTexture* ClickTexture = nullptr;
    DirectX::SimpleMath::Matrix TownMatrix;
    ZuTexture* TownTexture = nullptr;
    DirectX::SimpleMath::Matrix ModelMatrix;
    ZuModel* Model = nullptr; // owned by the model cache
    C_ScreenOverlay* Fade = nullptr; // owned; made by the click
    int Clicked = 0;                 // 0 until the click, then 1
    ZuSoundInstanceHandle PressEnterSound;
    std::shared_ptr<ZuSoundEffect> PressEnterEffect;
    ZuSoundInstanceHandle TitleBgm;
    std::shared_ptr<ZuSoundEffect> TitleBgmEffect;
    float TitleBgmVolume = 0.1f;
    int BgmCounter = 0;    // frames since the title music was last started
    int BgmLength = 2820;  // the music restarts once the counter is beyond this
};
