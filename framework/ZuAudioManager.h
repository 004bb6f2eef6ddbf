// The game's one audio engine, the one listener every positional sound is heard
// by, and the play list: shared references that keep started sounds alive until
// they stop, so a sound whose owner is gone still plays to its end.
#pragma once

#include "platform/audio/Audio.h"

#include <map>
#include <memory>

class ZuSoundInstance;

class ZuAudioManager {
public:
    // Null before Init, after Release, and on a machine whose sound system cannot
    // start at all: every sound then fails to load and the game runs silently.
    std::unique_ptr<DirectX::AudioEngine> Engine;
    // Written by the game scene every frame: position, front and top.
    DirectX::AudioListener Listener;
    // One entry per started instance, keyed by its address.
    std::map<ZuSoundInstance*, std::shared_ptr<ZuSoundInstance>> PlayList;

    static ZuAudioManager& GetInstance();

    ZuAudioManager(const ZuAudioManager&) = delete;
    ZuAudioManager& operator=(const ZuAudioManager&) = delete;
    ~ZuAudioManager();

    // Starts a new engine (dropping the play list and the old engine). Always true.
    bool Init();
    // Once per frame, before the scene: services the engine and drops from the play
    // list every instance that is not playing (ended, stopped or paused).
    void Update();
    // Keeps `instance` alive while it plays; an instance is listed once at most.
    void AddPlayList(const std::shared_ptr<ZuSoundInstance>& instance);
    // Drops the play list and deletes the engine; a second call finds nothing.
    void Release();

private:
    ZuAudioManager() = default;
};
