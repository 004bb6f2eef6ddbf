// What the window, message and input parts of the Win32 layer share inside
// platform/: the record behind each window handle, SDL start-up, and the one
// table between virtual-key codes and SDL scancodes.
#pragma once

#include "platform/os/Win32.h"

#include <SDL2/SDL.h>

#include <map>

namespace win32 {

// The record behind an HWND. HWND__ carries the SDL window for the GPU layer.
struct Window : HWND__ {
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    WideString className;
    std::map<WideString, HANDLE> properties;
    bool destroying = false; // inside DestroyWindow, so the window cannot be destroyed twice
    // The swap chain's buffer size while one presents here; Alt+Enter switches only then.
    int pictureWidth = 0;
    int pictureHeight = 0;
    // While full screen: the client area as it was in the window, which the
    // program's screen positions keep referring to.
    bool fullScreen = false;
    SDL_Rect windowedClient{};
};

// The live window behind a handle; null for a handle that is not (or no longer) a window.
Window* FindWindow(HWND handle);
Window* FindWindowBySdlId(Uint32 windowId);
Window* FocusedWindow();

// Switches a window with a swap chain between the window and full screen.
void SwitchFullScreen(Window* window);

// Screen positions as the program sees them: while a window is full screen its
// client area stays, for the program, where and as large as it was in the window,
// and the pointer's real positions over the picture map onto it.
POINT ProgramFromRealScreen(POINT real);
POINT RealFromProgramScreen(POINT program);

// Drops the queued messages of a window that is being destroyed.
void DiscardQueuedMessagesFor(HWND window);

// Starts SDL's video and event subsystems once; false if there is no video driver.
bool EnsureSdlVideo();

// 0 for a scancode without a virtual key; SDL_SCANCODE_UNKNOWN for a key without a scancode.
int VirtualKeyFromScancode(SDL_Scancode scancode);
SDL_Scancode ScancodeFromVirtualKey(int virtualKey);

// 0 for a mouse button without a virtual key.
int VirtualKeyFromMouseButton(Uint8 button);

// A press reported by an event: the key or button reads as held by the next polls
// even if it is released before them. DropPolledPresses forgets the presses that
// a poll has read, before the next events are taken.
void NotePress(int virtualKey);
void DropPolledPresses();

// The mouse-button mask of SDL for a virtual-key code of a button; 0 for any other key.
Uint32 MouseButtonMask(int virtualKey);

} // namespace win32
