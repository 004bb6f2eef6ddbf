#include "game/gimmick/C_GimmickManager.h"

#include "game/field/C_Ground.h"
#include "game/gimmick/C_Box.h"
#include "game/gimmick/C_Bridge.h"
#include "game/gimmick/C_Fragment.h"
#include "game/gimmick/C_Rock.h"
#include "platform/os/CRuntime.h"
#include "tests/support/FieldTestSupport.h"
#include "tests/support/EveryModelDraw.h"

#include <vector>

namespace {

using fieldtest::Matrix;
using fieldtest::Vector3;

class C_GimmickManagerTest : public fieldtest::FieldTest {
protected:
    void TearDown() override
    {
        gimmicks.reset();
        fieldtest::FieldTest::TearDown();
    }

    C_GimmickManager& Make()
    {
        gimmicks.reset(new C_GimmickManager(&scene));
        return *gimmicks;
    }

    std::vector<Vector3> RockOrigins() const
    {
        std::vector<Vector3> origins;
        for (const C_Rock* rock : gimmicks->Rocks)
            origins.push_back(rock->World.Translation());
        return origins;
    }

    fieldtest::Owned<C_GimmickManager> gimmicks;
};

// The random draws of one fragment, x, y and z, for the steps of speed given.
void FeedFragment(int xSteps, int ySteps, int zSteps)
{
    crt::FeedRandForTest({xSteps + 3, ySteps - 3, zSteps + 3});
}

} // namespace

TEST_F(C_GimmickManagerTest, MakesBothBoxesTheBridgeAndTheEightRocksInOrder)
{
    const C_GimmickManager& g = Make();
    ASSERT_EQ(g.Boxes.size(), 2u);
    EXPECT_EQ(g.Boxes[0]->Position, Vector3(40.0f, 3.0f, 60.0f));
    EXPECT_EQ(g.Boxes[1]->Position, Vector3(0.0f, 18.0f, 330.0f));
    EXPECT_EQ(g.Boxes[0]->Scene, &scene);
    ASSERT_NE(g.Bridge, nullptr);
    EXPECT_EQ(RockOrigins(), std::vector<Vector3>(C_GimmickManager::RockPositions.begin(),
                                                  C_GimmickManager::RockPositions.end()));
    for (const C_Rock* rock : g.Rocks) {
        EXPECT_EQ(rock->HitPoints, 1);
        EXPECT_EQ(rock->World, Matrix::CreateTranslation(rock->World.Translation()));
    }
    EXPECT_TRUE(g.Fragments.empty());
    EXPECT_EQ(g.FragmentsPerRock, 5);
}

// The boar takes a rock's hit point after the gimmicks' update, so the rock
// breaks in the next one: it leaves the list (the later rocks move up and are
// still visited) and five fragments take its place, drawn 8 above its origin
// until their first update, which they get one frame later.
TEST_F(C_GimmickManagerTest, ARockWithoutHitPointsBreaksIntoFiveFragmentsInTheNextUpdate)
{
    C_GimmickManager& g = Make();
    g.Update();
    g.Rocks[2]->HitPoints = 0;
    g.Rocks[3]->HitPoints = 0; // rock 4 follows rock 3 into its place and is still seen
    EXPECT_EQ(g.Rocks.size(), 8u) << "nothing breaks before the gimmicks' update";

    for (int i = 0; i < 10; ++i)
        FeedFragment(i % 7 - 3, 8, 0);
    g.Update();
    std::vector<Vector3> expected(C_GimmickManager::RockPositions.begin(), C_GimmickManager::RockPositions.end());
    expected.erase(expected.begin() + 2, expected.begin() + 4);
    EXPECT_EQ(RockOrigins(), expected);

    ASSERT_EQ(g.Fragments.size(), 10u);
    for (std::size_t i = 0; i < g.Fragments.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "fragment " << i);
        const Vector3 origin = C_GimmickManager::RockPositions[i < 5 ? 2 : 3];
        const C_Fragment& f = *g.Fragments[i];
        EXPECT_EQ(f.Position, origin);
        EXPECT_EQ(f.World, Matrix::CreateTranslation(origin + Vector3(0.0f, 8.0f, 0.0f)));
        EXPECT_NEAR(f.Velocity.x, 0.1f * (static_cast<int>(i) % 7 - 3), 1e-6f);
        EXPECT_NEAR(f.Velocity.y, 0.8f, 1e-6f);
        EXPECT_EQ(f.Velocity.z, 0.0f);
        EXPECT_EQ(f.Alpha, 1.0f);
        EXPECT_EQ(f.Model, ZuModelCache::GetInstance().Get(C_Fragment::ModelPath));
    }

    g.Update();
    const C_Fragment& first = *g.Fragments[0];
    EXPECT_EQ(first.Position, C_GimmickManager::RockPositions[2] + Vector3(-0.3f, 0.8f, 0.0f));
    EXPECT_EQ(first.World, Matrix::CreateTranslation(first.Position));
}

