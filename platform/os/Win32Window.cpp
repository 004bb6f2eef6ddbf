// Window classes, windows, their properties and geometry, over SDL windows.
#include "platform/os/Win32Internal.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace win32 {
namespace {

// What a window of the class needs: its procedure. The rest of the description
// (icons, cursor, brush) has nothing behind it here.
struct WindowClass {
    WideString name;
    WNDPROC proc = nullptr;
};

std::vector<WindowClass> g_classes;
// Owns the window records. Each record is allocated on its own because its address is the HWND: it
// must not move when the vector grows or closes a gap.
std::vector<std::unique_ptr<Window>> g_windows;
bool g_failCreation = false;
bool g_frameOverridden = false;
RECT g_frameOverride;

// Names match exactly, including case. The result points into g_classes, so adding or erasing a
// class can invalidate it.
WindowClass* FindClass(std::u16string_view name)
{
    for (WindowClass& c : g_classes)
        if (c.name == name)
            return &c;
    return nullptr;
}

WideString CopyText(LPCWSTR text)
{
    // A string must not be built from a null pointer, so null becomes the empty text.
    return text ? WideString(text) : WideString();
}

// Caption and border sizes around the client area: the test's, else the window
// manager's where it reports them, else none.
RECT FrameOf(const Window& window)
{
    if (g_frameOverridden)
        return g_frameOverride;
    RECT frame;
    int top = 0, left = 0, bottom = 0, right = 0;
    // SDL fills top, left, bottom, right, while RECT is ordered left, top, right, bottom. If the
    // call fails, frame keeps its zeros.
    if (SDL_GetWindowBordersSize(window.sdl, &top, &left, &bottom, &right) == 0)
        frame = RECT{left, top, right, bottom};
    return frame;
}

Uint32 SdlFlagsForStyle(DWORD style)
{
    Uint32 flags = SDL_WINDOW_OPENGL;
    flags |= (style & WS_VISIBLE) ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    // WS_CAPTION is made of two bits, so the whole mask is compared; a style with only one of them
    // gets no caption.
    if ((style & WS_CAPTION) != WS_CAPTION)
        flags |= SDL_WINDOW_BORDERLESS;
    if (style & WS_THICKFRAME)
        flags |= SDL_WINDOW_RESIZABLE;
    return flags;
}

// Erasing the entry deletes the record, so every pointer to the window is dead afterwards.
void ForgetWindow(Window* window)
{
    g_windows.erase(std::remove_if(g_windows.begin(), g_windows.end(),
                                   [window](const std::unique_ptr<Window>& w) { return w.get() == window; }),
                    g_windows.end());
}

} // namespace

// Compares addresses and never reads through the handle, so the handle of a window already
// destroyed can be passed in and gives null.
Window* FindWindow(HWND handle)
{
    if (!handle)
        return nullptr;
    for (const std::unique_ptr<Window>& w : g_windows)
        if (w.get() == handle)
            return w.get();
    return nullptr;
}

Window* FindWindowBySdlId(Uint32 windowId)
{
    for (const std::unique_ptr<Window>& w : g_windows)
        if (w->sdl && SDL_GetWindowID(w->sdl) == windowId)
            return w.get();
    return nullptr;
}

Window* FocusedWindow()
{
    for (const std::unique_ptr<Window>& w : g_windows)
        if (w->sdl && (SDL_GetWindowFlags(w->sdl) & SDL_WINDOW_INPUT_FOCUS))
            return w.get();
    return nullptr;
}

namespace {

// The first full-screen window in order of creation decides how screen positions are mapped for
// the whole program.
Window* FullScreenWindow()
{
    for (const std::unique_ptr<Window>& w : g_windows)
        if (w->fullScreen)
            return w.get();
    return nullptr;
}

// Where the picture of a full-screen window lies on the real screen.
SDL_Rect RealPicture(const Window& window)
{
    int x = 0, y = 0, width = 0, height = 0;
    SDL_GetWindowPosition(window.sdl, &x, &y);
    SDL_GetWindowSize(window.sdl, &width, &height);
    // The swap chain's picture keeps its shape; the bars around it are no client area.
    const PictureRect fit = FitPicture(window.pictureWidth, window.pictureHeight, width, height);
    // At least 1 in each direction, because ProgramFromRealScreen divides by this size. A 640x480
    // picture on a 1920x1080 screen gives x 240, y 0, 1440x1080.
    return SDL_Rect{x + fit.x, y + fit.y, std::max(1, fit.width), std::max(1, fit.height)};
}

} // namespace

