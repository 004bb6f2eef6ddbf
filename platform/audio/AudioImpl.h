// Inside the audio layer: what the engine, a sound effect and an instance hold.
// Nothing outside platform/audio/ includes this.
//
// Voices: an OpenAL source is lent to an instance only while it plays or is paused
// and handed back when it stops, so the game can hold dozens of instances while
// the device's sources go to the ones that sound. Everything an instance is set to
// (volume, loop, placement) lives in the instance and is given to each source it
// borrows.
//
// Lifetimes: the engine knows its effects and each effect its instances. Deleting
// an engine or an effect first detaches what hangs on it, which from then on stays
// stopped and ignores every call, so any order of destruction is safe.
#pragma once

#include "platform/audio/Audio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <chrono>
#include <vector>

namespace DirectX {

struct AudioEngine::Impl
{
    enum class Output { Device, Silent, Manual };

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    Output output = Output::Device;
    int sampleRate = 0;
    bool canSpatialize = false;          // AL_SOFT_source_spatialize
    bool canTellDisconnect = false;      // ALC_EXT_disconnect
    bool lost = false;

    std::vector<ALuint> freeSources;
    std::vector<SoundEffect::Impl*> effects;

    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    std::chrono::steady_clock::time_point silentStart;
    double silentFramesMixed = 0.0;
    std::vector<float> scratch;

    ~Impl();
    bool MakeCurrent() const;
    // Makes the engine current and, without a device, first mixes the time that
    // has passed, so that what a voice does next happens at its moment on the clock.
    bool Enter();
    bool AcquireSource(ALuint& source);
    void ReleaseSource(ALuint source);
    void MixSilently();
    void Mix(float* out, std::size_t frames);
};

struct SoundEffect::Impl
{
    AudioEngine::Impl* engine = nullptr;
    ALuint buffer = 0;
    int channels = 0;
    int sampleRate = 0;
    std::size_t frames = 0;
    std::vector<SoundEffectInstance::Impl*> instances;

    void Detach();
};

struct SoundEffectInstance::Impl
{
    SoundEffect::Impl* effect = nullptr;
    SOUND_EFFECT_INSTANCE_FLAGS flags = SoundEffectInstance_Default;
    bool hasSource = false;
    ALuint source = 0;
    float volume = 1.0f;
    bool looped = false;
    // The placement of the last Apply3D, in OpenAL's listener-relative space.
    bool placed = false;
    ALfloat relative[3] = {0.0f, 0.0f, 0.0f};
    float referenceDistance = 1.0f;

    bool Live() const { return effect && effect->engine && effect->engine->Enter(); }
    void ApplyVolume() const;
    void ApplyPlacement() const;
    void GiveBackSource();
    SoundState State();
};
} // namespace DirectX
