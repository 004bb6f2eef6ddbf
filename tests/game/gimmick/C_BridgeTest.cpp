#include "game/gimmick/C_Bridge.h"

#include "enemy/effect/BillboardRotation.h"
#include "framework/ZuAudioManager.h"
#include "game/MovementHelpers.h"
#include "game/RayTests.h"
#include "platform/os/CRuntime.h"
#include "tests/enemy/effect/EffectTestSupport.h"
#include "tests/support/WavFile.h"
#include "tests/support/EveryModelDraw.h"

#include <cmath>
#include <filesystem>

namespace {

using effecttest::Matrix;
using effecttest::Vector3;
using DirectX::SimpleMath::Vector4;

constexpr int Rate = 48000;
constexpr std::size_t SamplesPerFrame = Rate / 60;
const Vector3 Hinge(55.0f, 15.0f, 302.0f);

ZuAudioManager& Audio()
{
    return ZuAudioManager::GetInstance();
}

Matrix BridgeWorld(float angleDegrees)
{
    return Matrix::CreateRotationY(90.0f * DegreesToRadians) * Matrix::CreateRotationZ(angleDegrees * DegreesToRadians) *
           Matrix::CreateTranslation(Hinge);
}

void ExpectNear(const Matrix& actual, const Matrix& expected)
{
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_NEAR(actual.m[row][column], expected.m[row][column], 1e-4f) << "row " << row << ", column " << column;
}

// A one-material model of `vertices` and `faces`, put in the cache under `path`.
void PutModel(const char* path, const std::vector<ZuMeshVertex>& vertices, const std::vector<ZuMeshFace>& faces,
              const Vector4& colour = {1, 1, 1, 1})
{
    ZuModelCache::GetInstance().Entries[path] = shadertest::OneColourModel(vertices, faces, colour);
}

// A flat model: x0..x1 by y0..y1 in the model's own x-y plane at `depth`.
void PutSquare(const char* path, float x0, float y0, float x1, float y1, float depth, const Vector4& colour)
{
    std::vector<ZuMeshVertex> vertices;
    std::vector<ZuMeshFace> faces;
    shadertest::AppendQuad(vertices, faces, x0, y0, x1, y1);
    for (ZuMeshVertex& v : vertices)
        v.Pos[2] = depth;
    PutModel(path, vertices, faces, colour);
}

// The deck of the bridge in its own frame: 30 wide across x, 50 long along +z
// from the hinge, flat at y 0.
void PutDeck(const char* path)
{
    std::vector<ZuMeshVertex> vertices;
    std::vector<ZuMeshFace> faces;
    shadertest::AppendQuad(vertices, faces, -15.0f, 0.0f, 15.0f, 50.0f);
    for (ZuMeshVertex& v : vertices) {
        v.Pos[2] = v.Pos[1];
        v.Pos[1] = 0.0f;
    }
    PutModel(path, vertices, faces);
}

// A bridge in an empty folder of its own (no Data/ file exists until a test
// writes it), over an audio engine that mixes into memory: sound time passes
// only as the frames run.
class C_BridgeTest : public effecttest::EffectTest {
protected:
    void SetUp() override
    {
        effecttest::EffectTest::SetUp();
        if (HasFatalFailure())
            return;
        DirectX::AudioTest::SetManualRendering(true, Rate);
        Audio().Init();
        ASSERT_TRUE(Audio().Engine);
    }

    void TearDown() override
    {
        bridge.reset();
        Audio().Release();
        DirectX::AudioTest::SetManualRendering(false);
        effecttest::EffectTest::TearDown();
    }

    // The thud: a sine of `seconds`.
    static void WriteThud(double seconds)
    {
        std::filesystem::create_directories("Data/Sound");
        const auto bytes = wavfile::Encode({wavfile::kPcm, 1, Rate, 16, false},
                                           wavfile::Sine(500.0, Rate, static_cast<int>(seconds * Rate), 0.25f));
        gltftest::WriteFile(C_Bridge::DownSoundPath, bytes.data(), bytes.size());
    }

    C_Bridge& Make()
    {
        bridge.reset(new C_Bridge());
        return *bridge;
    }

    // What a game frame does to the bridge once the rope is cut: the sword
    // attack's Down, the gimmick manager's Update, then the audio layer's turn.
    void Frame(bool down = true)
    {
        if (down)
            bridge->Down();
        bridge->Update();
        Audio().Engine->Render(SamplesPerFrame);
        Audio().Update();
    }
    void Frames(int count, bool down = true)
    {
        for (int i = 0; i < count; ++i)
            Frame(down);
    }

    bool ThudPlaying() { return bridge->DownSound->Instance->GetState() == DirectX::PLAYING; }
    static double Heard() { return wavfile::Measure(Audio().Engine->Render(4800)).Both(); }

