// The player's sword attack: a swing on a new click, a thrust queued by a second
// click within the combo window, the dash, the arm pose that places the sword in
// the hand, and the hit tests against the slimes, the stunned boar and the rope.
#pragma once

#include "framework/ZuSoundEffect.h"
#include "framework/ZuSoundInstance.h"
#include "platform/SimpleMath.h"

#include <memory>
#include <vector>

class C_GameScene;
class C_Rope;
class C_Scrap;
class C_SwordEffect;

// The two kinds of stroke, handed to the sword effect.
namespace AttackMode {
inline constexpr int Swing = 1;
inline constexpr int Thrust = 2;
} // namespace AttackMode

class C_PlayerAttack {
public:
    explicit C_PlayerAttack(C_GameScene* scene);

    void Release();
    void Update();
    void Draw();
    void DrawEffect();
    void HitSlimes();
    void HitBoss();
    void CutRope();

    C_GameScene* Scene = nullptr;
    float SlimeRange = 7.7f;
    float BossRange = 11.0f;
    bool Active = false;
    DirectX::SimpleMath::Matrix ThrustPoseA;
    DirectX::SimpleMath::Matrix ThrustPoseB;
    float ThrustBlend = 0.0f;
    DirectX::SimpleMath::Matrix SwingMatrix;
    bool Swinging = false;
    float SwingAngle = 0.0f; // degrees
    int ComboTimer = 0;
    DirectX::SimpleMath::Matrix ArmPose;
    bool ThrustQueued = false;
    int ThrustLock = 0;
    float Cooldown = 0.0f; // frames
    C_SwordEffect* SwordEffect = nullptr; // owned
    int EffectMode = AttackMode::Swing;
    bool TrailOn = false;
    C_Rope* Rope = nullptr; // owned; null once cut
    std::vector<C_Scrap*> Scraps; // owned
    int ScrapsPerCut = 2;
    float RopeCutRange = 5.0f;
    ZuSoundInstanceHandle AttackSound;
    std::shared_ptr<ZuSoundEffect> AttackSoundEffect;
    float AttackVolume = 0.3f;
    ZuSoundInstanceHandle AttackHitSound;
    std::shared_ptr<ZuSoundEffect> AttackHitSoundEffect;
    float AttackHitVolume = 0.2f;
    ZuSoundInstanceHandle RopeCutSound;
    std::shared_ptr<ZuSoundEffect> RopeCutSoundEffect;
    float RopeCutVolume = 0.2f;
};
