// One slime: it falls onto the field's floors, is kept off its walls and the
// boxes, pushes the player out, and is driven by its behaviour state (wander,
// chase, attack, die). The sword hurts it through HitPoints, HurtTimer,
// ModelIndex and HitFlash; a hurt slime stands frozen until HurtTimer has run
// below 0. A dead one stays, fading and sinking, and cannot be hit again.
#pragma once

#include "framework/ZuSoundEffect.h"
#include "framework/ZuSoundInstance.h"
#include "platform/math/SimpleMath.h"

#include <array>
#include <memory>

class C_GameScene;
class C_HitPointGauge;
class C_Shadow;
class C_State;
class ZuModel;

class C_Slime {
public:
    static constexpr const char* ModelPath = "Data/Slime/slime.gltf";
    static constexpr const char* SquashedModelPath = "Data/Slime/dwonSlime.gltf";
    static constexpr const char* SlimeSoundPath = "Data/Sound/slime.wav";
    static constexpr const char* DeathSoundPath = "Data/Sound/slimeDeath.wav";

    static constexpr int NormalModel = 0;
    static constexpr int SquashedModel = 1;

    static constexpr float Gravity = 0.1f;       // units per frame, each frame
    static constexpr float MaxFallSpeed = -1.5f; // units per frame
    static constexpr float LoweredOffset = 1.8f; // the player distance is measured this far below the position
    // Floor corrections are scaled by this less the hit distance, the slopes'
    // included, so a slime settles where the square of the gap equals Gravity.
    static constexpr float FloorCorrectionBase = 1.8f;
    static constexpr float GaugeDistance = 30.0f; // the gauge shows only to a player closer than this

    C_Slime(C_GameScene* scene, const DirectX::SimpleMath::Vector3* position);
    C_Slime(const C_Slime&) = delete;
    C_Slime& operator=(const C_Slime&) = delete;

    void Update();
    void Draw();
    void DrawShadow();
    void DrawGauge();
    void Release();

    // Moves the slime in x and z away along `toward` (normalised; no move when
    // it is zero) by `radius` less `distance`: how slimes keep apart and how a
    // slime makes way for the player.
    void BackAway(const DirectX::SimpleMath::Vector3& toward, float distance, float radius);

    C_GameScene* Scene = nullptr;
    bool HitFlash = false; // set by the sword for one draw, cleared by Draw
    DirectX::SimpleMath::Matrix World;        // its translation is the slime's position
    DirectX::SimpleMath::Matrix LoweredWorld; // World lowered by LoweredOffset, taken after gravity
    bool Airborne = false; // cleared by every floor contact; the states hop only while it is false
    float FallSpeed = 0.0f; // units per frame, up positive; the states set it to hop
    int HitPoints = 3;      // dead at 0 or less
    int MaxHitPoints = 3;
    float HurtTimer = 0.0f; // the sword sets 25 and hits only below 0; held at 0 once dead
    DirectX::SimpleMath::Vector3 RayForward{0.0f, 0.0f, -1.0f}; // the facing, refreshed every alive frame
    DirectX::SimpleMath::Vector3 RayDown{0.0f, -1.0f, 0.0f};
    DirectX::SimpleMath::Vector3 Push{}; // correction of the last ray test that hit
    float HitDistance = 0.0f;            // of the last ray test that met a triangle
    float WallRange = 110.0f;
    float BoxRange = 6.5f;
    float GroundRange = 100.0f;
    float SlopeRange = 80.0f;
    float SmallGroundRange = 40.0f;
    float WallLimit = 1.5f; // collision boxes, panels and pushable boxes
    float PushRadius = 3.3f; // of the push-out from the player
    float GroundLimit = 1.8f; // grounds and the small ground
    float SlopeLimit = 2.0f;
    float PlayerDistance = 0.0f; // from the lowered point to the player
    C_State* State = nullptr;    // owned
    std::array<ZuModel*, 2> Models{}; // NormalModel and SquashedModel; owned by the model cache
    int ModelIndex = NormalModel;
    float Alpha = 1.0f; // lowered only by the death state
    bool Attacking = false; // drives the slime's attack effect
    bool Lunge = false;     // a lunge is under way
    int LungeCounter = 0;   // Lunge is cleared once this has counted down to 0
    C_HitPointGauge* Gauge = nullptr; // owned
    C_Shadow* Shadow = nullptr;       // owned
    ZuSoundInstanceHandle SlimeSound; // the hop, positional
    std::shared_ptr<ZuSoundEffect> SlimeSoundEffect;
    float SlimeSoundScaler = 1.0f;
    ZuSoundInstanceHandle DeathSound; // positional
    std::shared_ptr<ZuSoundEffect> DeathSoundEffect;
    float DeathSoundScaler = 1.0f;

private:
    void UpdateAlive();
    // HitTestModel from the current position; on a hit Push and HitDistance hold its result.
    bool RayTest(const ZuModel* model, const DirectX::SimpleMath::Matrix& owner,
                 const DirectX::SimpleMath::Vector3& direction, const float& range, const float& limit);
    // Pushed off a wall along each of the four wall rays that hit it.
    void PushOffWall(const ZuModel* model, const DirectX::SimpleMath::Matrix& owner, const float& range,
                     const DirectX::SimpleMath::Vector3& forwardRight, const DirectX::SimpleMath::Vector3& left);
    // Lifted onto a floor met by the downward ray, which stops the fall.
    void LandOn(const ZuModel* model, const DirectX::SimpleMath::Matrix& owner, const float& range,
                const float& limit);
    void MoveBy(const DirectX::SimpleMath::Vector3& offset);
};
