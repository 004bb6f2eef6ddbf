// What a window handle is inside platform/: the window layer creates and owns it,
// the GPU layer's swap chain draws into its SDL window. Code above platform/ sees
// HWND only as an opaque handle.
#pragma once

struct SDL_Window;

struct HWND__ {
    SDL_Window* sdl = nullptr; // created with SDL_WINDOW_OPENGL so a GL context can be made on it
};

using HWND = HWND__*;

// Called by the swap chain on the window it presents to, with its buffer's size,
// and again with a zero size when it goes: from then on Alt+Enter on the window
// switches it between the window and full screen, as where the game came from.
void AssociateSwapChainWindow(HWND window, int bufferWidth, int bufferHeight);

// Where a picture of `pictureWidth` x `pictureHeight` lies when it fills as much
// of an area of `areaWidth` x `areaHeight` as its shape allows, centred, with bars
// where the shapes differ.
struct PictureRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
PictureRect FitPicture(int pictureWidth, int pictureHeight, int areaWidth, int areaHeight);

// Called by the window layer just before it destroys an SDL window: the GPU layer
// takes its GL context off the window if it is current there.
void ReleaseWindowDrawable(SDL_Window* window);
