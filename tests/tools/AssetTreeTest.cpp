// The generated asset tree holds every file the game names, and each loads
// through the game's own loaders as the code uses it.
#include "tests/tools/AssetPaths.h"

#include "framework/ZuAudioManager.h"
#include "framework/ZuGLTFModel.h"
#include "framework/ZuModel.h"
#include "framework/ZuSoundEffect.h"
#include "framework/ZuTexture.h"
#include "tests/support/GpuTestSupport.h"
#include "tests/support/WavFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Keeps the last slash, so "Data/Box/box.gltf" gives "Data/Box/" and a file name can be appended
// directly. Without a slash, rfind returns npos, npos + 1 wraps to 0 and the result is empty.
std::string Folder(const std::string& path) { return path.substr(0, path.rfind('/') + 1); }

// Six times the signed volume of the mesh: positive when its faces point out.
double SignedVolume(const ZuGLTFNode& node)
{
    // Each face forms a tetrahedron with the origin, and a . (b x c) is six times its signed
    // volume. Over a closed mesh the parts outside the solid cancel, so the sign depends only on
    // the winding and not on where the origin lies. On an open mesh the sum shifts with the
    // origin, which is why such models are exempted by IsOpen. Vertex indices are used unchecked
    // here, so callers must have checked them.
    double sum = 0.0;
    for (const ZuMeshFace& f : node.Faces) {
        const auto& a = node.Vertices[f.Idx[0]].Pos;
        const auto& b = node.Vertices[f.Idx[1]].Pos;
        const auto& c = node.Vertices[f.Idx[2]].Pos;
        const double cx = double(b[1]) * c[2] - double(b[2]) * c[1];
        const double cy = double(b[2]) * c[0] - double(b[0]) * c[2];
        const double cz = double(b[0]) * c[1] - double(b[1]) * c[0];
        sum += a[0] * cx + a[1] * cy + a[2] * cz;
    }
    return sum;
}

bool IsOpen(const char* path)
{
    // Compares the text, since equal literals in two arrays need not share an address.
    for (const char* open : assets::OpenModelPaths)
        if (std::strcmp(open, path) == 0)
            return true;
    return false;
}

} // namespace

TEST(AssetTree, EveryModelParsesCleanlyWithTrianglesFacingOutward)
{
    for (const char* path : assets::ModelPaths) {
        SCOPED_TRACE(path);
        // The loader's output is captured so that the "Err:" and "Warn:" lines in it can fail the
        // test even when a model is returned.
        testing::internal::CaptureStdout();
        const std::shared_ptr<ZuGLTFModel> model = ZuLoadGLTFModel(path);
        const std::string printed = testing::internal::GetCapturedStdout();
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(printed.find("Err:"), std::string::npos) << printed;
        EXPECT_EQ(printed.find("Warn:"), std::string::npos) << printed;
        // Must stop the test on failure, because Nodes[0] is read next.
        ASSERT_EQ(model->Nodes.size(), 1u);
        const ZuGLTFNode& node = *model->Nodes[0];
        EXPECT_EQ(model->RootNodes.size(), 1u);
        EXPECT_FALSE(node.Subsets.empty());
        for (const ZuMeshSubset& s : node.Subsets)
            EXPECT_LT(s.MaterialNo, model->Materials.size());
        // Every vertex has a unit normal, every index a vertex.
        for (const ZuMeshVertex& v : node.Vertices)
            EXPECT_NEAR(std::hypot(v.Normal[0], v.Normal[1], v.Normal[2]), 1.0, 1e-3);
        // A bad index ends the test here, before SignedVolume would read past the vertices with
        // it.
        for (const ZuMeshFace& f : node.Faces)
            for (std::uint32_t i : f.Idx)
                ASSERT_LT(i, node.Vertices.size());
        // The sky is also listed as open, so it has to be picked out before the IsOpen branch. Its
        // faces point inward and its sum must be negative, while the other open models get no
        // check of sign.
        if (std::strcmp(path, "Data/Sky/Sky.gltf") == 0) {
            EXPECT_LT(SignedVolume(node), 0.0) << "the sky is seen from inside";
        } else if (!IsOpen(path)) {
            EXPECT_GT(SignedVolume(node), 0.0) << "faces point out after the loader's mirror";
        }
    }
}

class AssetImages : public testing::Test {
protected:
    GpuSession gpu{64, 64};

