// The built game in a real window: a virtual X server of its own, the program
// started in it from the repository root, real X input through xdotool (XTest),
// and the window's pixels read back from the server. Shared by the tests that
// drive the program from outside.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// A picture read from the X server, 8-bit RGB, rows top first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    struct Stats {
        double mean = 0.0;   // luminance, 0 to 255
        double spread = 0.0; // its standard deviation
    };
    // Over the rectangle [x, x + w) x [y, y + h), clipped to the picture.
    Stats Region(int x, int y, int w, int h) const;
    Stats Whole() const { return Region(0, 0, width, height); }
};

// The mean absolute difference of the channels of two pictures of one size, 0 to
// 255; 255 for pictures of different sizes.
double Difference(const Picture& a, const Picture& b);

class RealWindow {
public:
    // Starts the X server with one screen of the size given, then the game, and
    // waits for the game's window to be shown. Started() says whether both came up.
    RealWindow(int screenWidth, int screenHeight);
    ~RealWindow();
    RealWindow(const RealWindow&) = delete;
    RealWindow& operator=(const RealWindow&) = delete;

    bool Started() const { return window_ != 0; }

    // Runs xdotool on this server with the arguments given; "%w" stands for the
    // game's window. True when xdotool succeeds.
    bool Xdotool(const std::string& arguments) const;

    // The game window's client area as it is now, and the whole screen.
    Picture Window() const;
    Picture Screen() const;

    // Where the pointer is on the screen.
    struct Point {
        int x = 0;
        int y = 0;
    };
    Point Pointer() const;

    struct Geometry {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };
    Geometry WindowGeometry() const;

    // Takes pictures of the window every `interval` until `done` accepts one or
    // `timeout` passes; the last picture taken, and whether it was accepted.
    template <typename Done>
    std::pair<Picture, bool> WaitFor(Done done, std::chrono::milliseconds timeout,
                                     std::chrono::milliseconds interval = std::chrono::milliseconds(250)) const;

    // Waits for the game to end; its exit status, or nothing if it is still running
    // (or was ended by a signal) after `timeout`.
    std::optional<int> WaitForExit(std::chrono::milliseconds timeout);

    // Sleeps; the game goes on meanwhile.
    static void Pause(std::chrono::milliseconds time);

private:
    // Xlib stays out of this header: its macros clash with the test framework's names.
    Picture Read(unsigned long drawable, int width, int height) const;

    pid_t server_ = 0;
    pid_t game_ = 0;
    std::string display_;
    struct _XDisplay* connection_ = nullptr;
    unsigned long window_ = 0; // the X window's id
};

template <typename Done>
std::pair<Picture, bool> RealWindow::WaitFor(Done done, std::chrono::milliseconds timeout,
                                             std::chrono::milliseconds interval) const
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        Picture picture = Window();
        if (done(picture))
            return {std::move(picture), true};
        if (std::chrono::steady_clock::now() >= deadline)
            return {std::move(picture), false};
        Pause(interval);
    }
}
