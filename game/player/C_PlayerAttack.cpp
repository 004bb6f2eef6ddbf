/*
 * Steps the sword attack once a frame through shared timers and flags: a left click starts a
 * swing, and a second click inside the combo window queues a thrust that begins when the window
 * closes. Update advances the swing, then the thrust, and only then reads the click, so a new
 * press is first acted on in the next frame. While either move runs, the sword's world position is
 * tested against the slimes and the stunned boar. C_Player reads Active, SwingMatrix and ArmPose
 * to choose its movement and place the sword hand.
 */
#include "game/player/C_PlayerAttack.h"

#include "enemy/boar/C_Boss.h"
#include "enemy/slime/C_Slime.h"
#include "enemy/slime/C_SlimeManager.h"
#include "game/C_KeyLatch.h"
#include "game/MovementHelpers.h"
#include "game/OwnedObjects.h"
#include "game/camera/C_Camera.h"
#include "game/effect/C_SwordEffect.h"
#include "game/gimmick/C_Bridge.h"
#include "game/gimmick/C_GimmickManager.h"
#include "game/player/C_Player.h"
#include "game/player/C_Rope.h"
#include "game/player/C_Scrap.h"
#include "game/player/C_Sword.h"
#include "platform/os/CRuntime.h"
#include "platform/os/Win32.h"
#include "scene/C_GameScene.h"

using DirectX::SimpleMath::Matrix;
using DirectX::SimpleMath::Vector3;

namespace {

// Arm poses of the thrust, degrees and the hand's units.
constexpr float ThrustPoseAYaw = 80.0f;
constexpr float ThrustPoseARoll = 180.0f;
constexpr float ThrustPoseAPitch = 90.0f;
constexpr Vector3 ThrustPoseAOffset(0.5f, -0.8f, 1.5f);
constexpr float ThrustPoseBYaw = -10.0f;
constexpr float ThrustPoseBRoll = 70.0f;
constexpr Vector3 ThrustPoseBOffset(1.0f, -0.8f, 0.5f);

// The boar is tested at its origin lowered by this, and this far along its -z axis.
constexpr float BossLowPointDrop = 1.0f;
constexpr float BossRearPointDistance = 5.0f;

// Each scrap lies -50..49 along x from the one before, the first from the rope.
constexpr int ScrapSpreadChoices = 100;
constexpr int ScrapSpreadLowest = -50;

// A slime shows its squashed model while its hurt timer runs.
constexpr int SquashedModelIndex = 1;

Matrix Degrees(Matrix (*rotation)(float), float degrees)
{
    return rotation(degrees * DegreesToRadians);
}

} // namespace

C_PlayerAttack::C_PlayerAttack(C_GameScene* scene) : Scene(scene)
{
    // SimpleMath applies factors from left to right, so the turns about y, z and x come first and
    // the offset is added last, unrotated.
    ThrustPoseA = Degrees(Matrix::CreateRotationY, ThrustPoseAYaw) * Degrees(Matrix::CreateRotationZ, ThrustPoseARoll) *
                  Degrees(Matrix::CreateRotationX, ThrustPoseAPitch) * Matrix::CreateTranslation(ThrustPoseAOffset);
    ThrustPoseB = Degrees(Matrix::CreateRotationY, ThrustPoseBYaw) * Degrees(Matrix::CreateRotationZ, ThrustPoseBRoll) *
                  Matrix::CreateTranslation(ThrustPoseBOffset);
    SwordEffect = new C_SwordEffect;
    Rope = new C_Rope;
    AttackSound = ZuLoadPlainSound(AttackSoundEffect, AttackSoundPath, AttackVolume);
    AttackHitSound = ZuLoadPlainSound(AttackHitSoundEffect, AttackHitSoundPath, AttackHitVolume);
    RopeCutSound = ZuLoadPlainSound(RopeCutSoundEffect, RopeCutSoundPath, RopeCutVolume);
}

void C_PlayerAttack::Release()
{
    ReleaseAndDelete(SwordEffect);
    ReleaseAndDelete(Rope);
    ReleaseAll(Scraps);
    AttackSound->Stop();
    AttackHitSound->Stop();
    RopeCutSound->Stop();
    AttackSound.reset();
    AttackSoundEffect.reset();
    AttackHitSound.reset();
    AttackHitSoundEffect.reset();
    RopeCutSound.reset();
    RopeCutSoundEffect.reset();
}

