/*
 * Loads a WAV file through the audio manager's engine and makes playable instances from it, with
 * failure carried as an empty handle instead of an error.
 */
#include "framework/ZuSoundEffect.h"

#include "framework/ZuAudioManager.h"
#include "framework/ZuString.h"

bool ZuSoundEffect::Load(const std::string& path)
{
    DirectX::AudioEngine* engine = ZuAudioManager::GetInstance().Engine.get();
    if (!engine)
        return false;
    const WideString widePath = ZuMultiByteToWide(path, CP_SHIFT_JIS);
    try {
        // The member is assigned only after the constructor has succeeded, so a throw leaves the
        // earlier sound in place.
        Effect = std::make_unique<DirectX::SoundEffect>(engine, widePath.c_str());
    } catch (...) {
        return false; // missing, unreadable or unsupported: this sound stays silent
    }
    return true;
}

ZuSoundInstanceHandle ZuSoundEffect::CreateInstance(bool positional)
{
    if (!ZuAudioManager::GetInstance().Engine || !Effect)
        return {};
    auto sound = std::make_shared<ZuSoundInstance>();
    sound->Instance = Effect->CreateInstance(
        positional ? DirectX::SoundEffectInstance_Use3D | DirectX::SoundEffectInstance_ReverbUseFilters
                   : DirectX::SoundEffectInstance_Default);
    // Gives null, without throwing, when no shared pointer owns this effect.
    sound->Source = weak_from_this().lock();
    return sound;
}

ZuSoundInstanceHandle ZuLoadSound(std::shared_ptr<ZuSoundEffect>& effect, const std::string& path, bool positional)
{
    effect = std::make_shared<ZuSoundEffect>();
    // The result can be ignored: after a failure Effect is null and CreateInstance returns an
    // empty handle.
    effect->Load(path);
    return effect->CreateInstance(positional);
}

ZuSoundInstanceHandle ZuLoadPlainSound(std::shared_ptr<ZuSoundEffect>& effect, const std::string& path, float volume)
{
    ZuSoundInstanceHandle sound = ZuLoadSound(effect, path, false);
    sound->SetVolume(volume);
    return sound;
}
