/*
 * Runs the game on a virtual X server of its own and gives tests the means to drive it and look at
 * it. The constructor starts Xvfb, connects to it, starts the game there and polls until the
 * game's window is shown; a step that fails ends the setup early, and the destructor releases
 * whatever was started. Input goes out through xdotool, while pictures, geometry and the pointer
 * are read over the test's own X connection. Pictures become packed RGB bytes, which Region and
 * Difference reduce to a few numbers that tests compare with thresholds.
 */
#include "tests/window/RealWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr auto kServerStartTimeout = std::chrono::seconds(20);
constexpr auto kWindowTimeout = std::chrono::seconds(90); // the asset tree loads first
constexpr auto kRetryInterval = std::chrono::milliseconds(100);
constexpr char kCaptionPart[] = "VOYARA";

// A failed read (a window changing size under it) is reported through the return
// value; Xlib's default handler would end the test program instead.
int IgnoreXError(Display*, XErrorEvent*)
{
    // Once this returns, the failed Xlib call gives zero or null to its caller, which
    // FindShownWindow, WindowGeometry and Read check for.
    return 0;
}

// fork and exec, in `folder` when one is given, with `set` added to the environment
// and `unset` taken from it; stdout and stderr go to /dev/null unless kept.
pid_t Start(const std::vector<std::string>& argv, const std::vector<std::pair<std::string, std::string>>& set,
            const std::vector<std::string>& unset, const char* folder, bool keepOutput, bool keepErrors)
{
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    // The child leaves through _exit, since exit would run the exit handlers and flush the stdio
    // buffers copied from the test program.
    if (folder && chdir(folder) != 0)
        _exit(127);
    for (const auto& [name, value] : set)
        setenv(name.c_str(), value.c_str(), 1);
    for (const std::string& name : unset)
        unsetenv(name.c_str());
    const int null = open("/dev/null", O_WRONLY);
    if (!keepOutput)
        dup2(null, STDOUT_FILENO);
    if (!keepErrors)
        dup2(null, STDERR_FILENO);
    // execvp wants an array ended by a null pointer. The pointers borrow from argv, which lives
    // until the new program replaces this one.
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
}

// The display number Xvfb writes to `fd` once it listens; empty on a timeout.
std::string ReadDisplayNumber(int fd)
{
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + kServerStartTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        // Waiting in slices of 100 ms lets the loop look at the deadline even when nothing
        // arrives.
        if (poll(&p, 1, 100) <= 0)
            continue;
        char c = 0;
        // End of file means the server has gone without finishing its line, so there is no use
        // waiting out the timeout.
        if (read(fd, &c, 1) != 1)
            break;
        // Only the newline proves the number complete: after "1" a further digit may still come.
        if (c == '\n')
            return number;
        number += c;
    }
    return {};
}

// The game's top-level window once it is shown; 0 if none is.
::Window FindShownWindow(Display* display)
{
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    // Only direct children of the root are searched. That is enough here, as no window manager is
    // started that could put the game's window inside a frame.
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return 0;
    ::Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) && name) {
            XWindowAttributes attributes;
            if (std::strstr(name, kCaptionPart) && XGetWindowAttributes(display, children[i], &attributes) &&
                attributes.map_state == IsViewable)
                found = children[i];
            XFree(name);
        }
    }
    if (children)
        XFree(children);
    return found;
}

// Position of the mask's lowest set bit: 0xff00 gives 8. An empty mask gives 0 instead of looping
// forever.
int Shift(unsigned long mask)
{
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

} // namespace

Picture::Stats Picture::Region(int x, int y, int w, int h) const
{
    // Both ends are clamped, so a region reaching over the edge shrinks: in a width of 1280, x
    // 1270 with w 20 covers columns 1270 to 1279.
    const int x0 = std::clamp(x, 0, width), x1 = std::clamp(x + w, 0, width);
    const int y0 = std::clamp(y, 0, height), y1 = std::clamp(y + h, 0, height);
    double sum = 0.0, squares = 0.0;
    const double count = static_cast<double>(x1 - x0) * (y1 - y0);
    if (count <= 0.0)
        return {};
    for (int row = y0; row < y1; ++row)
        for (int column = x0; column < x1; ++column) {
            const std::uint8_t* p = &rgb[(static_cast<std::size_t>(row) * width + column) * 3];
            const double luminance = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
            sum += luminance;
            squares += luminance * luminance;
        }
    const double mean = sum / count;
    // Standard deviation as the root of the mean square less the squared mean. Half black and half
    // white gives a mean of 127.5 and a spread of 127.5. Rounding can take a plain picture
    // slightly below zero, where sqrt would yield NaN.
    return {mean, std::sqrt(std::max(0.0, squares / count - mean * mean))};
}

double Difference(const Picture& a, const Picture& b)
{
    // Pictures that can't be compared, an empty one from a failed read included, count as
    // differing by the largest possible amount.
    if (a.width != b.width || a.height != b.height || a.rgb.empty())
        return 255.0;
    double sum = 0.0;
    for (std::size_t i = 0; i < a.rgb.size(); ++i)
        sum += std::abs(static_cast<int>(a.rgb[i]) - static_cast<int>(b.rgb[i]));
    return sum / static_cast<double>(a.rgb.size());
}