void C_PlayerAttack::Update()
{
    SwingOrRest();
    Thrust();
    Cooldown -= 1.0f;
    // The lock stops new clicks only; a swing or thrust under way still finishes. The clear
    // sequence takes its own click from the same left-button latch.
    const bool locked = (Scene->Camera && Scene->Camera->EventLock) || Scene->Player->ClearWalk;
    if (!locked)
        TakeClick();
    if (SwordEffect && Scene->Sword)
        SwordEffect->Update(&Scene->Sword->World, &EffectMode, &Scene->Player->Yaw);
    UpdateAll(Scraps);
    // Every frame from the cut on: the bridge stops by itself once it is down.
    if (!Rope && Scene->GimmickManager && Scene->GimmickManager->Bridge)
        Scene->GimmickManager->Bridge->Down();
    // Built last so that it includes this frame's step and any SwingAngle the clear sequence has
    // set. C_Player picks it up when it rebuilds the part matrices at the start of its next
    // update.
    SwingMatrix = Degrees(Matrix::CreateRotationX, -SwingAngle);
}

void C_PlayerAttack::SwingOrRest()
{
    const bool bossStunned = Scene->Boss && Scene->Boss->Stunned;
    if (Swinging) {
        HitSlimes();
        if (bossStunned)
            HitBoss();
        // Only the swing cuts the rope; the thrust tests slimes and the boar alone.
        if (Rope)
            CutRope();
        SwingAngle -= SwingStep;
        if (SwingAngle < TrailFromAngle)
            TrailOn = true;
        // Active stays set here: the player remains in attack movement while the sword waits out
        // Cooldown and rises again.
        if (SwingAngle < SwingEndAngle)
            Swinging = false;
        return;
    }
    if (Cooldown > 0.0f)
        return;
    TrailOn = false;
    // A raised sword (the clear sequence's pose) stays where it is.
    if (SwingAngle <= RestAngle) {
        SwingAngle += SwingStep;
        // Also true on every idle frame: one step up from RestAngle overshoots, is clamped back,
        // and Active is cleared again. Thrust has to run after this, because it sets Active and
        // TrailOn anew while it plays.
        if (SwingAngle > RestAngle) {
            SwingAngle = RestAngle;
            Active = false;
        }
    }
}

void C_PlayerAttack::Thrust()
{
    ComboTimer -= 1;
    // A queued thrust waits for the window to run out. From a ComboTimer of 2, this frame leaves 1
    // and returns; the next leaves 0 and the thrust starts.
    if (ComboTimer > 0)
        return;
    ComboTimer = 0;
    if (!ThrustQueued) {
        ThrustBlend = 0.0f;
        ArmPose = Matrix::Identity;
        return;
    }
    TrailOn = true;
    EffectMode = AttackMode::Thrust;
    Active = true;
    HitSlimes();
    if (Scene->Boss && Scene->Boss->Stunned)
        HitBoss();
    ThrustBlend += ThrustStep;
    if (ThrustBlend >= 1.0f) {
        ThrustBlend = 1.0f;
        // A finished blend holds the end pose until the cooldown set by the second click is over.
        // ArmPose goes back to identity one frame later, through the branch above.
        if (Cooldown <= 0.0f) {
            ThrustQueued = false;
            ThrustLock = 0;
            TrailOn = false;
            Active = false;
        }
    }
    LerpMatrix(&ArmPose, &ThrustPoseA, &ThrustPoseB, &ThrustBlend);
}

// The latch is set by every new press, whatever the press then does.
void C_PlayerAttack::TakeClick()
{
    if (!C_KeyLatch::TakePress(C_KeyLatch::GetInstance().LeftButton, VK_LBUTTON))
        return;
    // Inside the window a click can only queue the thrust, never restart the swing. ThrustLock is
    // cleared when the thrust ends, so further clicks in the same window do nothing.
    if (ComboTimer > 0) {
        if (ThrustLock <= 0) {
            ThrustQueued = true;
            ThrustLock = ThrustLockFrames;
            Cooldown = CooldownFrames;
            AttackSound->Play(false, true);
        }
        return;
    }
    // Cooldown is not tested, so once the window has closed a click may start a new swing while
    // the sword is still low or rising.
    if (ThrustLock > 0 || Swinging)
        return;
    ComboTimer = ComboFrames;
    Cooldown = CooldownFrames;
    SwingAngle = SwingStartAngle;
    Swinging = true;
    Active = true;
    EffectMode = AttackMode::Swing;
    TrailOn = false;
    AttackSound->Play(false, true);
}

