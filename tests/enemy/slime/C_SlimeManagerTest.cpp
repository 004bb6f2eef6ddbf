#include "enemy/slime/C_SlimeManager.h"

#include "enemy/slime/C_WalkAroundState.h"
#include "tests/enemy/slime/SlimeTestSupport.h"

#include <vector>

namespace {

using slimetest::Matrix;
using slimetest::Vector3;

class C_SlimeManagerTest : public slimetest::SlimeTest {
protected:
    void TearDown() override
    {
        if (manager) {
            manager->Release();
            EXPECT_TRUE(manager->Slimes.empty());
            EXPECT_EQ(manager->Slimes.capacity(), 0u);
            manager.reset();
        }
        slimetest::SlimeTest::TearDown();
    }

    // Every slime far from the others and from the field, the first ones moved
    // to `positions`; the event lock keeps their states from walking them.
    void Place(const std::vector<Vector3>& positions)
    {
        for (std::size_t i = 0; i < manager->Slimes.size(); ++i) {
            C_Slime& slime = *manager->Slimes[i];
            slime.World =
                Matrix::CreateTranslation(i < positions.size() ? positions[i] : Vector3(100.0f * i, 50.0f, -300.0f));
            slime.FallSpeed = 0.0f;
        }
        scene.Camera->EventLock = true;
    }

    std::unique_ptr<C_SlimeManager> manager;
};

// Eleven wandering slimes in the order of the spawn table; each draws its
// three random numbers in turn.
TEST_F(C_SlimeManagerTest, MakesTheElevenSlimesAtTheirSpawnPointsInOrder)
{
    crt::srand(20261219);
    std::vector<int> draws;
    for (int i = 0; i < 33; ++i)
        draws.push_back(crt::rand());
    crt::srand(20261219);
    manager = std::make_unique<C_SlimeManager>(&scene);

    const Vector3 spawns[] = {{0, 20, 200},     {-10, 20, 300},  {10, 20, 300},   {-150, 38, 250},
                              {-150, 38, 245},  {-190, 55, 300}, {-200, 55, 300}, {-200, 57, 310},
                              {-180, 70, 400},  {-190, 70, 400}, {-170, 70, 400}};
    ASSERT_EQ(manager->Slimes.size(), 11u);
    EXPECT_EQ(manager->SeparationDistance, 3.3f);
    for (std::size_t i = 0; i < 11; ++i) {
        SCOPED_TRACE(i);
        const C_Slime& slime = *manager->Slimes[i];
        EXPECT_EQ(slime.World, Matrix::CreateTranslation(spawns[i]));
        EXPECT_EQ(slime.Scene, &scene);
        const auto* state = dynamic_cast<const C_WalkAroundState*>(slime.State);
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->FramesLeft, (draws[3 * i] % 5 + 1) * 60);
        EXPECT_EQ(state->Heading, static_cast<float>(draws[3 * i + 1] % 360));
        EXPECT_EQ(state->HopTimer, (draws[3 * i + 2] % 5 + 1) * 30);
    }
}

// Of two slimes closer than 3.3 only the lower index moves, by the whole
// overlap and in x and z only; later pairs see the positions already moved.
TEST_F(C_SlimeManagerTest, PushesTheLowerIndexOfEachClosePairAway)
{
    manager = std::make_unique<C_SlimeManager>(&scene);
    struct Case {
        const char* name;
        std::vector<Vector3> before;
        std::vector<Vector3> after; // with the frame's fall of 0.1 taken off
    };
    const Case cases[] = {
        {"two apart", {{0, 50, 0}, {2, 50, 0}}, {{-1.3f, 50, 0}, {2, 50, 0}}},
        {"one point", {{0, 50, 0}, {0, 50, 0}}, {{0, 50, 0}, {0, 50, 0}}},
        {"one above the other", {{0, 50, 0}, {0, 52, 0}}, {{0, 50, 0}, {0, 52, 0}}},
        {"exactly 3.3", {{0, 50, 0}, {0, 50, 3.3f}}, {{0, 50, 0}, {0, 50, 3.3f}}},
        // 0 makes way for 1, which takes it close to 2, for which it makes way next.
        {"moved into another", {{0, 50, 0}, {0, 50, 1}, {0, 50, -3}}, {{0, 50, 0.3f}, {0, 50, 1}, {0, 50, -3}}},
        {"a chain", {{0, 50, 0}, {0, 50, 2}, {0, 50, 4}}, {{0, 50, -1.3f}, {0, 50, 0.7f}, {0, 50, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Place(c.before);
        manager->Update();
        for (std::size_t i = 0; i < c.after.size(); ++i)
            effecttest::ExpectNear(manager->Slimes[i]->World.Translation(), c.after[i] - Vector3(0, 0.1f, 0));
    }
}

// A dead slime keeps its place among the others.
TEST_F(C_SlimeManagerTest, DeadSlimesTakePartInTheSeparation)
{
    manager = std::make_unique<C_SlimeManager>(&scene);
    Place({{0, 50, 0}, {2, 50, 0}});
    manager->Slimes[0]->HitPoints = 0;
    manager->Slimes[1]->HitPoints = 0;
    manager->Update();
    effecttest::ExpectNear(manager->Slimes[0]->World.Translation(), {-1.3f, 50, 0});
}

} // namespace
