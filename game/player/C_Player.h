// The armoured swordsman: walking relative to the camera, jumping, landing on
// the field's floors, kept off its walls, pushing the boxes, knocked back by the
// enemies, dying, and the scripted clear sequence at the castle gate. Its body
// is six drawn parts whose matrices follow World.
#pragma once

#include "framework/ZuSoundEffect.h"
#include "framework/ZuSoundInstance.h"
#include "platform/SimpleMath.h"

#include <memory>

class C_GameScene;
class C_PlayerAttack;
class C_ScreenOverlay;
class C_Shadow;
class ZuModel;

class C_Player {
public:
    explicit C_Player(C_GameScene* scene);

    void Release();
    void Update();
    void Land();
    void Move();
    void PushOut(const DirectX::SimpleMath::Vector3* point, const float* radius);
    void PushBoxes();
    void Knockback();
    void TurnToMoveDirection();
    void SwingLimbs();
    void UpdateClearSequence();
    void AutoMove();
    void Draw();
    void DrawEffect();
    void DrawShadow();
    void DrawOverlay();

    C_GameScene* Scene = nullptr;
    bool Moving = false;
    float FallSpeed = 0.0f; // units per frame, up positive
    int KnockbackFrames = 0;
    DirectX::SimpleMath::Vector3 KnockbackVector{};
    DirectX::SimpleMath::Vector3 MoveVector{};
    DirectX::SimpleMath::Vector3 Forward{0.0f, 0.0f, 1.0f};
    DirectX::SimpleMath::Vector3 Down{0.0f, -1.3f, 0.0f};
    DirectX::SimpleMath::Vector3 Push{};
    float HitDistance = 0.0f;
    float WallRange = 115.0f;
    float BoxRange = 6.5f;
    float BridgeRange = 30.0f;
    float GroundRange = 100.0f;
    float SlopeRange = 80.0f;
    float StepRange = 40.0f;
    float SmallGroundRange = 40.0f;
    float SummitRange = 85.0f;
    float HighGroundRange = 30.0f;
    float WallDistance = 1.8f;
    float BoxDistance = 1.5f;
    float BridgeWallDistance = 2.0f;
    float FloorDistance = 1.5f;
    float SlopeDistance = 2.8f;
    bool HitFlash = false;
    DirectX::SimpleMath::Vector3 Position{0.0f, 1.5f, 0.0f};
    DirectX::SimpleMath::Matrix World;
    DirectX::SimpleMath::Matrix TranslationMatrix;
    DirectX::SimpleMath::Matrix YawMatrix;
    float Yaw = 0.0f; // degrees
    ZuModel* Body = nullptr;
    DirectX::SimpleMath::Matrix ArmorWorld;
    DirectX::SimpleMath::Matrix ArmorOffset;
    DirectX::SimpleMath::Matrix ArmorScale;
    ZuModel* Armor = nullptr;
    DirectX::SimpleMath::Matrix HandMatrix;
    DirectX::SimpleMath::Matrix HandOffset;
    DirectX::SimpleMath::Matrix HandSwing;
    DirectX::SimpleMath::Matrix HandTilt;
    DirectX::SimpleMath::Matrix LeftArmWorld;
    DirectX::SimpleMath::Matrix LeftArmOffset;
    DirectX::SimpleMath::Matrix LimbRotation;
    ZuModel* Arm = nullptr;
    float LimbAngle = 0.0f;  // degrees
    float LimbLimit = 45.0f; // degrees
    bool LimbFalling = false;
    DirectX::SimpleMath::Matrix RightLegWorld;
    DirectX::SimpleMath::Matrix RightLegOffset;
    DirectX::SimpleMath::Matrix RightLegSwing;
    DirectX::SimpleMath::Matrix LeftLegWorld;
    DirectX::SimpleMath::Matrix LeftLegOffset;
    ZuModel* Leg = nullptr;
    int HitPoints = 100;
    int MaxHitPoints = 100;
    int InvincibleFrames = 0;
    bool ClearWalk = false;
    bool ReachedGate = false;
    bool ClearScreen = false;
    bool EndConfirmed = false;
    bool InBossArea = false;
    float GroundY = 0.0f;
    DirectX::SimpleMath::Matrix DeathPose;
    float DeathBlend = 0.0f;
    C_PlayerAttack* Attack = nullptr; // owned
    int DashFrames = 0;
    C_ScreenOverlay* EndOverlay = nullptr; // owned
    int EndPhase = 0;
    C_Shadow* Shadow = nullptr; // owned
    ZuSoundInstanceHandle LandSound;
    std::shared_ptr<ZuSoundEffect> LandSoundEffect;
    float LandVolume = 0.2f;
    bool LandSoundArmed = false;
    ZuSoundInstanceHandle WalkSound;
    std::shared_ptr<ZuSoundEffect> WalkSoundEffect;
    float WalkVolume = 0.2f;
    bool WalkSoundArmed = false;
    ZuSoundInstanceHandle JumpSound;
    std::shared_ptr<ZuSoundEffect> JumpSoundEffect;
    float JumpVolume = 0.2f;
    ZuSoundInstanceHandle PressEnterSound;
    std::shared_ptr<ZuSoundEffect> PressEnterSoundEffect;
    float PressEnterVolume = 0.3f;
    ZuSoundInstanceHandle SlimeAttackHitSound;
    std::shared_ptr<ZuSoundEffect> SlimeAttackHitSoundEffect;
    float SlimeAttackHitVolume = 0.3f;
};
