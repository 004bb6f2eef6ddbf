#include "app/C_Application.h"

#include "framework/ZuAudioManager.h"
#include "framework/ZuDirect3D.h"
#include "platform/audio/Audio.h"
#include "platform/os/CRuntime.h"
#include "platform/os/Win32.h"
#include "scene/C_SceneManager.h"
#include "tests/support/PlatformSeams.h"
#include "tests/support/Scenes.h"
#include "tests/support/WithoutAssets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A scene whose update runs a test's action for each frame it is given.
class ScriptedScene : public C_Scene {
public:
    explicit ScriptedScene(std::function<void(int frame)> step) : step_(std::move(step)) {}
    void Update() override { step_(Updates++); }
    int Updates = 0;

private:
    std::function<void(int)> step_;
};

class ApplicationTest : public testing::Test {
protected:
    void SetUp() override
    {
        CaptureMessageBoxesForTest(true);
        FreezeTimeForTest(1000);
    }
    void TearDown() override
    {
        app.Release();
        UnregisterClassW(u"Window", GetModuleHandleW(nullptr));
        DeleteAllScenesForTest();
    }

    // Hands over a scene that runs `step` each frame, then runs the loop.
    ScriptedScene& RunLoopWith(std::function<void(int)> step)
    {
        auto* scene = new ScriptedScene(std::move(step));
        C_SceneManager::GetInstance().ChangeScene(scene);
        app.MainLoop();
        return *scene;
    }

    PlatformSeamsGuard seams;
    C_Application& app = C_Application::GetInstance();
};

TEST_F(ApplicationTest, WindowFailureShowsOnlyTheErrorBox)
{
    enum class Failure { Class, Window };
    for (Failure failure : {Failure::Class, Failure::Window}) {
        SCOPED_TRACE(failure == Failure::Class ? "class registration" : "window creation");
        WNDCLASSEXW taken;
        taken.cbSize = sizeof(WNDCLASSEXW);
        taken.lpfnWndProc = &DefWindowProcW;
        taken.lpszClassName = u"Window";
        if (failure == Failure::Class) {
            ASSERT_NE(RegisterClassExW(&taken), 0);
        }
        FailWindowCreationForTest(failure == Failure::Window);

        app.Run(); // returns at once
        EXPECT_EQ(app.Window.Hwnd, nullptr);
        const std::vector<MessageBoxRecord> boxes = TakeMessageBoxesForTest();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].owner, nullptr);
        EXPECT_EQ(boxes[0].text, u"\u30A6\u30A3\u30F3\u30C9\u30A6\u4F5C\u6210\u306B\u5931\u6557"); // ウィンドウ作成に失敗
        EXPECT_EQ(boxes[0].caption, u"\u30A8\u30E9\u30FC");                                       // エラー
        EXPECT_EQ(boxes[0].type, MB_OK);
        // Nothing after the window was started.
        EXPECT_EQ(ZuDirect3D::GetInstance().Device, nullptr);
        EXPECT_FALSE(ZuAudioManager::GetInstance().Engine);

        FailWindowCreationForTest(false);
        UnregisterClassW(u"Window", GetModuleHandleW(nullptr));
    }
}

TEST_F(ApplicationTest, InitMakesTheGameWindowAndSeedsRandFromTheClock)
{
    crt::srand(4321);
    const int expected[] = {crt::rand(), crt::rand(), crt::rand()};

    FreezeTimeForTest(4321);
    ASSERT_TRUE(app.Init(1280, 720));
    for (int value : expected)
        EXPECT_EQ(crt::rand(), value);

    RECT client;
    ASSERT_TRUE(GetClientRect(app.Window.Hwnd, &client));
    EXPECT_EQ(client.right, 1280);
    EXPECT_EQ(client.bottom, 720);
    EXPECT_TRUE(TakeMessageBoxesForTest().empty());
}

