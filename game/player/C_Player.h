// The armoured swordsman: walking relative to the camera, jumping, landing on
// the field's floors, kept off its walls, pushing the boxes, knocked back by the
// enemies, dying, and the scripted clear sequence at the castle gate. Its body
// is six drawn parts whose matrices follow World.
//
// The enemies and the camera read and write the public fields directly: World's
// translation is where the player stands for them (rebuilt at the start of each
// update, before the player moves), HitPoints of 0 or less is death, and the
// flags InBossArea and ClearWalk drive the boar, the musics and the camera.
// Objects a scene does not hold (a test's partial scene) are left out of the
// player's tests and reads.
#pragma once

#include "framework/ZuSoundEffect.h"
#include "framework/ZuSoundInstance.h"
#include "platform/math/SimpleMath.h"

#include <memory>

class C_GameScene;
class C_PlayerAttack;
class C_ScreenOverlay;
class C_Shadow;
class ZuModel;

class C_Player {
public:
    static constexpr const char* BodyPath = "Data/Player/playerBody.gltf";
    static constexpr const char* ArmorPath = "Data/Player/playerArmor.gltf";
    static constexpr const char* ArmPath = "Data/Player/playerArm.gltf";
    static constexpr const char* LegPath = "Data/Player/playerLeg.gltf";
    static constexpr const char* LandSoundPath = "Data/Sound/playerLand.wav";
    static constexpr const char* WalkSoundPath = "Data/Sound/playerWalk.wav";
    static constexpr const char* JumpSoundPath = "Data/Sound/playerJump.wav";
    static constexpr const char* PressEnterSoundPath = "Data/Sound/pressEnter.wav";
    static constexpr const char* SlimeAttackHitSoundPath = "Data/Sound/slimeAttackHit.wav";

    // Movement, world units per frame.
    static constexpr float WalkStep = 0.5f;
    static constexpr float AttackStep = 0.1f;   // while the sword attack runs
    static constexpr float AutoWalkStep = 0.2f; // the clear sequence after the click
    static constexpr float KnockbackStepScale = 0.1f;
    static constexpr float Gravity = 0.1f;
    static constexpr float MaxFallSpeed = 1.5f;
    static constexpr float JumpSpeed = 1.5f;
    static constexpr float MaxTurnDegrees = 30.0f; // per frame
    static constexpr int DashLastFrame = 20;       // DashFrames 0..20 dash: 21 frames
    static constexpr float LimbStepDegrees = 2.5f; // per frame
    // Every floor settles the body by its push scaled by (this - HitDistance),
    // whatever that floor's own distance is.
    static constexpr float LandingReach = 1.5f;
    // Radii of the circles kept clear, world units.
    static constexpr float RockRadius = 10.0f;
    static constexpr float PoleRadius = 3.0f;
    static constexpr float BoarRadius = 7.0f;
    static constexpr float BoarRearOffset = -5.0f; // the boar's second circle, along its own z
    // The end trigger on the lowered bridge: |x - EndTriggerX| < EndTriggerHalfWidth.
    static constexpr float EndTriggerX = 70.0f;
    static constexpr float EndTriggerHalfWidth = 1.0f;
    // The clear sequence.
    static constexpr float ClearWalkHeight = 16.5f;
    static constexpr float GateX = 130.0f; // the walk to the gate aims at (GateX, y, GateZ)
    static constexpr float GateZ = 303.0f;
    static constexpr float GateStopX = 110.0f;
    static constexpr float GateTurnDegrees = 2.0f; // per frame
    static constexpr float GateFacingYaw = -90.0f; // toward the camera
    static constexpr float RaisedSwordAngle = 80.0f;
    static constexpr float LoweredSwordAngle = 0.0f;
    static constexpr float CastleTargetX = 300.0f; // the walk into the castle aims at (x, y, z)
    static constexpr float CastleTargetZ = 300.0f;
    static constexpr float FadeStartX = 130.0f;
    static constexpr float EndFadeStep = 0.01f; // overlay alpha per frame
    // Death: the body tips over in 1 / DeathBlendStep frames.
    static constexpr float DeathBlendStep = 0.02f;
    static constexpr float DrawAlpha = 1.0f;

