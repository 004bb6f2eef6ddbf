// What the tests of the sword share: a game scene holding only the objects the
// sword attack reaches (the player, the sword, slimes of the test's own, the
// boar and the drawbridge), over the effect tests' device and scratch folder,
// with an audio engine that mixes into memory and the three attack sounds
// written as short tones.
#pragma once

#include "enemy/boar/C_Boss.h"
#include "enemy/slime/C_Slime.h"
#include "enemy/slime/C_SlimeManager.h"
#include "framework/ZuAudioManager.h"
#include "game/C_KeyLatch.h"
#include "game/OwnedObjects.h"
#include "game/camera/C_Camera.h"
#include "game/gimmick/C_Bridge.h"
#include "game/gimmick/C_GimmickManager.h"
#include "game/player/C_Player.h"
#include "game/player/C_PlayerAttack.h"
#include "game/player/C_Sword.h"
#include "scene/C_GameScene.h"
#include "scene/C_SceneManager.h"
#include "tests/enemy/effect/EffectTestSupport.h"
#include "tests/support/PlatformSeams.h"
#include "tests/support/WavFile.h"

namespace swordtest {

using effecttest::Matrix;
using effecttest::Vector3;

inline constexpr int AudioRate = 48000;

class SwordTest : public effecttest::EffectTest {
protected:
    void SetUp() override
    {
        effecttest::EffectTest::SetUp();
        if (HasFatalFailure())
            return;
        DirectX::AudioTest::SetManualRendering(true, AudioRate);
        ZuAudioManager::GetInstance().Init();
        for (const char* path : {C_PlayerAttack::AttackSoundPath, C_PlayerAttack::AttackHitSoundPath,
                                 C_PlayerAttack::RopeCutSoundPath})
            WriteTone(path);

        C_SceneManager& scenes = C_SceneManager::GetInstance();
        scenes.Current = &scene;
        scenes.Next = &scene;
        scene.Player = new C_Player(&scene);
        scene.Sword = new C_Sword;
        // The slimes are the test's own: none of the field's eleven.
        scene.SlimeManager = new C_SlimeManager(&scene);
        ReleaseAll(scene.SlimeManager->Slimes);
        scene.Boss = new C_Boss(&scene);
        scene.GimmickManager = new C_GimmickManager(&scene);
        if (!scene.GimmickManager->Bridge) {
            scene.GimmickManager->Bridge = new C_Bridge;
            ownBridge = true;
        }
        ScriptKeyForTest(VK_LBUTTON, false);
        C_KeyLatch::GetInstance().LeftButton = false;
    }

    void TearDown() override
    {
        ReleaseAndDelete(attack);
        ReleaseAndDelete(scene.Player);
        ReleaseAndDelete(scene.Sword);
        if (scene.SlimeManager)
            ReleaseAll(scene.SlimeManager->Slimes);
        ReleaseAndDelete(scene.SlimeManager);
        ReleaseAndDelete(scene.Boss);
        if (scene.GimmickManager && ownBridge)
            ReleaseAndDelete(scene.GimmickManager->Bridge);
        ReleaseAndDelete(scene.GimmickManager);
        if (scene.Camera) {
            scene.Camera->ReleaseBars();
            delete scene.Camera;
            scene.Camera = nullptr;
        }
        C_SceneManager& scenes = C_SceneManager::GetInstance();
        scenes.Current = nullptr;
        scenes.Next = nullptr;
        C_KeyLatch::GetInstance().LeftButton = false;
        ZuAudioManager::GetInstance().Release();
        DirectX::AudioTest::SetManualRendering(false);
        effecttest::EffectTest::TearDown();
    }

    static void WriteTone(const char* path)
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        const auto bytes = wavfile::Encode({wavfile::kPcm, 1, AudioRate, 16, false},
                                           wavfile::Sine(440.0, AudioRate, AudioRate / 2, 0.25f));
        gltftest::WriteFile(path, bytes.data(), bytes.size());
    }

    static bool Playing(const ZuSoundInstanceHandle& sound)
    {
        return sound && sound->Instance && sound->Instance->GetState() == DirectX::PLAYING;
    }

    PlatformSeamsGuard seams;
    C_GameScene scene;
    C_PlayerAttack* attack = nullptr;
    bool ownBridge = false;
};

} // namespace swordtest
