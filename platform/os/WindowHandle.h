// What a window handle is inside platform/: the window layer creates and owns it,
// the GPU layer's swap chain draws into its SDL window. Code above platform/ sees
// HWND only as an opaque handle.
#pragma once

struct SDL_Window;

struct HWND__ {
    SDL_Window* sdl = nullptr; // created with SDL_WINDOW_OPENGL so a GL context can be made on it
};

using HWND = HWND__*;

// Called by the window layer just before it destroys an SDL window: the GPU layer
// takes its GL context off the window if it is current there.
void ReleaseWindowDrawable(SDL_Window* window);