    effecttest::Owned<C_Bridge> bridge;
};

} // namespace

TEST_F(C_BridgeTest, StandsRaisedAtItsHingeWithItsModelsAndASilentThud)
{
    WriteThud(0.1);
    const C_Bridge& b = Make();
    ExpectNear(b.World, BridgeWorld(90.0f));
    EXPECT_EQ(b.Translation, Matrix::CreateTranslation(Hinge));
    EXPECT_EQ(b.Angle, 90.0f);
    EXPECT_EQ(b.Speed, 0.0f);
    EXPECT_FALSE(b.Lowering);
    EXPECT_EQ(b.LandCount, 0);
    EXPECT_EQ(b.SoundCounter, -1);
    EXPECT_TRUE(b.Smokes.empty());
    // Raised, the far end of the deck (50 along the model's z) stands 50 above the hinge.
    const Vector3 farEnd = Vector3::Transform({0.0f, 0.0f, 50.0f}, b.World);
    EXPECT_NEAR((farEnd - Vector3(55.0f, 65.0f, 302.0f)).Length(), 0.0f, 1e-4f);

    ZuModelCache& cache = ZuModelCache::GetInstance();
    EXPECT_EQ(b.Model, cache.Get(C_Bridge::ModelPath));
    EXPECT_EQ(b.CollisionModel, cache.Get(C_Bridge::CollisionModelPath));
    EXPECT_EQ(cache.Entries.size(), 2u);

    ASSERT_TRUE(b.DownSound);
    EXPECT_EQ(b.DownSound->Source, b.DownSoundEffect);
    EXPECT_EQ(b.DownSound->Emitter.CurveDistanceScaler, 30.0f);
    EXPECT_FALSE(ThudPlaying());
    EXPECT_TRUE(Audio().PlayList.empty());
}

// Each Down adds 0.02 to the speed and takes it off the angle, so after n calls
// the angle is 90 - 0.01 n (n + 1); the 95th would take it to -1.2 and lands
// it at 0. The hinge alone turns: the translation never moves.
TEST_F(C_BridgeTest, SwingsDownFasterEveryFrameAndLandsOnTheNinetyFifth)
{
    WriteThud(0.1);
    C_Bridge& b = Make();
    for (int n = 1; n <= 120; ++n) {
        SCOPED_TRACE(testing::Message() << "frame " << n);
        Frame();
        const float angle = n < 95 ? 90.0f - 0.01f * n * (n + 1) : 0.0f;
        EXPECT_TRUE(b.Lowering);
        EXPECT_NEAR(b.Speed, 0.02f * n, 1e-4f);
        EXPECT_NEAR(b.Angle, angle, 1e-3f);
        ExpectNear(b.World, BridgeWorld(b.Angle));
        EXPECT_EQ(b.World.Translation(), Hinge);
        EXPECT_EQ(b.LandCount, std::max(0, n - 94));
        EXPECT_EQ(b.SoundCounter, std::max(-1, n - 95));
        if (n < 95) {
            ASSERT_TRUE(b.Smokes.empty());
            ASSERT_FALSE(ThudPlaying());
        }
        if (n == 95) {
            EXPECT_EQ(b.Smokes.size(), 2u);
            EXPECT_TRUE(ThudPlaying());
        }
        if (n == 1) {
            EXPECT_FLOAT_EQ(b.Angle, 89.98f);
        }
        if (n == 94) {
            EXPECT_GT(b.Angle, 0.0f);
        }
    }
    // Lowered, the deck lies flat toward the castle.
    const Vector3 farEnd = Vector3::Transform({0.0f, 0.0f, 50.0f}, b.World);
    EXPECT_NEAR((farEnd - Vector3(105.0f, 15.0f, 302.0f)).Length(), 0.0f, 1e-4f);
}

