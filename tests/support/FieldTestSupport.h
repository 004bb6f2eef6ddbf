// What tests of the objects on the field share: the working directory moved to
// an empty scratch folder of the test's own (so every Data/ file is missing
// until the test writes it), an audio engine that mixes into memory, a game
// scene made the running scene with an empty field map to put pieces into, and
// small models of a few triangles put in the model cache for the ray tests.
//
// The models have CPU triangles only (no GPU buffers): they are for ray tests,
// not for drawing.
#pragma once

#include "framework/ZuAudioManager.h"
#include "framework/ZuMesh.h"
#include "framework/ZuModelCache.h"
#include "game/field/C_Map.h"
#include "platform/SimpleMath.h"
#include "scene/C_GameScene.h"
#include "scene/C_SceneManager.h"
#include "tests/enemy/effect/EffectTestSupport.h"
#include "tests/support/GltfTestFiles.h"
#include "tests/support/WavFile.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fieldtest {

using DirectX::SimpleMath::Matrix;
using DirectX::SimpleMath::Vector3;

inline constexpr int AudioRate = 48000;
inline constexpr std::size_t SamplesPerFrame = AudioRate / 60;

// The model of `path` in the cache becomes one square with corners a, b, c, d
// in order; its front face is the side (b - a) x (c - a) points to.
inline void PutSquare(const std::string& path, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d)
{
    auto mesh = std::make_shared<ZuMesh>();
    mesh->Positions = {a, b, c, d};
    mesh->Faces = {{{0, 1, 2}}, {{0, 2, 3}}};
    auto model = std::make_unique<ZuModel>();
    model->Nodes.resize(1);
    model->Nodes[0].Mesh = mesh;
    ZuModelCache::GetInstance().Entries[path] = std::move(model);
}

// A level square at local y 0, 2 x `half` wide, facing up: a floor.
inline void PutFloor(const std::string& path, float half = 1000.0f)
{
    PutSquare(path, {-half, 0, -half}, {-half, 0, half}, {half, 0, half}, {half, 0, -half});
}

// An upright square in the local plane z = 0, 2 x `half` wide and high,
// facing local -z: a wall for whoever comes from -z.
inline void PutWall(const std::string& path, float half = 100.0f)
{
    PutSquare(path, {-half, -half, 0}, {-half, half, 0}, {half, half, 0}, {half, -half, 0});
}

inline ZuAudioManager& Audio()
{
    return ZuAudioManager::GetInstance();
}

// A sine WAV of `seconds` at `path` (folders made).
inline void WriteSound(const std::string& path, double seconds)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    const auto bytes = wavfile::Encode({wavfile::kPcm, 1, AudioRate, 16, false},
                                       wavfile::Sine(440.0, AudioRate, static_cast<int>(seconds * AudioRate), 0.25f));
    gltftest::WriteFile(path, bytes.data(), bytes.size());
}

// Whether `sound` has a voice and it is in `state`.
inline bool SoundIs(const ZuSoundInstanceHandle& sound, DirectX::SoundState state)
{
    return sound && sound->Instance && sound->Instance->GetState() == state;
}

class FieldTest : public testing::Test {
protected:
    void SetUp() override
    {
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        const std::filesystem::path folder =
            gltftest::TestPath(std::string("field/") + test->test_suite_name() + "/" + test->name() + "/");
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(folder);

        ZuModelCache::GetInstance().Entries.clear();
        DirectX::AudioTest::SetManualRendering(true, AudioRate);
        Audio().Init();

        // The field's pieces all go; each test puts in the few it needs.
        scene.Map = new C_Map();
        scene.Map->Release();
        C_SceneManager& manager = C_SceneManager::GetInstance();
        manager.Current = &scene;
        manager.Next = &scene;
    }

    void TearDown() override
    {
        C_SceneManager& manager = C_SceneManager::GetInstance();
        manager.Current = nullptr;
        manager.Next = nullptr;
        scene.Map->Release();
        delete scene.Map;
        scene.Map = nullptr;
        Audio().Release();
        DirectX::AudioTest::SetManualRendering(false);
        ZuModelCache::GetInstance().Entries.clear();
        std::filesystem::current_path(previousFolder);
    }

    // The audio layer's turn at the end of a frame: one frame of mixing, then
    // the play list drops what has stopped.
    static void AudioFrame()
    {
        Audio().Engine->Render(SamplesPerFrame);
        Audio().Update();
    }

    C_Map& Map() { return *scene.Map; }

    C_GameScene scene;
    std::filesystem::path previousFolder;
};

// Objects are held the way their owners hold them: released, then deleted.
using effecttest::Owned;

} // namespace fieldtest
