/*
 * Eases an eye and a look-at point toward goals taken afresh from the player, and lets scripted
 * views replace those goals. Update sets the follow goals first, the castle view and UpdateEvent
 * then alter them, and only after that do Eye and Target move. SetCamera turns the result into the
 * view matrix and advances FrameCounter, which Update reads for its first-frame snap and for the
 * opening, so it has to come after Update. The views share EventTimer and end through Returning,
 * which gives EventLock back.
 */
#include "game/camera/C_Camera.h"

#include "app/C_Application.h"
#include "framework/ZuShaderManager.h"
#include "game/C_KeyLatch.h"
#include "game/MovementHelpers.h"
#include "game/field/C_Map.h"
#include "game/field/C_Pole.h"
#include "game/gimmick/C_Bridge.h"
#include "game/gimmick/C_GimmickManager.h"
#include "game/hud/C_ScreenOverlay.h"
#include "game/player/C_Player.h"
#include "scene/C_GameScene.h"

#include <algorithm>

using DirectX::SimpleMath::Matrix;
using DirectX::SimpleMath::Vector3;

namespace {

constexpr float HalfTurnDegrees = 180.0f;
constexpr float FullTurnDegrees = 360.0f;

// One step of 360 toward [-180, 180].
float WrapOnce(float degrees)
{
    if (degrees > HalfTurnDegrees)
        return degrees - FullTurnDegrees;
    if (degrees < -HalfTurnDegrees)
        return degrees + FullTurnDegrees;
    return degrees;
}

// `from` + (`to` - `from`) x t, through the pose blend (both poses unturned).
Vector3 BlendTranslation(const Vector3& from, const Vector3& to, float t)
{
    const Matrix a = Matrix::CreateTranslation(from);
    const Matrix b = Matrix::CreateTranslation(to);
    Matrix blended;
    LerpMatrix(&blended, &a, &b, &t);
    return blended.Translation();
}

} // namespace

C_Camera::C_Camera(C_GameScene* scene) : Scene(scene)
{
    // ClientToScreen converts the point in place, so it has to hold client pixels first.
    ScreenCentre = ClientCentre;
    ClientToScreen(C_Application::GetInstance().Window.Hwnd, &ScreenCentre);
    SetCursorPos(ScreenCentre.x, ScreenCentre.y);
}

void C_Camera::Update()
{
    GetCursorPos(&Cursor);
    // Another window has the focus: the camera holds still, timers included.
    if (GetActiveWindow() != C_Application::GetInstance().Window.Hwnd)
        return;
    const C_Player* player = Scene ? Scene->Player : nullptr;
    if (!player)
        return;

    BaseY = player->GroundY;
    const Vector3 p = player->World.Translation();

    // Follow goals.
    const Matrix turn = Matrix::CreateRotationX(Pitch * DegreesToRadians) * Matrix::CreateRotationY(Yaw * DegreesToRadians);
    // With Yaw 90 the offset (0, 0, -12) becomes (-12, 0, 0), so the eye stands behind a view
    // along +x. The height is overwritten next, so Pitch only shortens the horizontal distance: at
    // -20 degrees it is about 11.3.
    EyeGoal = Vector3::TransformNormal(Vector3(0.0f, 0.0f, -FollowDistance), turn) + p;
    EyeGoal.y = BaseY + EyeHeight;
    TargetGoal = Vector3(p.x, BaseY + TargetHeight, p.z);

    if (player->HitPoints <= 0) {
        EyeGoal.y = BaseY + DeathEyeHeight;
        EyeGoal.z += DeathEyeShiftZ;
        // The goal above already used the old Yaw, so the step shows from the next frame; a full
        // circle takes 1200 frames.
        Yaw -= DeathYawStep;
    } else if (player->ClearWalk) {
        // Wrapped before the clamp: a Yaw of 350 becomes -10 and climbs to 90 in 50 steps, where
        // unwrapped it would be cut to 90 at once.
        Yaw = WrapOnce(Yaw);
        Pitch = WrapOnce(Pitch);
        Yaw = std::min(Yaw + ClearTurnStep, YawMax);
        Pitch = std::max(Pitch - ClearTurnStep, PitchMin);
        EyeGoal.y = BaseY + ClearEyeHeight;
        EyeGoal.x += ClearEyeShiftX;
    } else if (!EventLock) {
        // The first update ignores the mouse: the constructor has just centred it.
        if (FrameCounter != 0)
            Yaw += static_cast<float>(Cursor.x - ScreenCentre.x) / PixelsPerDegree;
        if (C_KeyLatch::IsHeld(VK_RIGHT))
            Yaw += ArrowTurnDegrees;
        if (C_KeyLatch::IsHeld(VK_LEFT))
            Yaw -= ArrowTurnDegrees;
        // Up and Down move the smoothed eye itself, so a held key settles at a
        // height where it balances the smoothing.
        if (C_KeyLatch::IsHeld(VK_UP))
            Eye.y += ArrowRaise;
        // Held Down settles 7.2 below the goal, since (7.2 + 0.8) x 0.9 is 7.2 again.
        if (C_KeyLatch::IsHeld(VK_DOWN))
            Eye.y -= ArrowLower;
    }

    // The opening.
    if (OpeningLockArmed && FrameCounter >= OpeningLockFrame) {
        OpeningLockArmed = false;
        EventLock = true;
    }
    if (OpeningViewArmed && FrameCounter >= OpeningViewFrame) {
        OpeningViewArmed = false;
        CastleView = true;
        // If the window stays active, the timer runs out on frame 280 and the 80th return step
        // falls on frame 359, where the lock taken on frame 1 ends.
        EventTimer = CastleViewFrames;
    }

    if (CastleView) {
        TargetGoal = CastleTarget;
        EyeGoal.y -= CastleEyeDrop;
        if (EventTimer <= 0) {
            CastleView = false;
            Returning = true;
            LetterboxOn = false;
        }
    }

    // Has to follow the goals above, which it blends from and lowers, and relies on the null check
    // of the player made earlier.
    UpdateEvent();

    // The drawbridge coming down: the castle view once more. Its goal applies from
    // the next frame; the slow target smoothing already in this one.
    const C_Bridge* bridge = Scene->GimmickManager ? Scene->GimmickManager->Bridge : nullptr;
    if (BridgeViewArmed && bridge && bridge->Lowering) {
        BridgeViewArmed = false;
        CastleView = true;
        EventLock = true;
        EventTimer = CastleViewFrames;
        LetterboxOn = true;
    }

    const bool playerHigh = p.y - BaseY > LiftThreshold;

    // Once the end is confirmed the eye stays where it is for the rest of the scene.
    if (!player->EndConfirmed) {
        // Only the height is really eased, since x and z are overwritten with the goal. While the
        // player is high, the extra 1 per frame balances the 0.1 share at 10 units above the goal.
        Eye += Smoothing * (EyeGoal - Eye);
        Eye.x = EyeGoal.x;
        Eye.z = EyeGoal.z;
        if (playerHigh)
            Eye.y += LiftPerFrame;
    }

    if (Returning) {
        // All three axes ease here; after 80 steps about 0.02 percent of the gap is left, so the
        // later switch to the exact x and z makes no visible jump.
        Target += Smoothing * (TargetGoal - Target);
        if (++ReturnCounter == ReturnFrames) {
            ReturnCounter = 0;
            Returning = false;
            EventLock = false;
        }
    } else if (CastleView || FirstStepActive) {
        Target += SlowSmoothing * (TargetGoal - Target);
    } else {
        Target += Smoothing * (TargetGoal - Target);
        Target.x = TargetGoal.x;
        Target.z = TargetGoal.z;
    }
    if (playerHigh)
        Target.y += LiftPerFrame;

    // The first frame starts without smoothing.
    if (FrameCounter == 0) {
        Eye = EyeGoal;
        Target = TargetGoal;
    }

    if (LetterboxOn) {
        if (!Letterbox)
            Letterbox = new C_ScreenOverlay();
        Letterbox->GrowBars();
    } else if (Letterbox && !Letterbox->ShrinkBars()) {
        ReleaseBars();
    }

    Up = Vector3::Up;
    SetCursorPos(ScreenCentre.x, ScreenCentre.y);
    --EventTimer;
}