// A start without Data/ or without sound says so on standard error, one line each,
// and starts all the same; a start with both says nothing.
TEST_F(ApplicationTest, StartUpSaysInOneLineEachWhatIsMissing)
{
    const std::string noSound = "No sound device was found: the game plays without sound.";
    for (const bool withData : {true, false}) {
        for (const bool withSound : {true, false}) {
            SCOPED_TRACE(std::string(withData ? "with" : "without") + " Data/, " + (withSound ? "with" : "without") +
                         " sound");
            std::optional<WithoutAssets> elsewhere;
            if (!withData)
                elsewhere.emplace();
            DirectX::AudioTest::SetEngineCreationFails(!withSound);
            testing::internal::CaptureStderr();
            const bool started = app.Init(1280, 720);
            std::istringstream printed(testing::internal::GetCapturedStderr());
            DirectX::AudioTest::SetEngineCreationFails(false);
            EXPECT_TRUE(started);
            std::vector<std::string> lines;
            for (std::string line; std::getline(printed, line);)
                lines.push_back(line);

            std::vector<std::string> expected;
            if (!withData)
                expected.push_back("No Data/ folder in " + std::filesystem::current_path().string() +
                                   ": start the game from the repository root (bash scripts/play).");
            if (!withSound)
                expected.push_back(noSound);
            EXPECT_EQ(lines, expected);

            app.Release();
            ASSERT_TRUE(UnregisterClassW(u"Window", GetModuleHandleW(nullptr)));
        }
    }
}

// Each frame's work advances the stopped clock; the limiter then sleeps for the
// rest of 16 ms. The first frame starts just before the counter wraps.
TEST_F(ApplicationTest, FrameLimiterSleepsTheRestOfSixteenMilliseconds)
{
    struct Frame {
        DWORD workMs;
        std::vector<DWORD> sleeps;
    };
    const std::vector<Frame> frames = {
        {3, {13}}, // starts at 0xFFFFFFFE and ends after the wrap
        {0, {16}}, {15, {1}}, {16, {}}, {40, {}}, {3, {13}},
    };
    ASSERT_TRUE(app.Init(1280, 720));
    FreezeTimeForTest(0xFFFFFFFEu);

    std::vector<std::vector<DWORD>> sleeps;
    ScriptedScene& scene = RunLoopWith([&](int frame) {
        sleeps.push_back(TakeSleepsForTest()); // those of the frame before
        AdvanceTimeForTest(frames[frame].workMs);
        if (frame + 1 == static_cast<int>(frames.size()))
            PushCloseBoxForTest(app.Window.Hwnd);
    });
    sleeps.push_back(TakeSleepsForTest());

    ASSERT_EQ(scene.Updates, static_cast<int>(frames.size()));
    for (std::size_t i = 0; i < frames.size(); ++i)
        EXPECT_EQ(sleeps[i + 1], frames[i].sleeps) << "frame " << i;
}

// Escape or the close box destroys the window inside the message dispatch: that
// frame runs no scene and does not sleep, and the loop ends. Other keys do nothing.
TEST_F(ApplicationTest, EscapeOrCloseBoxEndsTheLoopWithinTheFrame)
{
    for (bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Escape" : "close box");
        ASSERT_TRUE(app.Init(1280, 720));
        const HWND hwnd = app.Window.Hwnd;
        ScriptedScene& scene = RunLoopWith([&](int frame) {
            TakeSleepsForTest();
            if (frame == 0)
                PushKeyForTest(hwnd, 'W', true);
            if (frame == 2) {
                if (escape)
                    PushKeyForTest(hwnd, VK_ESCAPE, true);
                else
                    PushCloseBoxForTest(hwnd);
            }
        });
        EXPECT_EQ(scene.Updates, 3);
        EXPECT_EQ(TakeSleepsForTest(), (std::vector<DWORD>{16})); // the third frame's, none after
        EXPECT_EQ(app.Window.Hwnd, nullptr);
        EXPECT_FALSE(IsWindow(hwnd));
        EXPECT_EQ(C_SceneManager::GetInstance().Current, &scene); // the loop deletes no scene

        app.Release(); // the handle is gone: nothing to do
        EXPECT_EQ(app.Window.Hwnd, nullptr);
        ASSERT_TRUE(UnregisterClassW(u"Window", GetModuleHandleW(nullptr)));
    }
}

} // namespace
