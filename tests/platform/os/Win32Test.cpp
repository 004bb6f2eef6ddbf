/*
 * Exercises the Win32 calls of the platform layer: window classes and windows, the message queue,
 * key and cursor state, the clock and message boxes. The ForTest functions inject input, time and
 * failures. Window tests share a fixture whose procedure logs what it receives in g_received and
 * then hands it to DefWindowProcW, so the order of messages sent during a call can be compared.
 * Queued messages take another path: a test takes them with PeekMessageW, and they reach the
 * procedure only when dispatched.
 */
#include "platform/os/Win32.h"

#include "tests/support/PlatformSeams.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One logged message. createParam stays 0 for messages other than the two creation ones, since
// lParam is a CREATESTRUCTW pointer only there.
struct Received {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM createParam; // lpCreateParams of WM_NCCREATE and WM_CREATE
};
// Global because a window procedure is a plain function with no test object to reach. It outlives
// each test, so SetUp empties it.
std::vector<Received> g_received;

LRESULT RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    LPARAM createParam = 0;
    if (message == WM_CREATE || message == WM_NCCREATE)
        createParam = reinterpret_cast<LPARAM>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
    // Logged before the default handling, which may send further messages: a WM_CLOSE is thus
    // listed ahead of the WM_DESTROY it causes.
    g_received.push_back({hwnd, message, wParam, createParam});
    // The exit code 7 reappears as wParam of WM_QUIT, which lets the destroy test tell that the
    // quit came from here.
    if (message == WM_DESTROY)
        PostQuitMessage(7);
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

class Win32Window : public testing::Test {
protected:
    static constexpr const char16_t* kClass = u"RecordingClass";

    void SetUp() override
    {
        g_received.clear();
        WNDCLASSEXW windowClass;
        windowClass.cbSize = sizeof(WNDCLASSEXW);
        windowClass.lpfnWndProc = &RecordingProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = kClass;
        ASSERT_NE(RegisterClassExW(&windowClass), 0);
    }

    void TearDown() override
    {
        // Windows go before their class, because UnregisterClassW fails while one of them exists.
        // A handle the test destroyed itself just makes DestroyWindow return FALSE.
        for (HWND w : made)
            DestroyWindow(w);
        UnregisterClassW(kClass, GetModuleHandleW(nullptr));
    }

    // Width and height are the outer size, frame included. A failed creation returns null and is
    // not kept for TearDown.
    HWND Make(int width = 640, int height = 480, void* param = nullptr)
    {
        HWND w = CreateWindowExW(0, kClass, u"test", WS_CAPTION | WS_SYSMENU, 0, 0, width, height, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), param);
        if (w)
            made.push_back(w);
        return w;
    }

    std::vector<UINT> Messages() const
    {
        std::vector<UINT> m;
        for (const Received& r : g_received)
            m.push_back(r.message);
        return m;
    }

    PlatformSeamsGuard seams;
    std::vector<HWND> made;
};

TEST_F(Win32Window, CreationSendsNonClientMessagesThenCreateWithTheParameter)
{
    int marker = 0;
    HWND w = Make(640, 480, &marker);
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->sdl, nullptr);
    EXPECT_EQ(Messages(), (std::vector<UINT>{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE}));
    // Index 2 is WM_CREATE in the sequence just checked; the last argument of CreateWindowExW must
    // arrive there unchanged.
    EXPECT_EQ(g_received[2].createParam, reinterpret_cast<LPARAM>(&marker));
    EXPECT_EQ(g_received[2].hwnd, w);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(w, GWL_STYLE)), WS_CAPTION | WS_SYSMENU);
}

TEST_F(Win32Window, DestroySendsDestroyAtOnceAndDropsTheWindowsQueuedInput)
{
    HWND w = Make();
    PushKeyForTest(w, 'A', true);
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)); // the key is in the queue now
    // Forgets the creation messages, so the list below holds only what DestroyWindow sends before
    // it returns.
    g_received.clear();

    EXPECT_TRUE(DestroyWindow(w));
    EXPECT_EQ(Messages(), (std::vector<UINT>{WM_DESTROY, WM_NCDESTROY}));
    EXPECT_FALSE(IsWindow(w));
    EXPECT_FALSE(DestroyWindow(w));

    // Only the quit message posted during WM_DESTROY is left; the key went with the window.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    made.clear();
}

