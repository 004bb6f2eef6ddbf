// The third-person camera of the game scene: it follows the player, turns with
// the mouse and the arrow keys, and plays the scripted views (the opening castle
// view, the first-step view, the lowering drawbridge) under letterbox bars,
// holding EventLock while they run. Angles are degrees; timers count frames.
#pragma once

#include "platform/math/SimpleMath.h"
#include "platform/os/Win32.h"

class C_GameScene;
class C_ScreenOverlay;

class C_Camera {
public:
    // The projection every scene draws with: 60 degrees vertical, 16:9.
    static constexpr float FovYDegrees = 60.0f;
    static constexpr float AspectRatio = 1280.0f / 720.0f;
    static constexpr float NearZ = 0.01f;
    static constexpr float FarZ = 1000.0f;

    // Where the cursor is put back every frame, in client pixels.
    static constexpr POINT ClientCentre{640, 360};
    static constexpr float PixelsPerDegree = 15.0f; // mouse turning
    static constexpr float ArrowTurnDegrees = 2.0f; // per frame a Left or Right arrow is held
    static constexpr float ArrowRaise = 1.0f;       // eye height per frame Up is held
    static constexpr float ArrowLower = 0.8f;       // eye height per frame Down is held

    // Follow view, behind and above the player.
    static constexpr float FollowDistance = 12.0f; // behind, before the turn
    static constexpr float EyeHeight = 10.0f;      // above the player's ground
    static constexpr float TargetHeight = 6.0f;    // above the player's ground
    static constexpr float Smoothing = 0.1f;       // share of the way to the goal per frame
    static constexpr float SlowSmoothing = 0.01f;  // the target's, during a scripted view
    static constexpr float LiftPerFrame = 1.0f;    // eye and target, while the player is high above its ground

    // Death view: the camera circles the body slowly from higher up.
    static constexpr float DeathEyeHeight = 15.0f;
    static constexpr float DeathEyeShiftZ = 1.0f;
    static constexpr float DeathYawStep = 0.3f;

    // Clear walk: the camera swings round to YawMax and down to PitchMin.
    static constexpr float ClearTurnStep = 2.0f;
    static constexpr float ClearEyeHeight = 6.0f;
    static constexpr float ClearEyeShiftX = 1.0f;

    // The opening: lock on camera frame 1, castle view from frame 100.
    static constexpr int OpeningLockFrame = 1;
    static constexpr int OpeningViewFrame = 100;
    static constexpr int CastleViewFrames = 180;
    static constexpr float CastleEyeDrop = 3.0f; // below the follow height, during the castle view
    static constexpr int ReturnFrames = 80;
    static inline const DirectX::SimpleMath::Vector3 CastleTarget{110.0f, 20.0f, 300.0f};

    // The first-step view: past this z the camera looks at the bridge, then the pole.
    static constexpr float FirstStepLineZ = 225.0f;
    static constexpr int FirstStepFrames = 300;
    static constexpr int FirstStepPhase1Frames = 60;
    static constexpr float BlendStep = 0.1f;
    static constexpr float FirstStepEyeDrop = 8.0f; // below the follow height, during the view
    static inline const DirectX::SimpleMath::Vector3 FirstStepTarget{50.0f, 50.0f, 300.0f};

    // Centres the cursor in the game window.
    explicit C_Camera(C_GameScene* scene);

    // Once a frame, after the player, the enemies and the gimmicks. Does nothing
    // while another window is active.
    void Update();
    // The first-step view; called only by Update.
    void UpdateEvent();
    // Every frame, also when Update did nothing: writes view, projection and eye
    // into the shared camera constants and counts the frame.
    void SetCamera();
    void DrawBars();
    void ReleaseBars();

    // The game's projection.
    static DirectX::SimpleMath::Matrix Projection();
    // `view`, the eye as the view sees it and the game's projection into the
    // shared camera constants, uploaded. A view without an inverse (no valid
    // view yet) leaves the eye at the origin rather than at infinity.
    static void WriteCameraConstants(const DirectX::SimpleMath::Matrix& view);

    C_GameScene* Scene = nullptr;
    POINT Cursor{};
    POINT ScreenCentre{};
    DirectX::SimpleMath::Vector3 EyeGoal{};
    DirectX::SimpleMath::Vector3 Eye{};
    DirectX::SimpleMath::Vector3 TargetGoal{};
    DirectX::SimpleMath::Vector3 Target{};
    DirectX::SimpleMath::Vector3 Up{};
    float Pitch = 0.0f;      // degrees
    float PitchMin = -20.0f; // degrees
    float Yaw = 0.0f;        // degrees; the player turns its input by it
    float YawMax = 90.0f;    // degrees
    float BaseY = 0.0f;      // the player's ground height this frame
    float LiftThreshold = 8.5f;
    int FrameCounter = 0; // SetCamera calls so far
    bool CastleView = false;
    bool Returning = false;
    bool EventLock = false; // a scripted view runs: the player and the slimes hold still
    int ReturnCounter = 0;
    int EventTimer = 0; // counts down every active frame, also outside views
    bool FirstStepArmed = true;
    bool FirstStepStart = false;
    bool FirstStepActive = false;
    float BlendT = 0.0f;
    bool FirstStepPhase2 = false;
    int PhaseTimer = 0;
    bool BridgeViewArmed = true;
    C_ScreenOverlay* Letterbox = nullptr; // owned
    bool LetterboxOn = true;
    // The opening's two steps, each taken once, at the first active update on or
    // after its frame: an inactive window on that very frame only delays them, so
    // the lock always ends with the castle view's return.
    bool OpeningLockArmed = true;
    bool OpeningViewArmed = true;
};
