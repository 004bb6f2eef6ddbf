#include "game/player/C_Player.h"

#include "enemy/boar/C_Boss.h"
#include "framework/ZuModelCache.h"
#include "framework/ZuShaderManager.h"
#include "game/C_KeyLatch.h"
#include "game/C_Shadow.h"
#include "game/MovementHelpers.h"
#include "game/OwnedObjects.h"
#include "game/RayTests.h"
#include "game/camera/C_Camera.h"
#include "game/field/C_CollisionBox.h"
#include "game/field/C_Ground.h"
#include "game/field/C_HighGround.h"
#include "game/field/C_Map.h"
#include "game/field/C_Pole.h"
#include "game/field/C_SmallGround.h"
#include "game/field/C_Slope.h"
#include "game/field/C_Step.h"
#include "game/field/C_Summit.h"
#include "game/gimmick/C_Box.h"
#include "game/gimmick/C_Bridge.h"
#include "game/gimmick/C_GimmickManager.h"
#include "game/gimmick/C_Rock.h"
#include "game/hud/C_GameClear.h"
#include "game/hud/C_ScreenOverlay.h"
#include "game/player/C_PlayerAttack.h"
#include "platform/os/Win32.h"
#include "scene/C_GameScene.h"
#include "scene/C_SceneManager.h"
#include "scene/C_TitleScene.h"

#include <algorithm>
#include <cmath>

using DirectX::SimpleMath::Matrix;
using DirectX::SimpleMath::Vector3;

namespace {

constexpr int KeyForward = 'W';
constexpr int KeyBack = 'S';
constexpr int KeyLeft = 'A';
constexpr int KeyRight = 'D';

// The pose a dead body tips over to: about z by 90 degrees, then about x by 90.
const Matrix DeathTarget =
    Matrix::CreateRotationZ(90.0f * DegreesToRadians) * Matrix::CreateRotationX(90.0f * DegreesToRadians);

Matrix RotX(float degrees)
{
    return Matrix::CreateRotationX(degrees * DegreesToRadians);
}

Matrix RotY(float degrees)
{
    return Matrix::CreateRotationY(degrees * DegreesToRadians);
}

// A point on the ground plane under a world matrix's origin.
Vector3 FlatTranslation(const Matrix& world)
{
    return {world._41, 0.0f, world._43};
}

void ReleaseSound(ZuSoundInstanceHandle& sound, std::shared_ptr<ZuSoundEffect>& effect)
{
    sound->Stop();
    sound.reset();
    effect.reset();
}

} // namespace

C_Player::C_Player(C_GameScene* scene) : Scene(scene)
{
    ZuModelCache& models = ZuModelCache::GetInstance();
    Body = models.Get(BodyPath);
    Armor = models.Get(ArmorPath);
    Arm = models.Get(ArmPath);
    Leg = models.Get(LegPath);

    ArmorOffset = Matrix::CreateTranslation(0.0f, 1.3f, 0.0f);
    ArmorScale = Matrix::CreateScale(1.3f);
    HandOffset = Matrix::CreateTranslation(1.0f, -0.3f, 0.0f);
    HandTilt = Matrix::CreateRotationZ(30.0f * DegreesToRadians);
    LeftArmOffset = Matrix::CreateTranslation(-1.3f, 0.3f, 0.0f);
    RightLegOffset = Matrix::CreateTranslation(0.5f, -0.8f, -0.2f);
    LeftLegOffset = Matrix::CreateTranslation(-0.5f, -0.8f, -0.2f);
    BuildPartMatrices();
    Forward = World.Backward();
    Down = -ArmorWorld.Up();
    HitPoints = MaxHitPoints;

    Attack = new C_PlayerAttack(scene);
    const int shadowKind = ShadowKind::Player;
    Shadow = new C_Shadow(&shadowKind);

    LandSound = ZuLoadPlainSound(LandSoundEffect, LandSoundPath, LandVolume);
    WalkSound = ZuLoadPlainSound(WalkSoundEffect, WalkSoundPath, WalkVolume);
    JumpSound = ZuLoadPlainSound(JumpSoundEffect, JumpSoundPath, JumpVolume);
    PressEnterSound = ZuLoadPlainSound(PressEnterSoundEffect, PressEnterSoundPath, PressEnterVolume);
    SlimeAttackHitSound = ZuLoadPlainSound(SlimeAttackHitSoundEffect, SlimeAttackHitSoundPath, SlimeAttackHitVolume);
}

