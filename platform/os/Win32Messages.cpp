// The thread's message queue: SDL's window and key events become window messages,
// PostQuitMessage raises the quit flag, and messages go to window procedures.
#include "platform/os/Win32Internal.h"

#include <algorithm>
#include <deque>

namespace win32 {
namespace {

std::deque<MSG> g_queue; // input and window events, oldest first
bool g_quitPosted = false;
int g_quitCode = 0;

// Key message lParam: repeat count 1 in bits 0-15, the previous key state in bit 30,
// the transition (1 on release) in bit 31.
LPARAM KeyParam(bool down, bool repeat)
{
    std::uintptr_t bits = 1;
    if (repeat || !down)
        bits |= std::uintptr_t{1} << 30;
    if (!down)
        bits |= std::uintptr_t{1} << 31;
    return static_cast<LPARAM>(bits);
}

void Enqueue(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG msg;
    msg.hwnd = window;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = timeGetTime();
    GetCursorPos(&msg.pt);
    g_queue.push_back(msg);
}

// Moves SDL's pending events into the queue as the messages Windows would post,
// and notes every press for the polls. Everything else SDL reports (and SDL_QUIT, which only WM_QUIT means here) is dropped.
void PumpSdlEvents()
{
    if (!SDL_WasInit(SDL_INIT_EVENTS))
        return;
    DropPolledPresses();
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        switch (event.type) {
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE)
                if (Window* window = FindWindowBySdlId(event.window.windowID))
                    Enqueue(window, WM_CLOSE, 0, 0);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = event.type == SDL_KEYDOWN;
            const int virtualKey = VirtualKeyFromScancode(event.key.keysym.scancode);
            if (virtualKey == 0)
                break;
            Window* window = FindWindowBySdlId(event.key.windowID);
            // Alt+Enter belongs to the swap chain of the window, not to the program.
            if (window && window->pictureWidth > 0 && down && event.key.repeat == 0 && virtualKey == VK_RETURN &&
                (event.key.keysym.mod & KMOD_ALT)) {
                SwitchFullScreen(window);
                break;
            }
            if (down && event.key.repeat == 0)
                NotePress(virtualKey);
            if (window)
                Enqueue(window, down ? WM_KEYDOWN : WM_KEYUP, static_cast<WPARAM>(virtualKey),
                        KeyParam(down, event.key.repeat != 0));
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            NotePress(VirtualKeyFromMouseButton(event.button.button));
            break;
        default:
            break;
        }
    }
}

// The id of the SDL window behind a live window handle; 0 for none.
Uint32 SdlWindowIdOf(HWND handle)
{
    const Window* window = FindWindow(handle);
    return window ? SDL_GetWindowID(window->sdl) : 0;
}

bool InRange(UINT message, UINT first, UINT last)
{
    return (first == 0 && last == 0) || (message >= first && message <= last);
}

} // namespace

void DiscardQueuedMessagesFor(HWND window)
{
    g_queue.erase(std::remove_if(g_queue.begin(), g_queue.end(), [window](const MSG& m) { return m.hwnd == window; }),
                  g_queue.end());
}

} // namespace win32

using namespace win32;

BOOL PeekMessageW(LPMSG msg, HWND window, UINT first, UINT last, UINT remove)
{
    if (!msg)
        return FALSE;
    PumpSdlEvents();
    if (g_quitPosted && !window && InRange(WM_QUIT, first, last)) {
        *msg = MSG{};
        msg->message = WM_QUIT;
        msg->wParam = static_cast<WPARAM>(g_quitCode);
        msg->time = timeGetTime();
        if (remove & PM_REMOVE)
            g_quitPosted = false;
        return TRUE;
    }
    for (auto it = g_queue.begin(); it != g_queue.end(); ++it) {
        if ((window && it->hwnd != window) || !InRange(it->message, first, last))
            continue;
        *msg = *it;
        if (remove & PM_REMOVE)
            g_queue.erase(it);
        return TRUE;
    }
    return FALSE;
}

BOOL TranslateMessage(const MSG* msg)
{
    return (msg && (msg->message == WM_KEYDOWN || msg->message == WM_KEYUP)) ? TRUE : FALSE;
}

LRESULT DispatchMessageW(const MSG* msg)
{
    return msg ? SendMessageW(msg->hwnd, msg->message, msg->wParam, msg->lParam) : 0;
}

LRESULT SendMessageW(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    const Window* window = FindWindow(handle);
    return window ? window->proc(handle, message, wParam, lParam) : 0;
}

LRESULT DefWindowProcW(HWND window, UINT message, WPARAM, LPARAM)
{
    switch (message) {
    case WM_NCCREATE: return TRUE;
    case WM_CLOSE: DestroyWindow(window); return 0;
    default: return 0;
    }
}

void PostQuitMessage(int exitCode)
{
    g_quitPosted = true;
    g_quitCode = exitCode;
}

void PushCloseBoxForTest(HWND handle)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    event.window.windowID = SdlWindowIdOf(handle);
    if (event.window.windowID)
        SDL_PushEvent(&event);
}

void PushKeyForTest(HWND handle, int virtualKey, bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = SdlWindowIdOf(handle);
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = ScancodeFromVirtualKey(virtualKey);
    event.key.keysym.sym = SDL_GetKeyFromScancode(event.key.keysym.scancode);
    if (event.key.windowID)
        SDL_PushEvent(&event);
}

void PushMouseButtonForTest(HWND handle, int virtualKey, bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = SdlWindowIdOf(handle);
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    for (Uint8 button = SDL_BUTTON_LEFT; button <= SDL_BUTTON_X2; ++button)
        if (VirtualKeyFromMouseButton(button) == virtualKey)
            event.button.button = button;
    if (event.button.windowID && event.button.button)
        SDL_PushEvent(&event);
}
