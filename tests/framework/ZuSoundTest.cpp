/*
 * Plays WAV files through the audio manager and judges the result by measuring the samples the
 * engine mixes into memory. A test loads a sound, usually a generated sine, starts it through its
 * instance handle, then renders frames and compares their loudness. Rendering is also what moves
 * playback forward, so every measurement uses up sound time and the order of renders is part of
 * each test. Levels are mostly compared as ratios to an earlier measurement, which keeps the tests
 * independent of the absolute output level.
 */
#include "framework/ZuAudioManager.h"
#include "framework/ZuSoundEffect.h"
#include "framework/ZuSoundInstance.h"
#include "tests/support/FreshFramework.h"
#include "tests/support/WavFile.h"

#include <gtest/gtest.h>

using DirectX::SimpleMath::Vector3;
using wavfile::Measure;

namespace {

constexpr int kRate = 48000;
constexpr int kOneSecond = kRate;

ZuAudioManager& Audio()
{
    return ZuAudioManager::GetInstance();
}

// The length is in frames: kOneSecond gives 48000 frames, or 500 periods of 96 frames each.
std::string SinePath(const std::string& name, int frames)
{
    return wavfile::WriteScratch(
        name, wavfile::Encode({wavfile::kPcm, 1, kRate, 16, false}, wavfile::Sine(500.0, kRate, frames, 0.25f)));
}

// Sounds over an engine that mixes into memory, heard exactly.
class ZuSoundTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Manual rendering has to be chosen before Init, because Init creates the engine that
        // Render pulls from.
        DirectX::AudioTest::SetManualRendering(true, kRate);
        Audio().Init();
        ASSERT_TRUE(Audio().Engine);
    }
    // Advances playback even when the result is dropped. The 4800 frames used for measuring hold
    // 50 whole periods of the test sine, so the level does not depend on where in the wave they
    // begin.
    static std::vector<float> Render(std::size_t frames) { return Audio().Engine->Render(frames); }
    // How loud the mix is over the next 0.1 s.
    static double Heard() { return Measure(Render(4800)).Both(); }

    FreshFramework fresh; // a default listener before, no engine and no seams after
};

} // namespace

TEST_F(ZuSoundTest, MissingOrBrokenFilesGiveAnEmptyHandleOnWhichEveryCallDoesNothing)
{
    auto valid = wavfile::ReadFile(wavfile::CorpusPath("pcm16_stereo.wav"));
    const std::string paths[] = {
        "Data/Sound/no_such_sound.wav",
        wavfile::WriteScratch("zu_sound_empty.wav", {}),
        wavfile::WriteScratch("zu_sound_corrupt.wav", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}),
        wavfile::WriteScratch("zu_sound_truncated.wav", std::vector<std::uint8_t>(valid.begin(), valid.end() - 9)),
    };
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        auto effect = std::make_shared<ZuSoundEffect>();
        EXPECT_FALSE(effect->Load(path));
        EXPECT_FALSE(effect->Effect);
        for (bool positional : {false, true}) {
            ZuSoundInstanceHandle sound = effect->CreateInstance(positional);
            // The handle tests false yet its arrow must still reach an object, since the calls
            // below go through it unchecked.
            EXPECT_FALSE(sound);
            // What a game object does with its sounds, every frame if it likes.
            sound->SetCurveDistanceScaler(2.0f);
            sound->SetVolume(0.2f);
            sound->Play(true, true);
            sound->Play3D({1.0f, 2.0f, 3.0f}, true, true);
            sound->SetPos({4.0f, 5.0f, 6.0f});
            sound->Apply3D();
            sound->Pause();
            sound->Resume();
            sound->Stop();
            EXPECT_FALSE(sound->Instance);
        }
        EXPECT_TRUE(Audio().PlayList.empty());
        EXPECT_FALSE(ZuLoadSound(effect, path, true));
    }
    EXPECT_LT(Heard(), 1e-6);
}

TEST_F(ZuSoundTest, LoadingFailsWithoutAnEngineAndKeepsThePreviousSound)
{
    auto effect = std::make_shared<ZuSoundEffect>();
    ASSERT_TRUE(effect->Load(wavfile::CorpusPath("pcm16_stereo.wav")));
    // Kept as a raw address to show that a failed load leaves the very same object in place, not
    // an equal one.
    DirectX::SoundEffect* loaded = effect->Effect.get();
    EXPECT_FALSE(effect->Load("Data/Sound/no_such_sound.wav"));
    EXPECT_EQ(effect->Effect.get(), loaded);

    Audio().Release();
    auto later = std::make_shared<ZuSoundEffect>();
    EXPECT_FALSE(later->Load(wavfile::CorpusPath("pcm16_stereo.wav")));
    EXPECT_FALSE(effect->CreateInstance(false)) << "no instances without an engine";
}

