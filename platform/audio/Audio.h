// The audio toolkit the game was written against: an engine, sound effects read
// from WAV files, sound instances that play them, and the listener and emitter of
// positional sound, built on OpenAL Soft.
//
// Meaning kept from that toolkit:
// - an instance is stopped, playing or paused; Play starts a stopped instance from
//   its beginning, Stop rewinds it, Pause and Resume act only on a playing or a
//   paused one;
// - Apply3D takes a snapshot: the instance keeps the placement computed from the
//   listener and emitter it was given until the next Apply3D;
// - the distance curve attenuates nothing up to the emitter's curve distance
//   scaler and by scaler / distance beyond it;
// - failures while reading a sound file are reported by exceptions.
//
// An engine that finds no sound device mixes into memory on the clock instead
// (IsAudioDevicePresent is then false): sounds play, pause and end as they would
// be heard, and nobody hears them.
#pragma once

#include "platform/math/SimpleMath.h"
#include "platform/os/WideString.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace DirectX {

enum AUDIO_ENGINE_FLAGS : std::uint32_t
{
    AudioEngine_Default = 0x0,
    // Distance filtering of positional voices; accepted, not simulated.
    AudioEngine_ReverbUseFilters = 0x4,
};

enum AUDIO_STREAM_CATEGORY
{
    AudioCategory_Other = 0,
    AudioCategory_GameEffects = 6,
};

enum SOUND_EFFECT_INSTANCE_FLAGS : std::uint32_t
{
    SoundEffectInstance_Default = 0x0,
    SoundEffectInstance_Use3D = 0x1,
    // Distance filtering; accepted, not simulated.
    SoundEffectInstance_ReverbUseFilters = 0x2,
};

constexpr SOUND_EFFECT_INSTANCE_FLAGS operator|(SOUND_EFFECT_INSTANCE_FLAGS a, SOUND_EFFECT_INSTANCE_FLAGS b)
{
    return static_cast<SOUND_EFFECT_INSTANCE_FLAGS>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}

enum SoundState
{
    STOPPED = 0,
    PLAYING,
    PAUSED,
};

// The one ear positional sounds are computed against. Front and top need not be
// unit length or exactly perpendicular; a listener with no usable front (a zero
// vector, or one along the top) hears every sound centred, still attenuated by
// distance.
struct AudioListener
{
    SimpleMath::Vector3 OrientFront{0.0f, 0.0f, -1.0f};
    SimpleMath::Vector3 OrientTop{0.0f, 1.0f, 0.0f};
    SimpleMath::Vector3 Position{0.0f, 0.0f, 0.0f};
    SimpleMath::Vector3 Velocity{0.0f, 0.0f, 0.0f};
};

inline constexpr std::size_t AUDIO_MAX_CHANNELS = 64;

// Where a positional sound comes from. Only Position and CurveDistanceScaler change
// what is heard: emitters are omnidirectional points (no cones) and every channel
// of a multi-channel sound sits at the emitter's position.
struct AudioEmitter
{
    SimpleMath::Vector3 OrientFront{0.0f, 0.0f, -1.0f};
    SimpleMath::Vector3 OrientTop{0.0f, 1.0f, 0.0f};
    SimpleMath::Vector3 Position{0.0f, 0.0f, 0.0f};
    SimpleMath::Vector3 Velocity{0.0f, 0.0f, 0.0f};
    float InnerRadius = 0.0f;
    float InnerRadiusAngle = 0.785398163f; // pi / 4
    std::uint32_t ChannelCount = 1;
    float ChannelRadius = 1.0f;
    float ChannelAzimuths[AUDIO_MAX_CHANNELS] = {};
    float CurveDistanceScaler = 1.0f;
    float DopplerScaler = 1.0f;
};

class SoundEffect;
class SoundEffectInstance;

