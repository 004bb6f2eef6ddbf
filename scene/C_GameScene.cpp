/*
 * Builds one game's objects and musics, steps them each frame, mixes the music volumes, draws the
 * frame and tears everything down. Init must run before the first Update, because the musics it
 * loads are used in every frame. Update moves the objects first and only then lets UpdateMusic
 * read the player's flags, which is also where the game-over fade is created; the next Update is
 * the first to advance that fade. Leaving goes through RequestTitle, and the scene manager deletes
 * this scene at the start of the following frame.
 */
#include "scene/C_GameScene.h"

#include "enemy/boar/C_Boss.h"
#include "enemy/effect/C_SlimeAttackEffect.h"
#include "enemy/slime/C_Slime.h"
#include "enemy/slime/C_SlimeManager.h"
#include "framework/ZuAudioManager.h"
#include "framework/ZuShaderManager.h"
#include "game/C_KeyLatch.h"
#include "game/OwnedObjects.h"
#include "game/camera/C_Camera.h"
#include "game/field/C_BackGround.h"
#include "game/field/C_Map.h"
#include "game/gimmick/C_GimmickManager.h"
#include "game/hud/C_GameClear.h"
#include "game/hud/C_PlayerHp.h"
#include "game/hud/C_ScreenOverlay.h"
#include "game/player/C_Player.h"
#include "game/player/C_Sword.h"
#include "platform/os/Win32.h"
#include "scene/C_SceneManager.h"
#include "scene/C_TitleScene.h"

#include <cstddef>

using DirectX::SimpleMath::Matrix;
using DirectX::SimpleMath::Vector3;

namespace {

// Loads a music into a plain instance at `volume` and starts it once, not looped.
void StartMusic(ZuSoundInstanceHandle& music, std::shared_ptr<ZuSoundEffect>& effect, const char* path,
                float volume)
{
    music = ZuLoadSound(effect, path, false);
    music->SetVolume(volume);
    music->Play(false, true);
}

// Lowers `volume` by `step`; at 0 it stays 0 and the music pauses. True when it is 0.
bool FadeOut(float& volume, float step, const ZuSoundInstanceHandle& music)
{
    // Called every frame while a music should be silent, so at 0 it subtracts, clamps and pauses
    // again: 0.0005 less 0.001 gives -0.0005, which becomes 0 and returns true.
    volume -= step;
    if (volume > 0.0f)
        return false;
    volume = 0.0f;
    music->Pause();
    return true;
}

// Raises the volume but never leaves it above the cap, so one that starts higher drops at once:
// the game-over music waits at 0.1 and its first call here makes it 0.05.
void FadeIn(float& volume, float step, float cap)
{
    volume += step;
    if (volume >= cap)
        volume = cap;
}

} // namespace

// Release comes first because it still stops the musics through their handles; after it, each
// instance is dropped before the effect it was loaded from.
C_GameScene::~C_GameScene()
{
    Release();
    FieldBgm.reset();
    FieldBgmEffect.reset();
    BossBgm.reset();
    BossBgmEffect.reset();
    GameOverBgm.reset();
    GameOverBgmEffect.reset();
    ClearBgm.reset();
    ClearBgmEffect.reset();
    std::vector<C_SlimeAttackEffect*>().swap(SlimeAttackEffects);
}

void C_GameScene::Init()
{
    ZuConstantBuffer<cbLight>& light = ZuShaderManager::GetInstance().CBLight;
    // Direction and ambient light are both scaled to length 1: the direction becomes about
    // (-0.707, -0.707, 0), and the ambient light about 0.577 in each channel, not 1.
    light.GetData().g_DL_Dir = Vector3(-1.0f, -1.0f, 0.0f);
    light.GetData().g_DL_Dir.Normalize();
    light.GetData().g_DL_Color = Vector3(0.8f, 0.8f, 0.8f);
    light.GetData().g_AmbientLight = Vector3(1.0f, 1.0f, 1.0f);
    light.GetData().g_AmbientLight.Normalize();
    light.Write();

    // ShowCursor counts its calls instead of setting a state, so this hide needs exactly one
    // matching show; CursorHidden records that it is owed.
    ShowCursor(FALSE);
    CursorHidden = true;

    Camera = new C_Camera(this);
    GimmickManager = new C_GimmickManager(this);
    Player = new C_Player(this);
    SlimeManager = new C_SlimeManager(this);
    Sword = new C_Sword();
    BackGround = new C_BackGround();
    Map = new C_Map();
    Boss = new C_Boss(this);
    GameClear = new C_GameClear();
    // One effect for each slime, so the slime manager must already exist with its list filled; no
    // effect is added later.
    for (std::size_t i = 0; i < SlimeManager->Slimes.size(); ++i)
        SlimeAttackEffects.push_back(new C_SlimeAttackEffect());
    PlayerHp = new C_PlayerHp();
    GameOverFade = nullptr;

    // The field music plays from the first frame; the others wait paused at their start.
    FieldBgmVolume = FieldBgmStartVolume;
    StartMusic(FieldBgm, FieldBgmEffect, FieldBgmPath, FieldBgmVolume);
    BossBgmVolume = WaitingBgmStartVolume;
    StartMusic(BossBgm, BossBgmEffect, BossBgmPath, BossBgmVolume);
    BossBgm->Pause();
    GameOverBgmVolume = WaitingBgmStartVolume;
    StartMusic(GameOverBgm, GameOverBgmEffect, GameOverBgmPath, GameOverBgmVolume);
    GameOverBgm->Pause();
    ClearBgmVolume = WaitingBgmStartVolume;
    StartMusic(ClearBgm, ClearBgmEffect, ClearBgmPath, ClearBgmVolume);
    ClearBgm->Pause();

    BgmCounter = 0;
}