void C_Camera::UpdateEvent()
{
    const Vector3 p = Scene->Player->World.Translation();
    if (FirstStepArmed && p.z > FirstStepLineZ) {
        FirstStepArmed = false;
        FirstStepStart = true;
        LetterboxOn = true;
    }
    if (FirstStepStart) {
        FirstStepStart = false;
        FirstStepActive = true;
        EventLock = true;
        EventTimer = FirstStepFrames;
        PhaseTimer = FirstStepPhase1Frames;
    } else if (!FirstStepActive) {
        return;
    }

    if (!FirstStepPhase2) {
        // Not capped: the blend runs on past 1 until the phase's timer is out, so
        // the goal overshoots the bridge as seen from the player.
        TargetGoal = BlendTranslation(TargetGoal, FirstStepTarget, BlendT);
        // Update sets TargetGoal afresh before each call, so the blends don't compound. BlendT
        // grows from 0 to about 6 by the 61st call, when PhaseTimer reads 0.
        BlendT += BlendStep;
        if (BlendT >= 1.0f && PhaseTimer <= 0) {
            BlendT = 0.0f;
            FirstStepPhase2 = true;
        }
    } else {
        const C_Pole* pole = Scene->Map ? Scene->Map->Pole : nullptr;
        if (pole)
            TargetGoal = BlendTranslation(TargetGoal, pole->World.Translation(), BlendT);
        // Capped here, so the goal rests on the pole from the 11th call of this phase.
        BlendT = std::min(BlendT + BlendStep, 1.0f);
    }

    // EventLock stays set; the return in Update clears it after its 80 steps.
    if (EventTimer <= 0) {
        FirstStepActive = false;
        Returning = true;
        LetterboxOn = false;
    }
    EyeGoal.y -= FirstStepEyeDrop;
    --PhaseTimer;
}

void C_Camera::SetCamera()
{
    WriteCameraConstants(DirectX::XMMatrixLookAtLH(Eye, Target, Up));
    // Counted last, so the first Update still sees 0 and snaps eye and target to their goals.
    ++FrameCounter;
}

void C_Camera::DrawBars()
{
    if (Letterbox)
        Letterbox->DrawBars();
}

void C_Camera::ReleaseBars()
{
    if (!Letterbox)
        return;
    Letterbox->Release();
    delete Letterbox;
    Letterbox = nullptr;
}

Matrix C_Camera::Projection()
{
    return DirectX::XMMatrixPerspectiveFovLH(FovYDegrees * DegreesToRadians, AspectRatio, NearZ, FarZ);
}

void C_Camera::WriteCameraConstants(const Matrix& view)
{
    ZuConstantBuffer<cbCamera>& constants = ZuShaderManager::GetInstance().CBCamera;
    cbCamera& camera = constants.GetData();
    camera.g_mV = view;
    DirectX::XMVECTOR determinant;
    // The inverse of a view matrix is the camera's placement in the world, so its translation is
    // the eye position.
    const Matrix inverse = DirectX::XMMatrixInverse(&determinant, view);
    camera.g_CamPos = determinant.x != 0.0f ? inverse.Translation() : Vector3::Zero;
    camera.g_mP = Projection();
    constants.Write();
}