void SwitchFullScreen(Window* window)
{
    // The pointer stays over the same spot of the picture, so the mouse-look sees no jump.
    int pointerX = 0, pointerY = 0;
    SDL_GetGlobalMouseState(&pointerX, &pointerY);
    // Both conversions depend on fullScreen and windowedClient, so the program's position is taken
    // before the switch and turned back into a real one after it. Example: a 640x480 window at
    // (100, 50) with the pointer at (420, 290), its centre. On a 1920x1080 screen at (0, 0) the
    // pointer goes to 240 + 320 * 1440 / 640 = 960 and 240 * 1080 / 480 = 540, again the centre.
    const POINT program = ProgramFromRealScreen(POINT{pointerX, pointerY});
    if (!window->fullScreen) {
        SDL_Rect& client = window->windowedClient;
        SDL_GetWindowPosition(window->sdl, &client.x, &client.y);
        SDL_GetWindowSize(window->sdl, &client.w, &client.h);
        SDL_Rect screen;
        // SDL gives a negative index on failure, which falls back to display 0. Without bounds the
        // switch is given up before the window or the pointer has been changed.
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window->sdl)), &screen) != 0)
            return;
        // A borderless window over the whole display: it needs no window manager's
        // help, which a desktop's full-screen request would.
        SDL_SetWindowBordered(window->sdl, SDL_FALSE);
        SDL_SetWindowSize(window->sdl, screen.w, screen.h);
        SDL_SetWindowPosition(window->sdl, screen.x, screen.y);
        SDL_RaiseWindow(window->sdl);
        window->fullScreen = true;
    } else {
        const SDL_Rect& client = window->windowedClient;
        SDL_SetWindowSize(window->sdl, client.w, client.h);
        SDL_SetWindowPosition(window->sdl, client.x, client.y);
        // The border comes back only for a style with a full caption, the same test that
        // SdlFlagsForStyle applies at creation.
        SDL_SetWindowBordered(window->sdl, (window->style & WS_CAPTION) == WS_CAPTION ? SDL_TRUE : SDL_FALSE);
        window->fullScreen = false;
    }
    // fullScreen already has its new value here, so this maps into the picture on entering and
    // leaves the position as it is on returning to the window.
    const POINT real = RealFromProgramScreen(program);
    SDL_WarpMouseGlobal(real.x, real.y);
}

POINT ProgramFromRealScreen(POINT real)
{
    const Window* window = FullScreenWindow();
    if (!window)
        return real;
    const SDL_Rect picture = RealPicture(*window);
    const SDL_Rect& client = window->windowedClient;
    // Multiplying before dividing keeps the precision of the integers. With a client at x 100, 640
    // wide, and a picture at x 240, 1440 wide, real x 960 becomes 100 + 720 * 640 / 1440 = 420. A
    // pointer over the left bar at real x 0 becomes -6, outside the client area.
    return POINT{client.x + (real.x - picture.x) * client.w / picture.w,
                 client.y + (real.y - picture.y) * client.h / picture.h};
}

POINT RealFromProgramScreen(POINT program)
{
    const Window* window = FullScreenWindow();
    if (!window)
        return program;
    const SDL_Rect picture = RealPicture(*window);
    const SDL_Rect& client = window->windowedClient;
    // The inverse mapping, with the client size raised to at least 1 against a division by zero.
    // The integer division drops fractions, so a round trip can be off by a pixel or more when the
    // picture is scaled.
    return POINT{picture.x + (program.x - client.x) * picture.w / std::max(1, client.w),
                 picture.y + (program.y - client.y) * picture.h / std::max(1, client.h)};
}

bool EnsureSdlVideo()
{
    if (SDL_WasInit(SDL_INIT_VIDEO))
        return true;
    // Ctrl+C and kill end the program as they end any other; SDL would turn them
    // into an SDL_QUIT that nothing here listens to.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return false;
    // SDL loads the GL driver with the first OpenGL window and unloads it with the
    // last; holding one load of our own keeps it for the whole process instead of
    // reloading it with every window.
    SDL_GL_LoadLibrary(nullptr);
    return true;
}

} // namespace win32

using namespace win32;

HMODULE GetModuleHandleW(LPCWSTR moduleName)
{
    // Only the program's own module is ever asked for; no other module exists here.
    static char self;
    // The address of a static serves as the handle: it is not null and stays the same for every
    // call.
    return moduleName ? nullptr : reinterpret_cast<HMODULE>(&self);
}

