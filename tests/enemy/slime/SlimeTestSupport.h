// What the slime tests share: a game scene of their own made the current scene,
// with an emptied field map that each test fills with small models of its own,
// a player far away, a camera, and an audio engine that mixes into memory, all
// in an empty scratch folder (so every Data/ file is missing until a test
// writes it).
#pragma once

#include "enemy/slime/C_Slime.h"
#include "framework/ZuAudioManager.h"
#include "game/OwnedObjects.h"
#include "game/camera/C_Camera.h"
#include "game/field/C_Map.h"
#include "game/gimmick/C_GimmickManager.h"
#include "game/player/C_Player.h"
#include "platform/os/CRuntime.h"
#include "scene/C_GameScene.h"
#include "scene/C_SceneManager.h"
#include "tests/enemy/effect/EffectTestSupport.h"
#include "tests/support/FieldTestSupport.h"

#include <filesystem>
#include <string>
#include <vector>

namespace slimetest {

using effecttest::Matrix;
using effecttest::Vector3;

inline const Vector3 FarAway(500.0f, 0.0f, 500.0f);

// A white flat square at the model's y 0, `half` to every side of its origin,
// put in the cache under `path` with GPU buffers, for the draws; the ray tests
// take fieldtest's models.
inline ZuModel* PutDrawableFloor(const std::string& path, float half)
{
    std::vector<ZuMeshVertex> vertices;
    std::vector<ZuMeshFace> faces;
    shadertest::AppendQuad(vertices, faces, -half, -half, half, half);
    for (ZuMeshVertex& v : vertices) {
        v.Pos[2] = v.Pos[1];
        v.Pos[1] = 0.0f;
    }
    auto model = std::make_unique<ZuModel>();
    model->Materials.resize(1);
    model->Materials[0].BaseColor = {1.0f, 1.0f, 1.0f, 1.0f};
    model->Nodes.resize(1);
    model->Nodes[0].Mesh = shadertest::MakeMesh(vertices, faces, {{0, 0, static_cast<unsigned>(faces.size())}});
    ZuModel* raw = model.get();
    ZuModelCache::GetInstance().Entries[path] = std::move(model);
    return raw;
}

inline bool Playing(const ZuSoundInstanceHandle& sound)
{
    return fieldtest::SoundIs(sound, DirectX::PLAYING);
}

// The slime's own fields as a state step takes them.
struct StateFields {
    Matrix World;
    bool Attacking = false;
    float FallSpeed = 0.0f;
    bool Airborne = false;
    int HitPoints = 3;
    float Alpha = 1.0f;
    bool Lunge = false;
    int LungeCounter = 0;
    ZuSoundInstanceHandle SlimeSound;
    ZuSoundInstanceHandle DeathSound;

    // One step of `state`; the state it returns is owned by the caller.
    template <class State>
    std::unique_ptr<C_State> Step(State& state)
    {
        return std::unique_ptr<C_State>(state.Update(World, Attacking, FallSpeed, Airborne, HitPoints, Alpha, Lunge,
                                                     LungeCounter, SlimeSound, DeathSound));
    }
};

class SlimeTest : public effecttest::EffectTest {
protected:
    static constexpr double SoundSeconds = 0.1;

    void SetUp() override
    {
        effecttest::EffectTest::SetUp();
        if (HasFatalFailure())
            return;
        DirectX::AudioTest::SetManualRendering(true, fieldtest::AudioRate);
        ZuAudioManager::GetInstance().Init();
        ASSERT_TRUE(ZuAudioManager::GetInstance().Engine);
        fieldtest::WriteSound(C_Slime::SlimeSoundPath, SoundSeconds);
        fieldtest::WriteSound(C_Slime::DeathSoundPath, SoundSeconds);

        scene.Map = new C_Map();
        scene.Map->Release(); // every test places its own pieces
        scene.Player = new C_Player(&scene);
        PlacePlayer(FarAway);
        scene.Camera = new C_Camera(&scene);
        C_SceneManager& manager = C_SceneManager::GetInstance();
        manager.Current = &scene;
        manager.Next = &scene;
    }

    void TearDown() override
    {
        C_SceneManager& manager = C_SceneManager::GetInstance();
        manager.Current = nullptr;
        manager.Next = nullptr;
        ReleaseAll(slimes);
        if (scene.Camera)
            scene.Camera->ReleaseBars();
        delete scene.Camera;
        scene.Camera = nullptr;
        ReleaseAndDelete(scene.Player);
        ReleaseAndDelete(scene.GimmickManager);
        ReleaseAndDelete(scene.Map);
        ZuAudioManager::GetInstance().Release();
        DirectX::AudioTest::SetManualRendering(false);
        effecttest::EffectTest::TearDown();
    }

    void PlacePlayer(const Vector3& position) { scene.Player->World = Matrix::CreateTranslation(position); }

    // A wandering slime at `position` whose state draws these three random numbers.
    C_Slime& MakeSlime(const Vector3& position, std::initializer_list<int> draws = {4, 0, 4})
    {
        crt::FeedRandForTest(draws);
        slimes.push_back(new C_Slime(&scene, &position));
        return *slimes.back();
    }

    // The audio layer's turn at the end of a frame: one frame of mixing, then
    // the play list drops what has stopped.
    static void MixFrame()
    {
        ZuAudioManager& audio = ZuAudioManager::GetInstance();
        audio.Engine->Render(fieldtest::SamplesPerFrame);
        audio.Update();
    }

    // What a game frame does to the slimes: their updates, then the audio layer's turn.
    void Frame()
    {
        for (C_Slime* slime : slimes)
            slime->Update();
        MixFrame();
    }

    C_GameScene scene;
    std::vector<C_Slime*> slimes;
};

} // namespace slimetest
