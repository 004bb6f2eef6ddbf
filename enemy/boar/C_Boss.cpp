/*
 * Runs the boar around one World matrix. Each Update first places the legs from the pose the last
 * frame left, then corrects World against walls and floor, and only then hands the current state
 * pointers into the boss, through which it can move the boar, change the flags and return a
 * successor. Effects, shadow and sounds follow from the result. The draw passes read what Update
 * left, and Draw also clears HitFlash.
 */
#include "enemy/boar/C_Boss.h"

#include "enemy/boar/C_BossWalkAroundState.h"
#include "enemy/effect/C_BossEffect.h"
#include "framework/ZuModelCache.h"
#include "framework/ZuShaderManager.h"
#include "game/C_Shadow.h"
#include "game/MovementHelpers.h"
#include "game/OwnedObjects.h"
#include "game/RayTests.h"
#include "game/field/C_CollisionBox.h"
#include "game/field/C_CollisionPanel.h"
#include "game/field/C_Map.h"
#include "game/hud/C_HitPointGauge.h"
#include "game/player/C_Player.h"
#include "scene/C_GameScene.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <vector>

using DirectX::SimpleMath::Matrix;
using DirectX::SimpleMath::Vector3;

namespace {

// Indices into LegOffsets and LegWorlds; the order has to match LegPositions, from which the
// constructor fills both.
enum Leg { FrontRight, FrontLeft, BackRight, BackLeft };

constexpr int BoarShadowKind = ShadowKind::Boar;

// Each sound loaded as a positional one, heard over its own distance.
ZuSoundInstanceHandle LoadBoarSound(std::shared_ptr<ZuSoundEffect>& effect, const char* path, float scaler)
{
    ZuSoundInstanceHandle sound = ZuLoadSound(effect, path, true);
    sound->SetCurveDistanceScaler(scaler);
    return sound;
}

} // namespace

C_Boss::C_Boss(C_GameScene* scene) : Scene(scene)
{
    State = new C_BossWalkAroundState();
    HitPoints = MaxHitPoints;

    ZuModelCache& models = ZuModelCache::GetInstance();
    BoarModel = models.Get(BoarModelPath);
    StunBoarModel = models.Get(StunBoarModelPath);
    DeathBoarModel = models.Get(DeathBoarModelPath);

    StartRotation = Matrix::CreateRotationY(StartYawDegrees * DegreesToRadians);
    StartTranslation = Matrix::CreateTranslation(StartPosition);
    // Matrices act on row vectors, so the left one applies first: turn on the spot, then move to
    // the start. Swapped, the turn would swing the start point round the world origin, from (-150,
    // 92, 320) to (320, 92, 150).
    World = StartRotation * StartTranslation;

    BoarLegModel = models.Get(BoarLegModelPath);
    SwingRotation = Matrix::CreateRotationX(0.0f);
    CounterSwingRotation = Matrix::CreateRotationX(0.0f);
    for (std::size_t i = 0; i < LegOffsets.size(); ++i) {
        LegOffsets[i] = Matrix::CreateTranslation(LegPositions[i]);
        // The leg's offset comes first and the body's pose second, so the legs turn with the body:
        // facing +x, the front right offset (2, -3, -1) becomes (-1, -3, -2) and that leg starts
        // at (-151, 89, 318).
        LegWorlds[i] = LegOffsets[i] * World;
    }

    Effect = new C_BossEffect();
    Gauge = new C_HitPointGauge();
    Shadow = new C_Shadow(&BoarShadowKind);

    AttackHitSound = LoadBoarSound(AttackHitSoundEffect, AttackHitSoundPath, AttackHitSoundScaler);
    WalkSound = LoadBoarSound(WalkSoundEffect, WalkSoundPath, WalkSoundScaler);
    WalkSoundPending = true;
    HitSound = LoadBoarSound(HitSoundEffect, HitSoundPath, HitSoundScaler);
    DeathSound = LoadBoarSound(DeathSoundEffect, DeathSoundPath, DeathSoundScaler);
    RunSound = LoadBoarSound(RunSoundEffect, RunSoundPath, RunSoundScaler);
}

