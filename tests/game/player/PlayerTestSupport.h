// What the player's tests share: a game scene holding only what the player
// reads (camera, an emptied map and gimmick manager, the sword the attack
// follows, the game-clear screen), scripted keys, and small collision models of
// the tests' own (CPU copies only, which is all the ray tests read) placed as
// the field's pieces.
#pragma once

#include "enemy/boar/C_Boss.h"
#include "framework/ZuMesh.h"
#include "framework/ZuModel.h"
#include "game/C_KeyLatch.h"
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
#include "game/player/C_Player.h"
#include "game/player/C_PlayerAttack.h"
#include "game/player/C_Sword.h"
#include "platform/os/Win32.h"
#include "scene/C_GameScene.h"
#include "scene/C_SceneManager.h"
#include "tests/support/PlatformSeams.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace playertest {

using DirectX::SimpleMath::Matrix;
using DirectX::SimpleMath::Vector3;

using Quad = std::array<Vector3, 4>;

// Faces (a, b, c) and (a, c, d), wound so that their normal points along `outward`.
inline Quad Facing(Quad q, const Vector3& outward)
{
    if ((q[1] - q[0]).Cross(q[2] - q[0]).Dot(outward) < 0.0f)
        std::swap(q[1], q[3]);
    return q;
}

// A level square at height y around (x, z), facing up. Lopsided by a little so
// that its diagonal misses the points straight under the tests' players.
inline Quad Slab(float y, float half, float x = 0.0f, float z = 0.0f)
{
    return Facing({Vector3(x - half, y, z - half), Vector3(x - half, y, z + half + 0.7f),
                   Vector3(x + half + 0.3f, y, z + half + 0.7f), Vector3(x + half + 0.3f, y, z - half)},
                  Vector3(0.0f, 1.0f, 0.0f));
}

// A square in the plane x = `x`, `half` out each way in y and z, facing -x.
inline Quad WallFacingMinusX(float x, float half = 100.0f)
{
    return Facing({Vector3(x, -half, -half), Vector3(x, -half, half + 0.7f), Vector3(x, half + 0.3f, half + 0.7f),
                   Vector3(x, half + 0.3f, -half)},
                  Vector3(-1.0f, 0.0f, 0.0f));
}

// The six outward faces of a cube of `half` around the origin.
inline std::vector<Quad> Cube(float half)
{
    std::vector<Quad> faces;
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            auto corner = [&](float u, float v) {
                float p[3];
                p[axis] = sign * half;
                p[(axis + 1) % 3] = u * half;
                p[(axis + 2) % 3] = v * half;
                return Vector3(p[0], p[1], p[2]);
            };
            Vector3 outward;
            (&outward.x)[axis] = sign;
            faces.push_back(Facing({corner(-1, -1), corner(-1, 1), corner(1, 1), corner(1, -1)}, outward));
        }
    }
    return faces;
}

// One meshed node holding the quads.
inline std::unique_ptr<ZuModel> ModelOf(const std::vector<Quad>& quads)
{
    auto mesh = std::make_shared<ZuMesh>();
    for (const Quad& q : quads) {
        const auto base = static_cast<std::uint32_t>(mesh->Positions.size());
        mesh->Positions.insert(mesh->Positions.end(), q.begin(), q.end());
        mesh->Faces.push_back({{base, base + 1, base + 2}});
        mesh->Faces.push_back({{base, base + 2, base + 3}});
    }
    auto model = std::make_unique<ZuModel>();
    model->Nodes.resize(1);
    model->Nodes[0].Mesh = mesh;
    return model;
}

inline bool IsFinite(const Matrix& m)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (!std::isfinite(m.m[r][c]))
                return false;
    return true;
}

inline void ExpectNear(const Matrix& actual, const Matrix& expected, float tolerance = 1e-4f)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(actual.m[r][c], expected.m[r][c], tolerance) << "row " << r << ", column " << c;
}

inline void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

inline Matrix RotY(float degrees)
{
    return Matrix::CreateRotationY(degrees * 0.017453292f);
}

// A player in a scene of the test's own making. Everything the test adds to the
// map or the gimmick manager is theirs to delete; the models stay with the test.
class PlayerTest : public testing::Test {
public:
    static constexpr int MoveKeys[] = {'W', 'A', 'S', 'D', VK_SPACE, VK_LBUTTON};