void C_GameScene::RequestTitle()
{
    C_SceneManager& scenes = C_SceneManager::GetInstance();
    // The test comes before the new because building a title scene already starts its music, and
    // one Update can get here up to three times: the Delete key, a finished fade and a click.
    if (!scenes.IsChangePending())
        scenes.ChangeScene(new C_TitleScene());
}

void C_GameScene::Update()
{
    C_KeyLatch& latch = C_KeyLatch::GetInstance();
    if (C_KeyLatch::TakePress(latch.Delete, VK_DELETE))
        RequestTitle();

    if (Player) {
        Player->Update();
        // The top vector comes from the view the camera wrote last frame.
        DirectX::AudioListener& listener = ZuAudioManager::GetInstance().Listener;
        const Matrix& view = ZuShaderManager::GetInstance().CBCamera.GetData().g_mV;
        listener.Position = Player->World.Translation();
        listener.OrientFront = Player->MoveVector;
        listener.OrientTop = Vector3(view._21, view._22, view._23);
        if (GameClear && Player->ClearScreen)
            GameClear->Update();
    }
    if (SlimeManager)
        SlimeManager->Update();
    // After the player's update, so the sword gets this frame's hand matrix.
    if (Sword && Player)
        Sword->Update(&Player->HandMatrix);
    if (GimmickManager)
        GimmickManager->Update();
    if (SlimeManager) {
        for (std::size_t i = 0; i < SlimeAttackEffects.size() && i < SlimeManager->Slimes.size(); ++i) {
            C_Slime* slime = SlimeManager->Slimes[i];
            // Attacking gates the update while Draw asks for Lunge, so an effect can be drawn in a
            // frame that did not update it.
            if (SlimeAttackEffects[i] && slime && slime->Attacking)
                SlimeAttackEffects[i]->Update(&slime->World);
        }
    }
    if (Boss)
        Boss->Update();
    if (Camera)
        Camera->Update();

    if (GameOverFade) {
        const float step = GameOverFadeStep;
        if (GameOverFade->AddAlpha(&step))
            RequestTitle();
        // Polled after the fade's step: a press nobody has used yet ends the fade.
        if (C_KeyLatch::TakePress(latch.LeftButton, VK_LBUTTON))
            RequestTitle();
    }

    // After every object's update, so a death or a change of area in this frame already steers the
    // musics in the same frame.
    UpdateMusic();
    ++BgmCounter;
}

