#include "platform/audio/Audio.h"
#include "tests/support/WavFile.h"

#include <alsa/asoundlib.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <thread>

using namespace DirectX;
using SimpleMath::Vector3;

namespace {

constexpr int kRate = 48000;

using wavfile::Level;
using wavfile::Measure;

WideString Wide(const std::string& path)
{
    return WideString(path.begin(), path.end());
}

// A sine of `frames` frames, the same in every channel, written as a 16-bit WAV
// file and loaded.
std::unique_ptr<SoundEffect> LoadSine(AudioEngine& engine, const std::string& name, int frames, int channels = 1)
{
    std::vector<float> samples;
    for (float s : wavfile::Sine(1000.0, kRate, frames, 0.25f))
        samples.insert(samples.end(), static_cast<std::size_t>(channels), s);
    const auto path = wavfile::WriteScratch(name, wavfile::Encode({wavfile::kPcm, channels, kRate, 16, false}, samples));
    return std::make_unique<SoundEffect>(&engine, Wide(path).c_str());
}

// Engines that mix into memory: what the test hears is exact and time moves only
// when it renders.
class AudioEngineManual : public testing::Test
{
protected:
    void SetUp() override
    {
        AudioTest::SetManualRendering(true, kRate);
        engine = std::make_unique<AudioEngine>();
    }
    void TearDown() override { AudioTest::SetManualRendering(false); }

    // The level a positional instance is heard at, placed by `listener` and `emitter`.
    Level HeardAt(const AudioListener& listener, const AudioEmitter& emitter, int channels = 1)
    {
        auto effect = LoadSine(*engine, "audio_engine_positional.wav", kRate, channels);
        auto instance = effect->CreateInstance(SoundEffectInstance_Use3D | SoundEffectInstance_ReverbUseFilters);
        instance->Apply3D(listener, emitter, false);
        instance->Play();
        return Measure(engine->Render(4800));
    }

    std::unique_ptr<AudioEngine> engine;
};

} // namespace

TEST_F(AudioEngineManual, StatesFollowPlayPauseResumeAndStop)
{
    auto effect = LoadSine(*engine, "audio_engine_states.wav", 4800);
    auto instance = effect->CreateInstance();
    EXPECT_EQ(instance->GetState(), STOPPED);
    instance->Pause();
    instance->Resume();
    EXPECT_EQ(instance->GetState(), STOPPED) << "pause and resume change nothing on a stopped sound";

    instance->Play();
    EXPECT_EQ(instance->GetState(), PLAYING);
    instance->Pause();
    EXPECT_EQ(instance->GetState(), PAUSED);
    engine->Render(9600);
    EXPECT_EQ(instance->GetState(), PAUSED) << "a paused sound does not run out";
    instance->Resume();
    EXPECT_EQ(instance->GetState(), PLAYING);
    instance->Stop();
    EXPECT_EQ(instance->GetState(), STOPPED);
    instance->Resume();
    EXPECT_EQ(instance->GetState(), STOPPED);
}

TEST_F(AudioEngineManual, OneShotEndsWithItsSamplesAndALoopGoesOn)
{
    auto effect = LoadSine(*engine, "audio_engine_end.wav", 4800);
    EXPECT_EQ(effect->GetSampleDuration(), 4800u);
    auto once = effect->CreateInstance();
    auto looped = effect->CreateInstance();
    once->Play(false);
    looped->Play(true);
    EXPECT_TRUE(looped->IsLooped());
    engine->Render(4000);
    EXPECT_EQ(once->GetState(), PLAYING);
    engine->Render(1024);
    EXPECT_EQ(once->GetState(), STOPPED);
    engine->Render(48000);
    EXPECT_EQ(looped->GetState(), PLAYING);
    // Stopping without "immediate" lets a loop finish its pass.
    looped->Stop(false);
    EXPECT_EQ(looped->GetState(), PLAYING);
    engine->Render(4800);
    EXPECT_EQ(looped->GetState(), STOPPED);
}