    void SetUp() override
    {
        for (int key : MoveKeys)
            ScriptKeyForTest(key, false);
        C_KeyLatch& latch = C_KeyLatch::GetInstance();
        latch.Space = false;
        latch.LeftButton = false;

        scene = std::make_unique<C_GameScene>();
        C_SceneManager::GetInstance().Current = scene.get();
        C_SceneManager::GetInstance().Next = scene.get();
        scene->Camera = new C_Camera(scene.get());
        scene->Map = new C_Map();
        scene->Map->Release();
        scene->GimmickManager = new C_GimmickManager(scene.get());
        EmptyGimmicks();
        scene->Sword = new C_Sword();
        player = new C_Player(scene.get());
        scene->Player = player;
    }

    void TearDown() override
    {
        player->Release();
        delete player;
        scene->Player = nullptr;
        EmptyGimmicks();
        scene->GimmickManager->Release();
        delete scene->GimmickManager;
        scene->GimmickManager = nullptr;
        delete scene->Map; // releases and deletes the pieces the test placed
        scene->Map = nullptr;
        scene->Camera->ReleaseBars();
        delete scene->Camera;
        scene->Camera = nullptr;
        scene->Sword->Release();
        delete scene->Sword;
        scene->Sword = nullptr;
        if (scene->GameClear) {
            scene->GameClear->Release();
            delete scene->GameClear;
            scene->GameClear = nullptr;
        }
        if (scene->Boss) {
            scene->Boss->Release();
            delete scene->Boss;
            scene->Boss = nullptr;
        }
        C_SceneManager& scenes = C_SceneManager::GetInstance();
        if (scenes.IsChangePending())
            delete scenes.Next;
        scenes.Current = nullptr;
        scenes.Next = nullptr;
        scene.reset();
    }

    // The gimmick manager's own boxes, bridge and rocks go, so a test sees only
    // what it places.
    void EmptyGimmicks()
    {
        C_GimmickManager& gimmicks = *scene->GimmickManager;
        for (C_Box* box : gimmicks.Boxes) {
            box->Release();
            delete box;
        }
        gimmicks.Boxes.clear();
        for (C_Rock* rock : gimmicks.Rocks) {
            rock->Release();
            delete rock;
        }
        gimmicks.Rocks.clear();
        if (gimmicks.Bridge) {
            gimmicks.Bridge->Release();
            delete gimmicks.Bridge;
            gimmicks.Bridge = nullptr;
        }
        ASSERT_TRUE(gimmicks.Fragments.empty());
    }

    // The test runs the player alone, without its sword attack.
    void DropAttack()
    {
        player->Attack->Release();
        delete player->Attack;
        player->Attack = nullptr;
    }

    ZuModel* Keep(std::unique_ptr<ZuModel> model)
    {
        models.push_back(std::move(model));
        return models.back().get();
    }

    ZuModel* SlabModel(float y = 0.0f, float half = 50.0f, float x = 0.0f, float z = 0.0f)
    {
        return Keep(ModelOf({Slab(y, half, x, z)}));
    }

    // A collision box of the map made of `model`, placed at `at`.
    C_CollisionBox& AddWall(ZuModel* model, const Vector3& at = Vector3::Zero)
    {
        auto* wall = new C_CollisionBox(at, 0.0f, CollisionKind::Normal);
        wall->Models[wall->Kind] = model;
        scene->Map->CollisionBoxes.push_back(wall);
        return *wall;
    }

    C_Ground& AddGround(ZuModel* model, const Vector3& at = Vector3::Zero)
    {
        auto* ground = new C_Ground(at, 0.0f);
        ground->CollisionModel = model;
        scene->Map->Grounds.push_back(ground);
        return *ground;
    }

    // A lowered drawbridge standing on `model` placed at `at`.
    C_Bridge& AddLoweredBridge(ZuModel* model, const Vector3& at)
    {
        auto* bridge = new C_Bridge();
        bridge->World = Matrix::CreateTranslation(at);
        bridge->CollisionModel = model;
        bridge->Lowering = true;
        scene->GimmickManager->Bridge = bridge;
        return *bridge;
    }

    static void Hold(int key, bool held = true) { ScriptKeyForTest(key, held); }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            player->Update();
    }

    PlatformSeamsGuard seams;
    std::vector<std::unique_ptr<ZuModel>> models;
    std::unique_ptr<C_GameScene> scene;
    C_Player* player = nullptr;
};

} // namespace playertest