RealWindow::RealWindow(int screenWidth, int screenHeight)
{
    XSetErrorHandler(&IgnoreXError);
    int fds[2];
    if (pipe(fds) != 0)
        return;
    const std::string screen = std::to_string(screenWidth) + "x" + std::to_string(screenHeight) + "x24";
    // With -displayfd the server picks a free display itself and writes its number to the pipe, so
    // test programs running side by side don't collide.
    server_ = Start({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten", "tcp"}, {},
                    {}, nullptr, false, false); // it reports every display it finds taken
    // The server holds its own copy of the write end. While this one stayed open,
    // ReadDisplayNumber would see no end of file if the server died.
    close(fds[1]);
    const std::string number = ReadDisplayNumber(fds[0]);
    close(fds[0]);
    if (number.empty())
        return;
    display_ = ":" + number;
    connection_ = XOpenDisplay(display_.c_str());
    if (!connection_)
        return;

    // From the repository root, where it finds Data/, as the play script starts it;
    // silent, and drawn by whatever renderer the server's GL has.
    game_ = Start({VOYARA_GAME}, {{"DISPLAY", display_}, {"ALSOFT_DRIVERS", "null"}, {"LP_NUM_THREADS", "2"}},
                  {"SDL_VIDEODRIVER"}, VOYARA_SOURCE_DIR, false, true); // the sanitizers' reports stay
    const auto deadline = std::chrono::steady_clock::now() + kWindowTimeout;
    while (!window_ && std::chrono::steady_clock::now() < deadline) {
        // The game ended before showing a window. waitpid has reaped it, so the id is cleared to
        // keep the destructor from signalling a process that may since have reused it.
        if (waitpid(game_, nullptr, WNOHANG) == game_) {
            game_ = 0;
            return;
        }
        window_ = FindShownWindow(connection_);
        if (!window_)
            Pause(std::chrono::duration_cast<std::chrono::milliseconds>(kRetryInterval));
    }
}

RealWindow::~RealWindow()
{
    if (game_ > 0) {
        kill(game_, SIGKILL);
        waitpid(game_, nullptr, 0);
    }
    // The connection is closed before the server is stopped, because Xlib ends the whole program
    // when it finds its server gone.
    if (connection_)
        XCloseDisplay(connection_);
    if (server_ > 0) {
        kill(server_, SIGTERM);
        waitpid(server_, nullptr, 0);
    }
}

bool RealWindow::Xdotool(const std::string& arguments) const
{
    std::string expanded = arguments;
    const std::string id = std::to_string(window_);
    // The search resumes behind the inserted id, so every %w is replaced once.
    for (std::size_t at = expanded.find("%w"); at != std::string::npos; at = expanded.find("%w", at + id.size()))
        expanded.replace(at, 2, id);
    const std::string command = "DISPLAY=" + display_ + " xdotool " + expanded;
    return std::system(command.c_str()) == 0;
}

RealWindow::Geometry RealWindow::WindowGeometry() const
{
    XWindowAttributes attributes;
    if (!connection_ || !window_ || !XGetWindowAttributes(connection_, window_, &attributes))
        return {};
    return {attributes.x, attributes.y, attributes.width, attributes.height};
}

RealWindow::Point RealWindow::Pointer() const
{
    ::Window root = 0, child = 0;
    int x = 0, y = 0, windowX = 0, windowY = 0;
    unsigned int buttons = 0;
    if (connection_)
        XQueryPointer(connection_, DefaultRootWindow(connection_), &root, &child, &x, &y, &windowX, &windowY, &buttons);
    return {x, y};
}

Picture RealWindow::Window() const
{
    const Geometry g = WindowGeometry();
    // The size is asked anew for each picture, since Alt+Enter changes it. If it shrinks before
    // the read, XGetImage fails and the picture comes back empty.
    return Read(window_, g.width, g.height);
}

Picture RealWindow::Screen() const
{
    if (!connection_)
        return {};
    const int screen = DefaultScreen(connection_);
    return Read(DefaultRootWindow(connection_), DisplayWidth(connection_, screen), DisplayHeight(connection_, screen));
}

Picture RealWindow::Read(unsigned long drawable, int width, int height) const
{
    Picture picture;
    if (!connection_ || !drawable || width <= 0 || height <= 0)
        return picture;
    XImage* image = XGetImage(connection_, drawable, 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image)
        return picture;
    // The masks tell where the server keeps each channel: with a red mask of 0xff0000, pixel
    // 0x336699 gives 0x33 after a shift of 16.
    const int red = Shift(image->red_mask), green = Shift(image->green_mask), blue = Shift(image->blue_mask);
    picture.width = width;
    picture.height = height;
    picture.rgb.resize(static_cast<std::size_t>(width) * height * 3);
    std::uint8_t* out = picture.rgb.data();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            *out++ = static_cast<std::uint8_t>((pixel & image->red_mask) >> red);
            *out++ = static_cast<std::uint8_t>((pixel & image->green_mask) >> green);
            *out++ = static_cast<std::uint8_t>((pixel & image->blue_mask) >> blue);
        }
    XDestroyImage(image);
    return picture;
}

std::optional<int> RealWindow::WaitForExit(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (game_ > 0) {
        int status = 0;
        // Polled before the deadline is checked, so even a timeout of zero notices a game that has
        // already ended.
        if (waitpid(game_, &status, WNOHANG) == game_) {
            game_ = 0;
            if (WIFEXITED(status))
                return WEXITSTATUS(status);
            // Death by a signal has no exit code and returns the same empty value as a timeout.
            return std::nullopt;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            break;
        Pause(std::chrono::duration_cast<std::chrono::milliseconds>(kRetryInterval));
    }
    return std::nullopt;
}

void RealWindow::Pause(std::chrono::milliseconds time)
{
    std::this_thread::sleep_for(time);
}