TEST_F(AudioEngineManual, VolumeScalesWhatIsHeard)
{
    auto effect = LoadSine(*engine, "audio_engine_volume.wav", kRate);
    auto instance = effect->CreateInstance();
    instance->Play();
    const double full = Measure(engine->Render(4800)).Both();
    ASSERT_GT(full, 0.05);
    instance->SetVolume(0.5f);
    EXPECT_NEAR(Measure(engine->Render(4800)).Both() / full, 0.5, 0.02);
    instance->Stop();
    instance->SetVolume(0.2f); // kept for the next play
    instance->Play();
    EXPECT_NEAR(Measure(engine->Render(4800)).Both() / full, 0.2, 0.02);
    instance->Stop();
    EXPECT_LT(Measure(engine->Render(4800)).Both(), 1e-4);
}

TEST_F(AudioEngineManual, DistanceCurveIsFlatInsideTheScalerAndHalvesAtTwice)
{
    AudioListener listener;
    listener.OrientFront = Vector3(0.0f, 0.0f, 1.0f);
    for (int channels : {1, 2}) {
        SCOPED_TRACE(channels == 1 ? "mono" : "stereo");
        AudioEmitter emitter;
        emitter.CurveDistanceScaler = 5.0f;
        emitter.Position = Vector3(0.0f, 0.0f, 2.0f);
        const double inside = HeardAt(listener, emitter, channels).Both();
        emitter.Position = Vector3(0.0f, 0.0f, 4.5f);
        const double nearEdge = HeardAt(listener, emitter, channels).Both();
        emitter.Position = Vector3(0.0f, 0.0f, 10.0f);
        const double twice = HeardAt(listener, emitter, channels).Both();
        ASSERT_GT(inside, 0.05);
        EXPECT_NEAR(nearEdge / inside, 1.0, 0.02);
        EXPECT_NEAR(twice / inside, 0.5, 0.02);
    }
}

TEST_F(AudioEngineManual, PanningFollowsTheListenerInLeftHandedCoordinates)
{
    // Left-handed, y up: facing +z, +x is to the right; facing +x, +z is to the left.
    struct Case
    {
        Vector3 front, top, emitter;
        bool left;
        int channels = 1;
    };
    const Case cases[] = {
        {{0, 0, 1}, {0, 1, 0}, {-5, 0, 0}, true},
        {{0, 0, 1}, {0, 1, 0}, {5, 0, 0}, false},
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 5}, true},
        {{0, 0, -1}, {0, 1, 0}, {-5, 0, 0}, false},
        // Front and top need not be unit length or perpendicular.
        {{0, 0, 3}, {0, 2, 1}, {-5, 0, 0}, true},
        // Both channels of a stereo sound come from the emitter.
        {{0, 0, 1}, {0, 1, 0}, {-5, 0, 0}, true, 2},
        {{0, 0, 1}, {0, 1, 0}, {5, 0, 0}, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "front " << c.front.x << "," << c.front.z << " emitter " << c.emitter.x
                                        << "," << c.emitter.z << " channels " << c.channels);
        AudioListener listener;
        listener.OrientFront = c.front;
        listener.OrientTop = c.top;
        AudioEmitter emitter;
        emitter.Position = c.emitter;
        const Level level = HeardAt(listener, emitter, c.channels);
        if (c.left)
            EXPECT_GT(level.left, 2.0 * level.right);
        else
            EXPECT_GT(level.right, 2.0 * level.left);
    }
}

TEST_F(AudioEngineManual, ListenerWithoutFacingHearsCentredButAttenuated)
{
    AudioListener listener;
    listener.OrientFront = Vector3(0.0f, 0.0f, 0.0f); // a player standing still
    AudioEmitter emitter;
    emitter.CurveDistanceScaler = 5.0f;
    emitter.Position = Vector3(-1.0f, 0.0f, 0.0f);
    const Level inside = HeardAt(listener, emitter);
    emitter.Position = Vector3(-10.0f, 0.0f, 0.0f);
    const Level twice = HeardAt(listener, emitter);
    ASSERT_GT(inside.Both(), 0.05);
    EXPECT_NEAR(inside.left, inside.right, 1e-3);
    EXPECT_NEAR(twice.Both() / inside.Both(), 0.5, 0.02);
}