TEST_F(Win32Window, CloseBoxAndKeysArriveAsWindowMessages)
{
    HWND w = Make();
    PushKeyForTest(w, VK_ESCAPE, true);
    PushKeyForTest(w, VK_ESCAPE, false);
    PushCloseBoxForTest(w);

    MSG msg;
    std::vector<MSG> taken;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        taken.push_back(msg);
    // Exactly three: no WM_CHAR appears, as nothing here calls TranslateMessage.
    ASSERT_EQ(taken.size(), 3u);
    EXPECT_EQ(taken[0].message, WM_KEYDOWN);
    EXPECT_EQ(taken[0].wParam, static_cast<WPARAM>(VK_ESCAPE));
    EXPECT_EQ(taken[1].message, WM_KEYUP);
    EXPECT_EQ(taken[2].message, WM_CLOSE);
    for (const MSG& m : taken)
        EXPECT_EQ(m.hwnd, w);

    // Dispatched to the default procedure, the close destroys the window.
    g_received.clear();
    // DefWindowProcW answers WM_CLOSE by destroying the window inside this call, so all three
    // messages are logged when it returns.
    DispatchMessageW(&taken[2]);
    EXPECT_EQ(Messages(), (std::vector<UINT>{WM_CLOSE, WM_DESTROY, WM_NCDESTROY}));
    EXPECT_FALSE(IsWindow(w));
    made.clear();
}

TEST_F(Win32Window, KeysTranslateToTheirVirtualKeyCodes)
{
    HWND w = Make();
    // Letters and digits have their uppercase ASCII codes as virtual keys; VK_F1 + 11 is F12.
    const int keys[] = {'W', 'A', 'S', 'D', '0', '9', VK_SPACE, VK_DELETE, VK_ESCAPE,
                        VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN, VK_RETURN, VK_F1 + 11};
    for (int key : keys)
        PushKeyForTest(w, key, true);
    MSG msg;
    // No key is released, so the queue holds one WM_KEYDOWN per key, in the order pushed.
    for (int key : keys) {
        ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) << key;
        EXPECT_EQ(msg.message, WM_KEYDOWN);
        EXPECT_EQ(msg.wParam, static_cast<WPARAM>(key));
    }
}

// A touchpad tap or a 1 ms click goes down and up between two frames' polls.
TEST_F(Win32Window, APressReleasedBeforeThePollReadsAsHeldByThatFramesPollsOnly)
{
    HWND w = Make();
    struct Tap {
        int virtualKey;
        bool mouse;
    };
    for (const Tap tap : {Tap{VK_LBUTTON, true}, Tap{VK_RBUTTON, true}, Tap{'W', false}, Tap{VK_SPACE, false}}) {
        SCOPED_TRACE(tap.virtualKey);
        // Both functions have the same signature, so one pointer serves mouse buttons and keys.
        auto push = tap.mouse ? &PushMouseButtonForTest : &PushKeyForTest;
        push(w, tap.virtualKey, true);
        push(w, tap.virtualKey, false);
        MSG msg;
        // The message loop takes events several times before the frame polls.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
        // One more peek on an empty queue: peeking before the first poll must not use up the
        // press.
        EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
        // Every poll of the frame sees it, and no other key.
        EXPECT_LT(GetAsyncKeyState(tap.virtualKey), 0);
        // A second read gives the same answer, so a poll does not consume the press either.
        EXPECT_LT(GetAsyncKeyState(tap.virtualKey), 0);
        EXPECT_EQ(GetAsyncKeyState(VK_MBUTTON), 0);
        EXPECT_EQ(GetAsyncKeyState('S'), 0);
        // The next frame's events: released.
        PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE);
        // What ends the press is the first peek after a poll; the earlier peeks, made with no poll
        // in between, left it standing.
        EXPECT_EQ(GetAsyncKeyState(tap.virtualKey), 0);
    }
}

