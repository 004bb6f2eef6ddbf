// The boar boss on the summit: a body and four swinging legs, driven by its
// behaviour state (wander, wait, paw and charge, recoil, stun, die), kept off the
// walls, standing on the fixed floor height of the plateau.
#pragma once

#include "framework/ZuSoundEffect.h"
#include "framework/ZuSoundInstance.h"
#include "platform/SimpleMath.h"

#include <array>
#include <cstdint>
#include <memory>

class C_BossEffect;
class C_BossState;
class C_GameScene;
class C_HitPointGauge;
class C_Shadow;
class ZuModel;

class C_Boss {
public:
    explicit C_Boss(C_GameScene* scene);

    void Release();
    void Update();
    void Draw();
    void DrawEffect();
    void DrawGauge();

    C_GameScene* Scene = nullptr;
    C_BossState* State = nullptr; // owned
    int HitPoints = 140;
    int MaxHitPoints = 140;
    float HurtTimer = 0.0f;
    bool HitCollisionBox = false;
    bool HitCollisionPanel = false;
    bool Moving = false;
    std::uint8_t LegDirection = 0;
    bool Airborne = false;
    float FallSpeed = 0.0f;
    float MaxFallSpeed = 1.5f;
    bool Dust = false;
    bool Stunned = false;
    float Alpha = 1.0f;
    DirectX::SimpleMath::Vector3 Push{};
    float HitDistance = 0.0f;
    float RayRange = 110.0f;
    float WallDistance = 1.2f;
    bool HitFlash = false;
    DirectX::SimpleMath::Matrix StartTranslation;
    DirectX::SimpleMath::Matrix StartRotation;
    DirectX::SimpleMath::Matrix World;
    ZuModel* BoarModel = nullptr;
    ZuModel* StunBoarModel = nullptr;
    ZuModel* DeathBoarModel = nullptr;
    float FloorY = 92.0f;
    std::array<DirectX::SimpleMath::Matrix, 4> LegWorlds;
    std::array<DirectX::SimpleMath::Matrix, 4> LegOffsets;
    DirectX::SimpleMath::Matrix SwingRotation;
    DirectX::SimpleMath::Matrix PawRotation;
    DirectX::SimpleMath::Matrix CounterSwingRotation;
    float LegSwingAngle = 0.0f;
    float LegSwingLimit = 45.0f;
    float PawAngle = 0.0f;
    ZuModel* BoarLegModel = nullptr;
    C_BossEffect* Effect = nullptr;   // owned
    C_HitPointGauge* Gauge = nullptr; // owned
    C_Shadow* Shadow = nullptr;       // owned
    DirectX::SimpleMath::Matrix ShadowBase;
    ZuSoundInstanceHandle AttackHitSound;
    std::shared_ptr<ZuSoundEffect> AttackHitSoundEffect;
    float AttackHitSoundScaler = 10.0f;
    ZuSoundInstanceHandle WalkSound;
    std::shared_ptr<ZuSoundEffect> WalkSoundEffect;
    float WalkSoundScaler = 5.0f;
    bool WalkSoundPending = true;
    ZuSoundInstanceHandle HitSound;
    std::shared_ptr<ZuSoundEffect> HitSoundEffect;
    float HitSoundScaler = 12.0f;
    ZuSoundInstanceHandle DeathSound;
    std::shared_ptr<ZuSoundEffect> DeathSoundEffect;
    float DeathSoundScaler = 15.0f;
    ZuSoundInstanceHandle RunSound;
    std::shared_ptr<ZuSoundEffect> RunSoundEffect;
    float RunSoundScaler = 500.0f;
};
