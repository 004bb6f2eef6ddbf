#include "game/player/C_PlayerAttack.h"

#include "game/MovementHelpers.h"
#include "game/effect/C_SwordEffect.h"
#include "game/player/C_Rope.h"
#include "game/player/C_Scrap.h"
#include "platform/os/CRuntime.h"
#include "tests/game/player/SwordTestSupport.h"

#include <cmath>
#include <vector>

namespace {

using effecttest::ExpectNear;
using swordtest::Matrix;
using swordtest::Vector3;

const Vector3 CutPoint(-41.2f, 90.5f, 300.0f);

Matrix RotX(float degrees)
{
    return Matrix::CreateRotationX(degrees * DegreesToRadians);
}

// `distance` from `from` on the ground, `degrees` off the facing of yaw 0 toward +x.
Vector3 Ahead(const Vector3& from, float distance, float degrees = 0.0f)
{
    const float radians = degrees * DegreesToRadians;
    return from + Vector3(std::sin(radians) * distance, 0.0f, std::cos(radians) * distance);
}

class C_PlayerAttackTest : public swordtest::SwordTest {
protected:
    void SetUp() override
    {
        swordtest::SwordTest::SetUp();
        if (HasFatalFailure())
            return;
        Remake();
    }

    void Remake()
    {
        ReleaseAndDelete(attack);
        attack = new C_PlayerAttack(&scene);
    }

    // One frame of the attack with the left button held or up.
    void Frame(bool held = false)
    {
        ScriptKeyForTest(VK_LBUTTON, held);
        attack->Update();
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Frame();
    }
    // A new press in this frame: the button was up when last polled.
    void Click()
    {
        C_KeyLatch::GetInstance().LeftButton = false;
        Frame(true);
    }

    void PlaceSword(const Vector3& at) { scene.Sword->World = Matrix::CreateTranslation(at); }

    // An unprotected slime at `at`.
    C_Slime* AddSlime(const Vector3& at)
    {
        auto* slime = new C_Slime(&scene, &at);
        slime->HurtTimer = -1.0f;
        scene.SlimeManager->Slimes.push_back(slime);
        return slime;
    }