    // EndPhase: the phases after the game-clear screen has finished zooming in.
    static constexpr int WaitForClick = 0;
    static constexpr int WalkIntoCastle = 1;
    static constexpr int FadeOut = 2;

    // Loads the four models and five sounds and builds every part matrix at the
    // start pose: World = T(0, 1.5, 0).
    explicit C_Player(C_GameScene* scene);
    // Releases whatever Release has not.
    ~C_Player();
    C_Player(const C_Player&) = delete;
    C_Player& operator=(const C_Player&) = delete;

    // Drops the models, releases and deletes the attack, end overlay and shadow,
    // stops the five sounds and drops them. A second call does nothing more.
    void Release();
    // One frame: part matrices, then death, or (outside the camera's event lock)
    // input or the clear sequence, gravity and floors; then the attack, the
    // shadow and the walk sound.
    void Update();
    // One floor contact: settle on it, the landing sound, the jump on a new Space.
    void Land();
    // The walking step along MoveVector: turn, rocks, walls, boxes, raised
    // bridge, pole, boar, then the step itself.
    void Move();
    // Out of the circle of `radius` around `point`, horizontally: callers pass
    // points on the ground plane (y = 0), and the body's height is left alone.
    void PushOut(const DirectX::SimpleMath::Vector3* point, const float* radius);
    void PushBoxes();
    // One frame of being thrown back by an enemy hit.
    void Knockback();
    // At most 30 degrees a frame toward MoveVector.
    void TurnToMoveDirection();
    // Arms and legs one step further, between -47.5 and 45 degrees.
    void SwingLimbs();
    // The walk to the gate, the turn, the click, the walk into the castle, the fade.
    void UpdateClearSequence();
    // The clear sequence's walk after the click: 0.2 a frame, through everything.
    void AutoMove();
    // Model pass: the six parts (red while HitFlash), then the rope and scraps.
    void Draw();
    // Effect pass: the sword trail and hit effects.
    void DrawEffect();
    // Model pass, last: the blob shadow while alive.
    void DrawShadow();
    // Sprite pass: the clear sequence's fade quad and letterbox bars.
    void DrawOverlay();

    C_GameScene* Scene = nullptr;
    bool Moving = false;
    float FallSpeed = 0.0f; // units per frame, up positive
    int KnockbackFrames = 0;
    DirectX::SimpleMath::Vector3 KnockbackVector{};
    DirectX::SimpleMath::Vector3 MoveVector{};
    DirectX::SimpleMath::Vector3 Forward{0.0f, 0.0f, 1.0f};
    DirectX::SimpleMath::Vector3 Down{0.0f, -1.3f, 0.0f}; // 1.3 long: floor distances count in its lengths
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
    bool HitFlash = false; // set by the enemies, cleared by Draw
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
    int InvincibleFrames = 0; // the enemies hurt only at 0 or below; counts on below 0
    bool ClearWalk = false;
    bool ReachedGate = false;
    bool ClearScreen = false;
    bool EndConfirmed = false;
    bool InBossArea = false;
    float GroundY = 0.0f;
    DirectX::SimpleMath::Matrix DeathPose; // identity until death
    float DeathBlend = 0.0f;
    C_PlayerAttack* Attack = nullptr; // owned
    int DashFrames = 0;
    C_ScreenOverlay* EndOverlay = nullptr; // owned
    int EndPhase = WaitForClick;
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

private:
    void BuildPartMatrices();
    void UpdateDeath();
    void ReadMoveKeys();
    void TestFloors();
    // Forward from World; when moving, the turn toward MoveVector and MoveVector
    // made a unit direction (zero stays zero). False when not moving.
    bool FaceMoveDirection();
    // HitTestModel along Down; Land on a hit.
    bool TestFloor(const ZuModel* model, const DirectX::SimpleMath::Matrix& owner, float range, float distance);
    void PushOutOfRocks();
    // The map's collision boxes, tested along `direction`.
    void PushOffWalls(const DirectX::SimpleMath::Vector3& direction);
    void UpdateWalkSound();
};
