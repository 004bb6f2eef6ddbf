/*
 * Runs the player on the generated map instead of an empty one: each test swaps in a fresh C_Map,
 * lets the player settle, then checks where it rests and how far it walks.
 */
#include "tests/game/player/PlayerTestSupport.h"

#include <filesystem>

namespace {

using namespace playertest;

// On the generated field, once it exists: the start stands on ground 0, whose
// top is at world height 0.
class C_PlayerFieldTest : public PlayerTest {
public:
    void SetUp() override
    {
        if (!std::filesystem::exists("Data/Map/Ground/groundCollision.gltf"))
            GTEST_SKIP() << "no generated field in Data/";
        PlayerTest::SetUp();
        delete scene->Map;
        scene->Map = new C_Map();
        DropAttack();
    }

    void TearDown() override
    {
        // A skipped SetUp returns before the base one has made a player, so the base teardown runs
        // only when there is one.
        if (player)
            PlayerTest::TearDown();
    }
};

TEST_F(C_PlayerFieldTest, TheStartRestsOnGroundZeroAndWalksOnAlongIt)
{
    Frames(60);
    EXPECT_NEAR(player->Position.y, 1.5f, 0.01f);
    EXPECT_FLOAT_EQ(player->FallSpeed, 0.0f);
    EXPECT_FALSE(player->InBossArea);
    Hold('W');
    Frames(100);
    EXPECT_NEAR(player->Position.z, 50.0f, 0.01f);
    EXPECT_NEAR(player->Position.x, 0.0f, 0.01f);
    EXPECT_NEAR(player->Position.y, 1.5f, 0.01f);
}

} // namespace
