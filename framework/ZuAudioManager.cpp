#include "framework/ZuAudioManager.h"

#include "framework/ZuSoundInstance.h"

#include <stdexcept>

ZuAudioManager& ZuAudioManager::GetInstance()
{
    static ZuAudioManager manager;
    return manager;
}

ZuAudioManager::~ZuAudioManager()
{
    Release();
}

bool ZuAudioManager::Init()
{
    PlayList.clear();
    Engine.reset();
    try {
        Engine = std::make_unique<DirectX::AudioEngine>(DirectX::AudioEngine_ReverbUseFilters, nullptr,
                                                        DirectX::AudioCategory_GameEffects);
    } catch (const std::exception&) {
        // A broken sound system: without an engine every sound loads empty, so the
        // game runs on silently, as it does for a missing sound file.
    }
    Listener.OrientFront = DirectX::SimpleMath::Vector3(0.0f, 0.0f, 1.0f);
    return true;
}

void ZuAudioManager::Update()
{
    if (!Engine)
        return;
    Engine->Update(); // a lost device stops its sounds; the list below still drops them
    for (auto entry = PlayList.begin(); entry != PlayList.end();) {
        const ZuSoundInstance& sound = *entry->second;
        if (!sound.Instance || sound.Instance->GetState() != DirectX::PLAYING)
            entry = PlayList.erase(entry); // may destroy the instance, and its effect with it
        else
            ++entry;
    }
}

void ZuAudioManager::AddPlayList(const std::shared_ptr<ZuSoundInstance>& instance)
{
    if (instance)
        PlayList[instance.get()] = instance;
}

void ZuAudioManager::Release()
{
    PlayList.clear();
    Engine.reset();
}