C_Player::~C_Player()
{
    Release();
}

void C_Player::Release()
{
    Body = nullptr;
    Armor = nullptr;
    Arm = nullptr;
    Leg = nullptr;
    ReleaseAndDelete(Attack);
    ReleaseAndDelete(EndOverlay);
    ReleaseAndDelete(Shadow);
    ReleaseSound(LandSound, LandSoundEffect);
    ReleaseSound(WalkSound, WalkSoundEffect);
    ReleaseSound(JumpSound, JumpSoundEffect);
    ReleaseSound(PressEnterSound, PressEnterSoundEffect);
    ReleaseSound(SlimeAttackHitSound, SlimeAttackHitSoundEffect);
}

void C_Player::BuildPartMatrices()
{
    TranslationMatrix = Matrix::CreateTranslation(Position);
    YawMatrix = RotY(Yaw);
    World = YawMatrix * DeathPose * TranslationMatrix;
    ArmorWorld = ArmorScale * ArmorOffset * World;

    // The sword hand follows the attack's swing and arm pose of its last update;
    // while an attack runs it leaves out the walking swing.
    HandSwing = RotX(LimbAngle);
    const Matrix swing = Attack ? Attack->SwingMatrix : Matrix::Identity;
    const Matrix armPose = Attack ? Attack->ArmPose : Matrix::Identity;
    const Matrix walkSwing = (Attack && Attack->Active) ? Matrix::Identity : HandSwing;
    HandMatrix = HandOffset * walkSwing * HandTilt * swing * armPose * World;

    // Every limb turns about an axis through the body origin: the offsets come first.
    LimbRotation = RotX(-LimbAngle);
    LeftArmWorld = LeftArmOffset * LimbRotation * World;
    RightLegSwing = RotX(-LimbAngle);
    RightLegWorld = RightLegOffset * RightLegSwing * World;
    LimbRotation = RotX(LimbAngle);
    LeftLegWorld = LeftLegOffset * LimbRotation * World;
}

void C_Player::Update()
{
    BuildPartMatrices();
    if (HitPoints <= 0) {
        UpdateDeath();
        return;
    }

    Moving = false;
    MoveVector = Vector3::Zero;

    const Vector3 lastPosition = Position;
    // A scripted camera view freezes the player in place; a swing under way goes on.
    const bool eventLock = Scene->Camera && Scene->Camera->EventLock;
    if (!eventLock) {
        if (ClearWalk) {
            UpdateClearSequence();
        } else {
            if (KnockbackFrames > 0) {
                Knockback();
            } else if (Attack && Attack->Active) {
                // The attack dashes along the facing for its first frames, then stands.
                if (DashFrames <= DashLastFrame) {
                    MoveVector += Vector3::TransformNormal(Vector3::Backward, RotY(Yaw));
                    DashFrames += 1;
                    Moving = true;
                }
                Move();
                SwingLimbs();
            } else {
                ReadMoveKeys();
                Move();
                SwingLimbs();
                DashFrames = 0;
            }

            FallSpeed -= Gravity;
            if (FallSpeed < -MaxFallSpeed)
                FallSpeed = -MaxFallSpeed;
            TestFloors();
        }
        Position.y += FallSpeed;
        InvincibleFrames -= 1;
    }
    // A throw by an enemy that is not a number (or overflows) would carry the
    // body and every part matrix off the field for good: that frame's movement
    // is dropped instead.
    if (!IsFinite(Position))
        Position = lastPosition;

    if (Attack)
        Attack->Update();
    if (Shadow) {
        const Matrix onFloor = Matrix::CreateTranslation(0.0f, -HitDistance, 0.0f) * World;
        Shadow->Update(&onFloor);
    }
    UpdateWalkSound();
}

