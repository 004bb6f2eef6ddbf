#include "enemy/slime/C_AttackState.h"
#include "enemy/slime/C_ChaseState.h"
#include "enemy/slime/C_DeathState.h"
#include "enemy/slime/C_WalkAroundState.h"
#include "game/MovementHelpers.h"
#include "tests/enemy/slime/SlimeTestSupport.h"

#include <cmath>
#include <vector>

namespace {

using slimetest::Matrix;
using slimetest::StateFields;
using slimetest::Vector3;

template <class Next>
bool Is(const std::unique_ptr<C_State>& state)
{
    return dynamic_cast<const Next*>(state.get()) != nullptr;
}

// Where a state step leads.
enum class Next { Stays, WalkAround, Chase, Attack, Death };

Next Kind(const std::unique_ptr<C_State>& state)
{
    if (!state)
        return Next::Stays;
    if (Is<C_WalkAroundState>(state))
        return Next::WalkAround;
    if (Is<C_ChaseState>(state))
        return Next::Chase;
    if (Is<C_AttackState>(state))
        return Next::Attack;
    EXPECT_TRUE(Is<C_DeathState>(state));
    return Next::Death;
}

// The first step of a fresh state, facing +z from the origin.
struct Transition {
    const char* name;
    Vector3 player;
    int playerHitPoints;
    int hitPoints;
    Next next;
};

class SlimeStatesTest : public slimetest::SlimeTest {
protected:
    void SetUp() override
    {
        slimetest::SlimeTest::SetUp();
        if (HasFatalFailure())
            return;
        fields.SlimeSound = ZuLoadSound(slimeSoundEffect, C_Slime::SlimeSoundPath, true);
        fields.DeathSound = ZuLoadSound(deathSoundEffect, C_Slime::DeathSoundPath, true);
        ASSERT_TRUE(fields.SlimeSound);
    }

    void TearDown() override
    {
        fields = StateFields();
        slimeSoundEffect.reset();
        deathSoundEffect.reset();
        slimetest::SlimeTest::TearDown();
    }

    static C_WalkAroundState* Wander(std::initializer_list<int> draws)
    {
        crt::FeedRandForTest(draws);
        return new C_WalkAroundState;
    }

    // Each case from a fresh state; `attacking` is what the state leaves in the flag.
    template <class State>
    void ExpectTransitions(std::initializer_list<Transition> cases, bool attacking)
    {
        for (const Transition& c : cases) {
            SCOPED_TRACE(c.name);
            PlacePlayer(c.player);
            scene.Player->HitPoints = c.playerHitPoints;
            fields.HitPoints = c.hitPoints;
            fields.World = Matrix();
            fields.Attacking = !attacking;
            State state;
            EXPECT_EQ(Kind(fields.Step(state)), c.next);
            EXPECT_EQ(fields.Attacking, attacking);
        }
    }

