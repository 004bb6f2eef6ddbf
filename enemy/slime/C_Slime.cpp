/*
 * Moves, collides and draws one slime. An alive frame applies gravity, then corrects the position
 * against walls, floors, the player and the pushable boxes in turn, each ray starting from where
 * the last correction left the slime. The behaviour state runs after that, so a speed or step it
 * sets meets the collisions only in the next frame. Ray tests hand over their result in the shared
 * Push and HitDistance, which the next hit overwrites, so a correction must be applied at once.
 * Release has to run before the slime is deleted, since no destructor frees what it owns.
 */
#include "enemy/slime/C_Slime.h"

#include "enemy/slime/C_State.h"
#include "enemy/slime/C_WalkAroundState.h"
#include "framework/ZuModelCache.h"
#include "framework/ZuShaderManager.h"
#include "game/C_Shadow.h"
#include "game/OwnedObjects.h"
#include "game/RayTests.h"
#include "game/camera/C_Camera.h"
#include "game/field/C_CollisionBox.h"
#include "game/field/C_CollisionPanel.h"
#include "game/field/C_Ground.h"
#include "game/field/C_Map.h"
#include "game/field/C_Slope.h"
#include "game/field/C_SmallGround.h"
#include "game/gimmick/C_Box.h"
#include "game/gimmick/C_GimmickManager.h"
#include "game/hud/C_HitPointGauge.h"
#include "game/player/C_Player.h"
#include "scene/C_GameScene.h"

using DirectX::SimpleMath::Matrix;
using DirectX::SimpleMath::Vector3;

namespace {

constexpr int ShadowKindSlime = ShadowKind::Slime;
constexpr float AliveAlpha = 1.0f;

} // namespace

C_Slime::C_Slime(C_GameScene* scene, const Vector3* position) : Scene(scene)
{
    World = Matrix::CreateTranslation(*position);
    State = new C_WalkAroundState;
    ZuModelCache& models = ZuModelCache::GetInstance();
    Models[NormalModel] = models.Get(ModelPath);
    Models[SquashedModel] = models.Get(SquashedModelPath);
    Gauge = new C_HitPointGauge;
    Shadow = new C_Shadow(&ShadowKindSlime);
    SlimeSound = ZuLoadSound(SlimeSoundEffect, SlimeSoundPath, true);
    SlimeSound->SetCurveDistanceScaler(SlimeSoundScaler);
    DeathSound = ZuLoadSound(DeathSoundEffect, DeathSoundPath, true);
    DeathSound->SetCurveDistanceScaler(DeathSoundScaler);
}

void C_Slime::Update()
{
    if (HitPoints > 0) {
        UpdateAlive();
    } else {
        // No gravity, floors or walls: a dead slime sinks as its state moves it.
        Lunge = false;
        // Zero lets the state step below run, so the hurt freeze does not hold up the change to
        // death, yet it is not below zero, which a new sword hit needs.
        HurtTimer = 0.0f;
    }

    // An event halts only the behaviour; gravity, collisions and the hurt countdown go on.
    const bool eventLock = Scene && Scene->Camera && Scene->Camera->EventLock;
    if (!eventLock) {
        if (HurtTimer <= 0.0f) {
            C_State* next = State ? State->Update(World, Attacking, FallSpeed, Airborne, HitPoints, Alpha, Lunge,
                                                  LungeCounter, SlimeSound, DeathSound)
                                  : nullptr;
            if (next) {
                // The old state is deleted only after its Update has returned; the new one takes
                // its first step in the next frame.
                delete State;
                State = next;
            }
        } else {
            Lunge = false; // a hurt slime stands frozen
        }
    }

    if (Shadow) {
        // With row vectors the offset is applied before World, along the slime's own axes, so it
        // tilts with a tipping slime.
        const Matrix onFloor = Matrix::CreateTranslation(0.0f, -HitDistance, 0.0f) * World;
        Shadow->Update(&onFloor);
    }

    const Vector3 position = World.Translation();
    SlimeSound->SetPos(position);
    DeathSound->SetPos(position);
    SlimeSound->Apply3D();
    DeathSound->Apply3D();
}

