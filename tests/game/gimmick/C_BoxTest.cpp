#include "game/gimmick/C_Box.h"

#include "game/field/C_CollisionBox.h"
#include "game/field/C_Ground.h"
#include "game/field/C_Slope.h"
#include "game/field/C_Step.h"
#include "tests/support/FieldTestSupport.h"

#include <cmath>

namespace {

using fieldtest::Vector3;

constexpr const char* GroundFloorPath = "Data/Map/Ground/groundCollision.gltf";
constexpr const char* SlopePath = "Data/Map/Slope/slope.gltf";
constexpr const char* StepPath = "Data/Map/Step/step.gltf";
const char* const WallPath = CollisionModelPaths[CollisionKind::Large];
// The steps' side boxes are made of the smallest collision model.
const char* const SideBoxPath = CollisionModelPaths[CollisionKind::Minimam];

// Walls and steps are upright squares across x facing -z: a box pushed along
// +z from z0 meets one standing at z after (z - z0).
class C_BoxTest : public fieldtest::FieldTest {
protected:
    void TearDown() override
    {
        box.reset();
        fieldtest::FieldTest::TearDown();
    }

    C_Box& Make(const Vector3& position)
    {
        box.reset(new C_Box(&scene, &position));
        return *box;
    }

    void AddWall(float z)
    {
        fieldtest::PutWall(WallPath);
        Map().CollisionBoxes.push_back(new C_CollisionBox({0.0f, 0.0f, z}, 0.0f, CollisionKind::Large));
    }
    void AddStep(float z)
    {
        fieldtest::PutWall(StepPath);
        Map().Steps.push_back(new C_Step({0.0f, 0.0f, z}, 0.0f));
    }
    void AddGround(float y)
    {
        fieldtest::PutFloor(GroundFloorPath);
        Map().Grounds.push_back(new C_Ground({0.0f, y, 0.0f}, 0.0f));
    }

    fieldtest::Owned<C_Box> box;
};

const Vector3 AlongZ{0.0f, 0.0f, 1.0f};

} // namespace

TEST_F(C_BoxTest, StandsWhereItIsPutWithItsScrapingStartedAndPaused)
{
    fieldtest::WriteSound(C_Box::MoveSoundPath, 1.0);
    const C_Box& b = Make({40.0f, 3.0f, 60.0f});
    EXPECT_EQ(b.World, fieldtest::Matrix::CreateTranslation(40.0f, 3.0f, 60.0f));
    EXPECT_EQ(b.Model, ZuModelCache::GetInstance().Get(C_Box::ModelPath));
    EXPECT_EQ(b.CollisionModel, ZuModelCache::GetInstance().Get(C_Box::CollisionModelPath));
    ASSERT_TRUE(b.MoveSound);
    EXPECT_EQ(b.MoveSound->Source, b.MoveSoundEffect);
    EXPECT_EQ(b.MoveSound->Emitter.CurveDistanceScaler, 20.5f);
    EXPECT_TRUE(fieldtest::SoundIs(b.MoveSound, DirectX::PAUSED));
}

// A free push moves the box by exactly minus the push and reports 0; a blocked
// one leaves it where it is and reports the distance of the deciding pass,
// walls before steps, and something above 0 even when the box touches the wall.
TEST_F(C_BoxTest, PushMovesTheBoxUnlessAWallOrAStepIsWithinReach)
{
    struct Case {
        const char* name;
        float wallZ; // 0: none
        float stepZ; // 0: none
        float boxZ;
        float result; // -1: above 0
    };
    const Case cases[] = {
        {"wall out of reach", 10.0f, 0.0f, 6.0f, 0.0f},
        {"wall", 10.0f, 0.0f, 8.0f, 2.0f},
        {"step", 0.0f, 10.0f, 9.0f, 1.0f},
        {"nearer step, wall decides", 10.0f, 9.0f, 8.0f, 2.0f},
        {"touching the wall", 10.0f, 0.0f, 10.0f, -1.0f},
    };
    const Vector3 push(0.1f, -0.2f, 0.3f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(TearDown());
        ASSERT_NO_FATAL_FAILURE(SetUp());
        if (c.wallZ != 0.0f)
            AddWall(c.wallZ);
        if (c.stepZ != 0.0f)
            AddStep(c.stepZ);
        const Vector3 start(0.0f, 3.5f, c.boxZ);
        C_Box& b = Make(start);

        const Vector3 direction = AlongZ * 0.25f; // any length: the box normalises it
        const float* result = b.Push(&direction, &push);
        ASSERT_EQ(result, &b.PushResult);
        if (c.result == 0.0f) {
            EXPECT_EQ(*result, 0.0f);
            EXPECT_EQ(b.Position, start - push);
            EXPECT_TRUE(b.Moving);
        } else {
            if (c.result > 0.0f)
                EXPECT_NEAR(*result, c.result, 1e-4f);
            else
                EXPECT_GT(*result, 0.0f) << "the player must see the push as blocked";
            EXPECT_EQ(b.Position, start);
            EXPECT_FALSE(b.Moving);
        }
        EXPECT_EQ(b.World, fieldtest::Matrix::CreateTranslation(start)) << "World follows in the next Update";
    }
}