void C_Player::ReadMoveKeys()
{
    const Matrix cameraTurn = RotY(Scene->Camera ? Scene->Camera->Yaw : 0.0f);
    auto take = [&](const Vector3& direction) {
        MoveVector += Vector3::TransformNormal(direction, cameraTurn);
        Moving = true;
    };
    if (C_KeyLatch::IsHeld(KeyForward))
        take(Vector3(0.0f, 0.0f, 1.0f));
    else if (C_KeyLatch::IsHeld(KeyBack))
        take(Vector3(0.0f, 0.0f, -1.0f));
    if (C_KeyLatch::IsHeld(KeyLeft))
        take(Vector3(-1.0f, 0.0f, 0.0f));
    else if (C_KeyLatch::IsHeld(KeyRight))
        take(Vector3(1.0f, 0.0f, 0.0f));
}

void C_Player::UpdateWalkSound()
{
    // Not looped: it starts when the walk starts and is cut when the player stops.
    if (Moving && !(Attack && Attack->Active)) {
        if (WalkSoundArmed) {
            WalkSound->Play(false, true);
            WalkSoundArmed = false;
        }
    } else {
        WalkSound->Stop();
        WalkSoundArmed = true;
    }
}

bool C_Player::TestFloor(const ZuModel* model, const Matrix& owner, float range, float distance)
{
    if (!HitTestModel(model, &owner, &Position, &Down, &HitDistance, &Push, &range, &distance))
        return false;
    Land();
    return true;
}

void C_Player::TestFloors()
{
    if (C_Map* map = Scene->Map) {
        for (C_Ground* ground : map->Grounds)
            TestFloor(ground->CollisionModel, ground->World, GroundRange, FloorDistance);
        for (C_Slope* slope : map->Slopes) {
            if (TestFloor(slope->Model, slope->World, SlopeRange, SlopeDistance))
                InBossArea = false;
        }
        for (C_Step* step : map->Steps)
            TestFloor(step->Model, step->World, StepRange, FloorDistance);
        if (map->SmallGround)
            TestFloor(map->SmallGround->CollisionModel, map->SmallGround->World, SmallGroundRange, FloorDistance);
        if (map->Summit && TestFloor(map->Summit->Model, map->Summit->World, SummitRange, FloorDistance))
            InBossArea = true;
        if (map->HighGround &&
            TestFloor(map->HighGround->Model, map->HighGround->World, HighGroundRange, SlopeDistance))
            InBossArea = false;
    }

    C_GimmickManager* gimmicks = Scene->GimmickManager;
    if (!gimmicks)
        return;
    for (C_Box* box : gimmicks->Boxes)
        TestFloor(box->CollisionModel, box->World, BoxRange, FloorDistance);
    C_Bridge* bridge = gimmicks->Bridge;
    if (bridge && bridge->Lowering) {
        TestFloor(bridge->CollisionModel, bridge->World, BridgeRange, FloorDistance);
        // The end trigger counts x alone, at any height and depth.
        if (std::fabs(EndTriggerX - Position.x) < EndTriggerHalfWidth) {
            ClearWalk = true;
            if (!EndOverlay)
                EndOverlay = new C_ScreenOverlay();
        }
    }
}

void C_Player::Land()
{
    // Push already holds the ray test's correction, so this scales it once more:
    // a level floor lifts a sunken body by a little less than it sank, and the
    // farther floors (slopes, high ground) pull a body above 1.5 down onto them.
    Position += (LandingReach - HitDistance) * Push;
    if (LandSoundArmed) {
        LandSound->Play(false, true);
        LandSoundArmed = false;
    }
    FallSpeed = 0.0f;
    // Space is read only on a floor: a press in the air does nothing, and a key
    // held through a landing does not jump again.
    if (C_KeyLatch::TakePress(C_KeyLatch::GetInstance().Space, VK_SPACE)) {
        FallSpeed = JumpSpeed;
        WalkSound->Stop();
        WalkSoundArmed = true;
        JumpSound->Play(false, true);
        LandSoundArmed = true;
    }
    GroundY = Position.y - HitDistance;
}

bool C_Player::FaceMoveDirection()
{
    Forward = World.Backward();
    if (!Moving)
        return false;
    TurnToMoveDirection();
    MoveVector.Normalize();
    return true;
}