HICON LoadIconW(HINSTANCE instance, LPCWSTR name)
{
    static char applicationIcon;
    return (!instance && name == IDI_APPLICATION) ? reinterpret_cast<HICON>(&applicationIcon) : nullptr;
}

HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name)
{
    // SDL's default cursor is the arrow, so the handle needs nothing behind it.
    static char arrowCursor;
    return (!instance && name == IDC_ARROW) ? reinterpret_cast<HCURSOR>(&arrowCursor) : nullptr;
}

HGDIOBJ GetStockObject(int object)
{
    // The background brush is never painted: the GPU draws every pixel of the client area.
    static char stockObjects[BLACK_BRUSH + 1];
    return (object >= 0 && object <= BLACK_BRUSH) ? reinterpret_cast<HGDIOBJ>(&stockObjects[object]) : nullptr;
}

ATOM RegisterClassExW(const WNDCLASSEXW* windowClass)
{
    // A wrong cbSize, a missing procedure and an empty name are refused with 0, as is a name that
    // is already registered.
    if (!windowClass || windowClass->cbSize != sizeof(WNDCLASSEXW) || !windowClass->lpfnWndProc ||
        !windowClass->lpszClassName || !windowClass->lpszClassName[0])
        return 0;
    if (FindClass(windowClass->lpszClassName))
        return 0;
    g_classes.push_back(WindowClass{windowClass->lpszClassName, windowClass->lpfnWndProc});
    return static_cast<ATOM>(0xC000 + g_classes.size()); // class atoms live in 0xC000..0xFFFF
}

BOOL UnregisterClassW(LPCWSTR className, HINSTANCE)
{
    if (!className)
        return FALSE;
    const WideString name = className;
    // A window being destroyed still counts until ForgetWindow has run, so unregistering its class
    // from within WM_DESTROY or WM_NCDESTROY fails.
    const bool inUse = std::any_of(g_windows.begin(), g_windows.end(),
                                   [&](const std::unique_ptr<Window>& w) { return w->className == name; });
    auto it = std::find_if(g_classes.begin(), g_classes.end(), [&](const WindowClass& c) { return c.name == name; });
    if (inUse || it == g_classes.end())
        return FALSE;
    g_classes.erase(it);
    return TRUE;
}

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    const WindowClass* windowClass = className ? FindClass(className) : nullptr;
    if (!windowClass || g_failCreation || !EnsureSdlVideo())
        return nullptr;

    // The record belongs to this local until the SDL window exists, so a failed SDL_CreateWindow
    // frees it on return.
    auto owned = std::make_unique<Window>();
    Window* window = owned.get();
    window->proc = windowClass->proc;
    window->style = style;
    window->exStyle = exStyle;
    window->className = windowClass->name;

    // The size given is the outer window's; SDL sizes the client area.
    const RECT frame = FrameOf(*window);
    // With a test frame of 8, 31, 8, 8 (left, top, right, bottom), an outer size of 656x519 at
    // (100, 50) gives a 640x480 client area at (108, 81). Sizes smaller than the frame end at 1.
    const int clientWidth = std::max(1, width - (frame.left + frame.right));
    const int clientHeight = std::max(1, height - (frame.top + frame.bottom));
    const std::string title = WideToUtf8(CopyText(windowName));
    window->sdl = SDL_CreateWindow(title.c_str(), x + frame.left, y + frame.top, clientWidth, clientHeight,
                                   SdlFlagsForStyle(style));
    if (!window->sdl)
        return nullptr;
    // The record must be listed before the first message: SendMessageW finds it through FindWindow
    // and would otherwise answer 0, which reads as a refusal of WM_NCCREATE.
    g_windows.push_back(std::move(owned));

    // Lives on the stack, so a window procedure may use it only during the message and has to copy
    // what it keeps. Position and size are the caller's outer values, not those of the client
    // area.
    CREATESTRUCTW create;
    create.lpCreateParams = param;
    create.hInstance = instance;
    create.hMenu = menu;
    create.hwndParent = parent;
    create.cx = width;
    create.cy = height;
    create.x = x;
    create.y = y;
    create.style = static_cast<LONG>(style);
    create.lpszName = windowName;
    create.lpszClass = windowClass->name.c_str();
    create.dwExStyle = exStyle;
    const LPARAM createParam = reinterpret_cast<LPARAM>(&create);

    // Zero refuses the window here, and DefWindowProcW answers TRUE. The record now belongs to
    // g_windows, so the way back is DestroyWindow, which still sends WM_DESTROY and WM_NCDESTROY.
    if (!SendMessageW(window, WM_NCCREATE, 0, createParam)) {
        DestroyWindow(window);
        return nullptr;
    }
    RECT proposedClient{x + frame.left, y + frame.top, x + frame.left + clientWidth, y + frame.top + clientHeight};
    // FALSE in wParam tells the procedure that lParam points to a plain RECT. What it writes there
    // is not read back, so it cannot change the size of the SDL window.
    SendMessageW(window, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&proposedClient));
    // Unlike WM_NCCREATE, zero means success here and only -1 refuses.
    if (SendMessageW(window, WM_CREATE, 0, createParam) == -1) {
        DestroyWindow(window);
        return nullptr;
    }
    return window;
}

