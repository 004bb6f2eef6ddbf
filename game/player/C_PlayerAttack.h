// The player's sword attack: a downward swing on a new left click and, when the
// button comes again within the combo window, a follow-up thrust. While an
// attack runs (Active) the player dashes and then stands, and its hand follows
// SwingMatrix and ArmPose. Every swing frame tests the sword against the
// slimes, the stunned boar and the rope that holds the drawbridge; every thrust
// frame against the slimes and the stunned boar. Once the rope is cut the
// drawbridge is lowered a step every frame for the rest of the game.
//
// The player makes it, updates it at the end of every living update (also under
// the camera's event lock and during the clear sequence), draws the rope and its
// scraps in the model pass and the sword effects in the effect pass. The hit
// tests use the sword as the previous frame placed it.
#pragma once

#include "framework/ZuSoundEffect.h"
#include "framework/ZuSoundInstance.h"
#include "platform/math/SimpleMath.h"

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
    static constexpr const char* AttackSoundPath = "Data/Sound/playerAttack.wav";
    static constexpr const char* AttackHitSoundPath = "Data/Sound/playerAttackHit.wav";
    static constexpr const char* RopeCutSoundPath = "Data/Sound/ropeCut.wav";

    // Frames in which a click after the one that started a swing queues a thrust.
    static constexpr int ComboFrames = 25;
    // Frames after an accepted click before the sword returns to rest or a thrust ends.
    static constexpr float CooldownFrames = 40.0f;
    // Set while a thrust is queued or runs; every click is ignored meanwhile.
    static constexpr int ThrustLockFrames = 20;
    static constexpr float SwingStartAngle = 90.0f; // degrees, raised
    static constexpr float SwingStep = 10.0f;       // degrees per frame, down and back up
    static constexpr float TrailFromAngle = 0.0f;   // degrees: the trail shows once the sword is below it
    static constexpr float SwingEndAngle = -30.0f;  // degrees: the swing ends once the sword is below it
    static constexpr float RestAngle = 0.0f;        // degrees
    static constexpr float ThrustStep = 0.1f;       // of the arm's blend per thrust frame
    static constexpr int BossHitFrames = 30;        // the boar's protection after a hit
    static constexpr int SlimeHitFrames = 25;       // a slime's protection after a hit

    // The values of the fields below, the sword effect, the rope, then the
    // three sounds.
    explicit C_PlayerAttack(C_GameScene* scene);
    C_PlayerAttack(const C_PlayerAttack&) = delete;
    C_PlayerAttack& operator=(const C_PlayerAttack&) = delete;

    // Frees the effects, the rope and the scraps, stops the sounds at once and
    // drops them.
    void Release();
    // One frame: swing or rest, thrust, cooldown, the click, the effects, the
    // scraps, the bridge, SwingMatrix.
    void Update();
    // Model pass: the rope until it is cut, then the scraps.
    void Draw();
    // Effect pass: the trail (while it is on) and the hits.
    void DrawEffect();
    // The sword against every slime within SlimeRange in its view cone.
    void HitSlimes();
    // The sword against two points of the boar within BossRange in its view
    // cone; at most one hit a call. Called only while the boar is stunned.
    void HitBoss();
    // Cuts the rope when the sword is within RopeCutRange of its cut point.
    void CutRope();

    C_GameScene* Scene = nullptr;
    float SlimeRange = 7.7f;
    float BossRange = 11.0f;
    bool Active = false;
    DirectX::SimpleMath::Matrix ThrustPoseA; // the arm at the start of a thrust
    DirectX::SimpleMath::Matrix ThrustPoseB; // the arm at its end
    float ThrustBlend = 0.0f;                // 0..1
    DirectX::SimpleMath::Matrix SwingMatrix; // RotX(-SwingAngle)
    bool Swinging = false;
    float SwingAngle = 0.0f; // degrees; 80 is the raised pose of the clear sequence
    int ComboTimer = 0;
    DirectX::SimpleMath::Matrix ArmPose;
    bool ThrustQueued = false;
    int ThrustLock = 0;
    float Cooldown = 0.0f;                // frames; counted down without a floor
    C_SwordEffect* SwordEffect = nullptr; // owned
    int EffectMode = AttackMode::Swing;
    bool TrailOn = false;
    C_Rope* Rope = nullptr;       // owned; null once cut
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

private:
    void SwingOrRest();
    void Thrust();
    void TakeClick();
    // Hurts the boar if the sword reaches `point` while it is unprotected.
    void HitBossAt(const DirectX::SimpleMath::Vector3& point);
    // The hit sound and the sword effect's ring and sparks.
    void ShowHit();
};
