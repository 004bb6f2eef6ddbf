// The engine, sound effects and instances over OpenAL Soft.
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
#include "platform/audio/Audio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <chrono>
#include <cmath>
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

} // namespace AudioTest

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
    Clock::time_point silentStart;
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

// --- engine -------------------------------------------------------------------

namespace {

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

    if (!gManualRendering) {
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

// --- sound effect ---------------------------------------------------------------

namespace {

std::vector<std::uint8_t> ReadWholeFile(LPCWSTR path)
{
    std::ifstream file(WideToUtf8(path ? path : u""), std::ios::binary);
    if (!file)
        throw std::runtime_error("sound effect: cannot open the file");
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad())
        throw std::runtime_error("sound effect: cannot read the file");
    return bytes;
}

} // namespace

SoundEffect::SoundEffect(AudioEngine* engine, LPCWSTR waveFileName) : impl(std::make_unique<Impl>())
{
    if (!engine || !engine->impl->MakeCurrent())
        throw std::runtime_error("sound effect: no engine");
    const std::vector<std::uint8_t> bytes = ReadWholeFile(waveFileName);
    WaveData wave;
    if (!DecodeWave(bytes.data(), bytes.size(), wave))
        throw std::runtime_error("sound effect: not a WAV file the mixer plays");

    const bool asFloat = !wave.samplesFloat.empty();
    const ALenum format = wave.channels == 1 ? (asFloat ? AL_FORMAT_MONO_FLOAT32 : AL_FORMAT_MONO16)
                                             : (asFloat ? AL_FORMAT_STEREO_FLOAT32 : AL_FORMAT_STEREO16);
    const void* samples = asFloat ? static_cast<const void*>(wave.samplesFloat.data()) : wave.samples16.data();
    const std::size_t bytesOfSamples =
        asFloat ? wave.samplesFloat.size() * sizeof(float) : wave.samples16.size() * sizeof(std::int16_t);

    alGetError();
    alGenBuffers(1, &impl->buffer);
    if (alGetError() != AL_NO_ERROR)
        throw std::runtime_error("sound effect: no buffer");
    alBufferData(impl->buffer, format, samples, static_cast<ALsizei>(bytesOfSamples), wave.sampleRate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &impl->buffer);
        throw std::runtime_error("sound effect: the mixer refused the samples");
    }
    impl->engine = engine->impl.get();
    impl->channels = wave.channels;
    impl->sampleRate = wave.sampleRate;
    impl->frames = wave.frames;
    impl->engine->effects.push_back(impl.get());
}

SoundEffect::~SoundEffect()
{
    if (!impl->engine || !impl->engine->MakeCurrent())
        return;
    auto& effects = impl->engine->effects;
    effects.erase(std::remove(effects.begin(), effects.end(), impl.get()), effects.end());
    impl->Detach();
}

void SoundEffect::Impl::Detach()
{
    for (SoundEffectInstance::Impl* instance : instances) {
        instance->GiveBackSource();
        instance->effect = nullptr;
    }
    instances.clear();
    alDeleteBuffers(1, &buffer);
    buffer = 0;
    engine = nullptr;
}

std::unique_ptr<SoundEffectInstance> SoundEffect::CreateInstance(SOUND_EFFECT_INSTANCE_FLAGS flags)
{
    auto instance = std::make_unique<SoundEffectInstance::Impl>();
    instance->flags = flags;
    if (impl->engine) {
        instance->effect = impl.get();
        impl->instances.push_back(instance.get());
    }
    return std::make_unique<SoundEffectInstance>(std::move(instance));
}

std::size_t SoundEffect::GetSampleDuration() const
{
    return impl->frames;
}

int SoundEffect::GetChannelCount() const
{
    return impl->channels;
}

int SoundEffect::GetSampleRate() const
{
    return impl->sampleRate;
}

// --- sound effect instance ------------------------------------------------------

SoundEffectInstance::SoundEffectInstance(std::unique_ptr<Impl> instanceImpl) : impl(std::move(instanceImpl)) {}

SoundEffectInstance::~SoundEffectInstance()
{
    if (!impl->Live())
        return;
    impl->GiveBackSource();
    auto& instances = impl->effect->instances;
    instances.erase(std::remove(instances.begin(), instances.end(), impl.get()), instances.end());
}

void SoundEffectInstance::Impl::GiveBackSource()
{
    if (!hasSource)
        return;
    effect->engine->ReleaseSource(source);
    hasSource = false;
}