BOOL DestroyWindow(HWND handle)
{
    Window* window = FindWindow(handle);
    // A procedure that calls DestroyWindow again while it handles WM_DESTROY gets FALSE instead of
    // starting a second teardown.
    if (!window || window->destroying)
        return FALSE;
    window->destroying = true;
    // Both messages go out while the record is still listed, so the procedure can still read the
    // window's properties and geometry.
    SendMessageW(window, WM_DESTROY, 0, 0);
    SendMessageW(window, WM_NCDESTROY, 0, 0);
    // Comes after the messages, so that anything queued while they ran goes too. A handle is an
    // address, and a later window could get the same one and receive the leftovers.
    DiscardQueuedMessagesFor(window);
    ReleaseWindowDrawable(window->sdl);
    SDL_DestroyWindow(window->sdl);
    // Last, because it frees the record from which the lines above read sdl.
    ForgetWindow(window);
    return TRUE;
}

BOOL IsWindow(HWND handle)
{
    return FindWindow(handle) ? TRUE : FALSE;
}

LONG GetWindowLongW(HWND handle, int index)
{
    const Window* window = FindWindow(handle);
    if (!window)
        return 0;
    switch (index) {
    // The style follows ShowWindow, which keeps WS_VISIBLE up to date. A style with its top bit
    // set comes back negative and regains its value when cast to DWORD.
    case GWL_STYLE: return static_cast<LONG>(window->style);
    case GWL_EXSTYLE: return static_cast<LONG>(window->exStyle);
    default: return 0;
    }
}

BOOL SetPropW(HWND handle, LPCWSTR name, HANDLE data)
{
    Window* window = FindWindow(handle);
    if (!window || !name)
        return FALSE;
    // Replaces an earlier value of the same name. The map holds only the pointer: neither
    // replacing it nor destroying the window frees what it points to.
    window->properties[name] = data;
    return TRUE;
}

HANDLE GetPropW(HWND handle, LPCWSTR name)
{
    const Window* window = FindWindow(handle);
    if (!window || !name)
        return nullptr;
    const auto it = window->properties.find(name);
    // Null stands for a missing property as well as for one stored as null.
    return it == window->properties.end() ? nullptr : it->second;
}

HANDLE RemovePropW(HWND handle, LPCWSTR name)
{
    Window* window = FindWindow(handle);
    if (!window || !name)
        return nullptr;
    const auto it = window->properties.find(name);
    if (it == window->properties.end())
        return nullptr;
    // Saved before the erase, which invalidates the iterator; the caller gets the pointer back and
    // can release what it refers to.
    HANDLE data = it->second;
    window->properties.erase(it);
    return data;
}

BOOL GetWindowRect(HWND handle, RECT* rect)
{
    const Window* window = FindWindow(handle);
    if (!window || !rect)
        return FALSE;
    int x = 0, y = 0, width = 0, height = 0;
    SDL_GetWindowPosition(window->sdl, &x, &y);
    SDL_GetWindowSize(window->sdl, &width, &height);
    // Grows the client area outwards by the frame: 640x480 at (108, 81) with a frame of 8, 31, 8,
    // 8 gives 100, 50, 756, 569, the outer 656x519.
    const RECT frame = FrameOf(*window);
    *rect = RECT{x - frame.left, y - frame.top, x + width + frame.right, y + height + frame.bottom};
    return TRUE;
}