// The step's side boxes stand turned 45 degrees outward at its ends. A box
// whose low ray meets both reports the right-hand box, though the left-hand
// one is nearer.
TEST_F(C_BoxTest, OfTheStepsSideBoxesTheRightHandOneDecides)
{
    fieldtest::PutWall(SideBoxPath);
    Map().Steps.push_back(new C_Step({0.0f, 0.0f, 0.0f}, 0.0f));
    // At x -1 the right-hand box's face lies at z 45.5, the left-hand one's at z 44.
    C_Box& b = Make({-1.0f, 3.5f, 42.0f});
    const Vector3 push(0.0f, 0.0f, 0.5f);
    EXPECT_NEAR(*b.Push(&AlongZ, &push), 3.5f, 1e-4f);
    EXPECT_FALSE(b.Moving);
    EXPECT_EQ(b.Position, Vector3(-1.0f, 3.5f, 42.0f));
}

// The floor's push is scaled once more by the depth, so a box comes to rest
// where the sink of a frame's gravity, 0.1, equals the square of its depth
// below 3.5: sqrt(0.1) lower than 3.5 above the floor, plus that frame's 0.1.
TEST_F(C_BoxTest, SettlesSlightlyIntoGroundsAndSlopes)
{
    for (const char* floor : {"ground", "slope"}) {
        SCOPED_TRACE(floor);
        ASSERT_NO_FATAL_FAILURE(TearDown());
        ASSERT_NO_FATAL_FAILURE(SetUp());
        if (floor[0] == 'g') {
            AddGround(15.0f);
        } else {
            fieldtest::PutFloor(SlopePath);
            Map().Slopes.push_back(new C_Slope({0.0f, 15.0f, 0.0f}, 0.0f));
        }
        C_Box& b = Make({0.0f, 18.0f, 330.0f});
        b.Update();
        // 17.9 is 2.9 above the floor: 0.6 short of 3.5, corrected by 0.6 x 0.6.
        EXPECT_NEAR(b.Position.y, 17.9f + 0.36f, 1e-4f);
        EXPECT_EQ(b.FallSpeed, 0.0f);
        for (int i = 0; i < 300; ++i)
            b.Update();
        EXPECT_NEAR(b.Position.y, 15.0f + 3.6f - std::sqrt(0.1f), 1e-3f);
        EXPECT_EQ(b.World.Translation(), b.Position);
    }
}

TEST_F(C_BoxTest, ABoxOffEveryFloorFallsFasterEveryFrame)
{
    AddGround(0.0f);
    C_Box& b = Make({5000.0f, 3.0f, 0.0f}); // beyond the ground's edge
    constexpr int Frames = 100;
    for (int i = 0; i < Frames; ++i)
        b.Update();
    EXPECT_NEAR(b.FallSpeed, -0.1f * Frames, 1e-3f);
    EXPECT_NEAR(b.Position.y, 3.0f - 0.1f * Frames * (Frames + 1) / 2, 0.05f);
}

// The scraping plays in exactly the frames whose push moved the box: resumed
// by the Update after it, paused by the first Update without one. A blocked
// push makes no sound.
TEST_F(C_BoxTest, ScrapesOnlyInFramesWithASuccessfulPush)
{
    fieldtest::WriteSound(C_Box::MoveSoundPath, 2.0);
    AddWall(10.0f);
    C_Box& b = Make({0.0f, 3.5f, 7.0f});
    enum Push { None, Free, Blocked };
    const Push frames[] = {Free, Free, None, Blocked, Free, None, None};
    const Vector3 away(0.0f, 0.0f, -1.0f);
    const Vector3 step(0.0f, 0.0f, 0.1f);
    for (std::size_t i = 0; i < std::size(frames); ++i) {
        SCOPED_TRACE(testing::Message() << "frame " << i);
        if (frames[i] == Free) {
            EXPECT_EQ(*b.Push(&away, &step), 0.0f);
        }
        if (frames[i] == Blocked) {
            EXPECT_GT(*b.Push(&AlongZ, &step), 0.0f);
        }
        b.Update();
        AudioFrame();
        EXPECT_TRUE(fieldtest::SoundIs(b.MoveSound, frames[i] == Free ? DirectX::PLAYING : DirectX::PAUSED));
        EXPECT_EQ(b.MoveSound->Emitter.Position, b.World.Translation());
    }
}

TEST_F(C_BoxTest, ReleaseStopsTheScrapingAndDropsModelsAndSound)
{
    fieldtest::WriteSound(C_Box::MoveSoundPath, 1.0);
    C_Box& b = Make({0.0f, 3.5f, 0.0f});
    b.Push(&AlongZ, &AlongZ);
    b.Update();
    const ZuSoundInstanceHandle sound = b.MoveSound;
    ASSERT_TRUE(fieldtest::SoundIs(sound, DirectX::PLAYING));
    b.Release();
    EXPECT_TRUE(fieldtest::SoundIs(sound, DirectX::STOPPED));
    EXPECT_FALSE(b.MoveSound);
    EXPECT_FALSE(b.MoveSoundEffect);
    EXPECT_EQ(b.Model, nullptr);
    EXPECT_EQ(b.CollisionModel, nullptr);
}