    // The image's texels as the game's texture loader makes them.
    static Image Texels(const char* path)
    {
        // A failed load yields an empty Image, so tests check the width before they read texels.
        ZuTexture texture;
        if (!texture.Load(path, false, false, false))
            return {};
        ID3D11Resource* resource = nullptr;
        // GetResource adds a reference, which is given back below once the texels have been copied
        // out.
        texture.SRV->GetResource(&resource);
        const Image image = ReadTexture(static_cast<ID3D11Texture2D*>(resource));
        resource->Release();
        return image;
    }
};

TEST_F(AssetImages, EveryImageLoadsAtTheSizeTheCodeDraws)
{
    ASSERT_TRUE(gpu.Started());
    for (const assets::ImageNeed& need : assets::ImageNeeds) {
        SCOPED_TRACE(need.Path);
        ZuTexture texture;
        ASSERT_TRUE(texture.Load(need.Path, false, false, false));
        // For a need that isn't exact the sizes are lower limits: hitPoint.png may be larger than
        // 280 x 10, and a need of 0 x 0 accepts any size.
        if (need.Exact) {
            EXPECT_EQ(texture.Desc.Width, static_cast<UINT>(need.Width));
            EXPECT_EQ(texture.Desc.Height, static_cast<UINT>(need.Height));
        } else {
            EXPECT_GE(texture.Desc.Width, static_cast<UINT>(need.Width));
            EXPECT_GE(texture.Desc.Height, static_cast<UINT>(need.Height));
        }
    }
}

// The smoke shows one 32 x 32 cell of its sheet, at texel (224, 64): a puff
// there, thick in the middle and clear at the rim.
TEST_F(AssetImages, TheSmokeCellTheGameShowsHoldsAPuff)
{
    ASSERT_TRUE(gpu.Started());
    const Image image = Texels("Data/Texture/smoke.png");
    ASSERT_GE(image.Width, 256);
    // The middle of the 32 x 32 cell, at texel (240, 80). The cell ends at (256, 96), the least
    // size ImageNeeds asks of this sheet.
    EXPECT_GT(image.At(224 + 16, 64 + 16).a, 200);
    // Alpha below 26 is at most 25 / 255 = 0.098, just under the 0.1 limit.
    EXPECT_LT(image.At(224, 64).a, 26) << "under 0.1 alpha the sprite discards it";
}

// The gauges' frame is also what the letterbox bars and the screen fades draw:
// opaque and near-black, so the bars are black and a fade ends in black.
TEST_F(AssetImages, TheGaugeFrameIsOpaqueAndNearBlack)
{
    ASSERT_TRUE(gpu.Started());
    const Image image = Texels("Data/Texture/hitPointGauge.png");
    // With an empty image the loops below would run zero times and the test would pass without
    // checking a texel.
    ASSERT_GT(image.Width, 0);
    constexpr int NearBlack = 24; // of 255, in every channel
    for (int y = 0; y < image.Height; ++y)
        for (int x = 0; x < image.Width; ++x) {
            const Rgba texel = image.At(x, y);
            ASSERT_EQ(int(texel.a), 255) << x << ", " << y;
            ASSERT_LE(int(std::max({texel.r, texel.g, texel.b})), NearBlack) << x << ", " << y;
        }
}

TEST_F(AssetImages, EveryModelsTexturesLoadFromBesideIt)
{
    ASSERT_TRUE(gpu.Started());
    int textured = 0;
    for (const char* path : assets::ModelPaths) {
        SCOPED_TRACE(path);
        testing::internal::CaptureStdout();
        const std::shared_ptr<ZuGLTFModel> model = ZuLoadGLTFModel(path);
        testing::internal::GetCapturedStdout();
        ASSERT_NE(model, nullptr);
        for (const ZuGLTFMaterial& m : model->Materials) {
            // A material without an image is drawn in its plain colour and has nothing to load.
            if (m.BaseColorTexture.empty())
                continue;
            ZuTexture texture;
            EXPECT_TRUE(texture.Load(Folder(path) + m.BaseColorTexture, false, false, false)) << m.BaseColorTexture;
            ++textured;
        }
    }
    // Counts textured materials, so an image used by two models counts twice. It keeps the test
    // from passing when the models name no images at all.
    EXPECT_GT(textured, 20) << "grass, earth, bricks, planks, rock and the rest";
}

