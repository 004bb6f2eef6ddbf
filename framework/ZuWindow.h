// The game's one top-level window: created with a client area of exactly the size
// asked for, pumped once per frame, and gone (Hwnd null) once the user presses
// Escape or closes it. The game polls its input itself, so the window procedure
// handles nothing else.
#pragma once

#include "platform/os/Win32.h"

#include <string>

class ZuWindow {
public:
    // Null before Create, and null again once the window has been destroyed.
    HWND Hwnd = nullptr;

    ZuWindow() = default;
    ZuWindow(const ZuWindow&) = delete; // the window finds this object by its address
    ZuWindow& operator=(const ZuWindow&) = delete;
    ~ZuWindow();

    // Title and class name are code-page-932 strings. False when the class cannot be
    // registered or the window cannot be made.
    bool Create(int width, int height, const std::string& title, const std::string& className);

    // Dispatches every pending message. False as soon as WM_QUIT is taken (later
    // messages stay queued), true once the queue is empty.
    bool ProcessMessage();

    // Destroys the window if there is one.
    void Release();

    static LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
};
