// The scene of one game: it owns every object of the field, runs them in a fixed
// order each frame, mixes the four musics by the player's situation, runs the
// game-over fade and draws in three passes (models, effects, sprites). Every
// object keeps a pointer to its scene and reaches the others through its fields.
#pragma once

#include "framework/ZuSoundEffect.h"
#include "framework/ZuSoundInstance.h"
#include "scene/C_Scene.h"

#include <memory>
#include <vector>

class C_BackGround;
class C_Boss;
class C_Camera;
class C_GameClear;
class C_GimmickManager;
class C_Map;
class C_Player;
class C_PlayerHp;
class C_ScreenOverlay;
class C_SlimeAttackEffect;
class C_SlimeManager;
class C_Sword;

class C_GameScene : public C_Scene {
public:
    static constexpr const char* FieldBgmPath = "Data/Sound/fieldBGM.wav";
    static constexpr const char* BossBgmPath = "Data/Sound/bossBGM.wav";
    static constexpr const char* GameOverBgmPath = "Data/Sound/gameOverBGM.wav";
    static constexpr const char* ClearBgmPath = "Data/Sound/gameClearBGM.wav";

    // Music volumes: each rises by its step a frame up to its cap and falls by
    // MusicFallStep, pausing at 0.
    static constexpr float FieldBgmStartVolume = 0.005f;
    static constexpr float FieldBgmCap = 0.03f;
    static constexpr float WaitingBgmStartVolume = 0.1f; // boss, game-over and clear musics
    static constexpr float SituationBgmCap = 0.05f;      // boss, game-over and clear musics
    static constexpr float MusicRiseStep = 0.0001f;
    static constexpr float ClearBgmRiseStep = 0.001f;
    static constexpr float MusicFallStep = 0.001f;
    // The game-over fade's alpha per frame: complete after 1,101 frames.
    static constexpr float GameOverFadeStep = 0.001f;

    C_GameScene() = default;
    // Release, then the sound handles.
    ~C_GameScene() override;

    // Lights, cursor, every object, the musics. Called once, right after construction.
    void Init();
    void Update() override;
    void Draw() override;
    void SetCamera() override;
    // Releases and deletes every object, stops the musics, shows the cursor again.
    void Release();

    C_Camera* Camera = nullptr;
    C_SlimeManager* SlimeManager = nullptr;
    C_Map* Map = nullptr;
    C_GimmickManager* GimmickManager = nullptr;
    C_Player* Player = nullptr;
    C_Sword* Sword = nullptr;
    C_BackGround* BackGround = nullptr;
    C_GameClear* GameClear = nullptr;
    std::vector<C_SlimeAttackEffect*> SlimeAttackEffects; // same index as the slimes
    C_PlayerHp* PlayerHp = nullptr;
    C_Boss* Boss = nullptr;
    C_ScreenOverlay* GameOverFade = nullptr;
    ZuSoundInstanceHandle FieldBgm;
    std::shared_ptr<ZuSoundEffect> FieldBgmEffect;
    float FieldBgmVolume = 0.0f;
    int BgmCounter = 0;
    int BgmLength = 7920; // frames between restarts of the field music, less one
    ZuSoundInstanceHandle BossBgm;
    std::shared_ptr<ZuSoundEffect> BossBgmEffect;
    float BossBgmVolume = 0.0f;
    ZuSoundInstanceHandle GameOverBgm;
    std::shared_ptr<ZuSoundEffect> GameOverBgmEffect;
    float GameOverBgmVolume = 0.0f;
    ZuSoundInstanceHandle ClearBgm;
    std::shared_ptr<ZuSoundEffect> ClearBgmEffect;
    float ClearBgmVolume = 0.0f;

private:
    void UpdateMusic();
    // A new title scene, unless a change is already pending this frame.
    static void RequestTitle();

    bool CursorHidden = false; // by Init; so that only a scene that hid the cursor shows it again
};