// The two puffs rise at the far end, 15 to either side, already grown once and
// facing the camera when the landing frame draws them; each lives out its own
// size. The thud plays once, at the hinge, kept alive by the play list; the
// Down calls that go on after the landing bring neither dust nor thud again.
TEST_F(C_BridgeTest, TheLandingRaisesTwoPuffsAndOneThud)
{
    WriteThud(0.1);
    C_Bridge& b = Make();
    LookFrom({0.0f, 40.0f, 250.0f}, Hinge);
    Frames(94);
    crt::FeedRandForTest({2, 2, 1, 4, 2, 2, 1, 0}); // no scatter; sizes 6 and 2
    Frame();

    ASSERT_EQ(b.Smokes.size(), 2u);
    const Vector3 sources[] = {{105.0f, 17.0f, 287.0f}, {105.0f, 17.0f, 317.0f}};
    const float sizes[] = {6.1f, 2.1f};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(b.Smokes[i]->Position, sources[i]);
        EXPECT_NEAR(b.Smokes[i]->Size, sizes[i], 1e-5f);
        ExpectNear(b.Smokes[i]->Billboard, BillboardRotation());
    }
    Shaders().EffectShader.SetToDevice();
    const std::uint64_t before = d3d11_test::GetCounters().Draws;
    b.DrawSmoke();
    EXPECT_EQ(d3d11_test::GetCounters().Draws - before, 2u);

    EXPECT_TRUE(ThudPlaying());
    EXPECT_EQ(b.DownSound->Emitter.Position, Hinge);
    EXPECT_EQ(Audio().PlayList.count(b.DownSound.get()), 1u);

    // The puff of size 6 is finished on its 40th update, the one of size 2 on its 80th.
    C_Smoke* const small = b.Smokes[1];
    Frames(38);
    EXPECT_EQ(b.Smokes.size(), 2u);
    Frame();
    ASSERT_EQ(b.Smokes.size(), 1u);
    EXPECT_EQ(b.Smokes[0], small);
    Frames(39);
    EXPECT_EQ(b.Smokes.size(), 1u);
    Frame();
    EXPECT_TRUE(b.Smokes.empty());

    for (int frame = 0; frame < 300; ++frame) {
        Frame();
        ASSERT_TRUE(b.Smokes.empty());
        ASSERT_FALSE(ThudPlaying()) << "the 0.1 s thud ended long ago";
    }
    EXPECT_TRUE(Audio().PlayList.empty());
    EXPECT_EQ(b.LandCount, 1 + 39 + 40 + 300);
}

// Once the player is dead its update no longer lowers the bridge: a bridge that
// landed the frame before still shows its landing only once.
TEST_F(C_BridgeTest, ShowsTheLandingOnceWhenDownStopsComingAfterIt)
{
    WriteThud(0.1);
    C_Bridge& b = Make();
    Frames(95);
    ASSERT_EQ(b.Smokes.size(), 2u);
    for (int frame = 0; frame < 60; ++frame) {
        Frame(false);
        ASSERT_LE(b.Smokes.size(), 2u);
    }
    EXPECT_FALSE(ThudPlaying()) << "not restarted every frame";
    EXPECT_EQ(b.LandCount, 1);
    EXPECT_EQ(b.SoundCounter, 0);
}

// Every Update moves the thud to the hinge and places it against the listener
// of that frame, before the landing as after it.
TEST_F(C_BridgeTest, HearsTheThudFromWhereTheListenerIsEachFrame)
{
    WriteThud(2.0);
    C_Bridge& b = Make();
    b.Update();
    EXPECT_EQ(b.DownSound->Emitter.Position, Hinge);

    Audio().Listener.Position = Hinge;
    Frames(95);
    ASSERT_TRUE(ThudPlaying());
    const double near = Heard();
    ASSERT_GT(near, 0.05);

    // Ten times the curve distance of 30 away: far quieter, yet heard.
    Audio().Listener.Position = Hinge + Vector3(0.0f, 0.0f, 300.0f);
    Frame();
    Heard(); // the mixer ramps to the new level
    const double far = Heard() / near;
    EXPECT_LT(far, 0.15);
    EXPECT_GT(far, 0.02);

    Audio().Listener.Position = Hinge;
    Frame();
    Heard();
    EXPECT_NEAR(Heard() / near, 1.0, 0.05);
}

// The player tests the one collision model as a wall while the bridge is raised
// and as a floor once Lowering is set; the model turns with the hinge between
// the two.
TEST_F(C_BridgeTest, ItsCollisionModelIsAWallRaisedAndAFloorLowered)
{
    PutDeck(C_Bridge::CollisionModelPath);
    C_Bridge& b = Make();
    const Vector3 wallRay[2] = {{45.0f, 20.0f, 302.0f}, {1.0f, 0.0f, 0.0f}};  // walking at the raised bridge
    const Vector3 floorRay[2] = {{70.0f, 25.0f, 302.0f}, {0.0f, -1.0f, 0.0f}}; // standing over the end point
    const auto hit = [&](const Vector3* ray, float* distance) {
        Vector3 normal;
        return RayToModel(b.CollisionModel, &b.World, &ray[0], &ray[1], distance, &normal);
    };

    b.Update();
    float distance = -1.0f;
    EXPECT_FALSE(b.Lowering);
    ASSERT_TRUE(hit(wallRay, &distance));
    EXPECT_NEAR(distance, 10.0f, 1e-3f);
    EXPECT_FALSE(hit(floorRay, &distance));

    Frames(95);
    EXPECT_TRUE(b.Lowering);
    EXPECT_FALSE(hit(wallRay, &distance));
    ASSERT_TRUE(hit(floorRay, &distance));
    EXPECT_NEAR(distance, 10.0f, 1e-3f);
}

