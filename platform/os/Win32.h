// The window, message, input, clock and message-box calls of Windows, kept with
// their Windows meaning and built on SDL2, as far as the game calls them.
//
// Messages flow as on Windows: CreateWindowExW sends WM_NCCREATE, WM_NCCALCSIZE and
// WM_CREATE (with the CREATESTRUCTW) to the window procedure before it returns;
// DestroyWindow sends WM_DESTROY and WM_NCDESTROY before it returns;
// PostQuitMessage makes the next PeekMessageW return WM_QUIT; the close box arrives
// as WM_CLOSE and keys as WM_KEYDOWN / WM_KEYUP with virtual-key codes.
//
// Input is polled: GetAsyncKeyState sets bit 15 while a key or mouse button is held.
// Everything here runs on the thread that creates the windows.
#pragma once

#include "platform/os/WideString.h"
#include "platform/os/Win32Types.h"
#include "platform/os/WindowHandle.h"

#include <string>
#include <vector>

struct HICON__;
struct HCURSOR__;
struct HBRUSH__;
struct HMENU__;
struct HGDIOBJ__;
using HICON = HICON__*;
using HCURSOR = HCURSOR__*;
using HBRUSH = HBRUSH__*;
using HMENU = HMENU__*;
using HGDIOBJ = HGDIOBJ__*;

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

// ---- Messages ----------------------------------------------------------------

inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_NCCREATE = 0x0081;
inline constexpr UINT WM_NCDESTROY = 0x0082;
inline constexpr UINT WM_NCCALCSIZE = 0x0083;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;

inline constexpr UINT PM_NOREMOVE = 0x0000;
inline constexpr UINT PM_REMOVE = 0x0001;

struct MSG {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DWORD time = 0;
    POINT pt;
};
using LPMSG = MSG*;

// ---- Window classes and windows ----------------------------------------------

inline constexpr DWORD WS_OVERLAPPED = 0x00000000;
inline constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
inline constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
inline constexpr DWORD WS_THICKFRAME = 0x00040000; // the sizing border
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_CAPTION = 0x00C00000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;

inline constexpr int GWL_STYLE = -16;
inline constexpr int GWL_EXSTYLE = -20;

inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOW = 5;

inline constexpr int WHITE_BRUSH = 0;
inline constexpr int BLACK_BRUSH = 4;

// Resource names given by number, as the system's icons and cursors are named.
inline LPCWSTR MAKEINTRESOURCEW(unsigned id) { return reinterpret_cast<LPCWSTR>(static_cast<std::uintptr_t>(id)); }
inline const LPCWSTR IDI_APPLICATION = MAKEINTRESOURCEW(32512);
inline const LPCWSTR IDC_ARROW = MAKEINTRESOURCEW(32512);

struct WNDCLASSEXW {
    UINT cbSize = 0;
    UINT style = 0;
    WNDPROC lpfnWndProc = nullptr;
    int cbClsExtra = 0;
    int cbWndExtra = 0;
    HINSTANCE hInstance = nullptr;
    HICON hIcon = nullptr;
    HCURSOR hCursor = nullptr;
    HBRUSH hbrBackground = nullptr;
    LPCWSTR lpszMenuName = nullptr;
    LPCWSTR lpszClassName = nullptr;
    HICON hIconSm = nullptr;
};

struct CREATESTRUCTW {
    LPVOID lpCreateParams = nullptr;
    HINSTANCE hInstance = nullptr;
    HMENU hMenu = nullptr;
    HWND hwndParent = nullptr;
    int cy = 0;
    int cx = 0;
    int y = 0;
    int x = 0;
    LONG style = 0;
    LPCWSTR lpszName = nullptr;
    LPCWSTR lpszClass = nullptr;
    DWORD dwExStyle = 0;
};

// The program's own module; there is one.
HMODULE GetModuleHandleW(LPCWSTR moduleName);
// The system's icons and cursors (module null, a numbered resource); anything else is null.
HICON LoadIconW(HINSTANCE instance, LPCWSTR name);
HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name);
HGDIOBJ GetStockObject(int object);

// Fails (0) when cbSize is wrong, the name or procedure is missing, or the class exists.
ATOM RegisterClassExW(const WNDCLASSEXW* windowClass);
// Fails while windows of the class exist.
BOOL UnregisterClassW(LPCWSTR className, HINSTANCE instance);

// x, y, width and height are the outer window's, frame included. The window is an
// SDL window made for OpenGL; it stays hidden until ShowWindow unless WS_VISIBLE.
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
LONG GetWindowLongW(HWND window, int index);

BOOL SetPropW(HWND window, LPCWSTR name, HANDLE data);
HANDLE GetPropW(HWND window, LPCWSTR name);
HANDLE RemovePropW(HWND window, LPCWSTR name);

// Screen coordinates of the outer window, frame included.
BOOL GetWindowRect(HWND window, RECT* rect);
// The client area: left and top 0, right and bottom its width and height.
BOOL GetClientRect(HWND window, RECT* rect);
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
BOOL ShowWindow(HWND window, int command);
BOOL UpdateWindow(HWND window);
BOOL ClientToScreen(HWND window, POINT* point);

// ---- The message queue --------------------------------------------------------