// Ending a test's input forgets a press that no poll has read.
TEST_F(Win32Window, AnUnreadPressEndsWithTheInputOfTheTest)
{
    HWND w = Make();
    PushMouseButtonForTest(w, VK_LBUTTON, true);
    MSG msg;
    // Takes the event out of the queue, so what is forgotten next is a press already received, not
    // one still waiting.
    PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE);
    EndInputScriptForTest();
    EXPECT_EQ(GetAsyncKeyState(VK_LBUTTON), 0);
}

TEST_F(Win32Window, QuitComesBeforeQueuedInputAndOnlyOnce)
{
    HWND w = Make();
    PushKeyForTest(w, 'W', true);
    // Posted after the key was pushed, yet it is delivered first.
    PostQuitMessage(3);
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);
    // PM_NOREMOVE left the quit in place, so the same message comes again; this call removes it
    // and the key follows.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_EQ(msg.hwnd, nullptr);
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_KEYDOWN);
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(Win32Window, ClientAreaIsTheOuterSizeLessTheFrame)
{
    // The fields are the thickness of each side: 4 left, 30 top, 6 right, 8 bottom. That takes 10
    // from the width and 38 from the height, so 1280 x 720 outside leaves 1270 x 682 inside.
    SetWindowFrameForTest(RECT{4, 30, 6, 8});
    HWND w = Make(1280, 720);
    RECT outer, client;
    ASSERT_TRUE(GetWindowRect(w, &outer));
    ASSERT_TRUE(GetClientRect(w, &client));
    EXPECT_EQ(outer.right - outer.left, 1280);
    EXPECT_EQ(outer.bottom - outer.top, 720);
    EXPECT_EQ(client.left, 0);
    EXPECT_EQ(client.right, 1280 - 10);
    EXPECT_EQ(client.bottom, 720 - 38);

    // MoveWindow also takes the outer size: 1000 x 600 leaves 990 x 562.
    ASSERT_TRUE(MoveWindow(w, 100, 50, 1000, 600, TRUE));
    ASSERT_TRUE(GetWindowRect(w, &outer));
    ASSERT_TRUE(GetClientRect(w, &client));
    EXPECT_EQ(outer.left, 100);
    EXPECT_EQ(outer.top, 50);
    EXPECT_EQ(client.right, 1000 - 10);
    EXPECT_EQ(client.bottom, 600 - 38);

    // The client origin sits inside the frame.
    POINT origin{0, 0};
    ASSERT_TRUE(ClientToScreen(w, &origin));
    // Window position plus the left and top frame: 100 + 4 and 50 + 30.
    EXPECT_EQ(origin.x, 104);
    EXPECT_EQ(origin.y, 80);
}

TEST_F(Win32Window, PropertiesBelongToTheirWindowAndEndWithIt)
{
    HWND a = Make();
    HWND b = Make();
    int x = 0, y = 0;
    // The same name on two windows, with different addresses, shows that the values are stored per
    // window.
    EXPECT_TRUE(SetPropW(a, u"P", &x));
    EXPECT_TRUE(SetPropW(b, u"P", &y));
    EXPECT_EQ(GetPropW(a, u"P"), &x);
    EXPECT_EQ(GetPropW(b, u"P"), &y);
    EXPECT_EQ(GetPropW(a, u"Other"), nullptr);
    EXPECT_EQ(RemovePropW(a, u"P"), &x);
    EXPECT_EQ(GetPropW(a, u"P"), nullptr);
    DestroyWindow(b);
    // The destroyed handle is still passed in: reading finds nothing and setting fails.
    EXPECT_EQ(GetPropW(b, u"P"), nullptr);
    EXPECT_FALSE(SetPropW(b, u"P", &y));
}

