// The third-person camera of the game scene: it follows the player, turns with
// the mouse and the arrow keys, and plays the scripted views (the opening castle
// view, the first-step view, the lowering drawbridge) under letterbox bars,
// holding EventLock while they run.
#pragma once

#include "platform/SimpleMath.h"
#include "platform/Win32.h"

class C_GameScene;
class C_ScreenOverlay;

class C_Camera {
public:
    explicit C_Camera(C_GameScene* scene);

    void Update();
    void UpdateEvent();
    // Writes view, projection and eye into the shared camera constants.
    void SetCamera();
    void DrawBars();
    void ReleaseBars();

    C_GameScene* Scene = nullptr;
    POINT Cursor{};
    POINT ScreenCentre{};
    DirectX::SimpleMath::Vector3 EyeGoal{};
    DirectX::SimpleMath::Vector3 Eye{};
    DirectX::SimpleMath::Vector3 TargetGoal{};
    DirectX::SimpleMath::Vector3 Target{};
    DirectX::SimpleMath::Vector3 Up{};
    float Pitch = 0.0f;     // degrees
    float PitchMin = -20.0f; // degrees
    float Yaw = 0.0f;       // degrees; the player turns its input by it
    float YawMax = 90.0f;   // degrees
    float BaseY = 0.0f;
    float LiftThreshold = 8.5f;
    int FrameCounter = 0;
    bool CastleView = false;
    bool Returning = false;
    bool EventLock = false;
    int ReturnCounter = 0;
    int EventTimer = 0;
    bool FirstStepArmed = true;
    bool FirstStepStart = false;
    bool FirstStepActive = false;
    float BlendT = 0.0f;
    bool FirstStepPhase2 = false;
    int PhaseTimer = 0;
    bool BridgeViewArmed = true;
    C_ScreenOverlay* Letterbox = nullptr; // owned
    bool LetterboxOn = true;
};