void C_PlayerAttack::Draw()
{
    if (Rope)
        Rope->Draw();
    for (C_Scrap* scrap : Scraps)
        scrap->Draw();
}

void C_PlayerAttack::DrawEffect()
{
    if (SwordEffect)
        SwordEffect->Draw(&TrailOn);
}

// A slime's hit points are not looked at: a dead slime holds its hurt timer at
// 0, which keeps the sword off it.
void C_PlayerAttack::HitSlimes()
{
    if (!Scene->SlimeManager || !Scene->Sword)
        return;
    const Vector3 sword = Scene->Sword->World.Translation();
    const float* yaw = &Scene->Player->Yaw;
    for (C_Slime* slime : Scene->SlimeManager->Slimes) {
        if (!slime)
            continue;
        const Vector3 target = slime->World.Translation();
        // The timer must be below 0 for a hit; exactly 0 still protects. As this runs on every
        // frame of a move, setting the timer on a hit keeps one pass of the sword from draining a
        // hit point per frame.
        if (!IsInViewCone(yaw, &target, &sword, &SlimeRange) || slime->HurtTimer >= 0.0f)
            continue;
        slime->HitPoints -= 1;
        slime->HurtTimer = static_cast<float>(SlimeHitFrames);
        slime->ModelIndex = SquashedModelIndex;
        slime->HitFlash = true;
        ShowHit();
    }
}

void C_PlayerAttack::HitBoss()
{
    if (!Scene->Boss || !Scene->Sword)
        return;
    const Matrix& boss = Scene->Boss->World;
    const Vector3 low = boss.Translation() - Vector3(0.0f, BossLowPointDrop, 0.0f);
    // The offset is multiplied in front of the boar's matrix, so this point turns with the boar,
    // while the low point drops along the world's y whatever its pose.
    const Vector3 rear = (Matrix::CreateTranslation(0.0f, 0.0f, -BossRearPointDistance) * boss).Translation();
    // A hit on the first point starts the boar's protection, so one call takes
    // at most one hit point.
    HitBossAt(low);
    HitBossAt(rear);
}

// Needs Scene->Boss and Scene->Sword to be set, which HitBoss checks; the stun is checked by the
// callers of HitBoss.
void C_PlayerAttack::HitBossAt(const Vector3& point)
{
    C_Boss* boss = Scene->Boss;
    const Vector3 sword = Scene->Sword->World.Translation();
    if (!IsInViewCone(&Scene->Player->Yaw, &point, &sword, &BossRange) || boss->HurtTimer >= 0.0f)
        return;
    boss->HitPoints -= 1;
    boss->HurtTimer = static_cast<float>(BossHitFrames);
    boss->HitFlash = true;
    ShowHit();
}

void C_PlayerAttack::ShowHit()
{
    AttackHitSound->Play(false, true);
    if (SwordEffect)
        SwordEffect->HitTrigger = true;
}

void C_PlayerAttack::CutRope()
{
    if (!Rope || !Scene->Sword)
        return;
    const Vector3 rope = Rope->World.Translation();
    const Vector3 cutPoint = rope + C_Rope::CutPointOffset;
    if ((Scene->Sword->World.Translation() - cutPoint).Length() > RopeCutRange)
        return;
    RopeCutSound->Play(false, true);
    // The offset is drawn before each scrap draws its own velocity.
    float x = rope.x;
    for (int i = 0; i < ScrapsPerCut; ++i) {
        // The offsets add up along the row: from a rope at x = 10, remainders of 70 and 0 place
        // the scraps at 30 and then -20.
        x += static_cast<float>(crt::rand() % ScrapSpreadChoices + ScrapSpreadLowest);
        const Vector3 position(x, rope.y, rope.z);
        Scraps.push_back(new C_Scrap(&position));
    }
    // Must leave Rope null: Update takes that as the sign to lower the bridge, and Draw and
    // SwingOrRest skip the rope by it.
    ReleaseAndDelete(Rope);
}