class AudioEngine
{
public:
    // Opens the default sound device, or the named one. Without a device it mixes
    // silently on the clock. Throws std::runtime_error when no mixer can be made
    // at all.
    explicit AudioEngine(AUDIO_ENGINE_FLAGS flags = AudioEngine_Default, LPCWSTR deviceId = nullptr,
                         AUDIO_STREAM_CATEGORY category = AudioCategory_GameEffects);
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // Once per frame: advances the silent mixer and hands the voices of finished
    // sounds back. False once the device is lost (its sounds have stopped).
    bool Update();

    bool IsAudioDevicePresent() const;
    bool IsCriticalError() const;

    // Test seam for an engine made under SetManualRendering: mixes the next
    // `frames` sample frames and returns them, stereo interleaved (left, right).
    // Empty for any other engine.
    std::vector<float> Render(std::size_t frames);

    struct Impl;

private:
    friend class SoundEffect;
    std::unique_ptr<Impl> impl;
};

// A WAV file read into the engine. Throws std::runtime_error for a file that is
// missing, empty, truncated, corrupt or in a format the mixer does not play.
class SoundEffect
{
public:
    SoundEffect(AudioEngine* engine, LPCWSTR waveFileName);
    ~SoundEffect();
    SoundEffect(const SoundEffect&) = delete;
    SoundEffect& operator=(const SoundEffect&) = delete;

    std::unique_ptr<SoundEffectInstance> CreateInstance(SOUND_EFFECT_INSTANCE_FLAGS flags = SoundEffectInstance_Default);

    std::size_t GetSampleDuration() const; // in sample frames
    int GetChannelCount() const;
    int GetSampleRate() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl;
};

// One voice of a sound effect. An instance whose effect or engine is gone stays
// stopped and ignores every call.
class SoundEffectInstance
{
public:
    ~SoundEffectInstance();
    SoundEffectInstance(const SoundEffectInstance&) = delete;
    SoundEffectInstance& operator=(const SoundEffectInstance&) = delete;

    void Play(bool loop = false);
    // Immediate: stops and rewinds. Otherwise a looping sound plays out its
    // current pass and stops.
    void Stop(bool immediate = true);
    void Pause();
    void Resume();
    // 1 is full volume; a negative volume inverts the wave, as loud as its magnitude.
    void SetVolume(float volume);
    // Places a positional instance (made with SoundEffectInstance_Use3D); ignored
    // by a plain one. rhcoords tells whether the vectors are right-handed.
    void Apply3D(const AudioListener& listener, const AudioEmitter& emitter, bool rhcoords = true);

    SoundState GetState();
    bool IsLooped() const;

    struct Impl;
    explicit SoundEffectInstance(std::unique_ptr<Impl> impl);

private:
    std::unique_ptr<Impl> impl;
};

// Test seams: they change where the engine's sound goes, never what the game does.
namespace AudioTest {
// Engines made from now on fail to start, as on a machine whose sound system is
// broken: the constructor throws.
void SetEngineCreationFails(bool fails);
// Engines made from now on mix into memory at `sampleRate`, and time moves only
// through AudioEngine::Render, so what a test hears is exact.
void SetManualRendering(bool manual, int sampleRate = 48000);
// Engines made from now on find no sound device, as on a machine without one:
// they mix silently on the clock.
void SetDeviceMissing(bool missing);
} // namespace AudioTest

// The samples of a WAV file, decoded for the mixer: 8- and 16-bit PCM and ADPCM as
// 16-bit integers, 24- and 32-bit PCM and float as floats, channels interleaved.
struct WaveData
{
    int channels = 0;
    int sampleRate = 0;
    std::size_t frames = 0;
    std::vector<std::int16_t> samples16;
    std::vector<float> samplesFloat;
};

// Reads a whole WAV file held in memory: PCM of 8, 16, 24 or 32 bits, 32-bit IEEE
// float, IMA or Microsoft ADPCM, plain or extensible, mono or stereo. False for an
// empty, truncated, corrupt or unsupported file; never reads outside `bytes`.
bool DecodeWave(const std::uint8_t* bytes, std::size_t size, WaveData& out);

} // namespace DirectX