namespace {

struct WavInfo {
    int Format = 0, Channels = 0, Rate = 0, Bits = 0;
    std::vector<std::int16_t> Samples;
};

// The chunks of a RIFF WAVE file, read plainly.
WavInfo ReadWav(const std::string& path)
{
    const std::vector<std::uint8_t> bytes = wavfile::ReadFile(path);
    WavInfo info;
    // RIFF numbers are little-endian, so they are put together byte by byte, whatever the
    // alignment of the offset.
    auto u32 = [&](std::size_t at) {
        return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 | std::uint32_t(bytes[at + 2]) << 16 |
               std::uint32_t(bytes[at + 3]) << 24;
    };
    auto u16 = [&](std::size_t at) { return int(bytes[at] | bytes[at + 1] << 8); };
    // Chunks begin after the 12 bytes of "RIFF", size and "WAVE". Each has an 8-byte header, a
    // four-letter id and a size, so a chunk's body starts at + 8.
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id(bytes.begin() + at, bytes.begin() + at + 4);
        const std::uint32_t size = u32(at + 4);
        if (id == "fmt ") {
            info.Format = u16(at + 8);
            info.Channels = u16(at + 10);
            info.Rate = int(u32(at + 12));
            info.Bits = u16(at + 22);
        } else if (id == "data") {
            // Stops at the end of the chunk or of the file, whichever comes first, and takes two
            // bytes a step, which fits 16-bit samples only.
            for (std::size_t i = at + 8; i + 1 < at + 8 + size && i + 1 < bytes.size(); i += 2)
                info.Samples.push_back(static_cast<std::int16_t>(u16(i)));
        }
        // Chunks are padded to an even length that their size leaves out: a body of 5 bytes moves
        // on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return info;
}

class AssetSounds : public testing::Test {
protected:
    static constexpr int MixRate = 48000;
    void SetUp() override
    {
        // Manual rendering is set before Init and unset after Release, so the engine lives wholly
        // within that mode. TearDown runs even when the assertion below fails.
        DirectX::AudioTest::SetManualRendering(true, MixRate);
        ZuAudioManager::GetInstance().Init();
        ASSERT_TRUE(ZuAudioManager::GetInstance().Engine);
    }
    void TearDown() override
    {
        ZuAudioManager::GetInstance().Release();
        DirectX::AudioTest::SetManualRendering(false);
    }
};

} // namespace

TEST_F(AssetSounds, EverySoundIsSixteenBitPcmTheAudioLayerPlays)
{
    std::vector<const char*> paths(assets::EffectSoundPaths.begin(), assets::EffectSoundPaths.end());
    for (const assets::MusicNeed& music : assets::MusicNeeds)
        paths.push_back(music.Path);
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        const WavInfo wav = ReadWav(path);
        EXPECT_EQ(wav.Format, wavfile::kPcm);
        EXPECT_EQ(wav.Bits, 16);
        EXPECT_EQ(wav.Channels, 1);
        EXPECT_TRUE(wav.Rate == 22050 || wav.Rate == 44100) << wav.Rate;
        EXPECT_FALSE(wav.Samples.empty());
        // A fresh, empty pointer for each path, so no sound is carried over from the one before.
        std::shared_ptr<ZuSoundEffect> effect;
        const ZuSoundInstanceHandle instance = ZuLoadSound(effect, path, false);
        ASSERT_TRUE(instance) << "loaded by the audio layer";
    }
}

// A restarted or ended music must not click: each starts and ends in silence.
TEST_F(AssetSounds, MusicsLastAsTheCodeNeedsAndStartAndEndSilent)
{
    constexpr int Quiet = 64; // of 32767
    for (const assets::MusicNeed& music : assets::MusicNeeds) {
        SCOPED_TRACE(music.Path);
        const WavInfo wav = ReadWav(music.Path);
        ASSERT_GT(wav.Rate, 0);
        // Samples over rate gives seconds only for one channel, which the test above requires. The
        // title music may last at most 2821 / 60 = 47.02 seconds, so it has ended before the code
        // restarts it.
        const double seconds = static_cast<double>(wav.Samples.size()) / wav.Rate;
        EXPECT_GE(seconds, music.MinSeconds);
        EXPECT_LE(seconds, music.MaxSeconds);
        ASSERT_FALSE(wav.Samples.empty());
        EXPECT_LE(std::abs(wav.Samples.front()), Quiet);
        EXPECT_LE(std::abs(wav.Samples.back()), Quiet);
        int loudest = 0;
        // Widened to int first, since the magnitude of -32768 doesn't fit in 16 bits.
        for (std::int16_t s : wav.Samples)
            loudest = std::max(loudest, std::abs(int(s)));
        EXPECT_GT(loudest, 10000) << "it is heard";
    }
}
