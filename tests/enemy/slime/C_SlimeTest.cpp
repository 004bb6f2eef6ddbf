#include "enemy/slime/C_Slime.h"

#include "enemy/slime/C_DeathState.h"
#include "enemy/slime/C_WalkAroundState.h"
#include "game/C_Shadow.h"
#include "game/MovementHelpers.h"
#include "game/field/C_CollisionBox.h"
#include "game/field/C_CollisionPanel.h"
#include "game/field/C_Ground.h"
#include "game/field/C_Slope.h"
#include "game/field/C_SmallGround.h"
#include "game/gimmick/C_Box.h"
#include "game/gimmick/C_GimmickManager.h"
#include "game/hud/C_HitPointGauge.h"
#include "tests/enemy/slime/SlimeTestSupport.h"

#include <algorithm>
#include <cmath>

namespace {

using slimetest::Matrix;
using slimetest::Vector3;

const char* const GroundFloorPath = "Data/Map/Ground/groundCollision.gltf";

// Where gravity and the squared floor correction balance: (1.9 - y)^2 = 0.1.
const float RestHeight = 1.9f - std::sqrt(0.1f);

class C_SlimeTest : public slimetest::SlimeTest {
protected:
    // A flat ground 100 across with its top at `position`.
    void PlaceGround(const Vector3& position)
    {
        fieldtest::PutFloor(GroundFloorPath, 50.0f);
        scene.Map->Grounds.push_back(new C_Ground(position, 0.0f));
    }

    // What the sword does to a slime it hits.
    static void SwordHit(C_Slime& slime)
    {
        ASSERT_LT(slime.HurtTimer, 0.0f) << "the sword hits only a slime whose hurt timer has run below 0";
        slime.HitPoints -= 1;
        slime.HurtTimer = 25.0f;
        slime.ModelIndex = C_Slime::SquashedModel;
        slime.HitFlash = true;
    }

    static float Yaw(const C_Slime& slime) { return DirectionToYaw(slime.World.Backward()); }
};

TEST_F(C_SlimeTest, StartsWanderingAtItsSpawnPointWithItsModelsGaugeShadowAndSilentSounds)
{
    const C_Slime& slime = MakeSlime({0.0f, 20.0f, 200.0f}, {1, 90, 2});
    EXPECT_EQ(slime.World, Matrix::CreateTranslation(0.0f, 20.0f, 200.0f));
    EXPECT_EQ(slime.HitPoints, 3);
    EXPECT_EQ(slime.RayForward, Vector3(0.0f, 0.0f, -1.0f));
    const auto* state = dynamic_cast<const C_WalkAroundState*>(slime.State);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->FramesLeft, 120);
    EXPECT_EQ(state->Heading, 90.0f);
    EXPECT_EQ(state->HopTimer, 90);

    ZuModelCache& cache = ZuModelCache::GetInstance();
    EXPECT_EQ(slime.Models[0], cache.Get("Data/Slime/slime.gltf"));
    EXPECT_EQ(slime.Models[1], cache.Get("Data/Slime/dwonSlime.gltf"));
    ASSERT_NE(slime.Gauge, nullptr);
    ASSERT_NE(slime.Shadow, nullptr);
    EXPECT_EQ(slime.Shadow->Kind, ShadowKind::Slime);

    for (const ZuSoundInstanceHandle* sound : {&slime.SlimeSound, &slime.DeathSound}) {
        ASSERT_TRUE(*sound);
        EXPECT_EQ((*sound)->Emitter.CurveDistanceScaler, 1.0f);
        EXPECT_FALSE(slimetest::Playing(*sound));
    }
    EXPECT_EQ(slime.SlimeSound->Source, slime.SlimeSoundEffect);
    EXPECT_EQ(slime.DeathSound->Source, slime.DeathSoundEffect);
}

