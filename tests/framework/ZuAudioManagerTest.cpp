/*
 * Follows how long the audio manager's play list keeps a sound instance alive, and how the manager
 * starts and shuts down. The fixture's engine mixes into memory, so a sound advances only through
 * Render, and a finished one leaves the list only at the next Update. The tests therefore play
 * with keep-alive, drop or pause the handle, render, update, and then look at the list and at weak
 * pointers. The manager is a singleton whose state would carry over between tests, so a
 * FreshFramework surrounds each one.
 */
#include "framework/ZuAudioManager.h"
#include "framework/ZuSoundEffect.h"
#include "framework/ZuSoundInstance.h"
#include "tests/support/FreshFramework.h"
#include "tests/support/WavFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

// Samples per second: the 4800 frames of most test sounds last a tenth of a second.
constexpr int kRate = 48000;

ZuAudioManager& Audio()
{
    return ZuAudioManager::GetInstance();
}

// A sound of `frames` frames (a quiet sine) in a WAV file, loaded the game's way.
ZuSoundInstanceHandle MakeSound(std::shared_ptr<ZuSoundEffect>& effect, const std::string& name, int frames,
                                bool positional = false)
{
    // The effect comes in by reference, so a test holds it apart from the instance and can let go
    // of each one separately.
    const auto path = wavfile::WriteScratch(
        name, wavfile::Encode({wavfile::kPcm, 1, kRate, 16, false}, wavfile::Sine(500.0, kRate, frames, 0.25f)));
    return ZuLoadSound(effect, path, positional);
}

// The manager over an engine that mixes into memory: time passes only when the
// test renders.
class ZuAudioManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Manual rendering has to be on before Init, which creates the engine. The engine gets a
        // check of its own because Init also returns true when no engine could be made.
        DirectX::AudioTest::SetManualRendering(true, kRate);
        ASSERT_TRUE(Audio().Init());
        ASSERT_TRUE(Audio().Engine);
    }
    static void Render(std::size_t frames) { Audio().Engine->Render(frames); }

    FreshFramework fresh; // a default listener before, no engine and no seams after
};

} // namespace