    C_Boss& Boss() { return *scene.Boss; }
    C_Bridge& Bridge() { return *scene.GimmickManager->Bridge; }
};

// A click in frame 0 starts the swing at the end of that frame. Frames 1 to 13
// test the sword, the trail shows from frame 10, the sword stays down until the
// cooldown has run out in frame 40, returns in frames 41 to 44 and the attack
// ends in frame 45.
TEST_F(C_PlayerAttackTest, SwingRunsItsFramesAfterAClickInFrameZero)
{
    PlaceSword({0.0f, 0.0f, 0.0f});
    C_Slime* slime = AddSlime({0.0f, 0.0f, 5.0f});
    Click();
    EXPECT_TRUE(attack->Swinging);
    EXPECT_TRUE(attack->Active);
    EXPECT_FALSE(attack->TrailOn);
    EXPECT_EQ(attack->SwingAngle, 90.0f);
    EXPECT_EQ(attack->ComboTimer, 25);
    EXPECT_EQ(attack->Cooldown, 40.0f);
    EXPECT_EQ(attack->EffectMode, AttackMode::Swing);
    ExpectNear(attack->SwingMatrix, RotX(-90.0f));
    EXPECT_EQ(slime->HitPoints, 3);
    EXPECT_TRUE(Playing(attack->AttackSound));

    struct Span {
        int first, last;
        float angle, step; // the angle after the first frame, and its change a frame
        bool trail, swinging, active, hits;
    };
    for (const Span& s : {Span{1, 9, 80.0f, -10.0f, false, true, true, true},
                          Span{10, 12, -10.0f, -10.0f, true, true, true, true},
                          Span{13, 13, -40.0f, 0.0f, true, false, true, true},
                          Span{14, 40, -40.0f, 0.0f, true, false, true, false},
                          Span{41, 44, -30.0f, 10.0f, false, false, true, false},
                          Span{45, 50, 0.0f, 0.0f, false, false, false, false}}) {
        for (int frame = s.first; frame <= s.last; ++frame) {
            SCOPED_TRACE(testing::Message() << "frame " << frame);
            slime->HurtTimer = -1.0f;
            const int hitPoints = slime->HitPoints;
            Frame();
            const float angle = s.angle + s.step * static_cast<float>(frame - s.first);
            ASSERT_EQ(attack->SwingAngle, angle);
            ExpectNear(attack->SwingMatrix, RotX(-angle));
            EXPECT_EQ(attack->TrailOn, s.trail);
            EXPECT_EQ(attack->Swinging, s.swinging);
            EXPECT_EQ(attack->Active, s.active);
            EXPECT_EQ(slime->HitPoints, hitPoints - (s.hits ? 1 : 0));
            EXPECT_EQ(attack->Cooldown, 40.0f - static_cast<float>(frame));
            EXPECT_FALSE(attack->ThrustQueued);
            EXPECT_EQ(attack->ArmPose, Matrix::Identity);
        }
    }
}

// A click in frames 1 to 24 queues the thrust: it runs from frame 25, blends
// the arm from the first pose to the second in ten frames, and ends in frame
// c + 41; other clicks meanwhile do nothing. A click in frame 25 starts a new
// swing instead.
TEST_F(C_PlayerAttackTest, ThrustIsQueuedByAClickInFramesOneToTwentyFour)
{
    PlaceSword({0.0f, 0.0f, 0.0f});
    struct Case {
        int click;
        int ignoredClick; // during the queued or running thrust
    };
    for (const Case& c : {Case{1, 2}, Case{24, 30}}) {
        SCOPED_TRACE(testing::Message() << "click in frame " << c.click);
        Remake();
        Click();
        Frames(c.click - 1);
        Click();
        EXPECT_TRUE(attack->ThrustQueued);
        EXPECT_EQ(attack->ThrustLock, 20);
        EXPECT_EQ(attack->Cooldown, 40.0f);
        C_Slime* slime = nullptr;
        for (int frame = c.click + 1; frame <= c.click + 41; ++frame) {
            SCOPED_TRACE(testing::Message() << "frame " << frame);
            if (frame == 25)
                slime = AddSlime({0.0f, 0.0f, 5.0f}); // after the swing's hit frames
            if (frame == c.ignoredClick)
                Click();
            else
                Frame();
            if (frame < 25) {
                ASSERT_EQ(attack->ThrustBlend, 0.0f);
                ASSERT_EQ(attack->ArmPose, Matrix::Identity);
                continue;
            }
            const float blend = std::min(1.0f, 0.1f * static_cast<float>(frame - 24));
            EXPECT_NEAR(attack->ThrustBlend, blend, 1e-5f);
            Matrix pose;
            LerpMatrix(&pose, &attack->ThrustPoseA, &attack->ThrustPoseB, &blend);
            ExpectNear(attack->ArmPose, pose);
            const bool running = frame < c.click + 41;
            ASSERT_EQ(attack->ThrustQueued, running);
            EXPECT_EQ(attack->ThrustLock, running ? 20 : 0);
            EXPECT_EQ(attack->TrailOn, running);
            EXPECT_EQ(attack->Active, running);
            EXPECT_EQ(attack->EffectMode, AttackMode::Thrust);
            if (frame == 25) {
                EXPECT_EQ(slime->HitPoints, 2) << "a thrust frame tests the slimes";
            }
        }
        ExpectNear(attack->ArmPose, attack->ThrustPoseB);
    }

    Remake();
    Click();
    Frames(24);
    Click(); // frame 25: the combo window has closed
    EXPECT_FALSE(attack->ThrustQueued);
    EXPECT_EQ(attack->ThrustLock, 0);
    EXPECT_TRUE(attack->Swinging);
    EXPECT_EQ(attack->SwingAngle, 90.0f);
    EXPECT_EQ(attack->ComboTimer, 25);
    EXPECT_EQ(attack->Cooldown, 40.0f);
}

// The thrust's two poses as built from their turns and offsets.
TEST_F(C_PlayerAttackTest, ThrustPosesAndStartValues)
{
    auto rotation = [](Matrix (*turn)(float), float degrees) { return turn(degrees * DegreesToRadians); };
    ExpectNear(attack->ThrustPoseA, rotation(Matrix::CreateRotationY, 80.0f) * rotation(Matrix::CreateRotationZ, 180.0f) *
                                        rotation(Matrix::CreateRotationX, 90.0f) *
                                        Matrix::CreateTranslation(0.5f, -0.8f, 1.5f));
    ExpectNear(attack->ThrustPoseB, rotation(Matrix::CreateRotationY, -10.0f) * rotation(Matrix::CreateRotationZ, 70.0f) *
                                        Matrix::CreateTranslation(1.0f, -0.8f, 0.5f));
    EXPECT_EQ(attack->SlimeRange, 7.7f);
    EXPECT_EQ(attack->BossRange, 11.0f);
    EXPECT_EQ(attack->EffectMode, AttackMode::Swing);
    ASSERT_NE(attack->SwordEffect, nullptr);
    ASSERT_NE(attack->Rope, nullptr);
    EXPECT_EQ(attack->Rope->World, Matrix::CreateTranslation(3.8f, 82.5f, 300.0f));
    EXPECT_EQ(attack->Rope->World.Translation() + C_Rope::CutPointOffset, CutPoint);
    EXPECT_TRUE(attack->Scraps.empty());
    EXPECT_TRUE(attack->AttackSound);
    EXPECT_TRUE(attack->AttackHitSound);
    EXPECT_TRUE(attack->RopeCutSound);
}

// Closer than 7.7 to the sword and less than 40 degrees off the player's facing
// as seen from the sword: the slime loses a hit point, is protected for 25
// frames, squashed and flashed, and the hit shows.
TEST_F(C_PlayerAttackTest, SlimesAreHitWithinReachInsideTheCone)
{
    const Vector3 sword(10.0f, 2.0f, -4.0f);
    PlaceSword(sword);
    struct Case {
        const char* name;
        Vector3 slime;
        float yaw;
        bool hit;
    };
    for (const Case& c : {Case{"ahead", Ahead(sword, 5.0f), 0.0f, true},
                          Case{"just within reach", Ahead(sword, 7.69f), 0.0f, true},
                          Case{"at the reach", Ahead(sword, 7.7f), 0.0f, false},
                          Case{"just inside the cone", Ahead(sword, 5.0f, 39.5f), 0.0f, true},
                          Case{"just outside the cone", Ahead(sword, 5.0f, 40.5f), 0.0f, false},
                          Case{"ahead of the player turned to +x", sword + Vector3(5.0f, 0.0f, 0.0f), 90.0f, true},
                          Case{"beside the player turned to +x", Ahead(sword, 5.0f), 90.0f, false},
                          Case{"above, within reach", sword + Vector3(0.0f, 4.0f, 4.0f), 0.0f, false}}) {
        SCOPED_TRACE(c.name);
        scene.Player->Yaw = c.yaw;
        attack->SwordEffect->HitTrigger = false;
        C_Slime* slime = AddSlime(c.slime);
        attack->HitSlimes();
        EXPECT_EQ(slime->HitPoints, c.hit ? 2 : 3);
        EXPECT_EQ(slime->HurtTimer, c.hit ? 25.0f : -1.0f);
        EXPECT_EQ(slime->ModelIndex, c.hit ? 1 : 0);
        EXPECT_EQ(slime->HitFlash, c.hit);
        EXPECT_EQ(attack->SwordEffect->HitTrigger, c.hit);
        EXPECT_EQ(Playing(attack->AttackHitSound), c.hit);
        ReleaseAll(scene.SlimeManager->Slimes);
        attack->AttackHitSound->Stop();
    }
}

// The hurt timer alone protects a slime: at 0 it is not hit, below 0 it is,
// dead or not. Several slimes fall to one frame, which shows one ring.
TEST_F(C_PlayerAttackTest, SlimesAreProtectedOnlyByTheirHurtTimer)
{
    PlaceSword({0.0f, 0.0f, 0.0f});
    C_Slime* guarded = AddSlime({0.0f, 0.0f, 3.0f});
    guarded->HurtTimer = 0.0f;
    C_Slime* open = AddSlime({1.0f, 0.0f, 4.0f});
    open->HurtTimer = -0.5f;
    C_Slime* dead = AddSlime({-1.0f, 0.0f, 4.0f});
    dead->HitPoints = 0;
    Click();
    Frame(); // frame 1
    EXPECT_EQ(guarded->HitPoints, 3);
    EXPECT_EQ(open->HitPoints, 2);
    EXPECT_EQ(dead->HitPoints, -1);
    EXPECT_EQ(attack->SwordEffect->Circles.size(), 1u);
    EXPECT_EQ(attack->SwordEffect->Sparks.size(), 20u);
    Frame(); // frame 2: every slime now protected
    EXPECT_EQ(open->HitPoints, 2);
    EXPECT_EQ(attack->SwordEffect->Circles.size(), 1u);
}

// The boar is hit only while stunned, at its origin lowered by 1 or 5 along
// its -z axis, at most once a call, and then not again while its 30 frames of
// protection run.
TEST_F(C_PlayerAttackTest, TheBoarIsHitOnlyWhileStunned)
{
    const Vector3 boar(-150.0f, 92.0f, 320.0f);
    Boss().World = Matrix::CreateRotationY(90.0f * DegreesToRadians) * Matrix::CreateTranslation(boar);
    const Vector3 low = boar - Vector3(0.0f, 1.0f, 0.0f);
    const Vector3 rear = boar - Vector3(5.0f, 0.0f, 0.0f);
    PlaceSword((low + rear) * 0.5f - Vector3(0.0f, 0.0f, 10.0f)); // both points in reach and in the cone
    Boss().HurtTimer = -1.0f;

    Click();
    Frames(50);
    EXPECT_EQ(Boss().HitPoints, 140) << "not stunned";
    EXPECT_FALSE(Boss().HitFlash);

    Boss().Stunned = true;
    Click();
    for (int frame = 1; frame <= 13; ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        Frame();
        EXPECT_EQ(Boss().HitPoints, 139);
        EXPECT_EQ(Boss().HurtTimer, 31.0f - static_cast<float>(frame));
        Boss().HurtTimer -= 1.0f; // the boar's own count-down
    }
    EXPECT_TRUE(Boss().HitFlash);
    EXPECT_EQ(attack->SwordEffect->Circles.size(), 1u);

    struct Case {
        const char* name;
        Vector3 sword;
        float hurtTimer;
        bool hit;
    };
    for (const Case& c : {Case{"the rear point alone", rear - Vector3(0.0f, 0.0f, 5.0f), -1.0f, true},
                          Case{"the low point alone", low - Vector3(0.0f, 0.0f, 10.9f), -1.0f, true},
                          Case{"beyond the reach", low - Vector3(0.0f, 0.0f, 11.0f), -1.0f, false},
                          Case{"protected", low - Vector3(0.0f, 0.0f, 5.0f), 0.0f, false}}) {
        SCOPED_TRACE(c.name);
        PlaceSword(c.sword);
        Boss().HitPoints = 100;
        Boss().HurtTimer = c.hurtTimer;
        attack->HitBoss();
        EXPECT_EQ(Boss().HitPoints, c.hit ? 99 : 100);
        EXPECT_EQ(Boss().HurtTimer, c.hit ? 30.0f : c.hurtTimer);
    }
}

// The sword cuts within 5 of (-41.2, 90.5, 300), and not at 5.01.
TEST_F(C_PlayerAttackTest, RopeIsCutWithinFiveOfItsCutPoint)
{
    for (float distance : {0.0f, 5.0f, 5.01f}) {
        SCOPED_TRACE(testing::Message() << "at " << distance);
        Remake();
        PlaceSword(CutPoint + Vector3(0.0f, distance, 0.0f));
        attack->CutRope();
        const bool cut = distance <= 5.0f;
        EXPECT_EQ(attack->Rope == nullptr, cut);
        EXPECT_EQ(attack->Scraps.size(), cut ? 2u : 0u);
        EXPECT_EQ(Playing(attack->RopeCutSound), cut);
    }
}

// A swing frame at the cut point cuts: two scraps spread from the rope along x,
// each drawing its velocity after its offset, flying in the frame of the cut;
// from then on the bridge is lowered every frame. The scraps go once below -5.
TEST_F(C_PlayerAttackTest, CuttingTheRopeDropsTwoScrapsAndLowersTheBridgeEveryFrame)
{
    PlaceSword(CutPoint);
    Click();
    EXPECT_NE(attack->Rope, nullptr);
    EXPECT_FALSE(Bridge().Lowering);
    // Offset +10, velocity (0, 1.0, 0); offset -40, velocity (0, 0.5, 0).
    crt::FeedRandForTest({60, 3, 5, 3, 10, 3, 0, 3});
    Frame(); // frame 1: the cut
    ASSERT_EQ(attack->Rope, nullptr);
    ASSERT_EQ(attack->Scraps.size(), 2u);
    C_Scrap* fast = attack->Scraps[0];
    C_Scrap* slow = attack->Scraps[1];
    ExpectNear(fast->Position, {13.8f, 83.5f, 300.0f});
    ExpectNear(slow->Position, {-26.2f, 83.0f, 300.0f});
    EXPECT_TRUE(Playing(attack->RopeCutSound));
    EXPECT_TRUE(Bridge().Lowering);
    EXPECT_NEAR(Bridge().Speed, 0.02f, 1e-6f);

    // 71 updates from 82.5 with 0.5, 84 with 1.0: frames 71 and 84.
    for (int frame = 2; frame <= 100; ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        Frame();
        EXPECT_NEAR(Bridge().Speed, 0.02f * static_cast<float>(frame), 1e-4f);
        const std::size_t left = frame < 71 ? 2u : (frame < 84 ? 1u : 0u);
        ASSERT_EQ(attack->Scraps.size(), left);
        if (left == 1u) {
            ASSERT_EQ(attack->Scraps[0], fast);
        }
    }
    EXPECT_EQ(Bridge().Angle, 0.0f);
}

// Thrust frames test the slimes and the boar but never the rope.
TEST_F(C_PlayerAttackTest, ThrustNeverCutsTheRope)
{
    Click();
    Frames(4);
    Click(); // frame 5 queues the thrust
    Frames(19);
    PlaceSword(CutPoint); // frames 25 on: the thrust alone
    Frames(30);
    EXPECT_NE(attack->Rope, nullptr);
    EXPECT_FALSE(Bridge().Lowering);
}

// Under the camera's event lock or during the clear walk the button is not
// polled: nothing starts and the latch keeps its value. A button held as the
// lock ends attacks at once if its latch is clear, otherwise only once it has
// been released and pressed again.
TEST_F(C_PlayerAttackTest, ClicksUnderTheEventLockOrTheClearWalkAreLeftAlone)
{
    scene.Camera = new C_Camera(&scene);
    bool& latch = C_KeyLatch::GetInstance().LeftButton;
    for (bool* lock : {&scene.Camera->EventLock, &scene.Player->ClearWalk}) {
        for (bool latched : {false, true}) {
            SCOPED_TRACE(testing::Message() << (lock == &scene.Camera->EventLock ? "event lock" : "clear walk")
                                            << (latched ? ", latch set" : ", latch clear"));
            Remake();
            *lock = true;
            latch = latched;
            Frame(true);
            Frame(true);
            EXPECT_FALSE(attack->Swinging);
            EXPECT_EQ(latch, latched);
            Frame(false);
            EXPECT_EQ(latch, latched);
            *lock = false;
            Frame(true);
            EXPECT_EQ(attack->Swinging, !latched);
            EXPECT_TRUE(latch);
            if (latched) {
                Frame(false);
                Frame(true);
                EXPECT_TRUE(attack->Swinging);
            }
        }
    }
}

// The rope is drawn in the model pass until it is cut; the scraps after it.
TEST_F(C_PlayerAttackTest, RopeIsDrawnUntilCut)
{
    gltftest::GltfBuilder b;
    const int mesh = b.AddTriangleMesh({0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f}, {0, 1, 2});
    b.AddScene({b.AddNode({{"mesh", mesh}})});
    std::filesystem::create_directories("Data/Map/Rope");
    b.WriteGltf("Data/Map/Rope/triangle.gltf");
    attack->Rope->Model = ZuModelCache::GetInstance().Get("Data/Map/Rope/triangle.gltf");
    Shaders().ModelShader.SetToDevice();
    const std::uint64_t before = d3d11_test::GetCounters().Draws;
    attack->Draw();
    EXPECT_EQ(d3d11_test::GetCounters().Draws - before, 1u);

    b.WriteGltf(C_Scrap::ModelPath);
    PlaceSword(CutPoint);
    attack->CutRope();
    const std::uint64_t after = d3d11_test::GetCounters().Draws;
    attack->Draw();
    EXPECT_EQ(d3d11_test::GetCounters().Draws - after, 2u) << "two scraps, no rope";
}

// Release frees the effects, the rope and the scraps, leaves nothing on the
// GPU, and stops and drops the sounds.
TEST_F(C_PlayerAttackTest, ReleaseFreesEverythingAndStopsTheSounds)
{
    ReleaseAndDelete(attack);
    UnbindEverything();
    const int before = d3d11_test::LiveObjectCount();
    Remake();
    PlaceSword(CutPoint);
    AddSlime(Ahead(CutPoint, 3.0f));
    Click();
    Frame(); // the cut and a hit
    ASSERT_EQ(attack->Scraps.size(), 2u);
    ASSERT_EQ(attack->SwordEffect->Circles.size(), 1u);
    std::weak_ptr<ZuSoundInstance> cut = attack->RopeCutSound;
    ASSERT_TRUE(Playing(attack->RopeCutSound));
    Shaders().EffectShader.SetToDevice();
    attack->DrawEffect();

    attack->Release();
    EXPECT_EQ(attack->SwordEffect, nullptr);
    EXPECT_EQ(attack->Rope, nullptr);
    EXPECT_TRUE(attack->Scraps.empty());
    EXPECT_FALSE(attack->AttackSound);
    EXPECT_FALSE(attack->AttackSoundEffect);
    EXPECT_FALSE(attack->RopeCutSound);
    if (auto still = cut.lock()) {
        EXPECT_NE(still->Instance->GetState(), DirectX::PLAYING);
    }
    UnbindEverything();
    EXPECT_EQ(d3d11_test::LiveObjectCount(), before);
}

} // namespace