TEST_F(AudioEngineManual, PlacementIsASnapshotAndPlainInstancesIgnoreIt)
{
    auto effect = LoadSine(*engine, "audio_engine_snapshot.wav", kRate);
    AudioListener listener;
    listener.OrientFront = Vector3(0.0f, 0.0f, 1.0f);
    AudioEmitter emitter;
    emitter.Position = Vector3(0.0f, 0.0f, 8.0f); // 1/8 of full level

    auto plain = effect->CreateInstance();
    plain->Play();
    const double full = Measure(engine->Render(4800)).Both();
    plain->Apply3D(listener, emitter, false);
    EXPECT_NEAR(Measure(engine->Render(4800)).Both() / full, 1.0, 0.02);
    plain->Stop();

    auto positional = effect->CreateInstance(SoundEffectInstance_Use3D);
    positional->Apply3D(listener, emitter, false);
    positional->Play();
    EXPECT_NEAR(Measure(engine->Render(4800)).Both() / full, 0.125, 0.01);
    // Moving the listener changes nothing until the next Apply3D.
    listener.Position = Vector3(0.0f, 0.0f, 8.0f);
    EXPECT_NEAR(Measure(engine->Render(4800)).Both() / full, 0.125, 0.01);
    positional->Apply3D(listener, emitter, false);
    engine->Render(4800); // the mixer glides to the new gain
    EXPECT_NEAR(Measure(engine->Render(4800)).Both() / full, 1.0, 0.02);
}

TEST_F(AudioEngineManual, VoicesGoOnlyToSoundsThatPlay)
{
    // Far more instances than the device has voices: since an instance holds a
    // voice only while it sounds, each can play in turn.
    auto effect = LoadSine(*engine, "audio_engine_voices.wav", 480);
    std::vector<std::unique_ptr<SoundEffectInstance>> instances;
    for (int i = 0; i < 600; ++i)
        instances.push_back(effect->CreateInstance(SoundEffectInstance_Use3D));
    for (auto& instance : instances) {
        instance->Play();
        ASSERT_EQ(instance->GetState(), PLAYING);
        instance->Stop();
    }
    // All at once: some stay silent when the voices run out, nothing breaks, and
    // the voices of sounds that ended serve again.
    int playing = 0;
    for (auto& instance : instances) {
        instance->Play();
        playing += instance->GetState() == PLAYING;
    }
    EXPECT_GT(playing, 200);
    EXPECT_LT(playing, 600);
    engine->Render(960);
    EXPECT_TRUE(engine->Update());
    for (auto& instance : instances)
        ASSERT_EQ(instance->GetState(), STOPPED);
    instances.back()->Play();
    EXPECT_EQ(instances.back()->GetState(), PLAYING);

    // Stereo sounds (the musics) draw on the same voices.
    auto music = LoadSine(*engine, "audio_engine_voices_stereo.wav", 480, 2);
    std::vector<std::unique_ptr<SoundEffectInstance>> musics;
    for (int i = 0; i < 8; ++i) {
        musics.push_back(music->CreateInstance());
        musics.back()->Play();
        EXPECT_EQ(musics.back()->GetState(), PLAYING);
    }
}