// Gravity adds 0.1 a frame until a ground ray within 1.8 stops the fall; the
// squared correction then holds the slime about 1.584 above the floor, not 1.8.
TEST_F(C_SlimeTest, FallsOntoFlatGroundAndRestsAbout1Point584AboveIt)
{
    PlaceGround({0.0f, 0.0f, 200.0f});
    C_Slime& slime = MakeSlime({0.0f, 20.0f, 200.0f}, {4, 90, 4}); // first hop after 150 frames
    float speed = 0.0f, y = 20.0f;
    for (int frame = 1; frame <= 17; ++frame) {
        speed = std::max(speed - 0.1f, -1.5f);
        y += speed;
        Frame();
        ASSERT_NEAR(slime.World._42, y, 1e-4f) << "frame " << frame;
        ASSERT_EQ(slime.FallSpeed, speed);
    }
    EXPECT_EQ(speed, -1.5f);
    for (int frame = 18; frame <= 140; ++frame)
        Frame();
    EXPECT_NEAR(slime.World._42, RestHeight, 1e-3f);
    EXPECT_NEAR(RestHeight, 1.584f, 1e-3f);
    EXPECT_EQ(slime.FallSpeed, 0.0f);
    EXPECT_FALSE(slime.Airborne);
    EXPECT_NEAR(slime.HitDistance, RestHeight - 0.1f, 1e-3f);
    // The shadow stands on the floor point of the last ray test.
    EXPECT_NEAR(slime.Shadow->World._42, RestHeight - slime.HitDistance + ShadowHeightOffsets[ShadowKind::Slime],
                1e-4f);
    // Taken after gravity, before the floor lifts the slime back.
    EXPECT_NEAR(slime.LoweredWorld._42, RestHeight - 0.1f - 1.8f, 1e-3f);
}

