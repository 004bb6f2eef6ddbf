// What the boar's tests share: the device started (the boar's effects need it),
// a scratch folder, the test field with a player and the gimmicks (their rocks
// taken away, so each test places the ones it needs), and the boar itself.
//
// The player is never updated: tests place it by its World and set its flags.
#pragma once

#include "enemy/boar/C_Boss.h"
#include "enemy/boar/C_BossState.h"
#include "game/gimmick/C_GimmickManager.h"
#include "game/OwnedObjects.h"
#include "game/gimmick/C_Rock.h"
#include "game/player/C_Player.h"
#include "platform/os/CRuntime.h"
#include "tests/enemy/effect/EffectTestSupport.h"
#include "tests/support/FieldTestSupport.h"

#include <gtest/gtest.h>

namespace bosstest {

using DirectX::SimpleMath::Matrix;
using DirectX::SimpleMath::Vector3;

inline const Vector3 BoarStart{-150.0f, 92.0f, 320.0f};
inline const Vector3 PlusX{1.0f, 0.0f, 0.0f};

// The boar's facing: the z row of its world matrix.
inline Vector3 Facing(const Matrix& world)
{
    return {world._31, world._32, world._33};
}

// A state that hands the boar fixed flags every frame and moves it by Step,
// and counts the live objects of its kind, so a test sees it deleted.
class TestState : public C_BossState {
public:
    TestState() { ++Alive; }
    ~TestState() override { --Alive; }

    C_BossState* Update(int*, Matrix* world, bool* moving, bool* dust, float* pawAngle, bool* stunned, bool*, float*,
                        bool*, bool*, float*, Matrix* shadowBase, ZuSoundInstanceHandle, ZuSoundInstanceHandle,
                        ZuSoundInstanceHandle, ZuSoundInstanceHandle) override
    {
        *moving = Moving;
        *dust = Dust;
        *stunned = Stunned;
        *pawAngle = PawAngle;
        world->Translation(world->Translation() + Step);
        *shadowBase = *world;
        return nullptr;
    }

    bool Moving = false;
    bool Dust = false;
    bool Stunned = false;
    float PawAngle = 0.0f;
    Vector3 Step{};
    static inline int Alive = 0;
};

class BossTest : public fieldtest::DrawnFieldTest {
protected:
    void SetUp() override
    {
        fieldtest::DrawnFieldTest::SetUp();
        if (HasFatalFailure())
            return;
        scene.Player = new C_Player(&scene);
        scene.GimmickManager = new C_GimmickManager(&scene);
        ReleaseAll(Rocks());
        PlacePlayer(BoarStart + Vector3(500.0f, 0.0f, 0.0f), false);
    }

    void TearDown() override
    {
        scene.Boss = nullptr;
        boss.reset();
        ReleaseAndDelete(scene.GimmickManager);
        ReleaseAndDelete(scene.Player);
        fieldtest::DrawnFieldTest::TearDown();
    }

    // A new boar; `heading` and `framesLeft` pick its first wandering (the
    // frames are rounded down to whole seconds, at least one).
    C_Boss& Make(int heading = 90, int framesLeft = 600)
    {
        FeedWalkAround(heading, framesLeft);
        boss.reset(new C_Boss(&scene));
        // The states find the boar that runs them in the scene, as in the game.
        scene.Boss = boss.get();
        return *boss;
    }

    // The next walk-around state wanders toward `heading` for `framesLeft`.
    static void FeedWalkAround(int heading, int framesLeft) { crt::FeedRandForTest({framesLeft / 60 - 1, heading}); }

    // Replaces the boar's state, as the boar does with a successor.
    template <class State>
    State& SetState(State* state)
    {
        delete boss->State;
        boss->State = state;
        return *state;
    }

    template <class State>
    State* StateIs() const
    {
        return dynamic_cast<State*>(boss->State);
    }

    C_Player& Player() { return *scene.Player; }
    std::vector<C_Rock*>& Rocks() { return scene.GimmickManager->Rocks; }

    void PlacePlayer(const Vector3& position, bool inBossArea = true)
    {
        Player().World = Matrix::CreateTranslation(position);
        Player().InBossArea = inBossArea;
    }
    // The player `distance` ahead of the boar as it stands.
    void PlacePlayerAhead(float distance, bool inBossArea = true)
    {
        PlacePlayer(boss->World.Translation() + Facing(boss->World) * distance, inBossArea);
    }

    C_Rock& AddRock(const Vector3& position)
    {
        Rocks().push_back(new C_Rock(&position));
        return *Rocks().back();
    }

    // Frames of the boar alone, each followed by the audio layer's turn.
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            boss->Update();
            fieldtest::TestField::AudioFrame();
        }
    }

    effecttest::Owned<C_Boss> boss;
};

} // namespace bosstest
