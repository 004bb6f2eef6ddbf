// One loaded WAV file, shared by the instances that play it.
//
// The one way a game object owns a sound: per sound a shared ZuSoundEffect and a
// ZuSoundInstanceHandle, made by ZuLoadSound; a positional sound then gets its
// curve distance scaler once, a plain one its volume. A file that is missing or
// unreadable leaves the handle empty, and every call through it does nothing.
#pragma once

#include "framework/ZuSoundInstance.h"
#include "platform/audio/Audio.h"

#include <memory>
#include <string>

class ZuSoundEffect : public std::enable_shared_from_this<ZuSoundEffect> {
public:
    // Null until a Load succeeds.
    std::unique_ptr<DirectX::SoundEffect> Effect;

    // Reads the WAV file at `path` (code page 932). False without an audio engine
    // or when the file cannot be read; the previous sound then stays.
    bool Load(const std::string& path);

    // A new instance of the loaded sound, positional or plain; an empty handle
    // without an audio engine or a loaded sound.
    ZuSoundInstanceHandle CreateInstance(bool positional);
};

// Makes `effect` a new shared sound loaded from `path` and returns its instance
// (empty when the file did not load).
ZuSoundInstanceHandle ZuLoadSound(std::shared_ptr<ZuSoundEffect>& effect, const std::string& path, bool positional);

// ZuLoadSound for a plain sound, its volume set once.
ZuSoundInstanceHandle ZuLoadPlainSound(std::shared_ptr<ZuSoundEffect>& effect, const std::string& path, float volume);
