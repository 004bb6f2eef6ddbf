// A boulder on the summit. The charging boar is stunned by it and, once at half
// its hit points, breaks it; the gimmick manager then replaces it by fragments.
#pragma once

#include "framework/ZuSoundEffect.h"
#include "framework/ZuSoundInstance.h"
#include "platform/SimpleMath.h"

#include <memory>

class ZuModel;

class C_Rock {
public:
    explicit C_Rock(const DirectX::SimpleMath::Vector3* pos);

    // False once the rock has no hit points left: it has broken this frame.
    bool Update();
    void Draw();
    void Release();

    DirectX::SimpleMath::Matrix World;
    int HitPoints = 1;
    int MaxHitPoints = 1;
    ZuModel* Model = nullptr; // owned by the model cache
    ZuSoundInstanceHandle BreakSound;
    std::shared_ptr<ZuSoundEffect> BreakSoundEffect;
    float CurveDistanceScaler = 2.0f;
};