void C_Player::Move()
{
    if (!FaceMoveDirection())
        return;

    // Walls are corrected before the step is taken, along the walking direction only.
    PushOutOfRocks();
    PushOffWalls(MoveVector);
    PushBoxes();
    C_GimmickManager* gimmicks = Scene->GimmickManager;
    C_Bridge* bridge = gimmicks ? gimmicks->Bridge : nullptr;
    if (bridge && !bridge->Lowering) {
        if (HitTestModel(bridge->CollisionModel, &bridge->World, &Position, &MoveVector, &HitDistance, &Push,
                         &BridgeRange, &BridgeWallDistance))
            Position += Push;
    }
    if (Scene->Map && Scene->Map->Pole) {
        const Vector3 pole = FlatTranslation(Scene->Map->Pole->World);
        PushOut(&pole, &PoleRadius);
    }
    if (C_Boss* boss = Scene->Boss; boss && boss->HitPoints > 0) {
        const Vector3 front = FlatTranslation(boss->World);
        PushOut(&front, &BoarRadius);
        const Vector3 rear = FlatTranslation(Matrix::CreateTranslation(0.0f, 0.0f, BoarRearOffset) * boss->World);
        PushOut(&rear, &BoarRadius);
    }

    MoveVector *= (Attack && Attack->Active) ? AttackStep : WalkStep;
    Position += MoveVector;
}

void C_Player::PushOutOfRocks()
{
    if (!Scene->GimmickManager)
        return;
    for (C_Rock* rock : Scene->GimmickManager->Rocks) {
        const Vector3 centre = FlatTranslation(rock->World);
        PushOut(&centre, &RockRadius);
    }
}

void C_Player::PushOffWalls(const Vector3& direction)
{
    if (!Scene->Map)
        return;
    for (C_CollisionBox* wall : Scene->Map->CollisionBoxes) {
        if (HitTestModel(wall->Models[wall->Kind], &wall->World, &Position, &direction, &HitDistance, &Push,
                         &WallRange, &WallDistance))
            Position += Push;
    }
}

void C_Player::PushOut(const Vector3* point, const float* radius)
{
    const Vector3 toPoint = *point - Vector3(Position.x, 0.0f, Position.z);
    const float length = toPoint.Length();
    if (*radius > length) {
        // At the very centre there is no way out; the zero direction leaves the player.
        Vector3 away = toPoint;
        away.Normalize();
        Position.x -= away.x * (*radius - length);
        Position.z -= away.z * (*radius - length);
    }
}

void C_Player::PushBoxes()
{
    if (!Scene->GimmickManager)
        return;
    for (C_Box* box : Scene->GimmickManager->Boxes) {
        if ((box->World.Translation() - Position).Length() >= BoxRange)
            continue;
        Vector3 normal;
        if (!RayToModel(box->CollisionModel, &box->World, &Position, &MoveVector, &HitDistance, &normal) ||
            HitDistance >= BoxDistance)
            continue;
        const Vector3 push = normal * (BoxDistance - HitDistance);
        // A blocked box sets the player back by half its unit direction, which
        // cancels the walking step (and more than the attack's).
        if (*box->Push(&MoveVector, &push) > 0.0f)
            Position -= 0.5f * MoveVector;
    }
}

void C_Player::Knockback()
{
    Moving = true;
    Position += KnockbackStepScale * KnockbackVector;
    SwingLimbs();
    PushOutOfRocks();
    // The throw itself is the ray: the wall distance counts in its lengths.
    PushOffWalls(KnockbackVector);
    KnockbackFrames -= 1;
}

void C_Player::TurnToMoveDirection()
{
    Vector3 toward = MoveVector;
    toward.Normalize();
    const float cosine = std::clamp(Forward.Dot(toward), -1.0f, 1.0f);
    const float angle = static_cast<float>(std::acos(static_cast<double>(cosine)) * RadiansToDegrees);
    if (angle > 0.0f) {
        const float step = std::min(angle, MaxTurnDegrees);
        Vector3 axis = Forward.Cross(toward);
        axis.Normalize();
        // Straight behind, the axis is zero and the turn goes left.
        if (axis.y > 0.5f)
            Yaw += step;
        else
            Yaw -= step;
    }
}

void C_Player::SwingLimbs()
{
    if (!Moving)
        LimbAngle = 0.0f;
    // Both tests in one call: the swing turns back at +45 at once, but only
    // on the next call at -47.5.
    if (!LimbFalling) {
        LimbAngle += LimbStepDegrees;
        if (LimbAngle > LimbLimit)
            LimbFalling = true;
    }
    if (LimbFalling) {
        LimbAngle -= LimbStepDegrees;
        if (LimbAngle < -LimbLimit)
            LimbFalling = false;
    }
}

