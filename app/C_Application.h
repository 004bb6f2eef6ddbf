// The application: starts the framework in a fixed order, runs one frame per pass
// of its loop until the window is gone, held to at most 60 frames per second by
// sleeping, and releases the framework at the end.
#pragma once

#include "framework/ZuWindow.h"

class C_Application {
public:
    static C_Application& GetInstance();

    // Null again once Escape or the close box has destroyed the window. The camera
    // reads it for the client centre and the active-window test.
    ZuWindow Window;
    // Target frame rate; the frame interval is 1000 / MaxFps whole milliseconds (16).
    int MaxFps = 60;

    // Start-up: the window, then the rest of the framework, then the seed of the
    // random generator. A failure is shown in a message box and gives false.
    bool Init(int width, int height);

    // The program: Init, the first title scene, the frame loop, the releases.
    // Returns at once, releasing nothing, when Init fails.
    void Run();

    // The frame loop of Run: one frame per pass until the window has been destroyed.
    void MainLoop();

    // One frame of the loop, without the limiter: the messages, then (unless they
    // destroyed the window, which gives false) the audio, the scene and the present.
    bool RunFrame();

    // The releases after the loop; each finds nothing to do a second time.
    void Release();

    C_Application(const C_Application&) = delete;
    C_Application& operator=(const C_Application&) = delete;

private:
    C_Application() = default;
    ~C_Application() = default; // destroying Window releases it
};
