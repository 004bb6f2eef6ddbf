/*
 * Runs a ZuWindow through creation, message pumping and release, with PlatformSeamsGuard and the
 * test helpers scripting the platform. ProcessMessage returns false when it takes the quit message
 * and true otherwise, so a false followed by a true shows that one quit was posted. Destroying a
 * window leaves its class registered, and Create fails on a registered class, so a test that
 * creates twice unregisters in between. The last test covers text conversion alone.
 */
#include "framework/ZuString.h"
#include "framework/ZuWindow.h"

#include "tests/support/PlatformSeams.h"

#include <gtest/gtest.h>

namespace {

class ZuWindowTest : public testing::Test {
protected:
    void TearDown() override
    {
        // The window goes first, because Windows refuses to unregister a class that still has one
        // open.
        window.Release();
        UnregisterClassW(u"Window", GetModuleHandleW(nullptr));
    }

    void CreateGameWindow()
    {
        ASSERT_TRUE(window.Create(1280, 720, "VOYARA of BRENNIK ver.1.0.3", "Window"));
        ASSERT_NE(window.Hwnd, nullptr);
    }

    // Declared before window, so it is destroyed after it and covers the window's whole life.
    PlatformSeamsGuard seams;
    ZuWindow window;
};

TEST_F(ZuWindowTest, ClientAreaIsExactlyTheSizeAskedForWhateverTheFrame)
{
    // With these borders a 1280 by 720 client area needs an outer size of 1296 by 759.
    SetWindowFrameForTest(RECT{8, 31, 8, 8});
    CreateGameWindow();
    RECT client;
    ASSERT_TRUE(GetClientRect(window.Hwnd, &client));
    EXPECT_EQ(client.right - client.left, 1280);
    EXPECT_EQ(client.bottom - client.top, 720);
    RECT outer;
    ASSERT_TRUE(GetWindowRect(window.Hwnd, &outer));
    EXPECT_EQ(outer.left, 0);
    EXPECT_EQ(outer.top, 0);

    const DWORD style = static_cast<DWORD>(GetWindowLongW(window.Hwnd, GWL_STYLE));
    // WS_CAPTION is two bits, so the test compares the whole mask; a nonzero check would pass on
    // half a caption.
    EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX),
              WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
    EXPECT_EQ(style & WS_THICKFRAME, 0u);
    EXPECT_EQ(GetPropW(window.Hwnd, u"GameWindowInstance"), &window);
}

TEST_F(ZuWindowTest, EmptyQueueKeepsRunningAndOtherKeysChangeNothing)
{
    CreateGameWindow();
    EXPECT_TRUE(window.ProcessMessage());
    PushKeyForTest(window.Hwnd, 'W', true);
    PushKeyForTest(window.Hwnd, VK_DELETE, true);
    EXPECT_TRUE(window.ProcessMessage());
    EXPECT_NE(window.Hwnd, nullptr);
    EXPECT_TRUE(IsWindow(window.Hwnd));
}

// Escape and the close box both destroy the window inside the dispatch; the same
// pump then takes the quit message.
TEST_F(ZuWindowTest, EscapeOrCloseBoxEndsTheWindowWithinOnePump)
{
    for (bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Escape" : "close box");
        CreateGameWindow();
        // Kept because window.Hwnd is null after the pump.
        const HWND hwnd = window.Hwnd;
        if (escape)
            PushKeyForTest(hwnd, VK_ESCAPE, true);
        else
            PushCloseBoxForTest(hwnd);
        EXPECT_FALSE(window.ProcessMessage());
        EXPECT_EQ(window.Hwnd, nullptr);
        EXPECT_FALSE(IsWindow(hwnd));
        EXPECT_TRUE(window.ProcessMessage()); // one quit message, nothing else left
        ASSERT_TRUE(UnregisterClassW(u"Window", GetModuleHandleW(nullptr)));
    }
}

TEST_F(ZuWindowTest, SecondCloseDoesNothing)
{
    CreateGameWindow();
    const HWND hwnd = window.Hwnd;
    // Both closes are queued before pumping, so the second is still waiting when the first
    // destroys the window.
    PushCloseBoxForTest(hwnd);
    PushCloseBoxForTest(hwnd);
    EXPECT_FALSE(window.ProcessMessage());
    EXPECT_EQ(window.Hwnd, nullptr);
    EXPECT_TRUE(window.ProcessMessage()); // the second close went with the window
    ASSERT_TRUE(UnregisterClassW(u"Window", GetModuleHandleW(nullptr)));

    // A close sent straight to the procedure after the handle was cleared.
    CreateGameWindow();
    const HWND again = window.Hwnd;
    EXPECT_EQ(ZuWindow::WindowProc(again, WM_CLOSE, 0, 0), 0);
    EXPECT_EQ(window.Hwnd, nullptr);
    // A second quit posted here would make the last pump below return false.
    EXPECT_EQ(ZuWindow::WindowProc(again, WM_CLOSE, 0, 0), 0);
    EXPECT_FALSE(window.ProcessMessage());
    EXPECT_TRUE(window.ProcessMessage());
}

TEST_F(ZuWindowTest, ReleaseDestroysTheWindowAndPostsQuit)
{
    CreateGameWindow();
    const HWND hwnd = window.Hwnd;
    window.Release();
    EXPECT_EQ(window.Hwnd, nullptr);
    EXPECT_FALSE(IsWindow(hwnd));
    window.Release(); // nothing left to release
    EXPECT_FALSE(window.ProcessMessage());
    EXPECT_TRUE(window.ProcessMessage());
}

TEST_F(ZuWindowTest, CreateFailsWhenTheClassOrTheWindowCannotBeMade)
{
    FailWindowCreationForTest(true);
    EXPECT_FALSE(window.Create(1280, 720, "t", "Window"));
    EXPECT_EQ(window.Hwnd, nullptr);
    // Window creation works again, so the next failure comes from registering the class.
    FailWindowCreationForTest(false);

    // The class stays registered, so a second registration fails.
    EXPECT_FALSE(window.Create(1280, 720, "t", "Window"));
    EXPECT_EQ(window.Hwnd, nullptr);
}

// Trail bytes such as 0x65 and 0x4E are also ASCII letters, so converting byte by byte would split
// these characters.
TEST(ZuMultiByteToWide, ConvertsCodePage932)
{
    EXPECT_EQ(ZuMultiByteToWide("", 932), u"");
    EXPECT_EQ(ZuMultiByteToWide("Data/Title/logo.png", 932), u"Data/Title/logo.png");
    // "Data/剣/テクスチャ.png"
    EXPECT_EQ(ZuMultiByteToWide("Data/\x8C\x95/\x83\x65\x83\x4E\x83\x58\x83\x60\x83\x83.png", 932),
              u"Data/\u5263/\u30C6\u30AF\u30B9\u30C1\u30E3.png");
}

} // namespace