void C_Boss::Release()
{
    delete State;
    State = nullptr;
    // The models are only let go, not deleted, since they came from the model cache.
    BoarModel = nullptr;
    StunBoarModel = nullptr;
    DeathBoarModel = nullptr;
    BoarLegModel = nullptr;
    ReleaseAndDelete(Effect);
    ReleaseAndDelete(Gauge);
    ReleaseAndDelete(Shadow);
    for (ZuSoundInstanceHandle* sound : {&AttackHitSound, &WalkSound, &HitSound, &DeathSound, &RunSound}) {
        (*sound)->Stop();
        *sound = nullptr;
    }
    AttackHitSoundEffect = nullptr;
    WalkSoundEffect = nullptr;
    HitSoundEffect = nullptr;
    DeathSoundEffect = nullptr;
    RunSoundEffect = nullptr;
}

void C_Boss::Update()
{
    // The legs follow the pose and angles the last frame left, a frame behind
    // the body. Only the front right leg paws; the right legs swing together,
    // the left ones the other way.
    SwingRotation = Matrix::CreateRotationX(LegSwingAngle * DegreesToRadians);
    CounterSwingRotation = Matrix::CreateRotationX(-LegSwingAngle * DegreesToRadians);
    PawRotation = Matrix::CreateRotationX(PawAngle * DegreesToRadians);
    LegWorlds[FrontRight] = SwingRotation * PawRotation * LegOffsets[FrontRight] * World;
    LegWorlds[FrontLeft] = CounterSwingRotation * LegOffsets[FrontLeft] * World;
    LegWorlds[BackRight] = SwingRotation * LegOffsets[BackRight] * World;
    LegWorlds[BackLeft] = CounterSwingRotation * LegOffsets[BackLeft] * World;

    if (HitPoints > 0) {
        // Set to 30 by a sword hit, it takes 31 updates to fall below 0 and let the next hit in.
        HurtTimer -= HurtTimerStep;
        if (Gauge) {
            const Vector3 position = World.Translation();
            Gauge->UpdateForBoss(&position);
        }
        SwingLegs();
        // Before the state runs, so that the wall flags it is handed are this frame's.
        KeepOffWalls();
        Fall();
    }

    if (State) {
        if (C_BossState* next = State->Update(&HitPoints, &World, &Moving, &Dust, &PawAngle, &Stunned, &Airborne,
                                              &FallSpeed, &HitCollisionBox, &HitCollisionPanel, &Alpha, &ShadowBase,
                                              HitSound, AttackHitSound, DeathSound, RunSound)) {
            // The old state goes only after its Update has returned; the successor first runs next
            // frame.
            delete State;
            State = next;
        }
    }

    if (Effect)
        Effect->Update(&World, &LegWorlds[FrontRight], &LegWorlds[FrontLeft], Dust, Stunned);
    if (Shadow) {
        // Overrides the height after the state has run, so the shadow stays on the floor while the
        // boar hops.
        ShadowBase._42 = FloorY;
        Shadow->Update(&ShadowBase);
    }

    const Vector3 position = World.Translation();
    if (WalkSoundPending) {
        WalkSound->Play3D(position, true, true);
        WalkSoundPending = false;
    }
    if (HitPoints <= 0)
        WalkSound->Stop();
    for (const ZuSoundInstanceHandle* sound : {&AttackHitSound, &WalkSound, &HitSound, &DeathSound, &RunSound})
        (*sound)->SetPos(position);
}

void C_Boss::SwingLegs()
{
    // A boar at rest holds its legs one step off straight, whichever way the
    // swing last ran; on the frame the swing reaches the limit it turns back at once.
    if (!Moving)
        LegSwingAngle = 0.0f;
    // The order of the two tests makes the ends differ: with step 2.5 and limit 45, the frame that
    // reaches 45 already steps back and leaves 42.5, while -45 stays for one frame, the rising
    // branch being already passed.
    if (LegDirection == 0) {
        LegSwingAngle += LegSwingStep;
        if (LegSwingAngle >= LegSwingLimit)
            LegDirection = 1;
    }
    if (LegDirection == 1) {
        LegSwingAngle -= LegSwingStep;
        if (LegSwingAngle <= -LegSwingLimit)
            LegDirection = 0;
    }
}