TEST_F(Win32Window, ClassesAndCreationFailures)
{
    WNDCLASSEXW duplicate;
    duplicate.cbSize = sizeof(WNDCLASSEXW);
    duplicate.lpfnWndProc = &RecordingProc;
    duplicate.lpszClassName = kClass;
    // SetUp has registered this name already, so the second registration returns 0.
    EXPECT_EQ(RegisterClassExW(&duplicate), 0);
    duplicate.lpszClassName = u"Other";
    // The name is free this time, so the wrong cbSize alone causes the refusal.
    duplicate.cbSize = 0;
    EXPECT_EQ(RegisterClassExW(&duplicate), 0);

    EXPECT_EQ(CreateWindowExW(0, u"Unknown", u"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr), nullptr);

    FailWindowCreationForTest(true);
    EXPECT_EQ(Make(), nullptr);
    // Holds because no window was made earlier in this test: the failed creation must not reach
    // the procedure at all.
    EXPECT_TRUE(g_received.empty());
    // Switched off again before the next Make, which has to succeed.
    FailWindowCreationForTest(false);

    HWND w = Make();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(UnregisterClassW(kClass, nullptr)); // a window of the class exists
    EXPECT_EQ(SendMessageW(nullptr, WM_CLOSE, 0, 0), 0);
}

TEST(Win32SystemObjects, OnlyWhatTheGameAsksForExists)
{
    EXPECT_NE(GetModuleHandleW(nullptr), nullptr);
    EXPECT_EQ(GetModuleHandleW(nullptr), GetModuleHandleW(nullptr));
    EXPECT_NE(LoadIconW(nullptr, IDI_APPLICATION), nullptr);
    EXPECT_NE(LoadCursorW(nullptr, IDC_ARROW), nullptr);
    // The module has no icon resource 1; the predefined icon above is asked for with a null
    // instance.
    EXPECT_EQ(LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1)), nullptr);
    EXPECT_NE(GetStockObject(WHITE_BRUSH), nullptr);
    EXPECT_EQ(GetStockObject(-1), nullptr);
}

// Full screen keeps the swap chain's picture in its shape, centred between bars.
TEST(Win32FullScreen, APictureFillsWhatItsShapeAllowsCentred)
{
    struct Case {
        int areaWidth, areaHeight;
        PictureRect expected;
    };
    const Case cases[] = {
        {1280, 720, {0, 0, 1280, 720}},    // the window itself
        {1920, 1080, {0, 0, 1920, 1080}},  // the same shape, larger
        {1920, 1200, {0, 60, 1920, 1080}}, // 16:10: bars above and below
        {1024, 768, {0, 96, 1024, 576}},   // 4:3
        {2560, 1080, {320, 0, 1920, 1080}}, // 21:9: bars left and right
        {1281, 720, {0, 0, 1280, 720}},    // one column over: rounds down, centred
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.areaWidth) + "x" + std::to_string(c.areaHeight));
        // The smaller of the two scales wins and the rest is split evenly. For 1920 x 1200 the
        // scales are 1.5 and 1.67, so 1280 x 720 becomes 1920 x 1080 and the 120 spare rows give y
        // = 60. For 1281 x 720 the single spare column halves to x = 0.
        const PictureRect fit = FitPicture(1280, 720, c.areaWidth, c.areaHeight);
        EXPECT_EQ(fit.x, c.expected.x);
        EXPECT_EQ(fit.y, c.expected.y);
        EXPECT_EQ(fit.width, c.expected.width);
        EXPECT_EQ(fit.height, c.expected.height);
    }
    // No picture yet: the whole area.
    const PictureRect whole = FitPicture(0, 0, 800, 600);
    EXPECT_EQ(whole.width, 800);
    EXPECT_EQ(whole.height, 600);
}