TEST_F(AudioEngineManual, DeletingTheEngineOrTheEffectFirstLeavesSilentInstances)
{
    auto effect = LoadSine(*engine, "audio_engine_order.wav", kRate);
    auto first = effect->CreateInstance();
    first->Play(true);
    auto other = LoadSine(*engine, "audio_engine_order2.wav", kRate);
    auto second = other->CreateInstance(SoundEffectInstance_Use3D);
    second->Play(true);

    other.reset();
    EXPECT_EQ(second->GetState(), STOPPED);
    second->Play();
    second->Apply3D(AudioListener{}, AudioEmitter{}, false);
    EXPECT_EQ(second->GetState(), STOPPED);

    engine.reset();
    EXPECT_EQ(first->GetState(), STOPPED);
    first->Play(true);
    first->SetVolume(0.5f);
    first->Pause();
    first->Resume();
    first->Stop();
    EXPECT_EQ(first->GetState(), STOPPED);
    auto late = effect->CreateInstance();
    late->Play();
    EXPECT_EQ(late->GetState(), STOPPED);
}

TEST_F(AudioEngineManual, UnreadableFilesThrow)
{
    EXPECT_THROW(SoundEffect(engine.get(), u"Data/Sound/no_such_file.wav"), std::runtime_error);
    const auto corrupt = wavfile::WriteScratch("audio_engine_corrupt.wav", {'R', 'I', 'F', 'F', 1, 2, 3});
    EXPECT_THROW(SoundEffect(engine.get(), Wide(corrupt).c_str()), std::runtime_error);
    const auto empty = wavfile::WriteScratch("audio_engine_empty.wav", {});
    EXPECT_THROW(SoundEffect(engine.get(), Wide(empty).c_str()), std::runtime_error);
    EXPECT_THROW(SoundEffect(nullptr, Wide(corrupt).c_str()), std::runtime_error);
}

TEST(AudioEngine, CreationCanBeMadeToFail)
{
    AudioTest::SetEngineCreationFails(true);
    EXPECT_THROW(AudioEngine(), std::runtime_error);
    AudioTest::SetEngineCreationFails(false);
    EXPECT_NO_THROW(AudioEngine());
}

namespace {

// Plays a 50 ms sound and waits, updating the engine as the game does, until it
// has ended. Returns how long that took.
std::chrono::milliseconds PlayToTheEnd(AudioEngine& engine)
{
    auto effect = LoadSine(engine, "audio_engine_device.wav", kRate / 20);
    auto instance = effect->CreateInstance();
    // Taken before Play, so a slow start (a loaded machine, the sanitizers) cannot
    // make the sound seem shorter than it is.
    const auto start = std::chrono::steady_clock::now();
    instance->Play();
    EXPECT_EQ(instance->GetState(), PLAYING);
    const auto deadline = start + std::chrono::seconds(5);
    while (instance->GetState() == PLAYING && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_TRUE(engine.Update());
    }
    EXPECT_EQ(instance->GetState(), STOPPED);
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
}

} // namespace

TEST(AudioEngine, PlaysOnTheNullDevice)
{
    setenv("ALSOFT_DRIVERS", "null", 1); // before OpenAL Soft first looks
    AudioEngine engine;
    EXPECT_TRUE(engine.IsAudioDevicePresent());
    PlayToTheEnd(engine);
}

TEST(AudioEngine, WithoutADeviceMixesSilentlyOnTheClock)
{
    // OpenAL Soft reads its list of drivers once a process, so the missing device
    // is asked for by name, which holds in any order of the tests.
    AudioEngine engine(AudioEngine_Default, u"no such device");
    EXPECT_FALSE(engine.IsAudioDevicePresent());
    EXPECT_FALSE(engine.IsCriticalError());
    EXPECT_TRUE(engine.Render(16).empty());
    EXPECT_GE(PlayToTheEnd(engine).count(), 40);
}

// Where there is no sound device, the libraries' own reports of every failed probe
// would reach the player's terminal.
TEST(AudioEngine, QuietensTheSoundLibrariesLogs)
{
    AudioEngine engine;
    EXPECT_STREQ(std::getenv("ALSOFT_LOGLEVEL"), "0");
    testing::internal::CaptureStderr();
    snd_pcm_t* pcm = nullptr;
    EXPECT_LT(snd_pcm_open(&pcm, "voyara-no-such-device", SND_PCM_STREAM_PLAYBACK, 0), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}
