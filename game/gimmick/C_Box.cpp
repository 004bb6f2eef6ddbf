#include "game/gimmick/C_Box.h"

#include "framework/ZuModelCache.h"
#include "game/C_PlacedModel.h"
#include "game/RayTests.h"
#include "game/field/C_CollisionBox.h"
#include "game/field/C_Ground.h"
#include "game/field/C_Map.h"
#include "game/field/C_Slope.h"
#include "game/field/C_Step.h"
#include "scene/C_GameScene.h"

#include <limits>

using DirectX::SimpleMath::Matrix;
using DirectX::SimpleMath::Vector3;

namespace {

// A blocked push must read as blocked to the player, who takes 0 for "free":
// a push blocked at distance 0 (the box touching the wall) reports this instead.
constexpr float BlockedAtContact = std::numeric_limits<float>::min();

// One ray pass of a push: whether any model of it was hit within reach, and the
// nearest such hit.
struct PushPass {
    bool Hit = false;
    float Nearest = std::numeric_limits<float>::max();

    void Test(const ZuModel* model, const Matrix& owner, const Vector3& origin, const Vector3& direction,
              const float* reach)
    {
        float distance = std::numeric_limits<float>::max();
        Vector3 push;
        if (!RayMeshPushOut(model, owner, &origin, &direction, &distance, &push, reach))
            return;
        Hit = true;
        if (distance < Nearest)
            Nearest = distance;
    }
};

} // namespace

C_Box::C_Box(C_GameScene* scene, const Vector3* pos) : Scene(scene), Position(*pos)
{
    World = Matrix::CreateTranslation(Position);
    Model = ZuModelCache::GetInstance().Get(ModelPath);
    CollisionModel = ZuModelCache::GetInstance().Get(CollisionModelPath);
    MoveSound = ZuLoadSound(MoveSoundEffect, MoveSoundPath, true);
    MoveSound->SetCurveDistanceScaler(CurveDistanceScaler);
    MoveSound->Play3D(Position, true, true);
    MoveSound->Pause();
}

void C_Box::Update()
{
    FallSpeed -= Gravity;
    Position.y += FallSpeed;

    // Every ground and slope, every frame: the push is scaled once more by the
    // depth, so the box settles slightly into the floor.
    const C_Map* map = Scene->Map;
    auto settle = [this](const ZuModel* model, const Matrix& owner) {
        float distance = 0.0f;
        Vector3 push;
        if (RayMeshPushOut(model, owner, &Position, &Down, &distance, &push, &GroundOffset)) {
            Position += push * (GroundOffset - distance);
            FallSpeed = 0.0f;
        }
    };
    for (const C_Ground* ground : map->Grounds)
        settle(ground->CollisionModel, ground->World);
    for (const C_Slope* slope : map->Slopes)
        settle(slope->Model, slope->World);

    World = Matrix::CreateTranslation(Position);

    if (Moving) {
        MoveSound->Resume();
        Moving = false;
    } else {
        MoveSound->Pause();
    }
    MoveSound->SetPos(World.Translation());
}

const float* C_Box::Push(const Vector3* direction, const Vector3* push)
{
    Moving = true;
    Vector3 d;
    direction->Normalize(d);

    const C_Map* map = Scene->Map;
    const Vector3 low = Position - Vector3(0.0f, LowRayDrop, 0.0f);
    PushPass walls, steps, leftBoxes, rightBoxes;
    for (const C_CollisionBox* box : map->CollisionBoxes)
        walls.Test(box->Models[box->Kind], box->World, Position, d, &GroundOffset);
    for (const C_Step* step : map->Steps)
        steps.Test(step->Model, step->World, low, d, &GroundOffset);
    for (const C_Step* step : map->Steps)
        leftBoxes.Test(step->CollisionModel, step->LeftBoxWorld, low, d, &GroundOffset);
    for (const C_Step* step : map->Steps)
        rightBoxes.Test(step->CollisionModel, step->RightBoxWorld, low, d, &GroundOffset);

    // The right-hand boxes decide before the left-hand ones.
    for (const PushPass* pass : {&walls, &steps, &rightBoxes, &leftBoxes}) {
        if (!pass->Hit)
            continue;
        Moving = false;
        PushResult = pass->Nearest > 0.0f ? pass->Nearest : BlockedAtContact;
        return &PushResult;
    }

    Position -= *push;
    PushResult = 0.0f;
    return &PushResult;
}

void C_Box::Draw()
{
    DrawPlacedModel(World, Model);
    DrawPlacedModel(World, CollisionModel, InvisibleAlpha);
}

void C_Box::Release()
{
    Model = nullptr;
    CollisionModel = nullptr;
    MoveSound->Stop();
    MoveSound = nullptr;
    MoveSoundEffect = nullptr;
}
