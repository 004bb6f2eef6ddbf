// A generated file deleted or cut short: the game's loaders leave an empty
// model, an empty texture or a silent sound, and the code that uses them keeps
// running.
#include "framework/ZuAudioManager.h"
#include "framework/ZuModelCache.h"
#include "framework/ZuModelShader.h"
#include "framework/ZuShaderManager.h"
#include "framework/ZuSoundEffect.h"
#include "framework/ZuTextureCache.h"
#include "game/C_PlacedModel.h"
#include "game/RayTests.h"
#include "tests/support/GltfTestFiles.h"
#include "tests/support/GpuTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace fs = std::filesystem;
using DirectX::SimpleMath::Matrix;
using DirectX::SimpleMath::Vector3;

namespace {

// How a copied file is spoiled.
enum class Damage { Deleted, Emptied, Halved };

const char* Name(Damage d) { return d == Damage::Deleted ? "deleted" : d == Damage::Emptied ? "emptied" : "halved"; }

void Spoil(const std::string& path, Damage damage)
{
    if (damage == Damage::Deleted) {
        fs::remove(path);
        return;
    }
    fs::resize_file(path, damage == Damage::Emptied ? 0 : fs::file_size(path) / 2);
}

// A fresh, empty scratch folder, its path ending in '/'.
std::string ScratchFolder(const std::string& tag)
{
    const fs::path folder = fs::path(gltftest::TestPath("spoiled/" + tag + "/file")).parent_path();
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder.string() + "/";
}

// The model's folder (its .gltf, its .bin and its images) copied to a scratch
// folder of its own, with one of its files spoiled.
std::string SpoiledCopy(const std::string& folder, const std::string& spoiledFile, Damage damage, const std::string& tag)
{
    const std::string dir = ScratchFolder(tag);
    for (const auto& entry : fs::directory_iterator(folder))
        fs::copy_file(entry.path(), dir + entry.path().filename().string(), fs::copy_options::overwrite_existing);
    Spoil(dir + spoiledFile, damage);
    return dir;
}

class AssetBadInput : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gpu_.Started());
        ZuShaderManager::GetInstance().Init();
        ZuShaderManager::GetInstance().ModelShader.SetToDevice();
    }
    void TearDown() override
    {
        ZuModelCache::GetInstance().Entries.clear();
        ZuTextureCache::GetInstance().Entries.clear();
        ZuShaderManager::GetInstance().Release();
    }
    GpuSession gpu_{64, 64};
};

const Damage Damages[] = {Damage::Deleted, Damage::Emptied, Damage::Halved};

} // namespace

// A model whose .gltf or .bin is spoiled is empty: drawn, it shows nothing,
// ray-tested, it is never hit. A spoiled image leaves the model drawn untextured.
TEST_F(AssetBadInput, SpoiledModelFilesLeaveAnEmptyModelThatDrawsAndIsNeverHit)
{
    const Vector3 above(0, 10, 0), down(0, -1, 0);
    for (Damage damage : Damages) {
        for (const char* file : {"box.gltf", "box.bin"}) {
            SCOPED_TRACE(std::string(file) + " " + Name(damage));
            const std::string dir = SpoiledCopy("Data/Box", file, damage, std::string(Name(damage)) + file);
            testing::internal::CaptureStdout();
            ZuModel* model = ZuModelCache::GetInstance().Get(dir + "box.gltf");
            testing::internal::GetCapturedStdout();
            ASSERT_NE(model, nullptr);
            EXPECT_TRUE(model->Nodes.empty());
            DrawPlacedModel(Matrix::Identity, model);
            float distance = -1.0f;
            Vector3 normal;
            EXPECT_FALSE(RayToModel(model, &Matrix::Identity, &above, &down, &distance, &normal));
        }
        SCOPED_TRACE(std::string("box.png ") + Name(damage));
        const std::string dir = SpoiledCopy("Data/Box", "box.png", damage, std::string(Name(damage)) + "png");
        testing::internal::CaptureStdout();
        ZuModel* model = ZuModelCache::GetInstance().Get(dir + "box.gltf");
        testing::internal::GetCapturedStdout();
        ASSERT_NE(model, nullptr);
        DrawPlacedModel(Matrix::Identity, model);
        float distance = -1.0f;
        Vector3 normal;
        // The glTF parser decodes the images a file names, and a cut-short image
        // fails the whole parse: the model is then empty, like a spoiled .gltf.
        if (damage == Damage::Halved && model->Nodes.empty()) {
            EXPECT_TRUE(model->Materials.empty());
            continue;
        }
        ASSERT_EQ(model->Materials.size(), 1u);
        EXPECT_EQ(model->Materials[0].BaseColorTex, ZuDirect3D::GetInstance().WhiteTexture) << "drawn untextured";
        EXPECT_TRUE(RayToModel(model, &Matrix::Identity, &above, &down, &distance, &normal)) << "still a box";
    }
}

TEST_F(AssetBadInput, SpoiledImagesLeaveEmptyTextures)
{
    for (Damage damage : Damages) {
        for (const char* file : {"smoke.png", "hit.jpg"}) {
            SCOPED_TRACE(std::string(file) + " " + Name(damage));
            const std::string dir = SpoiledCopy("Data/Texture", file, damage, std::string(Name(damage)) + file);
            ZuTexture* texture = ZuTextureCache::GetInstance().Get(dir + file);
            ASSERT_NE(texture, nullptr);
            EXPECT_EQ(texture->SRV, nullptr);
        }
    }
}

TEST(AssetBadSound, SpoiledSoundsAreSilentHandlesThatDoNothing)
{
    DirectX::AudioTest::SetManualRendering(true, 48000);
    ZuAudioManager::GetInstance().Init();
    ASSERT_TRUE(ZuAudioManager::GetInstance().Engine);
    for (Damage damage : Damages) {
        for (const char* file : {"pressEnter.wav", "titleBGM.wav"}) {
            SCOPED_TRACE(std::string(file) + " " + Name(damage));
            const std::string path = ScratchFolder(std::string("sound-") + Name(damage) + file) + file;
            fs::copy_file(std::string("Data/Sound/") + file, path, fs::copy_options::overwrite_existing);
            Spoil(path, damage);
            std::shared_ptr<ZuSoundEffect> effect;
            ZuSoundInstanceHandle sound = ZuLoadSound(effect, path, false);
            // A cut-short file may still hold a playable start; whatever loads, every call runs.
            sound->SetVolume(0.5f);
            sound->Play(false, true);
            ZuAudioManager::GetInstance().Update();
            sound->Stop();
            if (damage != Damage::Halved) {
                EXPECT_FALSE(sound) << "nothing to play";
            }
        }
    }
    ZuAudioManager::GetInstance().Release();
    DirectX::AudioTest::SetManualRendering(false);
}