    StateFields fields;
    std::shared_ptr<ZuSoundEffect> slimeSoundEffect;
    std::shared_ptr<ZuSoundEffect> deathSoundEffect;
};

TEST_F(SlimeStatesTest, WanderingDrawsItsDurationHeadingAndFirstHopInThatOrder)
{
    struct Case {
        std::initializer_list<int> draws;
        int framesLeft;
        float heading;
        int hopTimer;
    };
    const Case cases[] = {
        {{0, 0, 0}, 60, 0.0f, 30},
        {{4, 359, 4}, 300, 359.0f, 150},
        {{32767, 32767, 32767}, 180, 367.0f - 360.0f, 90},
        {{7, 725, 11}, 180, 5.0f, 60},
    };
    for (const Case& c : cases) {
        std::unique_ptr<C_WalkAroundState> state(Wander(c.draws));
        EXPECT_EQ(state->FramesLeft, c.framesLeft);
        EXPECT_EQ(state->Heading, c.heading);
        EXPECT_EQ(state->HopTimer, c.hopTimer);
    }

    // With the generator seeded, the numbers come straight from it.
    crt::srand(12345);
    const int first = crt::rand(), second = crt::rand(), third = crt::rand();
    crt::srand(12345);
    C_WalkAroundState seeded;
    EXPECT_EQ(seeded.FramesLeft, (first % 5 + 1) * 60);
    EXPECT_EQ(seeded.Heading, static_cast<float>(second % 360));
    EXPECT_EQ(seeded.HopTimer, (third % 5 + 1) * 30);
}

// Wandering: a silent hop on the first frame the timer is below 0 and then
// every 61 frames; a turn of 1 degree a frame toward the heading and a step of
// 0.1 once it faces it; a new walk-around when the time is up.
TEST_F(SlimeStatesTest, WanderingHopsEverySixtyOneFramesTurnsAndWalks)
{
    std::unique_ptr<C_WalkAroundState> state(Wander({4, 3, 0})); // 300 frames, heading 3, first hop after 30
    std::vector<int> hops;
    int steps = 0;
    for (int frame = 1; frame <= 299; ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        fields.FallSpeed = 0.0f;
        fields.Attacking = true;
        const Vector3 before = fields.World.Translation();
        ASSERT_EQ(fields.Step(*state), nullptr);
        EXPECT_FALSE(fields.Attacking);
        if (fields.FallSpeed == 0.7f)
            hops.push_back(frame);
        const float yaw = DirectionToYaw(fields.World.Backward());
        const Vector3 moved = fields.World.Translation() - before;
        if (frame <= 2) {
            ASSERT_NEAR(yaw, static_cast<float>(frame), 1e-3f);
            ASSERT_EQ(moved, Vector3(0.0f, 0.0f, 0.0f)) << "not facing the heading yet";
        } else if (moved != Vector3(0.0f, 0.0f, 0.0f)) {
            ++steps;
            ASSERT_NEAR(yaw, 3.0f, 1e-3f);
            ASSERT_NEAR(moved.Length(), 0.1f, 1e-5f);
            ASSERT_NEAR(DirectionToYaw(moved), 3.0f, 1e-2f);
        }
    }
    EXPECT_EQ(hops, (std::vector<int>{31, 92, 153, 214, 275}));
    EXPECT_FALSE(slimetest::Playing(fields.SlimeSound));
    EXPECT_GE(steps, 296); // from frame 3 or 4 on, as the turn's rounding falls
    EXPECT_TRUE(Is<C_WalkAroundState>(fields.Step(*state)));

    // An airborne slime does not hop, and the timer runs on below 0.
    std::unique_ptr<C_WalkAroundState> falling(Wander({4, 0, 0}));
    fields.Airborne = true;
    fields.FallSpeed = 0.0f;
    for (int frame = 1; frame <= 40; ++frame)
        fields.Step(*falling);
    EXPECT_EQ(fields.FallSpeed, 0.0f);
    EXPECT_EQ(falling->HopTimer, -10);
}

TEST_F(SlimeStatesTest, WanderingTurnsToChasingALivingPlayerWithinThirty)
{
    struct Case {
        const char* name;
        Vector3 player;
        int playerHitPoints;
        int framesLeftDraw; // 0: 60 frames
        int frame;          // the step that returns
        bool chases;
    };
    const Case cases[] = {
        {"at 30", {30.0f, 0.0f, 0.0f}, 100, 4, 1, true},
        {"at 30.01", {30.01f, 0.0f, 0.0f}, 100, 4, 1, false},
        {"straight above at 30", {0.0f, 30.0f, 0.0f}, 100, 4, 1, true},
        {"dead player near", {5.0f, 0.0f, 0.0f}, 0, 4, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlacePlayer(c.player);
        scene.Player->HitPoints = c.playerHitPoints;
        fields.World = Matrix(); // facing +z, heading 90: turning, not walking
        std::unique_ptr<C_WalkAroundState> state(Wander({c.framesLeftDraw, 90, 4}));
        const std::unique_ptr<C_State> next = fields.Step(*state);
        EXPECT_EQ(Is<C_ChaseState>(next), c.chases);
        if (!c.chases) {
            EXPECT_EQ(next, nullptr);
        }
    }

    // Time running out wins over the player: the chase begins a frame later.
    PlacePlayer({5.0f, 0.0f, 0.0f});
    scene.Player->HitPoints = 100;
    std::unique_ptr<C_WalkAroundState> state(Wander({0, 90, 4}));
    state->FramesLeft = 1;
    std::unique_ptr<C_State> next = fields.Step(*state);
    ASSERT_TRUE(Is<C_WalkAroundState>(next));
    EXPECT_TRUE(Is<C_ChaseState>(fields.Step(*next)));

    // Its own death comes first of all.
    fields.HitPoints = 0;
    std::unique_ptr<C_WalkAroundState> dying(Wander({0, 90, 4}));
    EXPECT_TRUE(Is<C_DeathState>(fields.Step(*dying)));
}

// Chasing: a hop with its sound in the first frame and every 60 after; turns
// of 2 degrees toward the player, a step once facing it; gives up beyond 50,
// attacks within 10, both measured before the move.
TEST_F(SlimeStatesTest, ChasingHopsEverySixtyFramesAndAttacksWithinTen)
{
    PlacePlayer({0.0f, 0.0f, 20.0f});
    C_ChaseState state;
    std::vector<int> hops;
    for (int frame = 1; frame <= 130; ++frame) {
        fields.World = Matrix(); // keep 20 away, facing the player
        fields.FallSpeed = 0.0f;
        ASSERT_EQ(fields.Step(state), nullptr);
        MixFrame();
        if (fields.FallSpeed == 0.7f) {
            hops.push_back(frame);
            EXPECT_TRUE(slimetest::Playing(fields.SlimeSound));
            EXPECT_EQ(fields.SlimeSound->Emitter.Position, Vector3(0.0f, 0.0f, 0.0f));
        }
        EXPECT_NEAR(fields.World._43, 0.1f, 1e-6f);
    }
    EXPECT_EQ(hops, (std::vector<int>{1, 61, 121}));

    ExpectTransitions<C_ChaseState>(
        {
            {"at 50", {0.0f, 0.0f, 50.0f}, 100, 3, Next::Stays},
            {"at 50.01", {0.0f, 0.0f, 50.01f}, 100, 3, Next::WalkAround},
            {"at 10", {0.0f, 0.0f, 10.0f}, 100, 3, Next::Attack},
            {"at 10.01", {0.0f, 0.0f, 10.01f}, 100, 3, Next::Stays},
            {"at 10 behind, before the turn", {0.0f, 0.0f, -10.0f}, 100, 3, Next::Attack},
            {"player dead", {0.0f, 0.0f, 5.0f}, 0, 0, Next::WalkAround},
            {"own death", {0.0f, 0.0f, 5.0f}, 100, 0, Next::Death},
        },
        false);
}

// The attack cycle with the slime facing the player throughout: hop in frame
// 1, six lunge steps in frames 21 to 26, six return steps in 46 to 51, the
// next hop in frame 111; each step 30% of the remaining way, toward the
// player's height too.
TEST_F(SlimeStatesTest, AttackingHopsLungesReturnsAndHopsAgainInItsCycle)
{
    const Vector3 player(0.0f, 1.0f, 8.0f);
    PlacePlayer(player);
    C_AttackState state;
    EXPECT_EQ(state.WaitTimer, std::numeric_limits<float>::max());
    EXPECT_EQ(state.ReturnTimer, std::numeric_limits<float>::max());
    EXPECT_EQ(state.WaitTimer - 1.0f, state.WaitTimer);

    std::vector<int> hops, lunges, returns, notAttacking;
    Vector3 expected(0.0f, 0.0f, 0.0f);
    Vector3 lungeStart;
    for (int frame = 1; frame <= 221; ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        fields.FallSpeed = 0.0f;
        fields.Lunge = false;
        const Vector3 before = fields.World.Translation();
        ASSERT_EQ(fields.Step(state), nullptr);
        MixFrame();
        if (fields.FallSpeed == 0.8f) {
            hops.push_back(frame);
            EXPECT_TRUE(slimetest::Playing(fields.SlimeSound));
        }
        if (!fields.Attacking)
            notAttacking.push_back(frame);
        const Vector3 after = fields.World.Translation();
        if (fields.Lunge) {
            if (lunges.empty() || lunges.back() != frame - 1)
                lungeStart = before;
            lunges.push_back(frame);
            EXPECT_EQ(fields.LungeCounter, 9);
            expected = before + 0.3f * (player - before);
        } else if (after != before) {
            returns.push_back(frame);
            expected = before + 0.3f * (lungeStart - before);
        }
        effecttest::ExpectNear(after, expected);
        if (frame == 26)
            effecttest::ExpectNear(after, player * (1.0f - std::pow(0.7f, 6.0f)));
    }
    EXPECT_EQ(hops, (std::vector<int>{1, 111, 221}));
    EXPECT_EQ(lunges, (std::vector<int>{21, 22, 23, 24, 25, 26, 131, 132, 133, 134, 135, 136}));
    EXPECT_EQ(returns, (std::vector<int>{46, 47, 48, 49, 50, 51, 156, 157, 158, 159, 160, 161}));
    EXPECT_EQ(notAttacking, (std::vector<int>{51, 161}));
}

TEST_F(SlimeStatesTest, AttackingChasesAgainBeyondFifteenAndStopsForTheDead)
{
    ExpectTransitions<C_AttackState>(
        {
            {"at 15", {0.0f, 0.0f, 15.0f}, 100, 3, Next::Stays},
            {"at 15.01", {0.0f, 0.0f, 15.01f}, 100, 3, Next::Chase},
            {"player dead", {0.0f, 0.0f, 5.0f}, 0, 0, Next::WalkAround},
            {"own death", {0.0f, 0.0f, 5.0f}, 100, 0, Next::Death},
        },
        true);
}

// The lunge ray from the slime's new place along its facing meets the player's
// body: one hit point, 20 invincible frames, a knock-back of one unit along
// the slime's facing at the lunge's start over 10 frames, the hit sound, the
// red flash. The rest of the lunge finds the player invincible.
TEST_F(SlimeStatesTest, ALungeThatMeetsThePlayerHurtsItOnce)
{
    // The body: a wall 4 across facing the slime, in the player's own frame.
    fieldtest::PutWall("Data/Test/body.gltf", 2.0f);
    scene.Player->Body = ZuModelCache::GetInstance().Get("Data/Test/body.gltf");
    fieldtest::WriteSound("Data/Sound/slimeAttackHit.wav", SoundSeconds);
    scene.Player->SlimeAttackHitSound =
        ZuLoadSound(scene.Player->SlimeAttackHitSoundEffect, "Data/Sound/slimeAttackHit.wav", false);
    // 8 away, 30 degrees off the slime's first facing: it has turned to face
    // the player before the lunge, and the knock-back follows that facing.
    const Matrix turned = Matrix::CreateRotationY(30.0f * DegreesToRadians);
    scene.Player->World = turned * Matrix::CreateTranslation(Vector3::TransformNormal({0.0f, 0.0f, 8.0f}, turned));
    scene.Player->HitPoints = 100;
    scene.Player->InvincibleFrames = 0;

    C_AttackState state;
    const Vector3 startFacing = turned.Backward();
    for (int frame = 1; frame <= 26; ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        fields.Step(state);
        MixFrame();
        // The ray reaches the body from the third step on: 2.744 short of it,
        // within the limit of 3.3 (the second step stops 3.92 short).
        const bool hurt = frame >= 23;
        EXPECT_EQ(scene.Player->HitPoints, hurt ? 99 : 100);
        EXPECT_EQ(scene.Player->InvincibleFrames, hurt ? 20 : 0);
        EXPECT_EQ(scene.Player->KnockbackFrames, hurt ? 10 : 0);
        EXPECT_EQ(scene.Player->HitFlash, hurt);
        EXPECT_EQ(slimetest::Playing(scene.Player->SlimeAttackHitSound), hurt);
    }
    effecttest::ExpectNear(scene.Player->KnockbackVector, {startFacing.x, 0.0f, startFacing.z});
    EXPECT_EQ(ZuAudioManager::GetInstance().PlayList.count(scene.Player->SlimeAttackHitSound.get()), 1u);

    // Once the invincibility has run out the next lunge hurts again.
    scene.Player->InvincibleFrames = 0;
    for (int frame = 27; frame <= 136; ++frame)
        fields.Step(state);
    EXPECT_EQ(scene.Player->HitPoints, 98);
    scene.Player->SlimeAttackHitSound->Stop();
}

TEST_F(SlimeStatesTest, DyingNeverEnds)
{
    C_DeathState state;
    for (int frame = 0; frame < 400; ++frame)
        ASSERT_EQ(fields.Step(state), nullptr);
    EXPECT_FALSE(state.SoundPending);
    EXPECT_LT(fields.Alpha, -0.99f);
}

} // namespace