TEST_F(ZuSoundTest, PlayRestartsFromTheBeginningInsteadOfLayering)
{
    std::shared_ptr<ZuSoundEffect> effect;
    ZuSoundInstanceHandle sound = ZuLoadSound(effect, SinePath("zu_sound_restart.wav", kOneSecond), false);
    sound->Play(false, true);
    const double once = Heard();
    ASSERT_GT(once, 0.05);
    Render(kOneSecond / 2);
    // The restart comes 4800 + 24000 = 28800 frames in, exactly 300 periods, so a layered second
    // voice would be in phase and double the level.
    sound->Play(false, true);
    EXPECT_NEAR(Heard() / once, 1.0, 0.02) << "one voice, not two";
    // From the restart it has a whole second to play: past the first play's end
    // it still sounds, and it ends a second after the restart.
    Render(kOneSecond / 2);
    // 57600 frames after the first play but only 28800 after the restart; the next render brings
    // that to 52800, past the 48000-frame end.
    EXPECT_EQ(sound->Instance->GetState(), DirectX::PLAYING);
    Render(kOneSecond / 2);
    EXPECT_EQ(sound->Instance->GetState(), DirectX::STOPPED);
}

TEST_F(ZuSoundTest, PlayKeepsTheVolumeAndPlay3DResetsItToFull)
{
    std::shared_ptr<ZuSoundEffect> plainEffect, positionalEffect;
    ZuSoundInstanceHandle plain = ZuLoadSound(plainEffect, SinePath("zu_sound_volume.wav", kOneSecond), false);
    plain->Play(false, true);
    const double full = Heard();
    plain->Stop();
    plain->SetVolume(0.2f);
    plain->Play(false, true);
    EXPECT_NEAR(Heard() / full, 0.2, 0.01);
    // Silences the first sound so that the mix below holds the positional one alone.
    plain->Stop();

    ZuSoundInstanceHandle positional =
        ZuLoadSound(positionalEffect, SinePath("zu_sound_volume3d.wav", kOneSecond), true);
    positional->SetVolume(0.2f);
    positional->Play3D({0.0f, 0.0f, 0.5f}, false, true); // inside the curve: no attenuation
    EXPECT_NEAR(Heard() / full, 1.0, 0.02);
    positional->SetVolume(0.2f);
    // Dropped, so that the change of level stays out of the measurement.
    Render(4800);
    EXPECT_NEAR(Heard() / full, 0.2, 0.01);
}

TEST_F(ZuSoundTest, PositionalSoundsFollowTheDistanceCurveAndTheListenersSides)
{
    std::shared_ptr<ZuSoundEffect> effect;
    ZuSoundInstanceHandle sound = ZuLoadSound(effect, SinePath("zu_sound_3d.wav", 4 * kOneSecond), true);
    sound->SetCurveDistanceScaler(20.5f);

    // The listener as Init leaves it: at the origin, facing +z, y up.
    sound->Play3D({0.0f, 0.0f, 10.0f}, true, true);
    const double inside = Heard();
    sound->Play3D({0.0f, 0.0f, 41.0f}, true, true);
    const double twice = Heard();
    ASSERT_GT(inside, 0.05);
    // Distance 10 lies within the scaler of 20.5 and plays at full level; 41 is twice the scaler,
    // giving 20.5 / 41 = 0.5.
    EXPECT_NEAR(twice / inside, 0.5, 0.02);

    // In the game's left-handed coordinates -x is the listener's left.
    sound->Play3D({-10.0f, 0.0f, 0.0f}, true, true);
    const auto left = Measure(Render(4800));
    EXPECT_GT(left.left, 2.0 * left.right);

    // The listener moves to the far side: SetPos re-applies against it.
    Audio().Listener.Position = Vector3(-20.0f, 0.0f, 0.0f);
    // The sound's position is unchanged, but from a listener at x = -20 it is now 10 units towards
    // +x, on the right.
    sound->SetPos({-10.0f, 0.0f, 0.0f});
    Render(4800);
    const auto right = Measure(Render(4800));
    EXPECT_GT(right.right, 2.0 * right.left);
}

TEST_F(ZuSoundTest, TheLoadedSoundLivesAsLongAsAnyInstanceOfIt)
{
    std::shared_ptr<ZuSoundEffect> effect;
    ZuSoundInstanceHandle sound = ZuLoadSound(effect, SinePath("zu_sound_source.wav", kOneSecond), false);
    // A weak pointer observes the effect without keeping it alive, leaving the instance's Source
    // as the owner once the local pointer is reset.
    std::weak_ptr<ZuSoundEffect> effectAlive = effect;
    EXPECT_EQ(sound->Source, effect);
    effect.reset();
    ASSERT_FALSE(effectAlive.expired());
    sound->Play(false, false);
    EXPECT_GT(Heard(), 0.05);
    sound = nullptr; // as an owner's Release drops it
    EXPECT_TRUE(effectAlive.expired());
    EXPECT_LT(Measure(Render(4800), 0).Both(), 1e-6) << "destroying the instance stopped it";
}
