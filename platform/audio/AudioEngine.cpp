// The audio engine over OpenAL Soft: its device, or a silent or manual mixer
// without one, and the sources it lends to the instances that sound.
#include "platform/audio/AudioImpl.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace DirectX {
namespace {

using Clock = std::chrono::steady_clock;

// The mixer of an engine without a device: nobody hears it, so it runs at the
// lowest rate OpenAL Soft mixes at.
constexpr int kSilentSampleRateHz = 8000;
// Most time the silent mixer catches up in one update, so a long stall of the
// game does not turn into a long mix.
constexpr double kSilentMaxCatchUpSeconds = 10.0;
constexpr std::size_t kRenderChunkFrames = 1024;
constexpr int kOutputChannels = 2;

bool gEngineCreationFails = false;
bool gManualRendering = false;
bool gDeviceMissing = false;
int gManualSampleRate = 48000;

} // namespace

namespace AudioTest {

void SetEngineCreationFails(bool fails)
{
    gEngineCreationFails = fails;
}

void SetManualRendering(bool manual, int sampleRate)
{
    gManualRendering = manual;
    gManualSampleRate = sampleRate;
}

void SetDeviceMissing(bool missing)
{
    gDeviceMissing = missing;
}

} // namespace AudioTest

// --- engine -------------------------------------------------------------------

namespace {

void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// A machine without a sound device is an ordinary case the game handles (it plays
// silently, and the application says so in one line); the sound libraries would
// otherwise print their failed probes of every card and backend on standard error.
// OpenAL Soft reads its log level once, at its first call; a level the user has
// set is kept.
void QuietenSoundLibraries()
{
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    snd_lib_error_set_handler(&IgnoreAlsaMessage);
}

ALCcontext* CreateContext(ALCdevice* device, const std::vector<ALCint>& extra)
{
    std::vector<ALCint> attributes = extra;
    // Plain speaker panning whatever the user's OpenAL setup says, so every
    // machine mixes the same way.
    if (alcIsExtensionPresent(device, "ALC_SOFT_HRTF")) {
        attributes.push_back(ALC_HRTF_SOFT);
        attributes.push_back(ALC_FALSE);
    }
    attributes.push_back(0);
    return alcCreateContext(device, attributes.data());
}

} // namespace

AudioEngine::AudioEngine(AUDIO_ENGINE_FLAGS, LPCWSTR deviceId, AUDIO_STREAM_CATEGORY) : impl(std::make_unique<Impl>())
{
    if (gEngineCreationFails)
        throw std::runtime_error("audio engine: creation failed");

    QuietenSoundLibraries();
    if (!gManualRendering && !gDeviceMissing) {
        const std::string name = deviceId ? WideToUtf8(deviceId) : std::string();
        impl->device = alcOpenDevice(deviceId ? name.c_str() : nullptr);
        if (impl->device) {
            impl->context = CreateContext(impl->device, {});
            if (!impl->context) {
                alcCloseDevice(impl->device);
                impl->device = nullptr;
            }
        }
    }

    if (!impl->device) {
        // No device, a broken one, or a test that listens: mix into memory.
        impl->output = gManualRendering ? Impl::Output::Manual : Impl::Output::Silent;
        impl->sampleRate = gManualRendering ? gManualSampleRate : kSilentSampleRateHz;
        auto openLoopback =
            reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        impl->renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        if (openLoopback && impl->renderSamples)
            impl->device = openLoopback(nullptr);
        if (!impl->device)
            throw std::runtime_error("audio engine: no mixer");
        impl->context = CreateContext(impl->device, {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                                     ALC_FLOAT_SOFT, ALC_FREQUENCY, impl->sampleRate,
                                                     ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE});
        if (!impl->context) {
            alcCloseDevice(impl->device);
            impl->device = nullptr;
            throw std::runtime_error("audio engine: no mixer");
        }
        impl->silentStart = Clock::now();
    }

    impl->MakeCurrent();
    impl->canSpatialize = alIsExtensionPresent("AL_SOFT_source_spatialize");
    impl->canTellDisconnect = alcIsExtensionPresent(impl->device, "ALC_EXT_disconnect");
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
}

AudioEngine::~AudioEngine() = default;

AudioEngine::Impl::~Impl()
{
    if (!context)
        return;
    MakeCurrent();
    for (SoundEffect::Impl* effect : effects)
        effect->Detach();
    effects.clear();
    if (!freeSources.empty())
        alDeleteSources(static_cast<ALsizei>(freeSources.size()), freeSources.data());
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
}

bool AudioEngine::Impl::MakeCurrent() const
{
    // Several engines may live at once (the old one is deleted after the new one
    // exists); each call runs in the context of its own.
    return alcGetCurrentContext() == context || alcMakeContextCurrent(context);
}

bool AudioEngine::Impl::Enter()
{
    if (!MakeCurrent())
        return false;
    if (output == Output::Silent)
        MixSilently();
    return true;
}

bool AudioEngine::Impl::AcquireSource(ALuint& source)
{
    if (lost)
        return false;
    if (!freeSources.empty()) {
        source = freeSources.back();
        freeSources.pop_back();
        return true;
    }
    alGetError();
    alGenSources(1, &source);
    return alGetError() == AL_NO_ERROR;
}

void AudioEngine::Impl::ReleaseSource(ALuint source)
{
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    freeSources.push_back(source);
}

void AudioEngine::Impl::Mix(float* out, std::size_t frames)
{
    renderSamples(device, out, static_cast<ALCsizei>(frames));
}

void AudioEngine::Impl::MixSilently()
{
    const double elapsed = std::chrono::duration<double>(Clock::now() - silentStart).count();
    const double target = elapsed * sampleRate;
    silentFramesMixed = std::max(silentFramesMixed, target - kSilentMaxCatchUpSeconds * sampleRate);
    scratch.resize(kRenderChunkFrames * kOutputChannels);
    while (target - silentFramesMixed >= 1.0) {
        const std::size_t frames = std::min(kRenderChunkFrames, static_cast<std::size_t>(target - silentFramesMixed));
        Mix(scratch.data(), frames);
        silentFramesMixed += static_cast<double>(frames);
    }
}

bool AudioEngine::Update()
{
    if (!impl->Enter())
        return false;
    if (impl->canTellDisconnect && !impl->lost) {
        ALCint connected = ALC_TRUE;
        alcGetIntegerv(impl->device, ALC_CONNECTED, 1, &connected);
        impl->lost = connected == ALC_FALSE;
    }
    // Voices of sounds that ended go back to the pool.
    for (SoundEffect::Impl* effect : impl->effects)
        for (SoundEffectInstance::Impl* instance : effect->instances)
            if (instance->hasSource)
                instance->State();
    return !impl->lost;
}

bool AudioEngine::IsAudioDevicePresent() const
{
    return impl->output == Impl::Output::Device;
}

bool AudioEngine::IsCriticalError() const
{
    return impl->lost;
}

std::vector<float> AudioEngine::Render(std::size_t frames)
{
    if (impl->output != Impl::Output::Manual || !impl->MakeCurrent())
        return {};
    std::vector<float> out(frames * kOutputChannels);
    for (std::size_t done = 0; done < frames; done += kRenderChunkFrames)
        impl->Mix(out.data() + done * kOutputChannels, std::min(kRenderChunkFrames, frames - done));
    return out;
}

} // namespace DirectX