TEST(Win32Input, ScriptedKeysSetBit15WhileHeld)
{
    PlatformSeamsGuard seams;
    // Sets the key state directly: no window, event or peek is involved, unlike the pushed keys
    // above.
    ScriptKeyForTest(VK_LBUTTON, true);
    ScriptKeyForTest('W', true);
    EXPECT_EQ(GetAsyncKeyState(VK_LBUTTON) & 0x8000, 0x8000);
    EXPECT_LT(GetAsyncKeyState('W'), 0); // bit 15 is the sign bit of the SHORT
    EXPECT_EQ(GetAsyncKeyState('S'), 0);
    ScriptKeyForTest('W', false);
    EXPECT_EQ(GetAsyncKeyState('W'), 0);
    // Codes outside 0 to 255 read as not held.
    EXPECT_EQ(GetAsyncKeyState(-1), 0);
    EXPECT_EQ(GetAsyncKeyState(256), 0);
}

TEST(Win32Input, ScriptedCursorFollowsSetCursorPos)
{
    PlatformSeamsGuard seams;
    ScriptCursorForTest(POINT{700, 400});
    POINT p;
    ASSERT_TRUE(GetCursorPos(&p));
    EXPECT_EQ(p.x, 700);
    EXPECT_EQ(p.y, 400);
    // Replaces the scripted position, so the next read returns the new point.
    ASSERT_TRUE(SetCursorPos(640, 360));
    ASSERT_TRUE(GetCursorPos(&p));
    EXPECT_EQ(p.x, 640);
    EXPECT_EQ(p.y, 360);
    // No window has been made in this test, so none is active.
    EXPECT_EQ(GetActiveWindow(), nullptr);
}

TEST(Win32Input, ShowCursorKeepsADisplayCount)
{
    // ShowCursor returns the count after the change, starting from 0 here. Two hides need two
    // shows, and the balanced calls leave the count at 0 for whatever runs next.
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_EQ(ShowCursor(FALSE), -2);
    EXPECT_EQ(ShowCursor(TRUE), -1);
    EXPECT_EQ(ShowCursor(TRUE), 0);
}

TEST(Win32Clock, FrozenClockMovesBySleepAndWraps)
{
    PlatformSeamsGuard seams;
    FreezeTimeForTest(0xFFFFFFFEu);
    EXPECT_EQ(timeGetTime(), 0xFFFFFFFEu);
    Sleep(5);
    // 0xFFFFFFFE + 5 passes 32 bits and wraps to 3; the frozen clock moves by exactly the time
    // slept.
    EXPECT_EQ(timeGetTime(), 3u);
    AdvanceTimeForTest(10);
    EXPECT_EQ(timeGetTime(), 13u);
    Sleep(0);
    // The log holds the sleeps alone, a zero one included; the 10 from AdvanceTimeForTest is not
    // among them. Taking the log empties it.
    EXPECT_EQ(TakeSleepsForTest(), (std::vector<DWORD>{5, 0}));
    EXPECT_TRUE(TakeSleepsForTest().empty());
}

TEST(Win32Clock, RealSleepWaitsAtLeastItsTime)
{
    const DWORD start = timeGetTime();
    Sleep(20);
    // Unsigned subtraction gives the right elapsed time even if the clock wraps between the two
    // reads.
    EXPECT_GE(timeGetTime() - start, 20u);
}

TEST(Win32MessageBox, TextsAreConvertedFromCodePage932)
{
    PlatformSeamsGuard seams;
    // With capture on, a box is recorded and answered with IDOK, so the test does not wait for a
    // user.
    CaptureMessageBoxesForTest(true);
    // "剣" and "エラー" in code page 932.
    EXPECT_EQ(MessageBoxA(nullptr, "\x8C\x95", "\x83\x47\x83\x89\x81\x5B", MB_ICONERROR), IDOK);
    // Null text is accepted and recorded as an empty string.
    EXPECT_EQ(MessageBoxA(nullptr, nullptr, nullptr, MB_OK), IDOK);
    const std::vector<MessageBoxRecord> boxes = TakeMessageBoxesForTest();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, u"\u5263");
    EXPECT_EQ(boxes[0].caption, u"\u30A8\u30E9\u30FC");
    EXPECT_EQ(boxes[0].type, MB_ICONERROR);
    EXPECT_EQ(boxes[1].text, u"");
}

} // namespace
