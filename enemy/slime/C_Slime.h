// One slime: it falls onto the field's floors, is kept off its walls and the
// boxes, pushes the player out, and is driven by its behaviour state (wander,
// chase, attack, die).
#pragma once

#include "framework/ZuSoundEffect.h"
#include "framework/ZuSoundInstance.h"
#include "platform/SimpleMath.h"

#include <array>
#include <memory>

class C_GameScene;
class C_HitPointGauge;
class C_Shadow;
class C_State;
class ZuModel;

class C_Slime {
public:
    C_Slime(C_GameScene* scene, const DirectX::SimpleMath::Vector3* position);

    void Update();
    void Draw();
    void DrawShadow();
    void DrawGauge();
    void Release();

    C_GameScene* Scene = nullptr;
    bool HitFlash = false;
    DirectX::SimpleMath::Matrix World;
    DirectX::SimpleMath::Matrix LoweredWorld;
    bool Airborne = false;
    float FallSpeed = 0.0f;
    int HitPoints = 3;
    int MaxHitPoints = 3;
    float HurtTimer = 0.0f;
    DirectX::SimpleMath::Vector3 RayForward{0.0f, 0.0f, -1.0f};
    DirectX::SimpleMath::Vector3 RayDown{0.0f, -1.0f, 0.0f};
    DirectX::SimpleMath::Vector3 Push{};
    float HitDistance = 0.0f;
    float WallRange = 110.0f;
    float BoxRange = 6.5f;
    float GroundRange = 100.0f;
    float SlopeRange = 80.0f;
    float SmallGroundRange = 40.0f;
    float WallLimit = 1.5f;
    float PushRadius = 3.3f;
    float GroundLimit = 1.8f;
    float SlopeLimit = 2.0f;
    float PlayerDistance = 0.0f;
    C_State* State = nullptr; // owned
    std::array<ZuModel*, 2> Models{}; // [0] normal, [1] squashed; owned by the model cache
    int ModelIndex = 0;
    float Alpha = 1.0f;
    bool Attacking = false;
    bool Lunge = false;
    int LungeCounter = 0;
    C_HitPointGauge* Gauge = nullptr; // owned
    C_Shadow* Shadow = nullptr;       // owned
    ZuSoundInstanceHandle SlimeSound;
    std::shared_ptr<ZuSoundEffect> SlimeSoundEffect;
    float SlimeSoundScaler = 1.0f;
    ZuSoundInstanceHandle DeathSound;
    std::shared_ptr<ZuSoundEffect> DeathSoundEffect;
    float DeathSoundScaler = 1.0f;
};
