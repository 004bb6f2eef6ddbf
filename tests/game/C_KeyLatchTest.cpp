#include "game/C_KeyLatch.h"

#include "platform/os/Win32.h"
#include "scene/C_SceneManager.h"
#include "tests/support/PlatformSeams.h"
#include "tests/support/Scenes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class KeyLatchTest : public testing::Test {
protected:
    void SetUp() override
    {
        latch.Space = latch.LeftButton = latch.Delete = false;
        events.clear();
    }
    void TearDown() override
    {
        DeleteAllScenesForTest();
    }

    PlatformSeamsGuard seams;
    C_KeyLatch& latch = C_KeyLatch::GetInstance();
    std::vector<std::string> events;
};

TEST_F(KeyLatchTest, HeldKeyGivesOnePressUntilSeenUp)
{
    struct Frame {
        bool held;
        bool press;
    };
    const Frame frames[] = {{false, false}, {true, true}, {true, false}, {true, false},
                            {false, false}, {true, true}, {false, false}};
    for (const Frame& f : frames) {
        ScriptKeyForTest(VK_SPACE, f.held);
        EXPECT_EQ(C_KeyLatch::IsHeld(VK_SPACE), f.held);
        EXPECT_EQ(C_KeyLatch::TakePress(latch.Space, VK_SPACE), f.press);
        EXPECT_EQ(latch.Space, f.held);
    }
}

// The left button has one byte for all its readers: the first reader of a frame
// takes the press, later ones see none until the button has been seen up.
TEST_F(KeyLatchTest, ReadersShareOnePress)
{
    auto readers = [&] {
        std::string frame;
        frame += C_KeyLatch::TakePress(latch.LeftButton, VK_LBUTTON) ? "clear " : "- ";
        frame += C_KeyLatch::TakePress(latch.LeftButton, VK_LBUTTON) ? "attack" : "-";
        events.push_back(frame);
    };
    for (bool held : {true, true, false, true}) {
        ScriptKeyForTest(VK_LBUTTON, held);
        readers();
    }
    EXPECT_EQ(events, (std::vector<std::string>{"clear -", "- -", "- -", "clear -"}));
}

TEST_F(KeyLatchTest, UnpolledKeyKeepsItsByte)
{
    ScriptKeyForTest(VK_LBUTTON, true);
    EXPECT_TRUE(C_KeyLatch::TakePress(latch.LeftButton, VK_LBUTTON));
    ScriptKeyForTest(VK_LBUTTON, false); // released while no reader polls it
    EXPECT_TRUE(latch.LeftButton);
    ScriptKeyForTest(VK_LBUTTON, true); // pressed again before anyone looked
    EXPECT_FALSE(C_KeyLatch::TakePress(latch.LeftButton, VK_LBUTTON));
}

// A scene that runs `poll` in its update.
class PollingScene : public C_Scene {
public:
    explicit PollingScene(std::function<void()> poll) : poll_(std::move(poll)) {}
    void Update() override { poll_(); }

private:
    std::function<void()> poll_;
};

// The title takes a click and starts the game; the game swings on a click and
// goes back to the title on Delete. The latches outlive both scenes.
TEST_F(KeyLatchTest, PressesDoNotCarryAcrossSceneChanges)
{
    C_SceneManager& manager = C_SceneManager::GetInstance();
    std::function<C_Scene*()> makeTitle;
    auto makeGame = [&]() -> C_Scene* {
        return new PollingScene([&] {
            if (C_KeyLatch::TakePress(latch.Delete, VK_DELETE)) {
                events.push_back("to title");
                if (!manager.IsChangePending())
                    manager.ChangeScene(makeTitle());
            }
            if (C_KeyLatch::TakePress(latch.LeftButton, VK_LBUTTON))
                events.push_back("swing");
        });
    };
    makeTitle = [&]() -> C_Scene* {
        return new PollingScene([&] {
            if (C_KeyLatch::TakePress(latch.LeftButton, VK_LBUTTON)) {
                events.push_back("start");
                if (!manager.IsChangePending())
                    manager.ChangeScene(makeGame());
            }
        });
    };

    struct Frame {
        bool button;
        bool del;
    };
    const Frame frames[] = {
        {true, false},  // title: start
        {true, false},  // game: the title's click is still held, no swing
        {false, false}, // released
        {true, false},  // swing
        {false, true},  // to title
        {false, true},  // title: Delete is not polled there
        {true, true},   // title: start, Delete still held
        {false, true},  // game: the held Delete does not go back
        {false, false}, // released
        {false, true},  // to title
    };
    manager.ChangeScene(makeTitle());
    for (const Frame& f : frames) {
        ScriptKeyForTest(VK_LBUTTON, f.button);
        ScriptKeyForTest(VK_DELETE, f.del);
        manager.Update();
    }
    EXPECT_EQ(events, (std::vector<std::string>{"start", "swing", "to title", "start", "to title"}));
}

} // namespace
