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

// The clear walk pins the body at 16.5: the height it rests at on the lowered
// bridge, whose deck lies level with its hinge at 15.
TEST_F(C_PlayerFieldTest, OnTheLoweredBridgeTheClearWalkKeepsTheRestingHeight)
{
    auto* bridge = new C_Bridge();
    while (bridge->LandCount == 0) {
        bridge->Down();
        bridge->Update();
    }
    scene->GimmickManager->Bridge = bridge;
    player->Position = Vector3(62.0f, 17.0f, 302.0f);
    player->Yaw = 90.0f;
    Frames(30);
    EXPECT_NEAR(player->Position.y, 16.5f, 0.01f);
    Hold('D');
    int frames = 0;
    while (!player->ClearWalk && frames < 40) {
        player->Update();
        ++frames;
    }
    ASSERT_TRUE(player->ClearWalk);
    EXPECT_NEAR(player->Position.y, 16.5f, 0.01f);
    player->Update();
    EXPECT_FLOAT_EQ(player->Position.y, 16.5f);
}

} // namespace