void C_GameScene::UpdateMusic()
{
    const bool inBossArea = Player && Player->InBossArea;
    const bool clearWalk = Player && Player->ClearWalk;
    const bool dead = Player && Player->HitPoints <= 0;

    // Not looped: the field music starts again from the top every BgmLength + 1 frames.
    if (BgmCounter > BgmLength) {
        // In the boss area, once the field volume is at 0, the restarted music is paused again by
        // the FadeOut below within the same call.
        FieldBgm->Stop();
        FieldBgm->Play(false, true);
        BgmCounter = 0;
    }

    // This choice is made every frame, and the two blocks after it adjust the same volumes again.
    // From 0 the boss music needs about 500 frames to reach 0.05, and about 50 to fall back.
    if (inBossArea) {
        FadeOut(FieldBgmVolume, MusicFallStep, FieldBgm);
        BossBgm->Resume();
        FadeIn(BossBgmVolume, MusicRiseStep, SituationBgmCap);
    } else {
        FieldBgm->Resume();
        FadeIn(FieldBgmVolume, MusicRiseStep, FieldBgmCap);
        FadeOut(BossBgmVolume, MusicFallStep, BossBgm);
    }

    if (clearWalk) {
        // Outside the boss area the field music has just risen by 0.0001, so below its cap it
        // loses 0.0009 net a frame; inside, it falls twice, by 0.002.
        FadeOut(FieldBgmVolume, MusicFallStep, FieldBgm);
        ClearBgm->Resume();
        FadeIn(ClearBgmVolume, ClearBgmRiseStep, SituationBgmCap);
    }

    if (dead) {
        FadeOut(BossBgmVolume, MusicFallStep, BossBgm);
        // The game-over fade waits until the field music has faded out.
        if (FadeOut(FieldBgmVolume, MusicFallStep, FieldBgm) && !GameOverFade)
            GameOverFade = new C_ScreenOverlay();
        GameOverBgm->Resume();
        FadeIn(GameOverBgmVolume, MusicRiseStep, SituationBgmCap);
    }

    // Only the final volumes reach the sounds, so the separate rises and falls above are not
    // heard.
    FieldBgm->SetVolume(FieldBgmVolume);
    BossBgm->SetVolume(BossBgmVolume);
    GameOverBgm->SetVolume(GameOverBgmVolume);
    ClearBgm->SetVolume(ClearBgmVolume);
}

void C_GameScene::Draw()
{
    ZuShaderManager& shaders = ZuShaderManager::GetInstance();

    shaders.ModelShader.SetToDevice();
    if (Player)
        Player->Draw();
    if (Sword)
        Sword->Draw();
    if (Map)
        Map->Draw();
    if (BackGround)
        BackGround->Draw();
    if (SlimeManager)
        SlimeManager->Draw();
    if (GimmickManager)
        GimmickManager->Draw();
    if (Boss)
        Boss->Draw();
    if (SlimeManager)
        SlimeManager->DrawShadows();
    if (Player)
        Player->DrawShadow();

    shaders.EffectShader.SetToDevice();
    if (Player)
        Player->DrawEffect();
    if (SlimeManager) {
        for (std::size_t i = 0; i < SlimeAttackEffects.size() && i < SlimeManager->Slimes.size(); ++i) {
            const C_Slime* slime = SlimeManager->Slimes[i];
            if (SlimeAttackEffects[i] && slime && slime->Lunge)
                SlimeAttackEffects[i]->Draw();
        }
    }
    if (GimmickManager)
        GimmickManager->DrawEffect();
    if (BackGround)
        BackGround->DrawEffect();
    if (Boss)
        Boss->DrawEffect();

    constexpr bool linearFilter = false; // point filtering
    constexpr bool depthOff = true;
    // With depth off, call order alone decides what covers what: the gauges lie lowest, and the
    // game-over fade, drawn last, covers every other sprite.
    shaders.SpriteShader.Begin(linearFilter, depthOff);
    if (SlimeManager)
        SlimeManager->DrawGauges();
    if (Boss)
        Boss->DrawGauge();
    if (Player) {
        // The game-clear screen takes the place of the hit-point bar.
        if (!Player->ClearScreen) {
            if (PlayerHp)
                PlayerHp->Draw(&Player->HitPoints);
        } else if (GameClear) {
            GameClear->Draw(&Player->EndConfirmed);
        }
    }
    if (Camera)
        Camera->DrawBars();
    if (Player)
        Player->DrawOverlay();
    if (GameOverFade)
        GameOverFade->Draw();
    shaders.SpriteShader.End();
}

void C_GameScene::SetCamera()
{
    // Frame calls this between clearing the targets and Draw, so the picture uses the camera as
    // this frame's Update left it.
    if (Camera)
        Camera->SetCamera();
}

void C_GameScene::Release()
{
    // The camera has its own release call, so it does not go through ReleaseAndDelete; its field
    // is already null while the others are released.
    if (Camera) {
        Camera->ReleaseBars();
        delete Camera;
        Camera = nullptr;
    }
    ReleaseAndDelete(Player);
    ReleaseAndDelete(SlimeManager);
    ReleaseAndDelete(Sword);
    ReleaseAndDelete(Map);
    ReleaseAndDelete(GimmickManager);
    ReleaseAndDelete(BackGround);
    ReleaseAndDelete(Boss);
    ReleaseAndDelete(GameClear);
    for (C_SlimeAttackEffect*& effect : SlimeAttackEffects)
        ReleaseAndDelete(effect);
    ReleaseAndDelete(PlayerHp);
    ReleaseAndDelete(GameOverFade);

    FieldBgm->Stop();
    BossBgm->Stop();
    GameOverBgm->Stop();
    ClearBgm->Stop();
    if (CursorHidden) {
        ShowCursor(TRUE);
        CursorHidden = false;
    }
}
