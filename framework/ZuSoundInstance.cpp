#include "framework/ZuSoundInstance.h"

#include "framework/ZuAudioManager.h"

ZuSoundInstance::~ZuSoundInstance()
{
    // The voice goes before the sound it plays.
    if (Instance)
        Instance->Stop(true);
    Instance.reset();
    Source.reset();
}

void ZuSoundInstance::Play(bool loop, bool keepAlive)
{
    if (!Instance)
        return;
    Instance->Stop(true);
    Instance->Play(loop);
    if (keepAlive)
        ZuAudioManager::GetInstance().AddPlayList(weak_from_this().lock());
}

void ZuSoundInstance::Play3D(const DirectX::SimpleMath::Vector3& position, bool loop, bool keepAlive)
{
    if (!Instance)
        return;
    Instance->Stop(true);
    Instance->SetVolume(1.0f);
    Instance->Play(loop);
    Emitter.Position = position;
    Apply3D();
    if (keepAlive)
        ZuAudioManager::GetInstance().AddPlayList(weak_from_this().lock());
}

void ZuSoundInstance::SetPos(const DirectX::SimpleMath::Vector3& position)
{
    if (!Instance)
        return;
    Emitter.Position = position;
    Apply3D();
}

void ZuSoundInstance::SetCurveDistanceScaler(float scaler)
{
    if (!Instance)
        return;
    Emitter.CurveDistanceScaler = scaler;
    Apply3D();
}

void ZuSoundInstance::Apply3D()
{
    if (Instance)
        Instance->Apply3D(ZuAudioManager::GetInstance().Listener, Emitter, false);
}

void ZuSoundInstance::SetVolume(float volume)
{
    if (Instance)
        Instance->SetVolume(volume);
}

void ZuSoundInstance::Stop()
{
    if (Instance)
        Instance->Stop(true);
}

void ZuSoundInstance::Pause()
{
    if (Instance)
        Instance->Pause();
}

void ZuSoundInstance::Resume()
{
    if (Instance)
        Instance->Resume();
}

ZuSoundInstance* ZuSoundInstanceHandle::operator->() const
{
    // Never given a voice, so nothing done to it is heard or kept. Never destroyed
    // either: the scene deleted by the scene manager at process exit still stops its
    // missing sounds through it, and this may have been made after the manager.
    static ZuSoundInstance* const silent = new ZuSoundInstance();
    ZuSoundInstance* instance = get();
    return instance ? instance : silent;
}