void C_Boss::KeepOffWalls()
{
    HitCollisionBox = false;
    HitCollisionPanel = false;
    // The rows of World are the boar's axes: the third its facing, the first its right. The pushes
    // below change only the translation, so these directions hold for the whole pass.
    const Vector3 forward(World._31, World._32, World._33);
    const Vector3 right(World._11, World._12, World._13);
    const Vector3 left = -right;

    // Each ray starts where the previous correction left the boar. While it
    // raises dust (pawing and charging) it looks only ahead, so a charge that
    // scrapes a wall sideways is not pushed off it.
    auto test = [this](const ZuModel* model, const Matrix& owner, const Vector3& direction, bool& hit) {
        const Vector3 origin = World.Translation();
        if (HitTestModel(model, &owner, &origin, &direction, &HitDistance, &Push, &RayRange, &WallDistance)) {
            World.Translation(World.Translation() + Push);
            hit = true;
        }
    };
    auto testAll = [&](const auto& pieces, bool& hit) {
        for (const auto* piece : pieces) {
            const ZuModel* model = piece->Models[piece->Kind];
            test(model, piece->World, forward, hit);
            if (!Dust) {
                test(model, piece->World, right, hit);
                test(model, piece->World, left, hit);
            }
        }
    };
    const C_Map* map = Scene->Map;
    testAll(map->CollisionBoxes, HitCollisionBox);
    testAll(map->CollisionPanels, HitCollisionPanel);
}

void C_Boss::StopShortOfWalls(Matrix* world, const Vector3& from) const
{
    const Vector3 way = world->Translation() - from;
    const float length = way.Length();
    if (!(length > 0.0f))
        return;
    Vector3 direction;
    way.Normalize(direction);

    // The wall rays' own test along the way; each hit writes its distance,
    // within their reach or not.
    float nearest = length;
    bool blocked = false;
    auto testAll = [&](const auto& pieces) {
        for (const auto* piece : pieces) {
            // Stays infinite on a miss and so fails the comparison below. Distance and push are
            // locals, which leaves HitDistance and Push as KeepOffWalls wrote them.
            float distance = std::numeric_limits<float>::infinity();
            Vector3 push;
            HitTestModel(piece->Models[piece->Kind], &piece->World, &from, &direction, &distance, &push, &RayRange,
                         &WallDistance);
            if (distance <= nearest) {
                nearest = distance;
                blocked = true;
            }
        }
    };
    const C_Map* map = Scene->Map;
    testAll(map->CollisionBoxes);
    testAll(map->CollisionPanels);
    // With WallDistance 1.2, a move of 2 with a wall 1.5 away ends 0.3 from its start; with the
    // wall 0.8 away the difference is negative and the boar stays at its start.
    if (blocked)
        world->Translation(from + direction * std::max(0.0f, nearest - WallDistance));
}

void C_Boss::Fall()
{
    // A hop at 0.5 climbs by 0.4, 0.3, 0.2, 0.1 and 0, peaks 1 unit up and lands on the ninth
    // update. Landing does not reset FallSpeed, which at rest sinks to -1.5, so a hop has to set
    // the speed rather than add to it.
    FallSpeed -= Gravity;
    if (FallSpeed <= -MaxFallSpeed)
        FallSpeed = -MaxFallSpeed;
    World._42 += FallSpeed;
    if (World._42 <= FloorY) {
        World._42 = FloorY;
        Airborne = false;
    }
}

void C_Boss::Draw()
{
    ZuModelShader& shader = ZuShaderManager::GetInstance().ModelShader;
    shader.Transform = World;
    if (HitPoints > 0) {
        // A living boar's body ignores Alpha; it flashes only while stunned,
        // the only time the sword can hit it.
        if (Stunned)
            shader.DrawModelFlash(StunBoarModel, OpaqueAlpha, HitFlash);
        else
            shader.DrawModel(BoarModel);
        if (Effect)
            Effect->DrawConfusion();
        if (Effect && Angry())
            Effect->DrawAura();
        if (Shadow)
            Shadow->Draw();
    } else {
        shader.DrawModelAlpha(DeathBoarModel, Alpha);
    }
    // The legs take Alpha in life as well; only the death state lowers it, so they fade together
    // with the dead body.
    for (const Matrix& leg : LegWorlds) {
        shader.Transform = leg;
        shader.DrawModelFlash(BoarLegModel, Alpha, HitFlash);
    }
    // Cleared last, so that body and legs can flash in the same draw.
    HitFlash = false;
}

void C_Boss::DrawEffect()
{
    if (HitPoints <= 0)
        return;
    if (Effect)
        Effect->Draw();
    if (Effect && Angry() && !Stunned)
        Effect->DrawAngry();
}

void C_Boss::DrawGauge()
{
    if (HitPoints > 0 && Scene->Player->InBossArea && Gauge)
        Gauge->DrawForBoss(&HitPoints);
}

bool C_Boss::Angry() const
{
    // Half of 140 is 70, so anger begins at 70 and not at 71. This is also true of a dead boar, so
    // the callers test for life first.
    return HitPoints <= MaxHitPoints / 2;
}
