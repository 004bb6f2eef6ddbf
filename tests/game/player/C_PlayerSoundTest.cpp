/*
 * Checks when the player's sounds start and stop by asking the audio instances for their state.
 * SetUp writes tones to the paths the player loads from, starts the audio engine in manual
 * rendering and only then creates the player. The tests then change keys, camera or hit points and
 * look at the sounds after each update.
 */
#include "tests/game/player/PlayerTestSupport.h"

#include "framework/ZuAudioManager.h"
#include "tests/support/GltfTestFiles.h"
#include "tests/support/WavFile.h"

#include <filesystem>
#include <string>

namespace {

using namespace playertest;

constexpr int Rate = 48000;

// The player's five sounds written as long tones into a scratch folder of the
// test's own, over an audio engine that mixes only when asked: a started sound
// stays playing until it is stopped.
class C_PlayerSoundTest : public PlayerTest {
public:
    // The order matters: the sound paths are relative, so the working folder and the files must be
    // in place before the player loads them, and the engine must exist by then too.
    void SetUp() override
    {
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        const std::filesystem::path folder = gltftest::TestPath(std::string("player/") + test->name() + "/");
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "Data/Sound");
        previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(folder);
        const auto tone = wavfile::Encode({wavfile::kPcm, 1, Rate, 16, false}, wavfile::Sine(440.0, Rate, Rate, 0.25f));
        for (const char* path : {C_Player::LandSoundPath, C_Player::WalkSoundPath, C_Player::JumpSoundPath,
                                 C_Player::PressEnterSoundPath, C_Player::SlimeAttackHitSoundPath})
            gltftest::WriteFile(path, tone.data(), tone.size());
        DirectX::AudioTest::SetManualRendering(true, Rate);
        ZuAudioManager::GetInstance().Init();
        ASSERT_TRUE(ZuAudioManager::GetInstance().Engine);
        PlayerTest::SetUp();
        // Playing() dereferences these handles, so a sound that failed to load has to end the test
        // here.
        ASSERT_TRUE(player->WalkSound && player->JumpSound && player->LandSound);
        DropAttack();
    }

    // Undoes SetUp in reverse: the player goes before the engine that plays its sounds, and the
    // working folder is restored last.
    void TearDown() override
    {
        PlayerTest::TearDown();
        ZuAudioManager::GetInstance().Release();
        DirectX::AudioTest::SetManualRendering(false);
        std::filesystem::current_path(previousFolder);
    }

    // A sound without an instance counts as silent; the handle itself must not be empty.
    static bool Playing(const ZuSoundInstanceHandle& sound)
    {
        return sound->Instance && sound->Instance->GetState() == DirectX::PLAYING;
    }

    std::filesystem::path previousFolder;
};

TEST_F(C_PlayerSoundTest, FootstepsStartWithTheWalkAndAreCutWhenItStops)
{
    EXPECT_FALSE(Playing(player->WalkSound));
    Hold('W');
    player->Update();
    EXPECT_FALSE(Playing(player->WalkSound)); // armed by the standing frames only
    // One standing update arms the footsteps, so the next press is heard.
    Hold('W', false);
    player->Update();
    Hold('W');
    player->Update();
    EXPECT_TRUE(Playing(player->WalkSound));
    Frames(10);
    EXPECT_TRUE(Playing(player->WalkSound));
    Hold('W', false);
    player->Update();
    EXPECT_FALSE(Playing(player->WalkSound));

    // A scripted view cuts them as well.
    Hold('W');
    player->Update();
    EXPECT_TRUE(Playing(player->WalkSound));
    scene->Camera->EventLock = true;
    player->Update();
    EXPECT_FALSE(Playing(player->WalkSound));
}

TEST_F(C_PlayerSoundTest, AJumpPlaysItsSoundAndTheNextLandingItsOwn)
{
    AddGround(SlabModel());
    Frames(30);
    EXPECT_FALSE(Playing(player->LandSound)); // standing is no landing after a jump
    Hold(VK_SPACE);
    player->Update();
    Hold(VK_SPACE, false);
    EXPECT_TRUE(Playing(player->JumpSound));
    EXPECT_FALSE(Playing(player->LandSound));
    // The jump frame counts as the first. Fifteen frames up, one at the top and fifteen down bring
    // the body back to its rest height at frame 31, close to the expected 32.
    int frames = 1;
    while (!Playing(player->LandSound) && frames < 60) {
        player->Update();
        ++frames;
    }
    EXPECT_TRUE(Playing(player->LandSound));
    EXPECT_NEAR(frames, 32, 2) << "frames in the air";
}

TEST_F(C_PlayerSoundTest, DeathAndReleaseSilenceThePlayer)
{
    AddGround(SlabModel());
    Frames(30);
    Hold(VK_SPACE);
    Hold('W');
    Frames(2);
    Hold(VK_SPACE, false);
    // The landing comes about 32 frames after the jump, so by now its sound has started, and W,
    // still held, has the footsteps playing as well.
    Frames(40);
    ASSERT_TRUE(Playing(player->LandSound));
    ASSERT_TRUE(Playing(player->WalkSound));
    player->HitPoints = 0;
    player->Update();
    EXPECT_FALSE(Playing(player->LandSound));
    EXPECT_FALSE(Playing(player->WalkSound));

    // Started by hand so that Release has a playing sound to stop. The weak pointer watches the
    // instance without keeping it alive.
    player->JumpSound->Play(false, true);
    std::weak_ptr<ZuSoundInstance> jump = player->JumpSound;
    player->Release();
    ASSERT_FALSE(jump.expired()); // the audio layer's play list keeps it
    EXPECT_NE(jump.lock()->Instance->GetState(), DirectX::PLAYING);
}

} // namespace