void C_Player::UpdateDeath()
{
    LandSound->Stop();
    WalkSound->Stop();
    const Matrix upright = Matrix::Identity;
    LerpMatrix(&DeathPose, &upright, &DeathTarget, &DeathBlend);
    DeathBlend += DeathBlendStep;
    if (DeathBlend >= 1.0f)
        DeathBlend = 1.0f;
}

void C_Player::UpdateClearSequence()
{
    if (EndOverlay) {
        if (!ClearScreen)
            EndOverlay->GrowBars();
        else
            EndOverlay->ShrinkBars();
    }
    if (Yaw > 180.0f)
        Yaw -= 360.0f;
    else if (Yaw < -180.0f)
        Yaw += 360.0f;

    // Gravity and floors no longer run: the walk keeps the bridge's height.
    const float x = Position.x;
    const float z = Position.z;
    Position.y = ClearWalkHeight;
    Moving = true;
    MoveVector = Vector3(GateX - x, 0.0f, GateZ - z);
    if (!ReachedGate) {
        Move();
        SwingLimbs();
    }

    if (Position.x >= GateStopX) {
        ReachedGate = true;
        if (!EndConfirmed) {
            // Stop at the gate and turn to face the camera, then raise the sword.
            WalkSound->Stop();
            Yaw -= GateTurnDegrees;
            LimbAngle = 0.0f;
            Position.x = GateStopX;
            if (Yaw < GateFacingYaw) {
                Yaw = GateFacingYaw;
                if (Attack)
                    Attack->SwingAngle = RaisedSwordAngle;
                ClearScreen = true;
            }
        }
    }

    if (!(Scene->GameClear && Scene->GameClear->Finished))
        return;
    switch (EndPhase) {
    case WaitForClick:
        if (C_KeyLatch::TakePress(C_KeyLatch::GetInstance().LeftButton, VK_LBUTTON)) {
            PressEnterSound->Play(false, true);
            EndPhase = WalkIntoCastle;
            EndConfirmed = true;
        }
        break;
    case WalkIntoCastle:
        MoveVector = Vector3(CastleTargetX - x, 0.0f, CastleTargetZ - z);
        if (Attack)
            Attack->SwingAngle = LoweredSwordAngle;
        AutoMove();
        SwingLimbs();
        if (Position.x >= FadeStartX)
            EndPhase = FadeOut;
        break;
    case FadeOut:
        MoveVector = Vector3(CastleTargetX - x, 0.0f, CastleTargetZ - z);
        AutoMove();
        SwingLimbs();
        if (EndOverlay && EndOverlay->AddAlpha(&EndFadeStep)) {
            // The first scene change asked for in a frame wins.
            C_SceneManager& scenes = C_SceneManager::GetInstance();
            if (!scenes.IsChangePending())
                scenes.ChangeScene(new C_TitleScene());
        }
        break;
    default:
        break;
    }
}

void C_Player::AutoMove()
{
    if (!FaceMoveDirection())
        return;
    MoveVector *= AutoWalkStep;
    Position += MoveVector;
}

void C_Player::Draw()
{
    ZuModelShader& shader = ZuShaderManager::GetInstance().ModelShader;
    const struct {
        const ZuModel* model;
        const Matrix& world;
    } parts[] = {
        {Body, World},         {Armor, ArmorWorld},      {Arm, HandMatrix},
        {Arm, LeftArmWorld},   {Leg, RightLegWorld},     {Leg, LeftLegWorld},
    };
    for (const auto& part : parts) {
        shader.Transform = part.world;
        shader.DrawModelFlash(part.model, DrawAlpha, HitFlash);
    }
    if (Attack)
        Attack->Draw();
    // An enemy hit shows for exactly one drawn frame.
    HitFlash = false;
}

void C_Player::DrawEffect()
{
    if (Attack)
        Attack->DrawEffect();
}

void C_Player::DrawShadow()
{
    if (HitPoints > 0 && Shadow)
        Shadow->Draw();
}

void C_Player::DrawOverlay()
{
    if (!EndOverlay)
        return;
    EndOverlay->Draw();
    EndOverlay->DrawBars();
}