TEST_F(ZuAudioManagerTest, InitFacesTheListenerDownPlusZ)
{
    // DirectXTK's own default listener looks down minus Z, so a front of plus Z shows that Init
    // has set it.
    EXPECT_EQ(Audio().Listener.OrientFront, DirectX::SimpleMath::Vector3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(Audio().Listener.OrientTop, DirectX::SimpleMath::Vector3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(Audio().Listener.Position, DirectX::SimpleMath::Vector3(0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(Audio().PlayList.empty());
}

TEST_F(ZuAudioManagerTest, OneShotDroppedByItsOwnerPlaysToItsEndThenGoes)
{
    std::shared_ptr<ZuSoundEffect> effect;
    ZuSoundInstanceHandle sound = MakeSound(effect, "zu_manager_oneshot.wav", 4800);
    ASSERT_TRUE(sound);
    // The second argument asks for keep-alive: the play list takes a reference of its own, which
    // lets the sound outlive every handle dropped below.
    sound->Play(false, true);
    std::weak_ptr<ZuSoundInstance> instanceAlive = sound;
    std::weak_ptr<ZuSoundEffect> effectAlive = effect;
    sound.reset();
    effect.reset();

    // Half of the 4800 frames; the second Render brings the total to 7200, past the end.
    Render(2400);
    Audio().Update();
    ASSERT_FALSE(instanceAlive.expired()) << "still playing, held by the play list alone";
    EXPECT_EQ(instanceAlive.lock()->Instance->GetState(), DirectX::PLAYING);
    Render(4800); // past its end
    EXPECT_FALSE(instanceAlive.expired()) << "nothing frees it between updates";
    Audio().Update();
    // Both weak pointers expire together: once the list lets go of the instance, nothing holds the
    // effect either.
    EXPECT_TRUE(instanceAlive.expired());
    EXPECT_TRUE(effectAlive.expired());
    EXPECT_TRUE(Audio().PlayList.empty());
}

TEST_F(ZuAudioManagerTest, SoundPausedInTheFrameItStartedLeavesTheListButStaysResumable)
{
    std::shared_ptr<ZuSoundEffect> effect;
    ZuSoundInstanceHandle music = MakeSound(effect, "zu_manager_paused.wav", 4800);
    music->Play(false, true);
    music->Pause();
    EXPECT_EQ(Audio().PlayList.size(), 1u);
    // Update drops an entry that is paused, not just one that has stopped, so from here the
    // owner's handle alone keeps the music alive.
    Audio().Update();
    EXPECT_TRUE(Audio().PlayList.empty());
    EXPECT_EQ(music.use_count(), 1) << "only its owner holds it now";

    // Twice the sound's length. A paused sound does not advance, so it is still PAUSED here and
    // not STOPPED.
    Render(9600);
    EXPECT_EQ(music->Instance->GetState(), DirectX::PAUSED);
    music->Resume();
    EXPECT_EQ(music->Instance->GetState(), DirectX::PLAYING);
    Audio().Update();
    EXPECT_TRUE(Audio().PlayList.empty()) << "resuming does not list it again";
}

TEST_F(ZuAudioManagerTest, AnInstancePlayedAgainIsListedOnce)
{
    std::shared_ptr<ZuSoundEffect> plainEffect, positionalEffect;
    ZuSoundInstanceHandle plain = MakeSound(plainEffect, "zu_manager_again.wav", 4800);
    ZuSoundInstanceHandle positional = MakeSound(positionalEffect, "zu_manager_again3d.wav", 4800, true);
    plain->Play(false, true);
    plain->Play(true, true);
    positional->Play3D({1.0f, 0.0f, 0.0f}, false, true);
    positional->Play3D({2.0f, 0.0f, 0.0f}, false, true);
    // Four plays leave two entries because the list is keyed by the instance's address, so playing
    // again finds the key already there.
    ASSERT_EQ(Audio().PlayList.size(), 2u);
    EXPECT_EQ(Audio().PlayList.at(plain.get()), plain);
    EXPECT_EQ(Audio().PlayList.at(positional.get()), positional);

    // Without keep-alive nothing is listed; an empty handle is never listed.
    positional->Stop();
    Audio().Update();
    // Nothing has been rendered, so the plain sound still plays and keeps its entry; only the
    // stopped one is gone.
    ASSERT_EQ(Audio().PlayList.size(), 1u);
    positional->Play(false, false);
    Audio().AddPlayList(nullptr);
    EXPECT_EQ(Audio().PlayList.size(), 1u);
}

TEST_F(ZuAudioManagerTest, ReleaseDropsTheListAndTheEngineAndSilencesWhatIsLeft)
{
    std::shared_ptr<ZuSoundEffect> effect;
    ZuSoundInstanceHandle kept = MakeSound(effect, "zu_manager_release.wav", 4800);
    kept->Play(true, true);
    std::shared_ptr<ZuSoundEffect> droppedEffect;
    ZuSoundInstanceHandle owner = MakeSound(droppedEffect, "zu_manager_release2.wav", 4800);
    owner->Play(true, true);
    std::weak_ptr<ZuSoundInstance> dropped = owner;
    owner.reset();
    droppedEffect.reset();
    // The list is now the only holder, so the expiry checked below can come from nothing but
    // Release.
    ASSERT_FALSE(dropped.expired());

    Audio().Release();
    EXPECT_FALSE(Audio().Engine);
    EXPECT_TRUE(Audio().PlayList.empty());
    EXPECT_TRUE(dropped.expired());
    // The owner's instance outlives the engine and stays silent.
    EXPECT_EQ(kept->Instance->GetState(), DirectX::STOPPED);
    // Playing without an engine makes no sound but still adds a list entry, so the next Release
    // meets a filled list with no engine.
    kept->Play(true, true);
    EXPECT_EQ(Audio().PlayList.size(), 1u);
    Audio().Release();
    Audio().Release(); // a second call finds nothing
}

TEST(ZuAudioManager, UpdateBeforeInitAndAfterReleaseDoesNothing)
{
    const FreshFramework fresh;
    // An instance without a voice: any update that ran would drop it from the list.
    auto voiceless = std::make_shared<ZuSoundInstance>();
    ZuAudioManager& audio = Audio();
    ASSERT_FALSE(audio.Engine);
    audio.AddPlayList(voiceless);
    audio.Update();
    // The entry survives, which shows that Update leaves the list alone while there is no engine.
    EXPECT_EQ(audio.PlayList.size(), 1u);

    DirectX::AudioTest::SetManualRendering(true);
    audio.Init();
    EXPECT_TRUE(audio.PlayList.empty()) << "Init starts with an empty list";
    audio.Release();
    audio.AddPlayList(voiceless);
    audio.Update();
    EXPECT_EQ(audio.PlayList.size(), 1u);
    audio.Release();
    DirectX::AudioTest::SetManualRendering(false);
}

TEST(ZuAudioManager, ABrokenSoundSystemLeavesTheGameSilent)
{
    const FreshFramework fresh;
    DirectX::AudioTest::SetEngineCreationFails(true);
    ZuAudioManager& audio = Audio();
    // A missing engine is not reported as a failure: Init returns true and still sets the
    // listener, so code that needs sound has to look at Engine.
    EXPECT_TRUE(audio.Init());
    EXPECT_FALSE(audio.Engine);
    EXPECT_EQ(audio.Listener.OrientFront, DirectX::SimpleMath::Vector3(0.0f, 0.0f, 1.0f));

    auto effect = std::make_shared<ZuSoundEffect>();
    EXPECT_FALSE(effect->Load(wavfile::CorpusPath("pcm16_stereo.wav")));
    ZuSoundInstanceHandle sound = effect->CreateInstance(false);
    EXPECT_FALSE(sound);
    // These calls go through an empty handle. They must do nothing, and the list must stay empty.
    sound->Play(true, true);
    sound->SetVolume(0.5f);
    audio.Update();
    EXPECT_TRUE(audio.PlayList.empty());
    audio.Release();
    DirectX::AudioTest::SetEngineCreationFails(false);
}

TEST(ZuAudioManager, WithoutASoundDeviceSoundsStillPlayOutOnTheClock)
{
    const FreshFramework fresh;
    DirectX::AudioTest::SetDeviceMissing(true);
    ZuAudioManager& audio = Audio();
    ASSERT_TRUE(audio.Init());
    ASSERT_TRUE(audio.Engine);
    EXPECT_FALSE(audio.Engine->IsAudioDevicePresent());

    std::shared_ptr<ZuSoundEffect> effect;
    // 48000 / 20 = 2400 frames, or 50 ms of real time; nothing is rendered by hand in this test.
    ZuSoundInstanceHandle owner = MakeSound(effect, "zu_manager_nodevice.wav", kRate / 20);
    owner->Play(false, true);
    std::weak_ptr<ZuSoundInstance> sound = owner;
    owner.reset();
    effect.reset();
    audio.Update();
    ASSERT_FALSE(sound.expired()) << "the play list holds it while it plays";
    // The deadline only keeps a failing test from looping forever; the loop normally ends when an
    // Update drops the finished sound.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!sound.expired() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        audio.Update(); // as the main loop does each frame
    }
    EXPECT_TRUE(sound.expired());
    audio.Release();
}