// Thrown up at 0.3 or 0.4 a fragment is below the floor after one step and
// stops at once; at 0.5 it ends its first step exactly on the floor and flies
// on; faster ones rise and come back. All rest at 85.5 and fade out in 501
// updates.
TEST_F(C_GimmickManagerTest, FragmentsLandAt85Point5AndFadeOutIn501Updates)
{
    struct Throw {
        int steps;       // upward speed in tenths
        int landedAfter; // updates
    };
    const Throw throws[] = {{3, 1}, {4, 1}, {5, 21}, {8, 33}};
    for (const Throw& t : throws) {
        SCOPED_TRACE(testing::Message() << "upward speed " << t.steps);
        FeedFragment(1, t.steps, -1);
        fieldtest::Owned<C_Fragment> f(new C_Fragment(-65.0f, 85.0f, 300.0f));
        int landed = 0;
        float highest = 0.0f;
        for (int update = 1; update <= 501; ++update) {
            const bool alive = f->Update();
            EXPECT_EQ(alive, update < 501) << "update " << update;
            EXPECT_GE(f->Position.y, 85.5f);
            highest = std::max(highest, f->Position.y);
            if (landed == 0 && f->Velocity == Vector3(0.0f, 0.0f, 0.0f))
                landed = update;
            if (t.steps == 5 && update == 1) {
                EXPECT_EQ(f->Position.y, 85.5f);
                EXPECT_NEAR(f->Velocity.y, 0.45f, 1e-6f) << "exactly on the floor is not below it";
            }
        }
        EXPECT_EQ(landed, t.landedAfter);
        EXPECT_EQ(f->Position.y, 85.5f);
        EXPECT_NEAR(f->Position.x, -65.0f + 0.1f * landed, 1e-4f) << "it stops where it lands";
        // Rising by the speed less 0.05 a frame: 0.05 x (1 + 2 + ... + 2 x steps) above the origin.
        const int n = 2 * t.steps;
        EXPECT_NEAR(highest, t.steps < 5 ? 85.5f : 85.0f + 0.025f * n * (n + 1), 1e-3f);
    }
}

// The fragments are removed in the update that ends their fade; the list
// keeps the rest in order.
TEST_F(C_GimmickManagerTest, FadedFragmentsLeaveTheManager)
{
    C_GimmickManager& g = Make();
    g.Rocks[0]->HitPoints = 0;
    g.Update(); // the fragments are made
    for (int i = 0; i < 500; ++i)
        g.Update();
    EXPECT_EQ(g.Fragments.size(), 5u);
    g.Update();
    EXPECT_TRUE(g.Fragments.empty());
}

// Within a frame the player's push comes first; the gimmicks' update of the
// same frame settles the box and places it.
TEST_F(C_GimmickManagerTest, ABoxPushedThisFrameIsSettledAndPlacedThisFrame)
{
    fieldtest::PutFloor("Data/Map/Ground/groundCollision.gltf");
    Map().Grounds.push_back(new C_Ground({0.0f, 0.0f, 0.0f}, 0.0f));
    C_GimmickManager& g = Make();
    for (int i = 0; i < 300; ++i)
        g.Update();
    C_Box& box = *g.Boxes[0];
    const Vector3 rest = box.Position;

    const Vector3 along(1.0f, 0.0f, 0.0f);
    const Vector3 push(-0.5f, 0.0f, 0.0f);
    ASSERT_EQ(*box.Push(&along, &push), 0.0f);
    g.Update();
    EXPECT_NEAR(box.Position.x, rest.x + 0.5f, 1e-5f);
    EXPECT_NEAR(box.Position.y, rest.y, 1e-4f);
    EXPECT_EQ(box.World.Translation(), box.Position);
}

