// Sound effects, read from wave files into OpenAL buffers, and their instances:
// playing, volume and 3D placement.
#include "platform/audio/AudioImpl.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace DirectX {

// --- sound effect ---------------------------------------------------------------

namespace {

// Loads the file in binary mode as one block, because DecodeWave checks chunk sizes against the
// full byte count. A null path is opened as an empty one.
std::vector<std::uint8_t> ReadWholeFile(LPCWSTR path)
{
    std::ifstream file(WideToUtf8(path ? path : u""), std::ios::binary);
    if (!file)
        throw std::runtime_error("sound effect: cannot open the file");
    // The extra parentheses around the first iterator keep this a variable; without them the line
    // would declare a function.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad())
        throw std::runtime_error("sound effect: cannot read the file");
    return bytes;
}

} // namespace

// Builds the effect in one go: file bytes, decoded samples, OpenAL buffer, then registration with
// the engine. Each failure throws before registration, so the engine's list never holds a
// half-made effect.
SoundEffect::SoundEffect(AudioEngine* engine, LPCWSTR waveFileName) : impl(std::make_unique<Impl>())
{
    // The buffer calls below act on whichever context is current, so the engine's must be made
    // current first.
    if (!engine || !engine->impl->MakeCurrent())
        throw std::runtime_error("sound effect: no engine");
    const std::vector<std::uint8_t> bytes = ReadWholeFile(waveFileName);
    WaveData wave;
    if (!DecodeWave(bytes.data(), bytes.size(), wave))
        throw std::runtime_error("sound effect: not a WAV file the mixer plays");

    // DecodeWave fills just one of the two sample vectors and never succeeds with zero frames, so
    // a non-empty float vector identifies the format.
    const bool asFloat = !wave.samplesFloat.empty();
    const ALenum format = wave.channels == 1 ? (asFloat ? AL_FORMAT_MONO_FLOAT32 : AL_FORMAT_MONO16)
                                             : (asFloat ? AL_FORMAT_STEREO_FLOAT32 : AL_FORMAT_STEREO16);
    const void* samples = asFloat ? static_cast<const void*>(wave.samplesFloat.data()) : wave.samples16.data();
    const std::size_t bytesOfSamples =
        asFloat ? wave.samplesFloat.size() * sizeof(float) : wave.samples16.size() * sizeof(std::int16_t);

    // Clears an error left by earlier calls, which the check after alGenBuffers would otherwise
    // take for its own.
    alGetError();
    alGenBuffers(1, &impl->buffer);
    if (alGetError() != AL_NO_ERROR)
        throw std::runtime_error("sound effect: no buffer");
    alBufferData(impl->buffer, format, samples, static_cast<ALsizei>(bytesOfSamples), wave.sampleRate);
    if (alGetError() != AL_NO_ERROR) {
        // A constructor that throws gets no destructor call, so the buffer has to be deleted here.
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
    // The effect leaves the engine's list while its engine pointer is still set, since Detach
    // nulls it.
    auto& effects = impl->engine->effects;
    effects.erase(std::remove(effects.begin(), effects.end(), impl.get()), effects.end());
    impl->Detach();
}

// Needs the engine's context current. Sources go back before the buffer is deleted, because OpenAL
// refuses to delete a buffer still attached to a source, and the engine pointer is cleared last,
// because GiveBackSource reaches the engine through it.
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

// The effect keeps a plain pointer to the instance's Impl, which stays at the same heap address
// when ownership moves into the returned object. Without an engine the instance is still created,
// but its null effect makes Live() false.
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

// The sample facts are copies made at construction, so they stay readable after Detach.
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

// Does nothing when no source is held, so repeated calls are harmless. While hasSource is true,
// effect and its engine must be set.
void SoundEffectInstance::Impl::GiveBackSource()
{
    if (!hasSource)
        return;
    effect->engine->ReleaseSource(source);
    hasSource = false;
}

// Asking has a side effect: a sound that ran to its end is noticed here, and its source returns to
// the engine.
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

// OpenAL rejects a negative gain, so the sign is dropped: -0.5 plays as 0.5.
void SoundEffectInstance::Impl::ApplyVolume() const
{
    alSourcef(source, AL_GAIN, std::fabs(volume));
}

void SoundEffectInstance::Impl::ApplyPlacement() const
{
    // Sources sit in the listener's space: the listener itself never moves, and
    // each instance keeps the placement of its last Apply3D.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    // Never placed: the sound sits at the listener with no distance attenuation.
    if (!placed) {
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
        return;
    }
    alSourcefv(source, AL_POSITION, relative);
    alSourcef(source, AL_REFERENCE_DISTANCE, referenceDistance);
    // Must be set again, as an earlier borrower may have left the factor at 0.
    alSourcef(source, AL_ROLLOFF_FACTOR, 1.0f);
    // OpenAL places multi-channel sounds only when asked to.
    if (effect->channels > 1 && effect->engine->canSpatialize)
        alSourcei(source, AL_SOURCE_SPATIALIZE_SOFT, AL_TRUE);
}

// The loop argument counts only when starting from stopped; a playing sound carries on and a
// paused one resumes with its earlier setting.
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
    // Undoes an earlier borrower's setting, and has to precede ApplyPlacement, which may force
    // spatializing on.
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
    // A playing sound finishes its current pass; a later State() call then returns the source.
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
    // The check matters because alSourcePlay on a source already playing would restart it from the
    // beginning.
    if (impl->Live() && impl->State() == PAUSED)
        alSourcePlay(impl->source);
}

// The value is stored even when nothing sounds, and the next Play applies it.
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

// Turns the world offset into listener-relative coordinates and stores them, so a call before Play
// still takes effect. Instances created without the 3D flag ignore it.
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
        // Removes the part of top that lies along front: front (0, 0, 1) and top (0, 1, 1) give
        // (0, 1, 0). Parallel vectors leave almost nothing, and the straight-ahead fallback
        // stands.
        const Vector3 top = listener.OrientTop - front * listener.OrientTop.Dot(front);
        const float topLength2 = top.LengthSquared();
        if (topLength2 > kMinOrientLengthSquared) {
            const Vector3 up = top / std::sqrt(topLength2);
            // Left-handed example: front (0, 0, 1) and up (0, 1, 0) give right (1, 0, 0), so
            // offset (3, 0, 4) ends as relative (3, 0, -4), still 5 away.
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
