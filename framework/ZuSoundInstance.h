// One playable voice of a loaded sound: plain (music, the title's and the player's
// sounds) or positional (placed by its emitter against the audio manager's
// listener). Every operation does nothing on an instance without a voice.
#pragma once

#include "platform/audio/Audio.h"
#include "platform/math/SimpleMath.h"

#include <cstddef>
#include <memory>

class ZuSoundEffect;

class ZuSoundInstance : public std::enable_shared_from_this<ZuSoundInstance> {
public:
    // The voice; null when the sound could not be made.
    std::unique_ptr<DirectX::SoundEffectInstance> Instance;
    // Keeps the loaded sound alive as long as this instance.
    std::shared_ptr<ZuSoundEffect> Source;
    // Where a positional instance is; only Position and CurveDistanceScaler change.
    DirectX::AudioEmitter Emitter;

    ZuSoundInstance() = default;
    ZuSoundInstance(const ZuSoundInstance&) = delete;
    ZuSoundInstance& operator=(const ZuSoundInstance&) = delete;
    ~ZuSoundInstance();

    // Starts from the beginning (a playing sound restarts, it never layers). With
    // keepAlive the audio manager's play list holds it until it stops.
    void Play(bool loop, bool keepAlive);
    // Play for a positional instance: full volume, placed at `position`.
    void Play3D(const DirectX::SimpleMath::Vector3& position, bool loop, bool keepAlive);
    // Moves a positional instance and places it against this frame's listener.
    void SetPos(const DirectX::SimpleMath::Vector3& position);
    void SetCurveDistanceScaler(float scaler);
    void Apply3D();
    void SetVolume(float volume);
    void Stop();
    void Pause();
    void Resume();
};

// What game objects hold per sound: a shared pointer to the instance that may be
// called through even when empty (its file failed to load). Every call then lands
// on a silent instance and does nothing; `if (handle)` still tells whether the
// sound exists.
class ZuSoundInstanceHandle : public std::shared_ptr<ZuSoundInstance> {
public:
    ZuSoundInstanceHandle() = default;
    ZuSoundInstanceHandle(std::nullptr_t) {}
    ZuSoundInstanceHandle(std::shared_ptr<ZuSoundInstance> instance) : std::shared_ptr<ZuSoundInstance>(std::move(instance)) {}

    ZuSoundInstance* operator->() const;
    ZuSoundInstance& operator*() const { return *operator->(); }
};
