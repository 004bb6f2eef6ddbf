// The boar boss on the summit: a body and four swinging legs, driven by its
// behaviour state (wander, wait, paw and charge, recoil, stun, die), kept off the
// walls, standing on the fixed floor height of the plateau, with its gauge, its
// shadow, its effects and five positional sounds.
//
// The game scene updates it after the player, the sword and the gimmicks, so
// those see the boar as the previous frame left it. It loses hit points only at
// the start of a stun (10) and to the sword while stunned (1 a hit).
#pragma once

#include "framework/ZuSoundEffect.h"
#include "framework/ZuSoundInstance.h"
#include "platform/math/SimpleMath.h"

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
    static constexpr const char* BoarModelPath = "Data/Boss/boar.gltf";
    static constexpr const char* StunBoarModelPath = "Data/Boss/stunBoar.gltf";
    static constexpr const char* DeathBoarModelPath = "Data/Boss/deathBoar.gltf";
    static constexpr const char* BoarLegModelPath = "Data/Boss/boarLeg.gltf";
    static constexpr const char* AttackHitSoundPath = "Data/Sound/boarAttackHit.wav";
    static constexpr const char* WalkSoundPath = "Data/Sound/boarWalk.wav";
    static constexpr const char* HitSoundPath = "Data/Sound/boarHit.wav";
    static constexpr const char* DeathSoundPath = "Data/Sound/boarDeath.wav";
    static constexpr const char* RunSoundPath = "Data/Sound/boarRun.wav";

    static inline const DirectX::SimpleMath::Vector3 StartPosition{-150.0f, 92.0f, 320.0f};
    static constexpr float StartYawDegrees = 90.0f; // facing world +x
    // The legs in the order front right, front left, back right, back left: the
    // body's origin lies at its front, the legs 1 and 7 behind it (world units).
    static inline const std::array<DirectX::SimpleMath::Vector3, 4> LegPositions{
        {{2.0f, -3.0f, -1.0f}, {-2.0f, -3.0f, -1.0f}, {2.0f, -3.0f, -7.0f}, {-2.0f, -3.0f, -7.0f}}};
    static constexpr float LegSwingStep = 2.5f; // degrees a frame
    static constexpr float Gravity = 0.1f;      // units per frame, per frame
    static constexpr float HurtTimerStep = 1.0f; // a frame

    // Standing at its start, wandering, with its models, gauge, shadow, effects
    // and sounds; nothing plays yet.
    explicit C_Boss(C_GameScene* scene);

    // Deletes the state, the effects, gauge and shadow, stops every sound.
    void Release();
    // One frame: legs from the last frame's pose, then, while alive, the hurt
    // timer, gauge, leg swing, walls and gravity; then the state, the effects,
    // the shadow and the sounds.
    void Update();
    // Model pass: the body by state, the ring, the auras at half hit points, the
    // shadow, the legs; the hit flash is shown once.
    void Draw();
    // Effect pass, alive only: dust and stars, and the angry mark at half hit
    // points unless stunned.
    void DrawEffect();
    // Sprite pass: the gauge while alive and the player is in the boss area.
    void DrawGauge();
    // Cuts a state's move of the boar short of the walls. The states move it
    // after the wall rays, which look only ahead and to the sides, so a step back
    // or a push out of a rock could carry it through a wall, off the plateau for
    // good. When the way from `from` to the position of `world` reaches one of
    // the map's collision boxes or panels, the boar goes back along that way to
    // WallDistance short of the nearest, or to `from` if that is closer; a move
    // that reaches no wall is left as it is.
    void StopShortOfWalls(DirectX::SimpleMath::Matrix* world, const DirectX::SimpleMath::Vector3& from) const;

    C_GameScene* Scene = nullptr;
    C_BossState* State = nullptr; // owned
    int HitPoints = 140; // dead at 0 or fewer
    int MaxHitPoints = 140;
    float HurtTimer = 0.0f; // frames; the sword hits only while below 0 and sets it to 30
    bool HitCollisionBox = false;   // a wall ray hit a collision box this frame
    bool HitCollisionPanel = false; // a wall ray hit a collision panel this frame
    bool Moving = false; // set by the states while it walks or charges: the legs swing
    std::uint8_t LegDirection = 0; // 0 the swing angle rises, 1 it falls
    bool Airborne = false; // cleared on every floor contact, never set: the states hop while it is false
    float FallSpeed = 0.0f; // units per frame, up positive
    float MaxFallSpeed = 1.5f;
    bool Dust = false; // pawing and charging: dust at the front legs, forward wall rays only
    bool Stunned = false;
    float Alpha = 1.0f; // lowered by the death state, without a lower bound
    DirectX::SimpleMath::Vector3 Push{}; // the last wall ray's correction
    float HitDistance = 0.0f;
    float RayRange = 110.0f;   // world units from a wall piece's origin within which it is tested
    float WallDistance = 1.2f; // world units the boar is kept off a wall
    bool HitFlash = false; // set by the sword for one draw
    DirectX::SimpleMath::Matrix StartTranslation;
    DirectX::SimpleMath::Matrix StartRotation;
    DirectX::SimpleMath::Matrix World; // its translation is the boss position for everyone
    ZuModel* BoarModel = nullptr;
    ZuModel* StunBoarModel = nullptr;
    ZuModel* DeathBoarModel = nullptr;
    float FloorY = 92.0f; // the plateau's fixed floor for the boar (world y)
    std::array<DirectX::SimpleMath::Matrix, 4> LegWorlds; // front right, front left, back right, back left
    std::array<DirectX::SimpleMath::Matrix, 4> LegOffsets;
    DirectX::SimpleMath::Matrix SwingRotation;
    DirectX::SimpleMath::Matrix PawRotation;
    DirectX::SimpleMath::Matrix CounterSwingRotation;
    float LegSwingAngle = 0.0f; // degrees
    float LegSwingLimit = 45.0f; // degrees
    float PawAngle = 0.0f; // degrees, written by the attack state
    ZuModel* BoarLegModel = nullptr;
    C_BossEffect* Effect = nullptr;   // owned
    C_HitPointGauge* Gauge = nullptr; // owned
    C_Shadow* Shadow = nullptr;       // owned
    DirectX::SimpleMath::Matrix ShadowBase; // the pose the shadow follows, at the floor height
    ZuSoundInstanceHandle AttackHitSound;
    std::shared_ptr<ZuSoundEffect> AttackHitSoundEffect;
    float AttackHitSoundScaler = 10.0f;
    ZuSoundInstanceHandle WalkSound;
    std::shared_ptr<ZuSoundEffect> WalkSoundEffect;
    float WalkSoundScaler = 5.0f;
    bool WalkSoundPending = true; // the walk loop starts at the first update
    ZuSoundInstanceHandle HitSound;
    std::shared_ptr<ZuSoundEffect> HitSoundEffect;
    float HitSoundScaler = 12.0f;
    ZuSoundInstanceHandle DeathSound;
    std::shared_ptr<ZuSoundEffect> DeathSoundEffect;
    float DeathSoundScaler = 15.0f;
    ZuSoundInstanceHandle RunSound;
    std::shared_ptr<ZuSoundEffect> RunSoundEffect;
    float RunSoundScaler = 500.0f;

private:
    void SwingLegs();
    // Rays from the body against the map's collision boxes and panels, each
    // hit pushing the boar off at once.
    void KeepOffWalls();
    // Gravity down to the fixed floor height of the plateau.
    void Fall();
    // At half its hit points or fewer the boar shows its anger (mark and auras).
    bool Angry() const;
};