// The break sound starts at the rock as it breaks and, held by the audio
// layer's play list, plays on after the rock and the manager are gone.
TEST_F(C_GimmickManagerTest, TheBreakSoundPlaysOnAfterTheRockIsGone)
{
    fieldtest::WriteSound(C_Rock::BreakSoundPath, 1.0);
    C_GimmickManager& g = Make();
    const ZuSoundInstanceHandle sound = g.Rocks[4]->BreakSound;
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->Emitter.CurveDistanceScaler, 2.0f);
    g.Update();
    AudioFrame();
    EXPECT_TRUE(fieldtest::SoundIs(sound, DirectX::STOPPED)) << "a standing rock is silent";

    g.Rocks[4]->HitPoints = 0;
    g.Update();
    AudioFrame();
    EXPECT_TRUE(fieldtest::SoundIs(sound, DirectX::PLAYING));
    EXPECT_EQ(sound->Emitter.Position, C_GimmickManager::RockPositions[4]);
    gimmicks.reset();
    AudioFrame();
    EXPECT_TRUE(fieldtest::SoundIs(sound, DirectX::PLAYING));
    EXPECT_EQ(fieldtest::Audio().PlayList.count(sound.get()), 1u);
}

TEST_F(C_GimmickManagerTest, ReleaseEmptiesEveryList)
{
    C_GimmickManager& g = Make();
    g.Rocks[0]->HitPoints = 0;
    g.Update();
    g.Release();
    EXPECT_TRUE(g.Boxes.empty());
    EXPECT_EQ(g.Bridge, nullptr);
    EXPECT_TRUE(g.Rocks.empty());
    EXPECT_TRUE(g.Fragments.empty());
    EXPECT_EQ(g.Boxes.capacity() + g.Rocks.capacity() + g.Fragments.capacity(), 0u);
}

namespace {

// Every model the gimmicks draw gets its own number of subsets (see
// PutCountedModel).
constexpr int BoxDraws = 1, BoxHullDraws = 2, BridgeDraws = 4, BridgeHullDraws = 8, RockDraws = 16,
              FragmentDraws = 32;

class C_GimmickManagerDrawTest : public fieldtest::DrawnFieldTest {
protected:
    void SetUp() override
    {
        fieldtest::DrawnFieldTest::SetUp();
        if (HasFatalFailure())
            return;
        fieldtest::PutCountedModel(C_Box::ModelPath, BoxDraws);
        fieldtest::PutCountedModel(C_Box::CollisionModelPath, BoxHullDraws);
        fieldtest::PutCountedModel(C_Bridge::ModelPath, BridgeDraws);
        fieldtest::PutCountedModel(C_Bridge::CollisionModelPath, BridgeHullDraws);
        fieldtest::PutCountedModel(C_Rock::ModelPath, RockDraws);
        fieldtest::PutCountedModel(C_Fragment::ModelPath, FragmentDraws);
        gimmicks.reset(new C_GimmickManager(&scene));
    }

    void TearDown() override
    {
        gimmicks.reset();
        fieldtest::DrawnFieldTest::TearDown();
    }

    fieldtest::Owned<C_GimmickManager> gimmicks;
};

} // namespace

// The model pass draws both boxes and the bridge, each with its hull unseen,
// every standing rock and every fragment; the effect pass, the bridge's dust.
TEST_F(C_GimmickManagerDrawTest, DrawsEveryGimmickAndTheBridgesDust)
{
    const SubmitEveryModelDraw everyDraw; // the draws counted are those the pieces ask for
    C_GimmickManager& g = *gimmicks;
    Shaders().ModelShader.SetToDevice();
    const int fixed = 2 * (BoxDraws + BoxHullDraws) + BridgeDraws + BridgeHullDraws;
    EXPECT_EQ(fieldtest::CountDraws([&] { g.Draw(); }), fixed + 8 * RockDraws);
    g.Rocks[1]->HitPoints = 0;
    g.Update();
    EXPECT_EQ(fieldtest::CountDraws([&] { g.Draw(); }), fixed + 7 * RockDraws + 5 * FragmentDraws)
        << "the fragments are drawn in the frame the rock breaks";

    Shaders().EffectShader.SetToDevice();
    EXPECT_EQ(fieldtest::CountDraws([&] { g.DrawEffect(); }), 0);
    for (int frame = 0; frame < 95; ++frame) {
        g.Bridge->Down();
        g.Update();
    }
    EXPECT_EQ(fieldtest::CountDraws([&] { g.DrawEffect(); }), 2) << "two puffs of dust at the landing";
}
