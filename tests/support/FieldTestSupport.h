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
#include "platform/math/SimpleMath.h"
#include "scene/C_GameScene.h"
#include "scene/C_SceneManager.h"
#include "platform/gpu/D3D11TestSeams.h"
#include "tests/enemy/effect/EffectTestSupport.h"
#include "tests/support/GltfTestFiles.h"
#include "tests/support/WavFile.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <cstdint>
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

// The model of `path` in the cache becomes one drawable triangle repeated in
// `subsets` subsets: each draw of the model is that many draw calls, so a test
// that gives every model its own count reads from the number of draws which
// models were drawn.
inline void PutCountedModel(const std::string& path, int subsets)
{
    std::vector<ZuMeshVertex> vertices(3);
    vertices[1].Pos[0] = 1.0f;
    vertices[2].Pos[1] = 1.0f;
    const std::vector<ZuMeshFace> faces(subsets, ZuMeshFace{{0, 1, 2}});
    std::vector<ZuMeshSubset> parts;
    for (int i = 0; i < subsets; ++i)
        parts.push_back({0, static_cast<std::uint32_t>(i), 1});
    auto model = std::make_unique<ZuModel>();
    model->Materials.resize(1);
    model->Nodes.resize(1);
    model->Nodes[0].Mesh = shadertest::MakeMesh(vertices, faces, parts);
    ZuModelCache::GetInstance().Entries[path] = std::move(model);
}

// The draw calls that `draw` issues.
template <class Draw>
int CountDraws(Draw draw)
{
    const std::uint64_t before = d3d11_test::GetCounters().Draws;
    draw();
    return static_cast<int>(d3d11_test::GetCounters().Draws - before);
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

// Moves the working directory to an empty scratch folder named after the
// running test; returns the folder it left.
inline std::filesystem::path EnterScratchFolder()
{
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    const std::filesystem::path folder =
        gltftest::TestPath(std::string("field/") + test->test_suite_name() + "/" + test->name() + "/");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    return previous;
}

// A game scene made the running scene, with an empty field map (each test puts
// in the few pieces it needs), over an audio engine that mixes into memory.
// Start it in a fixture's SetUp and Stop it in its TearDown, after every object
// that holds a sound is gone.
class TestField {
public:
    void Start()
    {
        DirectX::AudioTest::SetManualRendering(true, AudioRate);
        Audio().Init();
        Scene.Map = new C_Map();
        Scene.Map->Release();
        C_SceneManager& manager = C_SceneManager::GetInstance();
        manager.Current = &Scene;
        manager.Next = &Scene;
    }

    void Stop()
    {
        C_SceneManager& manager = C_SceneManager::GetInstance();
        manager.Current = nullptr;
        manager.Next = nullptr;
        if (Scene.Map) {
            Scene.Map->Release();
            delete Scene.Map;
            Scene.Map = nullptr;
        }
        Audio().Release();
        DirectX::AudioTest::SetManualRendering(false);
    }

    // The audio layer's turn at the end of a frame: one frame of mixing, then
    // the play list drops what has stopped.
    static void AudioFrame()
    {
        Audio().Engine->Render(SamplesPerFrame);
        Audio().Update();
    }

    C_GameScene Scene;
};

// Replaces the test field's empty map by the whole field as the generated asset
// tree builds it, read from the repository root (VOYARA_SOURCE_DIR); the
// working directory stays where it is. False, with the map left empty, when
// there is no asset tree.
inline bool LoadGeneratedField(TestField& field)
{
    const char* root = std::getenv("VOYARA_SOURCE_DIR");
    if (!root || !std::filesystem::exists(std::filesystem::path(root) / "Data/Map"))
        return false;
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(root);
    field.Scene.Map->Release();
    delete field.Scene.Map;
    // The empty map left its pieces' models in the cache as failed loads, which
    // are never tried again: let the field's files be read afresh.
    auto& entries = ZuModelCache::GetInstance().Entries;
    std::erase_if(entries, [](const auto& entry) {
        const bool fieldPiece = entry.first.starts_with("Data/Map/") || entry.first.starts_with("Data/Sky/");
        return fieldPiece && entry.second->Nodes.empty();
    });
    field.Scene.Map = new C_Map();
    std::filesystem::current_path(here);
    return true;
}

// For objects that need no device: the scratch folder, an empty model cache
// and the test field.
class FieldTest : public testing::Test {
protected:
    void SetUp() override
    {
        previousFolder = EnterScratchFolder();
        ZuModelCache::GetInstance().Entries.clear();
        field.Start();
    }

    void TearDown() override
    {
        field.Stop();
        ZuModelCache::GetInstance().Entries.clear();
        std::filesystem::current_path(previousFolder);
    }

    static void AudioFrame() { TestField::AudioFrame(); }
    C_Map& Map() { return *scene.Map; }

    TestField field;
    C_GameScene& scene = field.Scene;
    std::filesystem::path previousFolder;
};

// For objects that draw or need the device (the boar's effects): the device and
// shaders, the scratch folder, an empty model cache (see effecttest::EffectTest)
// and the test field. A derived fixture lets go of its objects before calling
// this TearDown.
class DrawnFieldTest : public effecttest::EffectTest {
protected:
    void SetUp() override
    {
        effecttest::EffectTest::SetUp();
        if (HasFatalFailure())
            return;
        field.Start();
    }

    void TearDown() override
    {
        field.Stop();
        effecttest::EffectTest::TearDown();
    }

    C_Map& Map() { return *scene.Map; }

    TestField field;
    C_GameScene& scene = field.Scene;
};

// Objects are held the way their owners hold them: released, then deleted.
using effecttest::Owned;

} // namespace fieldtest