// Every floor scales its correction by 1.8 less the hit distance: a slope
// met between 1.8 and its own limit of 2.0 pulls the slime down onto it, while
// a ground that far away is out of reach. The small ground has a range of 40.
TEST_F(C_SlimeTest, LandsOnGroundsSlopesAndTheSmallGround)
{
    fieldtest::PutFloor(GroundFloorPath, 50.0f);
    fieldtest::PutFloor("Data/Map/Slope/slope.gltf", 50.0f);
    fieldtest::PutFloor("Data/Map/Ground/smallGroundCollision.gltf", 50.0f);
    const Vector3 smallGround(-195.5f, 40.1f, 252.2f);
    struct Case {
        const char* name;
        int floor; // 0 ground, 1 slope, 2 small ground
        Vector3 slime; // relative to the floor's origin
        float height;  // above the floor after the frame
        bool landed;
    };
    const Case cases[] = {
        {"ground at 1.7", 0, {0.0f, 1.8f, 0.0f}, 1.7f + 0.01f, true},
        {"ground at 1.9", 0, {0.0f, 2.0f, 0.0f}, 1.9f, false},
        {"slope at 1.7", 1, {0.0f, 1.8f, 0.0f}, 1.7f + 0.3f * 0.1f, true},
        {"slope at 1.9", 1, {0.0f, 2.0f, 0.0f}, 1.9f - 0.1f * 0.1f, true},
        {"slope at 2.1", 1, {0.0f, 2.2f, 0.0f}, 2.1f, false},
        {"small ground at 1.7", 2, {0.0f, 1.8f, 0.0f}, 1.7f + 0.01f, true},
        {"small ground just within 40", 2, {0.0f, 1.8f, 39.9f}, 1.7f + 0.01f, true},
        {"small ground beyond its range", 2, {0.0f, 1.8f, 40.1f}, 1.7f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene.Map->Release();
        Vector3 origin(0.0f, 0.0f, 0.0f);
        if (c.floor == 0)
            scene.Map->Grounds.push_back(new C_Ground(origin, 0.0f));
        if (c.floor == 1)
            scene.Map->Slopes.push_back(new C_Slope(origin, 0.0f));
        if (c.floor == 2) {
            scene.Map->SmallGround = new C_SmallGround();
            origin = smallGround;
        }
        C_Slime& slime = MakeSlime(origin + c.slime);
        scene.Camera->EventLock = true;
        slime.Update();
        EXPECT_NEAR(slime.World._42 - origin.y, c.height, 1e-4f);
        EXPECT_EQ(slime.FallSpeed, c.landed ? 0.0f : -0.1f);
    }
}

// The walls push the slime back to 1.5 from them along the ray that meets
// them; a pushable box does so only while its origin is within 6.5.
TEST_F(C_SlimeTest, IsPushedOffCollisionBoxesPanelsAndBoxes)
{
    fieldtest::PutWall(CollisionModelPaths[CollisionKind::Minimam], 20.0f);
    fieldtest::PutWall(CollisionPanelModelPaths[0], 20.0f);
    // The box's wall stands 5.6 before its origin, on the slime's side.
    fieldtest::PutSquare("Data/Test/boxCollision.gltf", {-20.0f, -20.0f, -5.6f}, {-20.0f, 20.0f, -5.6f},
                         {20.0f, 20.0f, -5.6f}, {20.0f, -20.0f, -5.6f});
    ZuModel* boxWall = ZuModelCache::GetInstance().Get("Data/Test/boxCollision.gltf");
    scene.GimmickManager = new C_GimmickManager(&scene);
    const Vector3 wallAt(0.0f, 10.0f, -89.0f);
    const Vector3 boxAt(0.0f, 10.0f, -83.4f); // its wall at -89 too
    struct Case {
        const char* name;
        int kind; // 0 collision box, 1 collision panel, 2 pushable box
        float slimeZ;
        float pushedZ;
    };
    const Case cases[] = {
        {"collision box", 0, -90.0f, -90.5f},
        {"collision panel", 1, -90.0f, -90.5f},
        {"pushable box", 2, -89.5f, -90.5f},
        {"pushable box beyond its range", 2, -90.0f, -90.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene.Map->Release();
        if (c.kind == 0)
            scene.Map->CollisionBoxes.push_back(new C_CollisionBox(wallAt, 0.0f, CollisionKind::Minimam));
        if (c.kind == 1)
            scene.Map->CollisionPanels.push_back(new C_CollisionPanel(wallAt, 0.0f, 0));
        C_Box* box = nullptr;
        if (c.kind == 2) {
            box = new C_Box(&scene, &boxAt);
            box->CollisionModel = boxWall;
            box->World = Matrix::CreateTranslation(boxAt);
            scene.GimmickManager->Boxes.push_back(box);
        }
        // Facing +z (heading 0); the event lock keeps it from walking.
        C_Slime& slime = MakeSlime({0.0f, 10.0f, c.slimeZ}, {4, 0, 4});
        scene.Camera->EventLock = true;
        slime.Update();
        effecttest::ExpectNear(slime.World.Translation(), {0.0f, 9.9f, c.pushedZ});
        EXPECT_EQ(slime.RayForward, Vector3(0.0f, 0.0f, 1.0f));
        if (box) {
            scene.GimmickManager->Boxes.pop_back();
            box->Release();
            delete box;
        }
    }
}

// The player stands where the slime's lowered point is measured from: closer
// than 3.3 moves the slime away in x and z by the overlap, never in y.
TEST_F(C_SlimeTest, MakesWayForThePlayerInXAndZOnly)
{
    scene.Camera->EventLock = true;
    struct Case {
        const char* name;
        Vector3 player; // relative to the lowered point after the frame's gravity
        Vector3 move;
    };
    const Case cases[] = {
        {"two to the side", {2.0f, 0.0f, 0.0f}, {-1.3f, 0.0f, 0.0f}},
        {"two above", {0.0f, 2.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
        {"at the lowered point", {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
        {"diagonal, 3 up", {0.0f, 3.0f, 1.0f}, {0.0f, 0.0f, -(3.3f - std::sqrt(10.0f)) / std::sqrt(10.0f)}},
        {"exactly 3.3 away", {3.3f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        C_Slime& slime = MakeSlime({0.0f, 10.0f, 0.0f});
        const Vector3 lowered(0.0f, 10.0f - 0.1f - 1.8f, 0.0f);
        PlacePlayer(lowered + c.player);
        slime.Update();
        EXPECT_NEAR(slime.PlayerDistance, c.player.Length(), 1e-4f);
        effecttest::ExpectNear(slime.World.Translation(), Vector3(0.0f, 9.9f, 0.0f) + c.move);
    }
}

// Under the camera's event lock the slime still falls, lands and lets its
// lunge run out, but its state neither turns nor walks it.
TEST_F(C_SlimeTest, UnderTheEventLockFallsAndCollidesWithoutAStateStep)
{
    PlaceGround({0.0f, 0.0f, 0.0f});
    C_Slime& slime = MakeSlime({0.0f, 5.0f, 0.0f}, {4, 90, 0}); // heading 90, hops from frame 31 on
    scene.Camera->EventLock = true;
    slime.Lunge = true;
    slime.LungeCounter = 3;
    const C_State* state = slime.State;
    for (int frame = 1; frame <= 100; ++frame) {
        Frame();
        ASSERT_EQ(slime.Lunge, frame < 3) << "frame " << frame;
    }
    EXPECT_NEAR(slime.World._42, RestHeight, 1e-3f);
    EXPECT_EQ(slime.State, state);
    EXPECT_EQ(dynamic_cast<const C_WalkAroundState*>(state)->FramesLeft, 300);
    EXPECT_NEAR(Yaw(slime), 0.0f, 1e-4f);
    EXPECT_EQ(slime.World._41, 0.0f);
    EXPECT_EQ(slime.World._43, 0.0f);

    scene.Camera->EventLock = false;
    Frame();
    EXPECT_NEAR(Yaw(slime), 1.0f, 1e-3f);
}

// Each sword hit squashes the slime and freezes it for 25 frames; the third
// kills it, and its state machine turns to dying in the next state step.
TEST_F(C_SlimeTest, ThreeSwordHitsKillItAndItDiesFadingAndSinking)
{
    PlaceGround({0.0f, 0.0f, 0.0f});
    C_Slime& slime = MakeSlime({0.0f, 3.0f, 0.0f}, {4, 180, 4}); // turning toward 180 a degree a frame
    for (int frame = 0; frame < 60; ++frame)
        Frame();

    for (int hit = 1; hit <= 2; ++hit) {
        SCOPED_TRACE(testing::Message() << "hit " << hit);
        SwordHit(slime);
        const float yaw = Yaw(slime);
        for (int frame = 1; frame <= 24; ++frame) {
            slime.Lunge = true;
            Frame();
            ASSERT_EQ(slime.ModelIndex, C_Slime::SquashedModel) << "frame " << frame;
            ASSERT_FALSE(slime.Lunge);
            ASSERT_NEAR(Yaw(slime), yaw, 1e-4f) << "frozen in frame " << frame;
        }
        Frame(); // the timer is at 0: the state steps again, the squashed model stays
        EXPECT_NEAR(Yaw(slime), yaw + 1.0f, 1e-3f);
        EXPECT_EQ(slime.ModelIndex, C_Slime::SquashedModel);
        Frame();
        EXPECT_EQ(slime.ModelIndex, C_Slime::NormalModel);
        EXPECT_EQ(slime.HitPoints, 3 - hit);
    }

    SwordHit(slime);
    const Vector3 resting = slime.World.Translation();
    Frame(); // dead: no gravity, no floors; the walk-around state hands over to dying
    ASSERT_NE(dynamic_cast<const C_DeathState*>(slime.State), nullptr);
    EXPECT_EQ(slime.HurtTimer, 0.0f);
    EXPECT_EQ(slime.Alpha, 1.0f);
    EXPECT_FALSE(slimetest::Playing(slime.DeathSound));

    Matrix pose = slime.World;
    for (int frame = 1; frame <= 260; ++frame) {
        SCOPED_TRACE(testing::Message() << "death frame " << frame);
        slime.Lunge = true;
        Frame();
        ASSERT_FALSE(slime.Lunge);
        ASSERT_EQ(slime.HurtTimer, 0.0f);
        ASSERT_NEAR(slime.Alpha, 1.0f - 0.005f * frame, 1e-4f);
        ASSERT_EQ(slime.Alpha > 0.0f, frame < 201);
        if (frame <= 60) {
            ASSERT_EQ(slime.World, pose); // not yet faded to 0.7
        } else {
            pose = Matrix::CreateRotationX(-DegreesToRadians) * pose * Matrix::CreateTranslation(0.0f, -0.05f, 0.0f);
            ASSERT_EQ(slime.World, pose);
        }
        if (frame == 1) {
            EXPECT_TRUE(slimetest::Playing(slime.DeathSound));
            EXPECT_EQ(slime.DeathSound->Emitter.Position, resting);
            EXPECT_EQ(ZuAudioManager::GetInstance().PlayList.count(slime.DeathSound.get()), 1u);
        }
        if (frame > 10) {
            ASSERT_FALSE(slimetest::Playing(slime.DeathSound)) << "the 0.1 s death sound plays once";
        }
        // A dead slime cannot be hit: the sword waits for a timer below 0.
        ASSERT_FALSE(slime.HurtTimer < 0.0f);
    }
    EXPECT_NEAR(slime.World._42, resting.y - 0.05f * 200.0f, 1e-2f);

    // Drawn dead, it shows the squashed model whatever the sword wrote.
    slime.ModelIndex = C_Slime::NormalModel;
    slime.HitFlash = true;
    Shaders().ModelShader.SetToDevice();
    slime.Draw();
    EXPECT_EQ(slime.ModelIndex, C_Slime::SquashedModel);
    EXPECT_FALSE(slime.HitFlash);
}

// Alive it shows the model the sword left (normal or squashed) at full
// alpha, glowing red in the one draw after a hit; dead always the squashed
// model at its fading alpha.
TEST_F(C_SlimeTest, DrawsTheNormalOrSquashedModelFlashingRedOnceAfterAHit)
{
    slimetest::PutDrawableFloor(C_Slime::ModelPath, 1.0f)->Materials[0].BaseColor = {0.0f, 1.0f, 0.0f, 1.0f};
    slimetest::PutDrawableFloor(C_Slime::SquashedModelPath, 1.0f)->Materials[0].BaseColor = {0.0f, 0.0f, 1.0f, 1.0f};
    C_Slime& slime = MakeSlime({1.0f, 2.0f, 3.0f});
    ZuModelShader& shader = Shaders().ModelShader;
    shader.SetToDevice();
    struct Case {
        const char* name;
        int hitPoints, modelIndex;
        float alpha;
        bool flash;
        DirectX::SimpleMath::Vector4 colour;
        Vector3 emissive;
    };
    const Case cases[] = {
        {"alive", 3, 0, 0.3f, false, {0.0f, 1.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f}},
        {"just hit", 2, 1, 0.3f, true, {0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 0.0f, 0.0f}},
        {"squashed", 2, 1, 0.3f, false, {0.0f, 0.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f}},
        {"dead", 0, 0, 0.3f, false, {0.0f, 0.0f, 1.0f, 0.3f}, {0.0f, 0.0f, 0.0f}},
        {"dead, hit in its last frame", 0, 1, 0.3f, true, {0.0f, 0.0f, 1.0f, 0.3f}, {1.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        slime.HitPoints = c.hitPoints;
        slime.ModelIndex = c.modelIndex;
        slime.Alpha = c.alpha;
        slime.HitFlash = c.flash;
        const std::uint64_t draws = d3d11_test::GetCounters().Draws;
        slime.Draw();
        EXPECT_EQ(d3d11_test::GetCounters().Draws - draws, 1u);
        EXPECT_FALSE(slime.HitFlash);
        EXPECT_EQ(shader.Transform, slime.World);
        const Material& drawn = shader.CBMaterial.GetData().g_Material;
        EXPECT_EQ(drawn.BaseColor, c.colour);
        EXPECT_EQ(drawn.Emissive, c.emissive);
    }
}

// The gauge hangs over a living slime only while the player is closer than 30.
TEST_F(C_SlimeTest, ShowsItsGaugeOnlyAliveAndWithinThirtyOfThePlayer)
{
    struct Case {
        const char* name;
        float playerDistance;
        int hitPoints;
        bool shown;
    };
    for (const Case& c : {Case{"near", 29.9f, 3, true}, Case{"at 30", 30.0f, 3, false}, Case{"dead", 5.0f, 0, false}}) {
        SCOPED_TRACE(c.name);
        C_Slime& slime = MakeSlime({0.0f, 0.0f, 0.0f});
        slime.PlayerDistance = c.playerDistance;
        slime.HitPoints = c.hitPoints;
        // Projected in front of the camera, so only the slime's own tests decide.
        slime.Gauge->ScreenPos = Vector3(640.0f, 360.0f, 0.5f);
        slime.Gauge->Transform = Matrix::CreateTranslation(-1.0f, -1.0f, -1.0f);
        slime.DrawGauge();
        EXPECT_EQ(slime.Gauge->Transform != Matrix::CreateTranslation(-1.0f, -1.0f, -1.0f), c.shown);
    }
}

} // namespace