SoundState SoundEffectInstance::Impl::State()
{
    if (!hasSource)
        return STOPPED;
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING)
        return PLAYING;
    if (state == AL_PAUSED)
        return PAUSED;
    GiveBackSource(); // ended
    return STOPPED;
}

void SoundEffectInstance::Impl::ApplyVolume() const
{
    alSourcef(source, AL_GAIN, std::fabs(volume));
}

void SoundEffectInstance::Impl::ApplyPlacement() const
{
    // Sources sit in the listener's space: the listener itself never moves, and
    // each instance keeps the placement of its last Apply3D.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    if (!placed) {
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
        return;
    }
    alSourcefv(source, AL_POSITION, relative);
    alSourcef(source, AL_REFERENCE_DISTANCE, referenceDistance);
    alSourcef(source, AL_ROLLOFF_FACTOR, 1.0f);
    // OpenAL places multi-channel sounds only when asked to.
    if (effect->channels > 1 && effect->engine->canSpatialize)
        alSourcei(source, AL_SOURCE_SPATIALIZE_SOFT, AL_TRUE);
}

void SoundEffectInstance::Play(bool loop)
{
    if (!impl->Live())
        return;
    switch (impl->State()) {
    case PLAYING: return;
    case PAUSED: Resume(); return;
    case STOPPED: break;
    }
    if (!impl->effect->engine->AcquireSource(impl->source))
        return; // every voice is busy: this sound stays silent
    impl->hasSource = true;
    impl->looped = loop;
    const ALuint source = impl->source;
    alSourcei(source, AL_BUFFER, static_cast<ALint>(impl->effect->buffer));
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    if (impl->effect->engine->canSpatialize)
        alSourcei(source, AL_SOURCE_SPATIALIZE_SOFT, AL_AUTO_SOFT); // as a fresh source has it
    impl->ApplyVolume();
    impl->ApplyPlacement();
    alSourcePlay(source);
}

void SoundEffectInstance::Stop(bool immediate)
{
    if (!impl->Live() || !impl->hasSource)
        return;
    if (immediate) {
        impl->GiveBackSource();
        return;
    }
    impl->looped = false;
    alSourcei(impl->source, AL_LOOPING, AL_FALSE);
}

void SoundEffectInstance::Pause()
{
    if (impl->Live() && impl->State() == PLAYING)
        alSourcePause(impl->source);
}

void SoundEffectInstance::Resume()
{
    if (impl->Live() && impl->State() == PAUSED)
        alSourcePlay(impl->source);
}

void SoundEffectInstance::SetVolume(float volume)
{
    impl->volume = volume;
    if (impl->Live() && impl->hasSource)
        impl->ApplyVolume();
}

namespace {

// Smallest squared length a front or top vector may have and still orient.
constexpr float kMinOrientLengthSquared = 1e-12f;

} // namespace

void SoundEffectInstance::Apply3D(const AudioListener& listener, const AudioEmitter& emitter, bool rhcoords)
{
    using SimpleMath::Vector3;
    if (!(impl->flags & SoundEffectInstance_Use3D))
        return;
    const Vector3 offset = emitter.Position - listener.Position;

    // The listener's axes: front, top made perpendicular to it, and right, which
    // lies on the other side in left-handed coordinates. Without a usable front
    // there is no facing to pan by: the sound comes from straight ahead, at its
    // distance.
    Vector3 local(0.0f, 0.0f, offset.Length());
    const float frontLength2 = listener.OrientFront.LengthSquared();
    if (frontLength2 > kMinOrientLengthSquared) {
        const Vector3 front = listener.OrientFront / std::sqrt(frontLength2);
        const Vector3 top = listener.OrientTop - front * listener.OrientTop.Dot(front);
        const float topLength2 = top.LengthSquared();
        if (topLength2 > kMinOrientLengthSquared) {
            const Vector3 up = top / std::sqrt(topLength2);
            const Vector3 right = rhcoords ? front.Cross(up) : up.Cross(front);
            local = Vector3(offset.Dot(right), offset.Dot(up), offset.Dot(front));
        }
    }

    // OpenAL's listener looks down -z, with +x to its right.
    impl->relative[0] = local.x;
    impl->relative[1] = local.y;
    impl->relative[2] = -local.z;
    impl->referenceDistance = emitter.CurveDistanceScaler;
    impl->placed = true;
    if (impl->Live() && impl->hasSource)
        impl->ApplyPlacement();
}

SoundState SoundEffectInstance::GetState()
{
    if (!impl->Live())
        return STOPPED;
    return impl->State();
}

bool SoundEffectInstance::IsLooped() const
{
    return impl->looped;
}

} // namespace DirectX