BOOL GetClientRect(HWND handle, RECT* rect)
{
    const Window* window = FindWindow(handle);
    if (!window || !rect)
        return FALSE;
    // A full-screen window reports the size saved by SwitchFullScreen, so the program's layout
    // does not change with the display.
    int width = window->windowedClient.w, height = window->windowedClient.h;
    if (!window->fullScreen)
        SDL_GetWindowSize(window->sdl, &width, &height);
    *rect = RECT{0, 0, width, height};
    return TRUE;
}

BOOL MoveWindow(HWND handle, int x, int y, int width, int height, BOOL)
{
    const Window* window = FindWindow(handle);
    if (!window)
        return FALSE;
    const RECT frame = FrameOf(*window);
    // The same conversion from outer to client size as in CreateWindowExW.
    SDL_SetWindowSize(window->sdl, std::max(1, width - (frame.left + frame.right)),
                      std::max(1, height - (frame.top + frame.bottom)));
    SDL_SetWindowPosition(window->sdl, x + frame.left, y + frame.top);
    return TRUE;
}

BOOL ShowWindow(HWND handle, int command)
{
    Window* window = FindWindow(handle);
    if (!window)
        return FALSE;
    // The result is the earlier visibility, not success, so FALSE can mean a hidden window as well
    // as a dead handle.
    const BOOL wasVisible = (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_SHOWN) ? TRUE : FALSE;
    // Every command other than SW_HIDE simply shows the window.
    if (command == SW_HIDE) {
        SDL_HideWindow(window->sdl);
        window->style &= ~WS_VISIBLE;
    } else {
        SDL_ShowWindow(window->sdl);
        window->style |= WS_VISIBLE;
    }
    return wasVisible;
}

BOOL UpdateWindow(HWND handle)
{
    // Nothing is painted through the window system: every frame is presented by the GPU.
    return FindWindow(handle) ? TRUE : FALSE;
}

BOOL ClientToScreen(HWND handle, POINT* point)
{
    const Window* window = FindWindow(handle);
    if (!window || !point)
        return FALSE;
    // In full screen the origin is the saved one, which keeps the result in the same coordinates
    // as ProgramFromRealScreen.
    int x = window->windowedClient.x, y = window->windowedClient.y;
    if (!window->fullScreen)
        SDL_GetWindowPosition(window->sdl, &x, &y);
    point->x += x;
    point->y += y;
    return TRUE;
}

void AssociateSwapChainWindow(HWND handle, int bufferWidth, int bufferHeight)
{
    if (Window* window = FindWindow(handle)) {
        // A width above 0 is what lets PumpSdlEvents take Alt+Enter for the switch; the size also
        // shapes the picture in RealPicture.
        window->pictureWidth = bufferWidth;
        window->pictureHeight = bufferHeight;
    }
}

PictureRect FitPicture(int pictureWidth, int pictureHeight, int areaWidth, int areaHeight)
{
    // Without a picture size there is no shape to keep, so the whole area is used.
    if (pictureWidth <= 0 || pictureHeight <= 0)
        return PictureRect{0, 0, areaWidth, areaHeight};
    // Integer cross-multiplication: the side that limits is exact, with no rounding of a scale.
    PictureRect fit{0, 0, areaWidth, areaHeight};
    // Asks whether the area is wider in shape than the picture; 64-bit products cannot overflow
    // here. For 640x480 in 1920x1080, 921600 > 691200, so the height limits and the width becomes
    // 1080 * 640 / 480 = 1440. In 1080x1920 the width limits and the height becomes 810. Equal
    // shapes take the second branch and fill the area.
    if (static_cast<long long>(areaWidth) * pictureHeight > static_cast<long long>(areaHeight) * pictureWidth)
        fit.width = static_cast<int>(static_cast<long long>(areaHeight) * pictureWidth / pictureHeight);
    else
        fit.height = static_cast<int>(static_cast<long long>(areaWidth) * pictureHeight / pictureWidth);
    // Half of the spare space goes before the picture: (1920 - 1440) / 2 = 240. An odd spare pixel
    // ends up on the right or at the bottom.
    fit.x = (areaWidth - fit.width) / 2;
    fit.y = (areaHeight - fit.height) / 2;
    return fit;
}

void FailWindowCreationForTest(bool fail)
{
    // CreateWindowExW tests this before it starts SDL or sends a message, so a forced failure
    // leaves nothing behind.
    g_failCreation = fail;
}

void SetWindowFrameForTest(RECT frame)
{
    // FrameOf reads the override on every call, so it also applies to windows that already exist.
    g_frameOverridden = true;
    g_frameOverride = frame;
}

void UseSystemWindowFrameForTest()
{
    g_frameOverridden = false;
}
