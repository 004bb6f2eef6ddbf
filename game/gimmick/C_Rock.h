// A boulder on the summit. The player is kept out of it; the charging boar is
// stunned by it and, once down to half its hit points, takes its one hit point.
// The first update that finds it without hit points plays the break sound and
// hands it back to the gimmick manager, which replaces it by fragments.
#pragma once

#include "framework/ZuSoundEffect.h"
#include "framework/ZuSoundInstance.h"
#include "platform/math/SimpleMath.h"

#include <memory>

class ZuModel;

class C_Rock {
public:
    static constexpr const char* ModelPath = "Data/Rock/rock.gltf";
    static constexpr const char* BreakSoundPath = "Data/Sound/rockBreak.wav";

    // Standing at `pos` with its model from the cache and its break sound loaded
    // but silent.
    explicit C_Rock(const DirectX::SimpleMath::Vector3* pos);

    // Keeps the break sound at the rock. False once the rock has no hit points
    // left: it has broken, and its sound has started, this frame.
    bool Update();
    void Draw();
    // Drops the model and the sound without stopping it: a break sound plays
    // to its end under the audio manager's play list after the rock is gone.
    void Release();

    DirectX::SimpleMath::Matrix World; // translation only; never changes
    int HitPoints = 1;
    int MaxHitPoints = 1;
    ZuModel* Model = nullptr; // owned by the model cache
    ZuSoundInstanceHandle BreakSound; // positional
    std::shared_ptr<ZuSoundEffect> BreakSoundEffect;
    float CurveDistanceScaler = 2.0f;
};