// Takes (PM_REMOVE) or looks at the next message for `window` (null: any window)
// within [first, last] (both 0: every message). WM_QUIT comes before the input that
// is still queued. Returns FALSE when none is there; never waits.
BOOL PeekMessageW(LPMSG msg, HWND window, UINT first, UINT last, UINT remove);
// The game handles no character messages, so no WM_CHAR is made.
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessageW(const MSG* msg);
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// WM_NCCREATE is accepted, WM_CLOSE destroys the window; everything else gives 0.
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);

// ---- Polled input ---------------------------------------------------------------

inline constexpr int VK_LBUTTON = 0x01;
inline constexpr int VK_RBUTTON = 0x02;
inline constexpr int VK_MBUTTON = 0x04;
inline constexpr int VK_BACK = 0x08;
inline constexpr int VK_TAB = 0x09;
inline constexpr int VK_RETURN = 0x0D;
inline constexpr int VK_ESCAPE = 0x1B;
inline constexpr int VK_SPACE = 0x20;
inline constexpr int VK_PRIOR = 0x21;
inline constexpr int VK_NEXT = 0x22;
inline constexpr int VK_END = 0x23;
inline constexpr int VK_HOME = 0x24;
inline constexpr int VK_LEFT = 0x25;
inline constexpr int VK_UP = 0x26;
inline constexpr int VK_RIGHT = 0x27;
inline constexpr int VK_DOWN = 0x28;
inline constexpr int VK_INSERT = 0x2D;
inline constexpr int VK_DELETE = 0x2E;
inline constexpr int VK_F1 = 0x70; // F1 to F12 are 0x70 to 0x7B
// Letters and digits are their upper-case ASCII codes: 'W' is 0x57, '0' is 0x30.

// Bit 15 set while the key or button is held. Mouse buttons are read wherever the
// pointer is; keys only reach a program while one of its windows has the keyboard
// focus (the X server gives no other program's keys).
SHORT GetAsyncKeyState(int virtualKey);
BOOL GetCursorPos(POINT* point);
BOOL SetCursorPos(int x, int y);
// Shows (TRUE) or hides the cursor by a display count; it shows while the count is >= 0.
int ShowCursor(BOOL show);
// The window of this program that has the keyboard focus, or null.
HWND GetActiveWindow();

// ---- Clock ------------------------------------------------------------------------

// Milliseconds on a monotonic clock, as an unsigned 32-bit count that wraps.
DWORD timeGetTime();
// The clock and Sleep are millisecond-accurate already; accepted and ignored.
UINT timeBeginPeriod(UINT periodMs);
void Sleep(DWORD milliseconds);

// ---- Message box --------------------------------------------------------------------

inline constexpr UINT MB_OK = 0x00000000;
inline constexpr UINT MB_ICONERROR = 0x00000010;
inline constexpr UINT MB_ICONWARNING = 0x00000030;
inline constexpr UINT MB_ICONINFORMATION = 0x00000040;
inline constexpr int IDOK = 1;

// Text and caption are the program's narrow code-page-932 strings. Shown through
// SDL; where no box can be shown (no display), written to standard error instead.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// ---- COM ----------------------------------------------------------------------------

inline constexpr DWORD COINIT_MULTITHREADED = 0x0;

// Nothing here needs COM; kept so the program starts and ends as it was written.
HRESULT CoInitializeEx(LPVOID reserved, DWORD coInit);
void CoUninitialize();

// ---- Test seams -----------------------------------------------------------------------
// They change where input, time and boxes come from, never what the calls mean.

// Scripted input: from the first Script call until EndInputScriptForTest,
// GetAsyncKeyState, GetCursorPos, SetCursorPos and GetActiveWindow read and write
// this script instead of the devices. Keys start up, the cursor at (0, 0), no window active.
void ScriptKeyForTest(int virtualKey, bool held);
void ScriptCursorForTest(POINT screenPosition);
void ScriptActiveWindowForTest(HWND window);
void EndInputScriptForTest();

// The user's own actions, pushed into the SDL event queue as the desktop would
// deliver them: a click on the close box, a key and a mouse button
// (VK_LBUTTON, VK_RBUTTON, VK_MBUTTON) going down or up.
void PushCloseBoxForTest(HWND window);
void PushKeyForTest(HWND window, int virtualKey, bool down);
void PushMouseButtonForTest(HWND window, int virtualKey, bool down);

// A stopped clock: timeGetTime returns `nowMs` and moves only by AdvanceTimeForTest
// and by Sleep, which returns at once and is recorded.
void FreezeTimeForTest(DWORD nowMs);
void AdvanceTimeForTest(DWORD milliseconds);
std::vector<DWORD> TakeSleepsForTest();
void ResumeTimeForTest();

// Message boxes are recorded instead of shown.
struct MessageBoxRecord {
    HWND owner = nullptr;
    WideString text;
    WideString caption;
    UINT type = 0;
};
void CaptureMessageBoxesForTest(bool capture);
std::vector<MessageBoxRecord> TakeMessageBoxesForTest();

// While set, CreateWindowExW fails as when the system cannot make the window.
void FailWindowCreationForTest(bool fail);
// The frame around every client area (caption and borders) in pixels, instead of
// what the window manager reports; offscreen windows have none of their own.
void SetWindowFrameForTest(RECT frame);
void UseSystemWindowFrameForTest();