void C_Slime::UpdateAlive()
{
    Vector3 position = World.Translation();
    if (Gauge)
        Gauge->UpdateForSlime(&position);

    // From 25 the timer reaches 0 in the 25th update, when the state runs again, and -1 in the
    // 26th, when the normal model returns.
    HurtTimer -= 1.0f;
    if (HurtTimer < 0.0f)
        ModelIndex = NormalModel;

    // A hop speed of 0.7 is cut to 0.6 before the first move, so the rise is 0.6 + 0.5 + 0.4 + 0.3
    // + 0.2 + 0.1, about 2.1 units.
    FallSpeed -= Gravity;
    if (FallSpeed < MaxFallSpeed)
        FallSpeed = MaxFallSpeed;
    MoveBy({0.0f, FallSpeed, 0.0f});

    LoweredWorld = World;
    LoweredWorld._42 -= LoweredOffset;

    // Forward-right is deliberately not normalised.
    RayForward = World.Backward();
    // Backward is +z in SimpleMath, the slime's facing. The wall directions are taken once here;
    // the corrections only translate, so they stay valid down to the pushable boxes.
    const Vector3 forwardRight = World.Right() + World.Backward();
    const Vector3 left = World.Left();

    const C_Map* map = Scene ? Scene->Map : nullptr;
    if (map) {
        for (const C_CollisionBox* box : map->CollisionBoxes)
            if (box)
                PushOffWall(box->Models[box->Kind], box->World, WallRange, forwardRight, left);
        for (const C_CollisionPanel* panel : map->CollisionPanels)
            if (panel && RayTest(panel->Models[panel->Kind], panel->World, RayForward, WallRange, WallLimit))
                MoveBy(Push);

        for (const C_Ground* ground : map->Grounds)
            if (ground)
                LandOn(ground->CollisionModel, ground->World, GroundRange, GroundLimit);
        for (const C_Slope* slope : map->Slopes)
            if (slope)
                LandOn(slope->Model, slope->World, SlopeRange, SlopeLimit);
        if (map->SmallGround)
            LandOn(map->SmallGround->CollisionModel, map->SmallGround->World, SmallGroundRange, GroundLimit);
    }

    // Within PushRadius of the player (measured from the lowered slime, height
    // included) the slime, not the player, steps back by the shortfall along the
    // x and z parts of the unit vector toward the player.
    const C_Player* player = Scene ? Scene->Player : nullptr;
    if (player) {
        const Vector3 toPlayer = player->World.Translation() - LoweredWorld.Translation();
        PlayerDistance = toPlayer.Length();
        if (PlayerDistance < PushRadius)
            BackAway(toPlayer, PlayerDistance, PushRadius);
    }

    LungeCounter -= 1;
    if (LungeCounter <= 0)
        Lunge = false;

    const C_GimmickManager* gimmicks = Scene ? Scene->GimmickManager : nullptr;
    if (gimmicks)
        for (const C_Box* box : gimmicks->Boxes)
            if (box)
                PushOffWall(box->CollisionModel, box->World, BoxRange, forwardRight, left);
}

bool C_Slime::RayTest(const ZuModel* model, const Matrix& owner, const Vector3& direction, const float& range,
                      const float& limit)
{
    if (!model)
        return false;
    const Vector3 origin = World.Translation();
    return HitTestModel(model, &owner, &origin, &direction, &HitDistance, &Push, &range, &limit);
}

void C_Slime::PushOffWall(const ZuModel* model, const Matrix& owner, const float& range, const Vector3& forwardRight,
                          const Vector3& left)
{
    for (const Vector3& direction : {RayForward, -RayForward, forwardRight, left})
        if (RayTest(model, owner, direction, range, WallLimit))
            MoveBy(Push);
}

void C_Slime::LandOn(const ZuModel* model, const Matrix& owner, const float& range, const float& limit)
{
    if (!RayTest(model, owner, RayDown, range, limit))
        return;
    // The factor grows with depth: 0.3 at a hit distance of 1.5 but 0.8 at 1.0, so a shallow
    // contact is corrected gently.
    Push *= FloorCorrectionBase - HitDistance;
    MoveBy(Push);
    // Without this the speed would build up to 1.5 units a frame while the slime stands.
    FallSpeed = 0.0f;
    Airborne = false;
}

void C_Slime::MoveBy(const Vector3& offset)
{
    World.Translation(World.Translation() + offset);
}

void C_Slime::BackAway(const Vector3& toward, float distance, float radius)
{
    Vector3 direction;
    toward.Normalize(direction);
    // For distance 2.3, radius 3.3 and unit vector (0.6, 0, 0.8) the slime moves -0.6 in x and
    // -0.8 in z. The distance must be below the radius, or the sign turns and the slime is drawn
    // closer.
    World._41 -= direction.x * (radius - distance);
    World._43 -= direction.z * (radius - distance);
}

void C_Slime::Draw()
{
    ZuModelShader& shader = ZuShaderManager::GetInstance().ModelShader;
    if (HitPoints > 0) {
        shader.Transform = World;
        shader.DrawModelFlash(Models[ModelIndex], AliveAlpha, HitFlash);
    } else {
        ModelIndex = SquashedModel;
        shader.Transform = World;
        shader.DrawModelFlash(Models[SquashedModel], Alpha, HitFlash);
    }
    HitFlash = false;
}

void C_Slime::DrawShadow()
{
    if (Shadow)
        Shadow->Draw();
}

void C_Slime::DrawGauge()
{
    if (HitPoints > 0 && PlayerDistance < GaugeDistance && Gauge)
        Gauge->DrawForSlime(&HitPoints);
}

void C_Slime::Release()
{
    delete State;
    State = nullptr;
    Models.fill(nullptr);
    ReleaseAndDelete(Gauge);
    ReleaseAndDelete(Shadow);
    // The audio manager's play list may still hold a playing instance, so dropping the handle
    // alone would let the sound run on to its end.
    if (SlimeSound)
        SlimeSound->Stop();
    if (DeathSound)
        DeathSound->Stop();
    SlimeSound.reset();
    SlimeSoundEffect.reset();
    DeathSound.reset();
    DeathSoundEffect.reset();
}