// The bridge shows lit where its angle puts it; its collision model, drawn over
// it in red, leaves nothing on the screen.
TEST_F(C_BridgeTest, DrawsTheBridgeAtItsAngleAndItsCollisionModelUnseen)
{
    const SubmitEveryModelDraw everyDraw; // the draws counted are those the pieces ask for
    SetHalfAmbientLight();
    PutSquare(C_Bridge::ModelPath, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f, {1, 1, 1, 1});
    PutSquare(C_Bridge::CollisionModelPath, -1.0f, -1.0f, 1.0f, 1.0f, 0.25f, {1, 0, 0, 1});
    C_Bridge& b = Make();

    const auto drawnThrough = [&](float angle) {
        cbCamera& camera = Shaders().CBCamera.GetData();
        camera.g_mV = BridgeWorld(angle).Invert();
        camera.g_mP = Matrix::Identity;
        Shaders().CBCamera.Write();
        Clear();
        Shaders().ModelShader.SetToDevice();
        const std::uint64_t before = d3d11_test::GetCounters().Draws;
        b.Draw();
        EXPECT_EQ(d3d11_test::GetCounters().Draws - before, 2u);
        return Centre();
    };
    const shadertest::Pixel lit{128, 128, 128, 255};
    b.Update();
    EXPECT_TRUE(shadertest::Near(drawnThrough(90.0f), lit));
    EXPECT_TRUE(shadertest::Near(drawnThrough(0.0f), effecttest::Nothing, 0));
    Frames(95);
    EXPECT_TRUE(shadertest::Near(drawnThrough(0.0f), lit));
    EXPECT_TRUE(shadertest::Near(drawnThrough(90.0f), effecttest::Nothing, 0));
}

// Release stops the thud at once (the play list then lets it go), frees the
// dust's buffers and drops the models; a second Release and draws after it do
// nothing.
TEST_F(C_BridgeTest, ReleaseStopsTheThudAndFreesTheDust)
{
    WriteThud(2.0);
    const int gpuObjects = d3d11_test::LiveObjectCount();
    C_Bridge& b = Make();
    Frames(95);
    ASSERT_TRUE(ThudPlaying());
    ASSERT_EQ(b.Smokes.size(), 2u);
    const std::weak_ptr<ZuSoundInstance> thud = b.DownSound;
    const std::weak_ptr<ZuSoundEffect> loaded = b.DownSoundEffect;

    b.Release();
    EXPECT_EQ(b.Model, nullptr);
    EXPECT_EQ(b.CollisionModel, nullptr);
    EXPECT_TRUE(b.Smokes.empty());
    EXPECT_EQ(b.Smokes.capacity(), 0u);
    EXPECT_FALSE(b.DownSound);
    EXPECT_FALSE(b.DownSoundEffect);
    ASSERT_FALSE(thud.expired()) << "still in the play list";
    EXPECT_EQ(thud.lock()->Instance->GetState(), DirectX::STOPPED);
    EXPECT_LT(Heard(), 1e-6);
    Audio().Update();
    EXPECT_TRUE(thud.expired());
    EXPECT_TRUE(loaded.expired());
    UnbindVertexBuffer();
    EXPECT_EQ(d3d11_test::LiveObjectCount(), gpuObjects);

    b.Release();
    const std::uint64_t before = d3d11_test::GetCounters().Draws;
    b.Draw();
    b.DrawSmoke();
    EXPECT_EQ(d3d11_test::GetCounters().Draws, before);
}

// With no model, sound or smoke file the bridge still lowers, lands and
// releases: silently, and showing nothing.
TEST_F(C_BridgeTest, WithoutItsFilesLowersSilentlyAndShowsNothing)
{
    C_Bridge& b = Make();
    EXPECT_FALSE(b.DownSound);
    ASSERT_NE(b.Model, nullptr);
    ASSERT_NE(b.CollisionModel, nullptr);
    LookFrom({0.0f, 40.0f, 250.0f}, Hinge);
    for (int frame = 1; frame <= 200; ++frame) {
        Frame();
        Shaders().ModelShader.SetToDevice();
        b.Draw();
        Shaders().EffectShader.SetToDevice();
        b.DrawSmoke();
        if (frame == 95) {
            EXPECT_EQ(b.Smokes.size(), 2u);
        }
    }
    EXPECT_EQ(b.Angle, 0.0f);
    effecttest::ExpectNothingDrawn(ReadBack());
    EXPECT_TRUE(Audio().PlayList.empty());
    b.Release();
}
