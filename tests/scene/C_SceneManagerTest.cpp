#include "scene/C_SceneManager.h"

#include "tests/support/Scenes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_log;

// A scene that logs each step of its frame and its deletion, and runs a given
// action inside its Update (where real scenes request changes).
class LoggingScene : public C_Scene {
public:
    explicit LoggingScene(std::string name, std::function<void()> onUpdate = {})
        : name_(std::move(name)), onUpdate_(std::move(onUpdate))
    {
        g_log.push_back(name_ + " made");
    }
    ~LoggingScene() override { g_log.push_back(name_ + " deleted"); }
    void Update() override
    {
        g_log.push_back(name_ + " update");
        if (onUpdate_)
            onUpdate_();
    }
    void SetCamera() override { g_log.push_back(name_ + " camera"); }
    void Draw() override { g_log.push_back(name_ + " draw"); }

private:
    std::string name_;
    std::function<void()> onUpdate_;
};

// The requester's rule: create and hand over a scene only while no change is pending.
void RequestIfNoneIsPending(const std::string& name)
{
    C_SceneManager& manager = C_SceneManager::GetInstance();
    if (!manager.IsChangePending())
        manager.ChangeScene(new LoggingScene(name));
}

class SceneManagerTest : public testing::Test {
protected:
    void SetUp() override { g_log.clear(); }
    void TearDown() override
    {
        DeleteAllScenesForTest();
    }
    C_SceneManager& manager = C_SceneManager::GetInstance();
};

TEST_F(SceneManagerTest, FirstSceneIsAdoptedAndRunsInTheSameUpdate)
{
    EXPECT_EQ(manager.Current, nullptr);
    auto* title = new LoggingScene("title");
    manager.ChangeScene(title);
    EXPECT_EQ(manager.Current, nullptr); // nothing happens until the update
    EXPECT_TRUE(manager.IsChangePending());
    manager.Update();
    EXPECT_EQ(manager.Current, title);
    EXPECT_EQ(manager.Next, title);
    EXPECT_EQ(g_log, (std::vector<std::string>{"title made", "title update", "title camera", "title draw"}));
}

TEST_F(SceneManagerTest, ChangeToTheCurrentSceneDoesNothing)
{
    auto* title = new LoggingScene("title");
    manager.ChangeScene(title);
    manager.Update();
    manager.ChangeScene(title);
    EXPECT_FALSE(manager.IsChangePending());
    g_log.clear();
    manager.Update();
    EXPECT_EQ(manager.Current, title);
    EXPECT_EQ(g_log, (std::vector<std::string>{"title update", "title camera", "title draw"}));
}

// The old scene finishes the frame it asked in; the new one, made during that
// update, starts the next frame after the old one is deleted. Of two requests in
// one frame the first wins and the second makes nothing.
TEST_F(SceneManagerTest, ChangeTakesEffectAtTheNextFrameAndTheFirstRequestWins)
{
    manager.ChangeScene(new LoggingScene("title", [] {
        RequestIfNoneIsPending("game");
        RequestIfNoneIsPending("second");
    }));
    manager.Update();
    EXPECT_EQ(g_log, (std::vector<std::string>{"title made", "title update", "game made", "title camera",
                                               "title draw"}));
    g_log.clear();
    manager.Update();
    EXPECT_EQ(g_log, (std::vector<std::string>{"title deleted", "game update", "game camera", "game draw"}));
    EXPECT_FALSE(manager.IsChangePending());
}

TEST_F(SceneManagerTest, ChangeToNoSceneDeletesTheCurrentAndRunsNothing)
{
    manager.ChangeScene(new LoggingScene("title"));
    manager.Update();
    manager.ChangeScene(nullptr);
    g_log.clear();
    manager.Update();
    EXPECT_EQ(manager.Current, nullptr);
    EXPECT_EQ(g_log, (std::vector<std::string>{"title deleted"}));
}

// At process exit the manager deletes the current scene, and also one that was
// requested in the last frame but never adopted.
TEST(SceneManagerExit, ExitDeletesTheCurrentAndThePendingScene)
{
    class Announcing : public C_Scene {
    public:
        explicit Announcing(const char* name) : name_(name) {}
        ~Announcing() override { std::fprintf(stderr, "%s deleted\n", name_); }

    private:
        const char* name_;
    };
    EXPECT_EXIT(
        {
            C_SceneManager& manager = C_SceneManager::GetInstance();
            manager.ChangeScene(new Announcing("current"));
            manager.Update();
            manager.ChangeScene(new Announcing("pending"));
            std::exit(0);
        },
        testing::ExitedWithCode(0), "pending deleted\ncurrent deleted");
}

} // namespace
